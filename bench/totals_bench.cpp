// The six totals of the entry and analysis screens (ComputePeriodTotals)
// over periods and filters of a large ledger, beside the same sums by the
// statements run the straightforward way in the same run:
//
//   Totals/<ledger>/<period>/<filter>/N  the program's totals; counters: bare_ms
//                                (the two plain SUM statements), ratio, and
//                                the fastest and slowest iteration. Each
//                                iteration checks its sums against the
//                                plain ones to the last bit.
//
// Ledgers: the even one and the skewed one (BenchLedger.h). Periods: the whole range, one month in the middle, and a year from the
// middle of one month to the middle of another (whole months and years
// inside, days at both ends). Filters: none, each of the four alone, and two
// at once (description and payment, which the sums kept beside the ledger
// do not hold, so it shows the plain way's cost).
#include "AnalysisReference.h"
#include "BenchLedger.h"
#include "BenchScreens.h"

#include "app/LedgerApp.h"
#include "app/Period.h"
#include "store/Connection.h"
#include "store/LedgerSummary.h"
#include "store/PairSums.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <map>
#include <chrono>
#include <string>
#include <tuple>

namespace {

using ledger::CategoryNames;

struct Period {
    const char* name;
    QString start, end;
};

struct Filter {
    const char* name;
    CategoryNames names;
};

const Period kPeriods[] = {
    {"WholeRange", QStringLiteral("20000101"), QStringLiteral("20261231")},
    {"OneMonth", QStringLiteral("20130601"), QStringLiteral("20130630")},
    {"MidMonthYear", QStringLiteral("20120615"), QStringLiteral("20130614")},
    {"YearsWithEnds", QStringLiteral("20100615"), QStringLiteral("20150614")},
};

const Filter kFilters[] = {
    {"None", {}},
    {"Description", {.description = QStringLiteral("ｼｮｸﾋ")}},
    {"Income", {.income = QStringLiteral("ｷｭｳﾘｮｳ")}},
    {"Expense", {.expense = QStringLiteral("ﾀﾞｲｺﾝ")}},
    {"Payment", {.payment = QStringLiteral("ｹﾞﾝｷﾝ")}},
    {"DescriptionAndPayment", {.description = QStringLiteral("ｼｮｸﾋ"), .payment = QStringLiteral("ｹﾞﾝｷﾝ")}},
    {"DescriptionAndExpense", {.description = QStringLiteral("ｼｮｸﾋ"), .expense = QStringLiteral("ﾀﾞｲｺﾝ")}},
    {"ExpenseAndPayment", {.expense = QStringLiteral("ﾀﾞｲｺﾝ"), .payment = QStringLiteral("ｹﾞﾝｷﾝ")}},
    {"DescriptionExpenseAndPayment",
     {.description = QStringLiteral("ｼｮｸﾋ"), .expense = QStringLiteral("ﾀﾞｲｺﾝ"), .payment = QStringLiteral("ｹﾞﾝｷﾝ")}},
};

double secondsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

bool sameBits(const data::PeriodTotals& a, const data::PeriodTotals& b)
{
    return std::bit_cast<quint64>(a.expenseQuantity) == std::bit_cast<quint64>(b.expenseQuantity) &&
           std::bit_cast<quint64>(a.expenseAmount) == std::bit_cast<quint64>(b.expenseAmount) &&
           std::bit_cast<quint64>(a.incomeAmount) == std::bit_cast<quint64>(b.incomeAmount);
}

void Totals(benchmark::State& state, const Period& p, const Filter& f, int count, bench::Spread names)
{
    bench::useLedger(count, bench::Descriptions::Twenty, names);
    bench::IterationSpread spread;
    double total = 0, bare = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const data::PeriodTotals ours = ledger::ComputePeriodTotals(p.start, p.end, f.names);
        const double s = secondsSince(t0);
        spread.record(state, s);
        total += s;

        const auto t1 = std::chrono::steady_clock::now();
        store::Connection db(ledger::Shared().DbFileName);
        const data::PeriodTotals plain = testing::referenceTotals(db, p.start, p.end, f.names);
        bare += secondsSince(t1);
        if (!sameBits(ours, plain)) {
            state.SkipWithError("the totals differ from the plain statements'");
            return;
        }
        state.SetLabel(ours.texts()[3].toStdString() + " / " + ours.texts()[4].toStdString());
    }
    const auto n = static_cast<double>(state.iterations());
    spread.report(state);
    state.counters["bare_ms"] = bare / n * 1000;
    state.counters["ratio"] = total / bare;
}

// Not a timing: the bytes the file gives each of its parts (dbstat), as
// counters in MiB, and the share of the sums kept beside the ledger; the
// sums by combinations of names (pair_sums_bytes, its rows, and its share
// of the file without either kept table, pair_sums_pct).
void FileSize(benchmark::State& state, int count, bench::Descriptions descriptions, bench::Spread spread)
{
    bench::useLedger(count, descriptions, spread);
    std::map<std::string, double> sizes;
    double whole = 0;
    for (auto _ : state) {
        store::Connection db(ledger::Shared().DbFileName);
        for (store::Query q = db.select(QStringLiteral("SELECT name,sum(pgsize) FROM dbstat GROUP BY name")); !q.atEnd();
             q.next()) {
            const double mb = q.value(1).toDouble() / (1 << 20);
            whole += mb;
            sizes[q.value(0).toString().toStdString()] = mb;
        }
        state.SetIterationTime(1e-3);
    }
    const std::string sums = (ledger::Shared().LedgerTable + QStringLiteral("_集計")).toStdString();
    for (const auto& [name, mb] : sizes)
        if (mb >= 0.5)
            state.counters[name + "_mb"] = mb;
    state.counters["file_mb"] = whole;
    state.counters["sums_share_of_the_rest"] = sizes[sums] / (whole - sizes[sums]);
    const std::string pairs = store::pairSumsTable(ledger::Shared().LedgerTable).toStdString();
    state.counters["pair_sums_bytes"] = sizes[pairs] * (1 << 20);
    state.counters["pair_sums_pct"] = sizes[pairs] / (whole - sizes[sums] - sizes[pairs]) * 100;
    store::Connection db(ledger::Shared().DbFileName);
    state.counters["pair_sums_rows"] =
        db.select(QStringLiteral("SELECT count(*) FROM ") + QString::fromStdString(pairs)).value(0).toDouble();
}

// Making the kept sums from the ledger, as the first start on a file
// without them does (undone after each iteration).
void SummaryBuild(benchmark::State& state, int count, bench::Descriptions descriptions)
{
    bench::useLedger(count, descriptions);
    bench::IterationSpread spread;
    for (auto _ : state) {
        store::Connection db(ledger::Shared().DbFileName);
        store::Transaction t(db);
        const auto t0 = std::chrono::steady_clock::now();
        store::buildLedgerSummary(db, ledger::Shared().LedgerTable);
        spread.record(state, secondsSince(t0));
    }
    spread.report(state);
}

// Making the sums by combinations of names alone, as the first start after
// a name became frequent does (undone after each iteration).
void PairSumsBuild(benchmark::State& state, bench::Descriptions descriptions, bench::Spread spread)
{
    bench::useLedger(1'000'000, descriptions, spread);
    bench::IterationSpread iterations;
    for (auto _ : state) {
        store::Connection db(ledger::Shared().DbFileName);
        store::Transaction t(db);
        const auto t0 = std::chrono::steady_clock::now();
        store::buildPairSums(db, ledger::Shared().LedgerTable, store::summaryUsable(db, ledger::Shared().LedgerTable));
        iterations.record(state, secondsSince(t0));
    }
    iterations.report(state);
}

// What the sums cost a write: one entry registered and deleted again, each
// on a connection of its own as an action opens it, with the triggers of
// the sums in place and (Bare) without them.
void WriteOne(benchmark::State& state, int count, bool withSums)
{
    bench::useLedger(count);
    const QString table = ledger::Shared().LedgerTable;
    if (!withSums) {
        store::Connection db(ledger::Shared().DbFileName);
        store::dropLedgerSummary(db, table);
    }
    bench::IterationSpread spread;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        {
            store::Connection db(ledger::Shared().DbFileName);
            store::Transaction t(db);
            db.exec(QStringLiteral("INSERT INTO ") + table +
                        QStringLiteral(" (日付,収入,支出,単価,個数,金額,適用,支払) VALUES (?,?,?,?,?,?,?,?)"),
                    {QStringLiteral("20261231"), QStringLiteral(""), QStringLiteral("ﾀﾞｲｺﾝ"), 100.0, 1.0, 100.0,
                     QStringLiteral("ｼｮｸﾋ"), QStringLiteral("ｹﾞﾝｷﾝ")});
            t.commit();
        }
        {
            store::Connection db(ledger::Shared().DbFileName);
            store::Transaction t(db);
            db.exec(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE rowid=(SELECT max(rowid) FROM ") +
                    table + QStringLiteral(")"));
            t.commit();
        }
        spread.record(state, secondsSince(t0));
    }
    spread.report(state);
    if (!withSums) {
        store::Connection db(ledger::Shared().DbFileName);
        store::Transaction t(db);
        store::buildLedgerSummary(db, table);
        t.commit();
    }
}

void registerBenchmarks()
{
    for (bool withSums : {true, false})
        benchmark::RegisterBenchmark(withSums ? "WriteOne/1000000" : "WriteOne/Bare/1000000",
                                     [withSums](benchmark::State& s) { WriteOne(s, 1'000'000, withSums); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(50);
    for (const auto& [name, descriptions] : {std::pair("SummaryBuild/1000000", bench::Descriptions::Twenty),
                                             std::pair("SummaryBuild/ManyDescriptions/1000000", bench::Descriptions::Many)})
        benchmark::RegisterBenchmark(name, [descriptions](benchmark::State& s) { SummaryBuild(s, 1'000'000, descriptions); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(3);
    // The four ledgers of a million entries (BenchLedger.h).
    const std::tuple<const char*, bench::Descriptions, bench::Spread> ledgers[] = {
        {"", bench::Descriptions::Twenty, bench::Spread::Even},
        {"Skewed/", bench::Descriptions::Twenty, bench::Spread::Skewed},
        {"ManyDescriptions/", bench::Descriptions::Many, bench::Spread::Even},
        {"HundredThousandDescriptions/", bench::Descriptions::HundredThousand, bench::Spread::Even}};
    for (const auto& [ledger, descriptions, spread] : ledgers) {
        const auto d = descriptions;
        const auto sp = spread;
        benchmark::RegisterBenchmark((std::string("PairSumsBuild/") + ledger + "1000000").c_str(),
                                     [d, sp](benchmark::State& s) { PairSumsBuild(s, d, sp); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(3);
        benchmark::RegisterBenchmark((std::string("FileSize/") + ledger + "1000000").c_str(),
                                     [d, sp](benchmark::State& s) { FileSize(s, 1'000'000, d, sp); })
            ->UseManualTime()
            ->Iterations(1);
    }
    for (const auto& [spreadName, spread] : {std::pair("Even", bench::Spread::Even), std::pair("Skewed", bench::Spread::Skewed)})
        for (const Period& p : kPeriods)
            for (const Filter& f : kFilters) {
                const std::string name = std::string("Totals/") + spreadName + "/" + p.name + "/" + f.name + "/1000000";
                const bench::Spread sp = spread;
                benchmark::RegisterBenchmark(name.c_str(), [&p, &f, sp](benchmark::State& s) { Totals(s, p, f, 1'000'000, sp); })
                    ->Unit(benchmark::kMillisecond)
                    ->UseManualTime()
                    ->Iterations(10);
            }
}

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv, registerBenchmarks); }
