// The list of backup copies that the restore shows, over many copies of a
// ledger of a million entries: each copy's number of entries and period
// read from its kept sums and date index, beside the same figures counted
// the straightforward way (count(*) over the ledger) in the same run.
//
//   BackupList/<copies>/1000000   ListLedgerBackups() over that many copies;
//                                 counters: copies, and plain_ms (one
//                                 copy's count(*) and date bounds)
//
// The copies are hard links to one copy of the ledger, so that many of them
// take no room; each is opened and read as a file of its own.
#include "BenchLedger.h"

#include "app/LedgerApp.h"
#include "data/Backups.h"
#include "logic/backups/LedgerBackups.h"
#include "store/Connection.h"
#include "store/OnlineCopy.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {

// Gives the current ledger `count` copies in its backup folder, once.
void makeCopies(int count)
{
    const QString ledgerFile = ledger::Shared().DbFileName;
    QDir().mkpath(data::backupFolder(ledgerFile));
    const QDateTime first(QDate(2026, 1, 1), QTime(12, 0, 0));
    const QString original = data::backupPath(ledgerFile, first);
    if (!QFile::exists(original))
        store::writeOnlineCopy(ledgerFile, original);
    for (int i = 1; i < count; ++i) {
        const QString link = data::backupPath(ledgerFile, first.addDays(i));
        if (!QFile::exists(link))
            ::link(QFile::encodeName(original).constData(), QFile::encodeName(link).constData());
    }
}

double plainFiguresMs(const QString& copy)
{
    const auto t0 = std::chrono::steady_clock::now();
    store::Connection db(copy, store::Connection::ReadOnly{});
    store::Query q = db.select(QStringLiteral("SELECT count(*),min(日付),max(日付) FROM ルバノ3"));
    benchmark::DoNotOptimize(q.value(0).toLongLong());
    return bench::secondsSince(t0) * 1000;
}

void BackupList(benchmark::State& state, int copies)
{
    bench::useLedger(1'000'000);
    makeCopies(copies);
    std::size_t listed = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const std::vector<ledger::ListedBackup> list = ledger::ListLedgerBackups();
        state.SetIterationTime(bench::secondsSince(t0));
        listed = list.size();
        if (list.empty() || !list.front().figures.readable || list.front().figures.entries != 1'000'000)
            state.SkipWithError("the copies' figures are wrong");
    }
    state.counters["copies"] = static_cast<double>(listed);
    state.counters["plain_ms"] =
        plainFiguresMs(data::listBackups(ledger::Shared().DbFileName).front().path);
}

void registerBenchmarks()
{
    for (int copies : {10, 60})
        benchmark::RegisterBenchmark(("BackupList/" + std::to_string(copies) + "/1000000").c_str(),
                                     [copies](benchmark::State& s) { BackupList(s, copies); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(10);
}

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv, registerBenchmarks); }
