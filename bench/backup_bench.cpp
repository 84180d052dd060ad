// The copy of a ledger of 1,000,000 entries (BenchLedger.h) into its
// backup folder, as the program takes it, without widgets:
//
//   Copy/1000000    the whole copy (data::makeBackup: the folder, the
//                   copy, its check, the syncs, the rename, the pruning);
//                   counters: the stages of the copy as the store's hook
//                   points see them: pages_ms (the online backup's one
//                   step, the ledger read and the copy written), check_ms
//                   (the rollback-journal mode set and the quick check),
//                   sync_ms (the copy's file synced to the disk), and the
//                   copy's size (copy_mb)
//
//   End/1000000     the end of the program once its window is gone, with
//                   an entry registered in the run: the look whether a copy
//                   is due and the copy handed to the program's own process
//                   (the real program, started as the end starts it), which
//                   is all the end waits for; counter: copy_ms, until the
//                   copy lies in its folder (the process's own work, looked
//                   for every 10 ms outside the timed region)
//
// Every iteration takes a new copy (a second later in its name) and the
// copies are removed outside the timed region.
#include "BenchLedger.h"

#include "ScriptedInteraction.h"
#include "app/AutomaticBackup.h"
#include "app/LedgerApp.h"
#include "app/SharedLedgerFile.h"
#include "core/Clock.h"
#include "data/Backups.h"
#include "data/WriteGuard.h"
#include "program/BackupProcess.h"
#include "store/TestHooks.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using store::hookpoints::CopyStage;

constexpr int kEntries = 1'000'000;

double msBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

void Copy(benchmark::State& state)
{
    bench::useLedger(kEntries);
    const QString file = ledger::Shared().DbFileName;
    Clock::time_point at[5];
    store::testing::onCopyStage([&](CopyStage stage, const QString&) { at[static_cast<int>(stage)] = Clock::now(); });
    double pages = 0, check = 0, sync = 0, bytes = 0;
    QDateTime taken(QDate(2026, 12, 20), QTime(21, 30, 0));
    for (auto _ : state) {
        const data::BackupCopy copy = data::makeBackup(file, taken);
        state.PauseTiming();
        pages += msBetween(at[int(CopyStage::Made)], at[int(CopyStage::Copied)]);
        check += msBetween(at[int(CopyStage::Copied)], at[int(CopyStage::Checked)]);
        sync += msBetween(at[int(CopyStage::Checked)], at[int(CopyStage::Synced)]);
        bytes = double(copy.size);
        QFile::remove(copy.path);
        taken = taken.addSecs(1);
        state.ResumeTiming();
    }
    store::testing::onCopyStage({});
    QDir(data::backupFolder(file)).removeRecursively();
    const double n = double(state.iterations());
    state.counters["pages_ms"] = pages / n;
    state.counters["check_ms"] = check / n;
    state.counters["sync_ms"] = sync / n;
    state.counters["copy_mb"] = bytes / (1024 * 1024);
}

// A user's step with one entry, as a register writes it.
void registerOneEntry()
{
    store::Connection db(ledger::Shared().DbFileName);
    data::WriteGuard w(db, ledger::SharedLedgerFile(), QStringLiteral("登録 20261220 ﾀﾞｲｺﾝ 1"));
    db.exec(QStringLiteral("INSERT INTO ルバノ3 VALUES ('20261220','','ﾀﾞｲｺﾝ',1,1,1,'ｼｮｸﾋ','')"));
    store::recordInsertedRow(db, QStringLiteral("ルバノ3"));
    w.commit();
}

void End(benchmark::State& state)
{
    bench::useLedger(kEntries);
    const QString file = ledger::Shared().DbFileName;
    testing::ScriptedInteraction interaction;
    double copyMs = 0;
    // The copy of an earlier day, which the end compares the ledger with.
    QDateTime taken = QDateTime::currentDateTime();
    data::makeBackup(file, taken.addDays(-1));
    for (auto _ : state) {
        state.PauseTiming();
        ledger::SetNowForTesting(taken);
        ledger::StartAutomaticBackups();
        registerOneEntry();
        state.ResumeTiming();
        const Clock::time_point t0 = Clock::now();
        if (!ledger::BackUpAtEnd([](const QString& f) { ledger::StartBackupProcess(f, QStringLiteral(LEDGER_PROGRAM)); }))
            state.SkipWithError("no copy was due");
        state.PauseTiming();
        // The process dates its copy by the real clock.
        while (data::listBackups(file).size() < 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        copyMs += msBetween(t0, Clock::now());
        QFile::remove(data::listBackups(file).front().path);
        taken = taken.addSecs(1);
        state.ResumeTiming();
    }
    QDir(data::backupFolder(file)).removeRecursively();
    ledger::SetNowForTesting(QDateTime());
    state.counters["copy_ms"] = copyMs / double(state.iterations());
}

void registerBenchmarks()
{
    benchmark::RegisterBenchmark("Copy/1000000", Copy)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("End/1000000", End)->Unit(benchmark::kMillisecond)->Iterations(3);
}

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv, registerBenchmarks); }
