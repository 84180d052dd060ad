// Timings of the entry screen on large ledgers, without widgets:
//
//   EntryLoad              the load sequence: date range, fields, listing and
//                          totals, then the first screen of the grid read
//   Calculate/OneMonth     "計算" over one month in the middle of the ledger,
//                          then the first screen of the grid read
//   Calculate/WholeRange   "計算" over the whole date range, likewise
//   Calculate/.../ByDescription, ByExpense, ByPayment
//                          the same after a click on another sort order
//   LoadStep/...           the date range, the listing and the totals of the
//                          load each on its own, over the whole range
//
// Each ledger (10,000, 100,000 and 1,000,000 entries over 2000 to 2026,
// BenchLedger.h) is built once per process in a temporary directory and kept
// for every benchmark of its size. Times are wall-clock times of the region
// named above only; building the form and closing the grid stay outside.
#include "BenchLedger.h"

#include "app/LedgerApp.h"
#include "app/LedgerRange.h"
#include "app/Period.h"
#include "screens/entry/EntryCommands.h"
#include "screens/entry/LedgerListing.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <string>

namespace {

using bench::entriesBetween;
using bench::Form;
using bench::readFirstScreen;
using bench::secondsSince;
using bench::useLedger;
using ledger::Shared;

// The month that "計算" over one month lists: the middle of the range.
const QString kMonthStart = QStringLiteral("20130601");
const QString kMonthEnd = QStringLiteral("20130630");

// ---- The benchmarks ----------------------------------------------------
//
// Each benchmark's label is the six totals it left in the labels (Q/D, A/D,
// Q, A, I, I-A), and its counters the entries of the period ("listed") and
// the rows the grid had fetched ("fetched"), so that a change made for speed
// can be seen to give the same figures.

void EntryLoad(benchmark::State& state, int count)
{
    useLedger(count);
    int fetched = 0;
    QString totals;
    for (auto _ : state) {
        Form f;  // a screen loaded afresh: a new grid with no connection yet
        const auto t0 = std::chrono::steady_clock::now();
        ledger::LoadEntryFields(f.form);
        fetched = readFirstScreen(f.grid);
        state.SetIterationTime(secondsSince(t0));
        totals = f.totalsText();
    }
    state.counters["listed"] = static_cast<double>(entriesBetween(Shared().LedgerMinDate, Shared().LedgerMaxDate));
    state.counters["fetched"] = fetched;
    state.SetLabel(totals.toStdString());
}

void Calculate(benchmark::State& state, int count, bool oneMonth, int sortOrder = ledger::ByDate)
{
    useLedger(count);
    Form f;
    ledger::LoadEntryFields(f.form);  // the screen as it stands after its load
    f.sortOrder.value = sortOrder;
    const QString start = oneMonth ? kMonthStart : Shared().LedgerMinDate;
    const QString end = oneMonth ? kMonthEnd : Shared().LedgerMaxDate;
    int fetched = 0;
    for (auto _ : state) {
        f.Text9.setText(start);
        f.Text8.setText(end);
        const auto t0 = std::chrono::steady_clock::now();
        ledger::ReListWithTotals(f.form);
        fetched = readFirstScreen(f.grid);
        state.SetIterationTime(secondsSince(t0));
    }
    if (f.focus != nullptr)
        state.SkipWithError("the period check refused the period");
    state.counters["listed"] = static_cast<double>(entriesBetween(start, end));
    state.counters["fetched"] = fetched;
    state.SetLabel(f.totalsText().toStdString());
}

// The steps of the load on their own, over the whole date range, to show
// where its time goes.
void LoadStep(benchmark::State& state, int count, int step)
{
    useLedger(count);
    Form f;
    ledger::LoadEntryFields(f.form);
    const QString start = Shared().LedgerMinDate;
    const QString end = Shared().LedgerMaxDate;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        switch (step) {
        case 0:
            ledger::LoadLedgerDateRange();
            break;
        case 1:
            ledger::RefreshLedgerList(f.grid, ledger::ByDate, start, end, {});
            readFirstScreen(f.grid);
            break;
        case 2:
            ledger::ShowPeriodTotals(start, end, {}, f.form.totals);
            break;
        }
        state.SetIterationTime(secondsSince(t0));
    }
}

struct Size {
    int entries;
    int loadIterations;
    int monthIterations;
    int wholeIterations;
    int wholeSortedIterations;  // the three orders that sort every row of the period
};

constexpr Size kSizes[] = {
    {10'000, 50, 200, 50, 20},
    {100'000, 20, 100, 20, 5},
    {1'000'000, 5, 50, 5, 2},
};

const char* const kOrderNames[] = {"ByDate", "ByDescription", "ByExpense", "ByPayment"};
const char* const kStepNames[] = {"DateRange", "Listing", "Totals"};

benchmark::internal::Benchmark* timed(benchmark::internal::Benchmark* b, int iterations)
{
    return b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(iterations);
}

void registerBenchmarks()
{
    for (const Size& s : kSizes) {
        const std::string n = std::to_string(s.entries);
        timed(benchmark::RegisterBenchmark(("EntryLoad/" + n).c_str(),
                                           [s](benchmark::State& st) { EntryLoad(st, s.entries); }),
              s.loadIterations);
        timed(benchmark::RegisterBenchmark(("Calculate/OneMonth/" + n).c_str(),
                                           [s](benchmark::State& st) { Calculate(st, s.entries, true); }),
              s.monthIterations);
        timed(benchmark::RegisterBenchmark(("Calculate/WholeRange/" + n).c_str(),
                                           [s](benchmark::State& st) { Calculate(st, s.entries, false); }),
              s.wholeIterations);
        for (int order = ledger::ByDescription; order <= ledger::ByPayment; ++order) {
            const std::string o = kOrderNames[order];
            timed(benchmark::RegisterBenchmark(
                      ("Calculate/OneMonth/" + o + "/" + n).c_str(),
                      [s, order](benchmark::State& st) { Calculate(st, s.entries, true, order); }),
                  s.monthIterations);
            timed(benchmark::RegisterBenchmark(
                      ("Calculate/WholeRange/" + o + "/" + n).c_str(),
                      [s, order](benchmark::State& st) { Calculate(st, s.entries, false, order); }),
                  s.wholeSortedIterations);
        }
        for (int step = 0; step < 3; ++step)
            timed(benchmark::RegisterBenchmark(("LoadStep/" + std::string(kStepNames[step]) + "/" + n).c_str(),
                                               [s, step](benchmark::State& st) { LoadStep(st, s.entries, step); }),
                  step == 0 ? 200 : s.wholeIterations);
    }
}

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv, registerBenchmarks); }
