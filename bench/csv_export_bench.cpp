// The CSV exports on a ledger of 1,000,000 entries: every entry in 日付順
// in each encoding, and the entry screen's listing of the whole ledger in
// each sort order, unfiltered and filtered by the description most entries
// are booked under, each written to a file of its own through the temporary
// file and renamed into place, with the file's bytes per entry. The lines
// are made on as many threads as the system reports cores (up to eight):
// `taskset` gives the figures of a smaller machine.
#include "BenchLedger.h"

#include "app/LedgerApp.h"
#include "app/SharedLedgerFile.h"
#include "data/CsvFile.h"
#include "data/CsvTables.h"
#include "data/Listing.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kEntries = 1'000'000;

void exportTable(benchmark::State& state, const std::function<data::CsvTable()>& table, data::CsvEncoding encoding)
{
    bench::useLedger(kEntries);
    QTemporaryDir out;
    const QString path = QDir(out.path()).filePath(QStringLiteral("out.csv"));
    long long rows = 0;
    for (auto _ : state) {
        const data::CsvWritten written = data::WriteCsvFile(table(), path, encoding, [](long long) { return true; });
        if (written.outcome != data::CsvWritten::Written)
            state.SkipWithError("the export failed");
        rows = written.rows;
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["bytes/row"] = static_cast<double>(QFileInfo(path).size()) / static_cast<double>(std::max(1LL, rows));
}

void everyEntry(benchmark::State& state, data::CsvEncoding encoding)
{
    exportTable(state, [] { return data::EveryEntryCsv(ledger::SharedLedgerFile()); }, encoding);
}

void listing(benchmark::State& state, int sortOrder, const ledger::CategoryNames& filters)
{
    exportTable(
        state,
        [sortOrder, filters] {
            const data::LedgerFile file = ledger::SharedLedgerFile();
            const data::DateRange range{bench::kFirstDay.toString(u"yyyyMMdd"), bench::kLastDay.toString(u"yyyyMMdd")};
            return data::ListedEntriesCsv(
                file, data::PlanListing(file, range.first, range.last, filters, sortOrder, range));
        },
        data::CsvEncoding::Utf8);
}

void registerBenchmarks()
{
    benchmark::RegisterBenchmark("EveryEntry/Utf8/1000000", [](benchmark::State& s) { everyEntry(s, data::CsvEncoding::Utf8); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("EveryEntry/CodePage932/1000000",
                                 [](benchmark::State& s) { everyEntry(s, data::CsvEncoding::CodePage932); })
        ->Unit(benchmark::kMillisecond);
    const char* orders[] = {"ByDate", "ByDescription", "ByExpense", "ByPayment"};
    for (int order = 0; order < 4; ++order)
        benchmark::RegisterBenchmark((std::string("Listing/") + orders[order] + "/1000000").c_str(),
                                     [order](benchmark::State& s) { listing(s, order, {}); })
            ->Unit(benchmark::kMillisecond);
    // Filtered by the description most entries are booked under (about
    // two in three).
    ledger::CategoryNames mostEntries;
    mostEntries.description = QStringLiteral("ｼｮｸﾋ");
    for (int order = 0; order < 4; ++order)
        benchmark::RegisterBenchmark((std::string("Listing/") + orders[order] + "/ｼｮｸﾋ/1000000").c_str(),
                                     [order, mostEntries](benchmark::State& s) { listing(s, order, mostEntries); })
            ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv, registerBenchmarks); }
