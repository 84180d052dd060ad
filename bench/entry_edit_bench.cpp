// Timings of the entry screen's action button (ApplyEntryAction) on large
// ledgers, without widgets. Each timed region is the whole action as a click
// on the button runs it — the checks of the fields, the existence query, the
// write, the masters, the widening of the period and the new listing — and
// then the first screen of the new listing read as the grid paints it:
//
//   Register/ThisMonth     "登録" of a new entry dated today, the period on
//                          this month, as a user keeping this month's book
//   Register/WholeRange    the same with the period on the whole ledger, as
//                          the screen stands right after its load
//   Change/ThisMonth       "変更" of a row of the listing: SelectedEntry holds
//                          the row, the fields a changed unit price, and the
//                          question "変更してよろしいですか?" is answered OK
//   Change/WholeRange      the same with the period on the whole ledger
//   Delete/ThisMonth       "削除" of a row of the listing typed into the
//                          fields, the question "削除してよろしいですか?"
//                          answered OK; the row is put back outside the timed
//                          region
//   Delete/WholeRange      the same with the period on the whole ledger
//   .../ThisMonth/DescriptionFilter
//                          each with the description filter box holding the
//                          description of the entry, so that the new listing
//                          goes by the period and that filter
//
// Every action's disk syncs are counted exactly (store/TestHooks.h: the
// engine's file syncs and folder syncs, and its truncations): the counters syncs
// (per action), syncs_max (the most of any one action), folder_syncs and
// truncations (per action). After each action, outside the timed region,
// the grid's upkeep of the log runs as it does when the program is idle;
// what it syncs is counted apart (idle_syncs, per action). Each run reports
// its fastest and slowest action (fastest_ms, slowest_ms), and the size of
// the log file after its last action (log_mb).
//
// Before each benchmark the screen is loaded and "計算" lists its period and
// filter; the form and its grid then stay for every iteration, as the screen
// does.
//
// A register never meets an existing entry: every iteration types a unit
// price of its own, one that the ledgers' generated prices (multiples of 10
// yen) never take. A change alternates the row between its own unit price
// and that price plus one yen, so every iteration really replaces a row.
// Filling the fields and setting SelectedEntry stay outside the timed
// region, and so does the check, after every iteration, that the action
// showed nothing but what it should (no message for a register, the one
// question for a change). The rows registered are deleted again and a
// changed row is given its own values back when a benchmark ends, so that
// every benchmark of a size sees the same ledger.
//
// Ledgers of 100,000 and 1,000,000 entries over 2000 to 2026 (BenchLedger.h),
// each built once per process; today is 20261220, the tests' fixed day.
#include "BenchLedger.h"
#include "BenchScreens.h"
#include "ScriptedInteraction.h"

#include "core/Clock.h"
#include "app/LedgerApp.h"
#include "core/NumberText.h"
#include "core/TypedNumber.h"
#include "logic/entry/EntryCommands.h"
#include "logic/entry/EntryEditing.h"
#include "store/Connection.h"
#include "store/FileLayer.h"
#include "store/LogUpkeep.h"
#include "store/TestHooks.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <string>

namespace {

using bench::entriesBetween;
using bench::Form;
using bench::readFirstScreen;
using bench::secondsSince;
using bench::useLedger;
using ledger::Shared;

const QString kMonthStart = QStringLiteral("20261201");
const QString kMonthEnd = QStringLiteral("20261231");
const QString kChangeQuestion = QStringLiteral("変更してよろしいですか?");

using EntryTexts = std::array<QString, ledger::kEntryValueCount>;

// The screen the action runs on: the period on this month, or left on the
// whole ledger as the load sets it; the description filter box empty, or
// holding the description of the entries typed.
enum class Screen { ThisMonth, WholeRange, ThisMonthDescriptionFilter };

const QString kDescription = QStringLiteral("ｼｮｸﾋ");

// The screen as it stands after its load and a "計算" over its period and
// filter: the listing made, the totals shown.
void loadForm(Form& f, Screen screen)
{
    ledger::LoadEntryFields(f.form);
    if (screen != Screen::WholeRange) {
        f.Text9.setText(kMonthStart);
        f.Text8.setText(kMonthEnd);
    }
    if (screen == Screen::ThisMonthDescriptionFilter)
        f.Text12.setText(kDescription);
    ledger::ReListWithTotals(f.form);
}

// Puts an entry into the entry row as the user types it: the fields, then
// the amount as leaving the unit price field computes it.
void typeEntry(Form& f, const EntryTexts& t)
{
    f.Text1.setText(t[0]);
    f.Text4.setText(t[1]);
    f.Text5.setText(t[2]);
    f.Text2.setText(t[3]);
    f.Text3.setText(t[4]);
    f.Text6.setText(t[6]);
    f.Text7.setText(t[7]);
    ledger::UpdateAmount(f.form);
}

long long ledgerRowid()
{
    store::Connection db(Shared().DbFileName);
    return db.select(QStringLiteral("SELECT IFNULL(MAX(rowid),0) FROM ") + Shared().LedgerTable).value(0).toLongLong();
}

// The rows equal to an entry in the seven identity columns.
long long equalRows(const EntryTexts& t)
{
    const ledger::EntryValues e = ledger::EntryValuesFromTexts(t);
    store::Connection db(Shared().DbFileName);
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + Shared().LedgerTable +
                        QStringLiteral(" WHERE 日付=? AND 収入=? AND 支出=? AND 単価=? AND 個数=? AND 適用=? AND 支払=?");
    return db.select(sql, {e.date, e.income, e.expense, e.unitPrice, e.quantity, e.description, e.payment})
        .value(0)
        .toLongLong();
}

// The entries of the period as the benchmark starts ("listed") and the rows
// the grid had fetched after the last action ("fetched").
void setCounters(benchmark::State& state, long long listed, int fetched)
{
    state.counters["listed"] = static_cast<double>(listed);
    state.counters["fetched"] = fetched;
}

// The grid's upkeep of the log as the idle moments after an action run it,
// one slice at a time, until it has nothing more to do.
void keepLogSmall(ledger::LedgerGrid& grid)
{
    for (;;) {
        const data::ListingRows* rows = grid.model()->listing();
        const bool lastSlice = !rows || rows->complete();
        grid.keepLogSmall();
        if (lastSlice || !store::logIsLarge(Shared().DbFileName))
            return;
    }
}

// One timed action after another: its time and its disk syncs, then the
// grid's upkeep as at an idle moment, its syncs counted apart.
class Actions {
public:
    explicit Actions(benchmark::State& state) : state_(state) {}
    template <class Action>
    void run(Form& f, Action action, int& fetched)
    {
        const store::testing::DiskCounts before = store::testing::diskCounts();
        const auto t0 = std::chrono::steady_clock::now();
        action();
        fetched = readFirstScreen(f.grid);
        spread_.record(state_, secondsSince(t0));
        const store::testing::DiskCounts done = store::testing::diskCounts() - before;
        action_.fileSyncs += done.fileSyncs;
        action_.folderSyncs += done.folderSyncs;
        action_.truncations += done.truncations;
        mostSyncs_ = std::max(mostSyncs_, done.syncs());
        const store::testing::DiskCounts idle0 = store::testing::diskCounts();
        keepLogSmall(f.grid);
        idleSyncs_ += (store::testing::diskCounts() - idle0).syncs();
        ++count_;
    }
    void report() const
    {
        spread_.report(state_);
        if (count_ == 0)
            return;
        const double n = count_;
        state_.counters["syncs"] = static_cast<double>(action_.syncs()) / n;
        state_.counters["syncs_max"] = static_cast<double>(mostSyncs_);
        state_.counters["folder_syncs"] = static_cast<double>(action_.folderSyncs) / n;
        state_.counters["truncations"] = static_cast<double>(action_.truncations) / n;
        state_.counters["idle_syncs"] = static_cast<double>(idleSyncs_) / n;
        state_.counters["log_mb"] =
            static_cast<double>(QFileInfo(Shared().DbFileName + QStringLiteral("-wal")).size()) / 1e6;
    }

private:
    benchmark::State& state_;
    bench::IterationSpread spread_;
    store::testing::DiskCounts action_;
    std::int64_t mostSyncs_ = 0;
    std::int64_t idleSyncs_ = 0;
    int count_ = 0;
};

// ---- 登録 ----------------------------------------------------------------

// Unit prices of registered entries: never a multiple of 10, and never the
// same twice in one process.
int nextRegisterPrice()
{
    static int price = 2000;
    if (++price % 10 == 0)
        ++price;
    return price;
}

void Register(benchmark::State& state, int count, Screen screen)
{
    useLedger(count);
    testing::ScriptedInteraction ui;
    const long long lastRowid = ledgerRowid();
    int fetched = 0;
    {
        Form f;
        loadForm(f, screen);
        f.mode.value = ledger::Register;
        const long long listed = entriesBetween(f.Text9.text(), f.Text8.text());
        Actions actions(state);
        for (auto _ : state) {
            const QString price = QString::number(nextRegisterPrice());
            typeEntry(f, {ledger::TodayText(), QString(), QStringLiteral("米"), price, QStringLiteral("1"), QString(),
                          kDescription, QStringLiteral("ｹﾞﾝｷﾝ")});
            actions.run(f, [&] { ledger::ApplyEntryAction(f.form); }, fetched);
            if (!ui.shown.isEmpty()) {
                const std::string shown = ui.shown.join(QLatin1Char('/')).toStdString();
                state.SkipWithError(("the register showed " + shown).c_str());
                break;
            }
        }
        state.counters["written"] = static_cast<double>(ledgerRowid() - lastRowid);
        setCounters(state, listed, fetched);
        actions.report();
    }
    store::Connection db(Shared().DbFileName);
    db.exec(QStringLiteral("DELETE FROM ") + Shared().LedgerTable + QStringLiteral(" WHERE rowid>?"), {lastRowid});
}

// ---- 変更 ----------------------------------------------------------------

// The first row of the listing that no other row equals, as the grid shows
// it: the row the user chooses to change.
EntryTexts chooseRow(Form& f)
{
    ledger::LedgerGridModel* model = f.grid.model();
    for (int r = 0; r < model->rowCount(); ++r) {
        EntryTexts row;
        for (int c = 0; c < ledger::kEntryValueCount; ++c)
            row[static_cast<size_t>(c)] = model->displayText(r, c).trimmed();
        if (equalRows(row) == 1)
            return row;
    }
    return {};
}

// The entry with its unit price one yen higher and the amount to match.
EntryTexts withHigherPrice(EntryTexts t)
{
    const double price = ledger::TypedLeadingNumber(t[3]) + 1;
    t[3] = ledger::PlainDecimal(price);
    t[5] = ledger::PlainDecimal(price * ledger::TypedLeadingNumber(t[4]));
    return t;
}

// The screen loaded in a mode, and the row of its listing the action is
// for; false after ending the benchmark when there is none.
bool loadWithRow(benchmark::State& state, Form& f, Screen screen, int mode, EntryTexts& row, const char* none)
{
    loadForm(f, screen);
    f.mode.value = mode;
    row = chooseRow(f);
    if (row[0].isEmpty()) {
        state.SkipWithError(none);
        for (auto _ : state) {
        }
        return false;
    }
    return true;
}

void Change(benchmark::State& state, int count, Screen screen)
{
    useLedger(count);
    testing::ScriptedInteraction ui;  // OK to every question
    Form f;
    EntryTexts row;
    if (!loadWithRow(state, f, screen, ledger::Change, row, "no row of the listing to change"))
        return;
    const std::array<EntryTexts, 2> versions = {row, withHigherPrice(row)};
    if (equalRows(versions[1]) != 0) {
        state.SkipWithError("the changed row is in the ledger already");
        for (auto _ : state) {
        }
        return;
    }

    const long long listed = entriesBetween(f.Text9.text(), f.Text8.text());
    int stored = 0;  // which version the ledger holds
    int fetched = 0;
    auto change = [&] {
        Shared().SelectedEntry = versions[static_cast<size_t>(stored)];
        typeEntry(f, versions[static_cast<size_t>(1 - stored)]);
    };
    Actions actions(state);
    for (auto _ : state) {
        change();
        actions.run(f, [&] { ledger::ApplyEntryAction(f.form); }, fetched);
        if (ui.shown != QStringList{kChangeQuestion}) {
            const std::string shown = ui.shown.join(QLatin1Char('/')).toStdString();
            state.SkipWithError(("the change showed " + shown).c_str());
            break;
        }
        ui.shown.clear();
        stored = 1 - stored;
    }
    if (equalRows(versions[static_cast<size_t>(stored)]) != 1 ||
        equalRows(versions[static_cast<size_t>(1 - stored)]) != 0)
        state.SkipWithError("the changed row is not in the ledger once");
    setCounters(state, listed, fetched);
    actions.report();
    const QStringList texts(versions[0].begin(), versions[0].end());
    state.SetLabel((texts.join(QLatin1Char('|')) + QStringLiteral(" / ") + versions[1][3]).toStdString());
    if (stored != 0) {
        change();
        ledger::ApplyEntryAction(f.form);
    }
}

// ---- 削除 ----------------------------------------------------------------

void Delete(benchmark::State& state, int count, Screen screen)
{
    useLedger(count);
    testing::ScriptedInteraction ui;  // OK to every question
    Form f;
    EntryTexts row;
    if (!loadWithRow(state, f, screen, ledger::Delete, row, "no row of the listing to delete"))
        return;
    const ledger::EntryValues entry = ledger::EntryValuesFromTexts(row);
    const auto putBack = [&] {
        store::Connection db(Shared().DbFileName);
        db.exec(QStringLiteral("INSERT INTO ") + Shared().LedgerTable +
                    QStringLiteral(" (日付,収入,支出,単価,個数,金額,適用,支払) VALUES (?,?,?,?,?,?,?,?)"),
                {entry.date, entry.income, entry.expense, entry.unitPrice, entry.quantity, entry.amount,
                 entry.description, entry.payment});
    };
    const long long listed = entriesBetween(f.Text9.text(), f.Text8.text());
    int fetched = 0;
    Actions actions(state);
    for (auto _ : state) {
        typeEntry(f, row);
        f.Label1.setText(row[5]);  // the row's own amount
        actions.run(f, [&] { ledger::ApplyEntryAction(f.form); }, fetched);
        const bool deleted = equalRows(row) == 0;
        putBack();
        if (ui.shown != QStringList{QStringLiteral("削除してよろしいですか?")} || !deleted) {
            const std::string shown = ui.shown.join(QLatin1Char('/')).toStdString();
            state.SkipWithError(("the delete showed " + shown).c_str());
            break;
        }
        ui.shown.clear();
    }
    setCounters(state, listed, fetched);
    actions.report();
}

// ---- Registration --------------------------------------------------------

struct Size {
    int entries;
    int monthIterations;
    int wholeIterations;
    int filterIterations;
};

constexpr Size kSizes[] = {
    {100'000, 100, 50, 20},
    {1'000'000, 100, 50, 10},
};

using bench::timed;

void registerBenchmarks()
{
    store::testing::countEngineFolderSyncs();
    using Action = void (*)(benchmark::State&, int, Screen);
    const std::pair<const char*, Action> actions[] = {
        {"Register", &Register}, {"Change", &Change}, {"Delete", &Delete}};
    for (const Size& s : kSizes) {
        const std::pair<Screen, std::pair<const char*, int>> screens[] = {
            {Screen::ThisMonth, {"ThisMonth", s.monthIterations}},
            {Screen::WholeRange, {"WholeRange", s.wholeIterations}},
            {Screen::ThisMonthDescriptionFilter, {"ThisMonth/DescriptionFilter", s.filterIterations}},
        };
        for (const auto& [name, action] : actions) {
            for (const auto& [screen, named] : screens) {
                const Action run = action;
                const int entries = s.entries;
                const Screen on = screen;
                const std::string full = std::string(name) + "/" + named.first + "/" + std::to_string(entries);
                timed(benchmark::RegisterBenchmark(full.c_str(),
                                                   [=](benchmark::State& st) { run(st, entries, on); }),
                      named.second);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv, registerBenchmarks); }
