// Timings of the ledger's history on a ledger of 1,000,000 entries
// (BenchLedger.h), without widgets:
//
//   Undo/Register, Redo/Register, Undo/Change, Redo/Change, Undo/Delete,
//   Redo/Delete     the undo (redo) of one entry's step, with the new
//                   listing of this month and its first screen read as the
//                   grid paints it, as the entry screen follows the
//                   announcement; the opposite step runs outside the timed
//                   region, so every iteration sees the same file
//   Undo/Rename100000, Redo/Rename100000
//                   the same for a master's change of name that moved
//                   100,000 entries (a payment method given to every tenth
//                   entry first)
//   Undo/Register/WithoutListing, Redo/Register/WithoutListing
//                   the undo (redo) of a register alone
//   Baseline/PlainDelete
//                   what an undo of a register must do at the least: a
//                   transaction deleting the entry, with the same listing
//   Capture/WithHistory, Capture/WithoutHistory
//                   an entry's register as the data layer writes it, and
//                   the same statements under a guard that records no step:
//                   the difference is what keeping the history adds
//
// Each reports the history's size in the file after it (history_kb, and
// history_bytes_per_step, from the engine's page statistics).
#include "BenchLedger.h"

#include "app/LedgerApp.h"
#include "app/SharedLedgerFile.h"
#include "data/Entries.h"
#include "data/History.h"
#include "data/Masters.h"
#include "data/WriteGuard.h"
#include "logic/entry/EntryCommands.h"
#include "store/Connection.h"
#include "store/LedgerHistory.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>

namespace {

using bench::Form;
using bench::readFirstScreen;
using bench::useLedger;
using ledger::Shared;

constexpr int kEntries = 1'000'000;
constexpr int kRenamed = 100'000;
const QString kRenamedPayment = QStringLiteral("ﾎﾟｲﾝﾄ");

data::Entry newEntry(int i)
{
    return {QStringLiteral("20261220"), QString(), QStringLiteral("ﾀﾞｲｺﾝ"), 1001.0 + i, 1, 1001.0 + i,
            QStringLiteral("ｼｮｸﾋ"), QStringLiteral("ｹﾞﾝｷﾝ")};
}

// The history's pages in the file, and the steps it holds.
void reportHistorySize(benchmark::State& state)
{
    store::Connection db(Shared().DbFileName);
    const QString ledger = Shared().LedgerTable;
    const QString rows = store::historyRowsTable(ledger);
    const double bytes =
        db.select(QStringLiteral("SELECT coalesce(sum(pgsize),0) FROM dbstat WHERE name IN (?,?) OR name LIKE ?"),
                  {store::historyTable(ledger), rows, rows + QStringLiteral("%")})
            .value(0)
            .toDouble();
    const double steps =
        db.select(QStringLiteral("SELECT count(*) FROM ") + store::historyTable(ledger)).value(0).toDouble();
    state.counters["history_kb"] = bytes / 1024;
    state.counters["history_steps"] = steps;
    if (steps > 0)
        state.counters["history_bytes_per_step"] = bytes / steps;
}

void check(const data::StepOutcome& outcome)
{
    if (outcome.kind != data::StepOutcome::Done)
        throw std::runtime_error("the step was not replayed");
}

// The entry screen on this month, as it follows an announcement: a new
// listing, its first screen read.
struct EntryScreen {
    Form f;
    EntryScreen()
    {
        ledger::LoadEntryFields(f.form);
        f.Text9.setText(QStringLiteral("20261201"));
        f.Text8.setText(QStringLiteral("20261231"));
        ledger::ReListWithTotals(f.form);
    }
    void follow()
    {
        ledger::ListWithFilterBoxes(f.form);
        readFirstScreen(f.grid);
    }
};

enum class Kind { Register, Change, Delete, Rename };

// Makes the step once, so that the file's newest step is the one to replay.
void makeStep(Kind kind)
{
    const data::LedgerFile file = ledger::SharedLedgerFile();
    switch (kind) {
    case Kind::Register:
        data::EntryWrites(file).insert(newEntry(0), QStringLiteral("登録"));
        break;
    case Kind::Change:
        data::EntryWrites(file).replace(newEntry(0), newEntry(1), QStringLiteral("変更"));
        break;
    case Kind::Delete:
        data::EntryWrites(file).remove(newEntry(1), QStringLiteral("削除"));
        break;
    case Kind::Rename:
        data::MasterWrites(file, ledger::Payment)
            .rename(kRenamedPayment, kRenamedPayment + QStringLiteral("2"), QString(), QStringLiteral("変更"));
        break;
    }
}

void prepareLedger(Kind kind)
{
    useLedger(kEntries);
    static bool renamedPrepared = false;
    if (kind == Kind::Rename && !renamedPrepared) {
        store::Connection db(Shared().DbFileName);
        store::Transaction t(db);
        db.exec(QStringLiteral("UPDATE ") + Shared().LedgerTable + QStringLiteral(" SET 支払=? WHERE rowid % 10 = 0"),
                {kRenamedPayment});
        t.commit();
        renamedPrepared = true;
    }
}

// Each iteration times the undo (or the redo) of the step `kind`, with the
// screen following; the opposite runs untimed.
void Replay(benchmark::State& state, Kind kind, bool undo, bool relist = true)
{
    prepareLedger(kind);
    // The ledger with the entries the change and delete work on.
    if (kind == Kind::Change)
        data::EntryWrites(ledger::SharedLedgerFile()).insert(newEntry(0), QStringLiteral("登録"));
    if (kind == Kind::Delete)
        data::EntryWrites(ledger::SharedLedgerFile()).insert(newEntry(1), QStringLiteral("登録"));
    makeStep(kind);
    EntryScreen screen;
    const data::LedgerFile file = ledger::SharedLedgerFile();
    for (auto _ : state) {
        if (!undo) {
            state.PauseTiming();
            check(data::UndoStep(file));
            state.ResumeTiming();
        }
        check(undo ? data::UndoStep(file) : data::RedoStep(file));
        if (relist)
            screen.follow();
        if (undo) {
            state.PauseTiming();
            check(data::RedoStep(file));
            state.ResumeTiming();
        }
    }
    reportHistorySize(state);
    // Back to the ledger as it was: the step and the entries it needed undone.
    check(data::UndoStep(file));
    if (kind == Kind::Change || kind == Kind::Delete)
        check(data::UndoStep(file));
}

// What an undo of a register must do at the least: one write transaction
// that deletes the entry, on a connection of its own, and the screen
// following; the entry put back untimed. The replay's own cost is the
// difference to Undo/Register.
void PlainWrite(benchmark::State& state)
{
    useLedger(kEntries);
    const data::LedgerFile file = ledger::SharedLedgerFile();
    const data::Entry e = newEntry(0);
    const QString insert = QStringLiteral("INSERT INTO ") + file.ledger() +
                           QStringLiteral(" ( 日付,収入,支出,単価,個数,金額,適用,支払 ) VALUES ( ?,?,?,?,?,?,?,? );");
    const QVariantList values{e.date, e.income, e.expense, e.unitPrice, e.quantity, e.amount, e.description, e.payment};
    const auto write = [&](const QString& sql, const QVariantList& bound) {
        store::Connection db(file.fileName);
        store::Transaction t(db);
        db.exec(sql, bound);
        t.commit();
    };
    write(insert, values);
    const QString remove = QStringLiteral("DELETE FROM ") + file.ledger() + QStringLiteral(" WHERE rowid=(SELECT max(rowid) FROM ") +
                           file.ledger() + QStringLiteral(") ;");
    EntryScreen screen;
    for (auto _ : state) {
        write(remove, {});
        screen.follow();
        state.PauseTiming();
        write(insert, values);
        state.ResumeTiming();
    }
    write(remove, {});
}

// An entry's register with the history kept, or the same statements under
// a guard that records nothing; the entry deleted again untimed.
void Capture(benchmark::State& state, bool withHistory)
{
    useLedger(kEntries);
    const data::LedgerFile file = ledger::SharedLedgerFile();
    int i = 0;
    for (auto _ : state) {
        const data::Entry e = newEntry(100 + i++);
        if (withHistory) {
            data::EntryWrites(file).insert(e, QStringLiteral("登録"));
        } else {
            store::Connection db(file.fileName);
            data::WriteGuard w(db);
            w.note(data::EntriesChanged());
            db.exec(QStringLiteral("INSERT INTO ") + file.ledger() +
                        QStringLiteral(" ( 日付,収入,支出,単価,個数,金額,適用,支払 ) VALUES ( ?,?,?,?,?,?,?,? );"),
                    {e.date, e.income, e.expense, e.unitPrice, e.quantity, e.amount, e.description, e.payment});
            w.note(data::AddMissingMasterNames(
                db, {.description = e.description, .income = e.income, .expense = e.expense, .payment = e.payment}));
            w.commit();
        }
        state.PauseTiming();
        {
            store::Connection db(file.fileName);
            store::Transaction t(db);
            db.exec(QStringLiteral("DELETE FROM ") + file.ledger() + QStringLiteral(" WHERE 日付='20261220' AND 単価=?"),
                    {e.unitPrice});
            t.commit();
        }
        state.ResumeTiming();
    }
    reportHistorySize(state);
}

void registerBenchmarks()
{
    struct Named {
        const char* name;
        Kind kind;
    };
    for (const Named& k : {Named{"Register", Kind::Register}, Named{"Change", Kind::Change},
                           Named{"Delete", Kind::Delete}, Named{"Rename100000", Kind::Rename}}) {
        for (bool undo : {true, false}) {
            const std::string name = std::string(undo ? "Undo/" : "Redo/") + k.name + "/1000000";
            auto* b = benchmark::RegisterBenchmark(name.c_str(), [k, undo](benchmark::State& s) { Replay(s, k.kind, undo); })
                          ->Unit(benchmark::kMillisecond);
            if (k.kind == Kind::Rename)
                b->Iterations(3);
        }
    }
    // The replay alone, without the screen's new listing.
    for (bool undo : {true, false})
        benchmark::RegisterBenchmark(undo ? "Undo/Register/WithoutListing/1000000" : "Redo/Register/WithoutListing/1000000",
                                     [undo](benchmark::State& s) { Replay(s, Kind::Register, undo, false); })
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Baseline/PlainDelete/1000000", PlainWrite)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Capture/WithHistory/1000000", [](benchmark::State& s) { Capture(s, true); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Capture/WithoutHistory/1000000", [](benchmark::State& s) { Capture(s, false); })
        ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv, registerBenchmarks); }
