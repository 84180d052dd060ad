// Timings of importing entries from a CSV file into a ledger of 1,000,000
// entries (BenchLedger.h), without widgets:
//
//   Import/Plan/100000    the file of 100,000 rows read (encoding and
//                         separator found, records split), every row mapped
//                         and checked as the entry row checks an entry, and
//                         looked up in the ledger
//   Import/Apply/100000   the plan's rows stored: one transaction, one step
//                         of the history, the kept sums and the masters
//   Import/Whole/100000   both, as a person waits for them
//   Import/Whole/100000/listed
//                         the same while a listing is shown, as on the entry
//                         screen, whose grid keeps a connection reading one
//                         snapshot: the import's connection is then not the
//                         last to close and leaves the log for the grid's
//                         upkeep to copy into the file at an idle moment
//                         (untimed here, as in entry_edit_bench)
//
// The file is this program's own export form, in UTF-8 with its mark; its
// rows are new to the ledger, dated over its whole range, under the
// ledger's names and some new ones. Each iteration's import is taken back
// (undone) untimed, so every iteration sees the same ledger.
#include "BenchLedger.h"

#include "app/SharedLedgerFile.h"
#include "data/History.h"
#include "data/ImportApply.h"
#include "data/ImportPlan.h"
#include "store/Connection.h"
#include "store/LogUpkeep.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <stdexcept>

namespace {

constexpr int kEntries = 1'000'000;
constexpr int kRows = 100'000;

QByteArray csvFile()
{
    QString text = QStringLiteral("日付,収入,支出,単価,個数,金額,適用,支払\r\n");
    text.reserve(kRows * 60);
    const int days = static_cast<int>(bench::kFirstDay.daysTo(bench::kLastDay));
    for (int i = 0; i < kRows; ++i) {
        const QString date = bench::kFirstDay.addDays(i % days).toString(QStringLiteral("yyyyMMdd"));
        const QString price = QString::number(1000.25 + i, 'g', 17);
        if (i % 25 == 0)
            text += date + QStringLiteral(",ｷｭｳﾘｮｳ,,") + price + QStringLiteral(",1,") + price +
                    QStringLiteral(",ｼｭｳﾆｭｳ,\r\n");
        else
            text += date + QStringLiteral(",,ﾄﾘｺﾐ") + QString::number(i % 50) + QLatin1Char(',') + price +
                    QStringLiteral(",2,") + QString::number((1000.25 + i) * 2, 'g', 17) +
                    QStringLiteral(",\"ｼｮｸﾋ, ｿﾉﾀ\",ｹﾞﾝｷﾝ\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

enum class Part { Plan, Apply, Whole, WholeListed };

void Import(benchmark::State& state, Part part)
{
    bench::useLedger(kEntries);
    const data::LedgerFile file = ledger::SharedLedgerFile();
    const QByteArray bytes = csvFile();
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<store::Connection> grid;
        std::optional<store::ReadTransaction> shown;
        if (part == Part::WholeListed) {
            grid.emplace(file.fileName);
            shown.emplace(*grid);
        }
        if (part != Part::Apply)
            state.ResumeTiming();
        const data::ImportPlan plan = data::PlanImport(file, bytes);
        if (plan.count(data::ImportStatus::ToAdd) != kRows)
            throw std::runtime_error("the benchmark's rows are not all to add");
        if (part == Part::Apply)
            state.ResumeTiming();
        if (part == Part::Plan)
            continue;
        if (data::ApplyImport(file, plan, QStringLiteral("bench.csv")).added != kRows)
            throw std::runtime_error("the import did not add every row");
        state.PauseTiming();
        if (grid) {
            shown.reset();
            store::copyLogIntoFile(*grid);
        }
        if (data::UndoStep(file).kind != data::StepOutcome::Done)
            throw std::runtime_error("the import could not be undone");
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}

void registerBenchmarks()
{
    benchmark::RegisterBenchmark("Import/Plan/100000", [](benchmark::State& s) { Import(s, Part::Plan); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("Import/Apply/100000", [](benchmark::State& s) { Import(s, Part::Apply); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("Import/Whole/100000", [](benchmark::State& s) { Import(s, Part::Whole); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("Import/Whole/100000/listed", [](benchmark::State& s) { Import(s, Part::WholeListed); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv, registerBenchmarks); }
