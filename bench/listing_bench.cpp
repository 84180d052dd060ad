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
//   FirstScreen/<spread>/<order>/<period or filter>/1000000
//                          the listing alone as RefreshLedgerList makes it,
//                          then its first screen (30 rows) read as the grid
//                          paints it, on the even and the skewed ledger of a
//                          million entries (BenchLedger.h), in each sort
//                          order, over the whole range, this month, a month
//                          in the middle and six years in the middle, and
//                          over the whole range with each filter set to the
//                          most frequent name of its kind. Beside it, in the
//                          same run, the straightforward statement (the
//                          sort table's clause on the eight columns, nothing
//                          steering the engine) and its first 30 rows:
//                          counters plain_ms (mean), plain_fastest_ms,
//                          plain_slowest_ms and ratio (plain over ours). The
//                          first screen's sort keys are checked against the
//                          straightforward statement's; with LISTING_PLANS
//                          set, the plans of both go to the standard error.
//   IndexSize/<spread>/1000000
//                          the file's size with the listing indexes
//                          (file_mb), their size (listing_indexes_mb), the
//                          size of the single-column indexes they replace
//                          (single_indexes_mb, made and dropped again in a
//                          transaction that is rolled back), the file's size
//                          with those instead (file_before_mb) and the growth
//                          (growth_pct); the sums kept beside the ledger
//                          (sums_mb) and the growth of the file with both
//                          over one with neither (growth_in_all_pct)
//
//   Screen/<ledger>/<click>/<order>/<filters>/1000000
//                          the program started on a ledger of a million
//                          entries (Even, Skewed, Descriptions2000,
//                          Descriptions100000: BenchLedger.h) as a user starts
//                          it, the period set to the ledger's whole range and
//                          the filter fields to a set of names (none, each
//                          kind alone, pairs, triples, all four, a rare name
//                          with a frequent one), the sort order clicked; then, timed,
//                          a click (QTest) on 計算 (Calculate) or on the sort
//                          order from another one (SortOrder, the other click
//                          outside the timed region), the events it causes
//                          handled and the grid's rows painted: the click to
//                          the painted result. Beside it, in the same run, the
//                          straightforward statements (the sort table's clause
//                          on the eight columns and the two sums, nothing
//                          steering the engine) and their first 30 rows:
//                          plain_ms, plain_fastest_ms, plain_slowest_ms. The
//                          first screen's sort keys and the six totals shown
//                          are checked against those statements'. With
//                          LISTING_PLANS set, the listing's plan goes to the
//                          standard error.
//
// Each ledger (10,000, 100,000 and 1,000,000 entries over 2000 to 2026,
// BenchLedger.h) is built once per process in a temporary directory and kept
// for every benchmark of its size. Times are wall-clock times of the region
// named above only; building the form and closing the grid stay outside.
// Each FirstScreen run reports its fastest and slowest iteration beside its
// mean (fastest_ms, slowest_ms).
#include "BenchLedger.h"
#include "BenchScreens.h"
#include "PlainListing.h"

#include "app/LedgerApp.h"
#include "app/LedgerRange.h"
#include "app/Period.h"
#include "app/SharedLedgerFile.h"
#include "data/Listing.h"
#include "logic/PeriodTotalsText.h"
#include "logic/entry/EntryCommands.h"
#include "logic/entry/LedgerListing.h"
#include "AnalysisReference.h"
#include "screens/entry/EntryScreen.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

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

void Calculate(benchmark::State& state, int count, bool oneMonth, int sortOrder = data::ByDate)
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
            ledger::RefreshLedgerList(f.grid, data::ByDate, start, end, {});
            readFirstScreen(f.grid);
            break;
        case 2:
            ledger::ShowPeriodTotals(start, end, {}, f.form.totals);
            break;
        }
        state.SetIterationTime(secondsSince(t0));
    }
}

// ---- The first screen of a listing ------------------------------------

struct Period {
    const char* name;
    QString start;  // empty: the ledger's whole range
    QString end;
};

const Period kPeriods[] = {
    {"WholeRange", {}, {}},
    {"ThisMonth", QStringLiteral("20261201"), QStringLiteral("20261231")},
    {"MiddleMonth", kMonthStart, kMonthEnd},
    {"MiddleYears", QStringLiteral("20100101"), QStringLiteral("20151231")},
};

// Each filter set alone to the most frequent name of its kind.
struct Filter {
    const char* name;
    ledger::CategoryNames names;
};

const Filter kFilters[] = {
    {"NoFilter", {}},
    {"DescriptionFilter", {.description = QStringLiteral("ｼｮｸﾋ")}},
    {"ExpenseFilter", {.expense = QStringLiteral("ﾀﾞｲｺﾝ")}},
    {"IncomeFilter", {.income = QStringLiteral("ｷｭｳﾘｮｳ")}},
    {"PaymentFilter", {.payment = QStringLiteral("ｹﾞﾝｷﾝ")}},
};

void printPlan(store::Connection& db, const char* what, const data::PeriodQuery& q)
{
    std::fprintf(stderr, "  %s: %s\n", what, qPrintable(q.sql));
    for (store::Query r = db.select(QStringLiteral("EXPLAIN QUERY PLAN ") + q.sql, q.values); !r.atEnd(); r.next())
        std::fprintf(stderr, "    %s\n", qPrintable(r.value(3).toString()));
}

void FirstScreen(benchmark::State& state, bench::Spread spread, int sortOrder, const Period& period,
                 const Filter& filter)
{
    constexpr int kEntries = 1'000'000;
    constexpr int kPlainRuns = 3;  // the straightforward statement sorts the whole period: a few runs tell
    useLedger(kEntries, bench::Descriptions::Twenty, spread);
    ledger::LoadLedgerDateRange();
    const QString start = period.start.isEmpty() ? Shared().LedgerMinDate : period.start;
    const QString end = period.end.isEmpty() ? Shared().LedgerMaxDate : period.end;
    const data::PeriodQuery plain = testing::PlainListingQuery(start, end, filter.names, sortOrder);
    store::Connection db(Shared().DbFileName);
    if (qEnvironmentVariableIsSet("LISTING_PLANS")) {
        std::fprintf(stderr, "%s %d %s %s\n", spread == bench::Spread::Skewed ? "Skewed" : "Even", sortOrder,
                     period.name, filter.name);
        printPlan(db, "ours", data::PlanListing(ledger::SharedLedgerFile(), start, end, filter.names, sortOrder, ledger::SharedLedgerRange()));
        printPlan(db, "plain", plain);
    }

    ledger::LedgerGrid grid;
    bench::IterationSpread ours;
    double plainTotal = 0, plainFastest = 1e9, plainSlowest = 0;
    int plainRuns = 0;
    std::vector<QStringList> expected;
    int fetched = 0;
    double oursTotal = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ledger::RefreshLedgerList(grid, sortOrder, start, end, filter.names);
        fetched = readFirstScreen(grid);
        const double seconds = secondsSince(t0);
        ours.record(state, seconds);
        oursTotal += seconds;
        if (plainRuns < kPlainRuns) {  // outside the timed region
            const auto p0 = std::chrono::steady_clock::now();
            expected = testing::RowTexts(db, plain, bench::kFirstScreenRows);
            const double plainSeconds = secondsSince(p0);
            plainTotal += plainSeconds;
            plainFastest = std::min(plainFastest, plainSeconds);
            plainSlowest = std::max(plainSlowest, plainSeconds);
            ++plainRuns;
        }
    }
    ours.report(state);
    const std::vector<int> keys = testing::SortKeyColumns(sortOrder);
    ledger::LedgerGridModel* model = grid.model();
    const int rows = std::min(model->rowCount(), bench::kFirstScreenRows);
    bool same = rows == static_cast<int>(expected.size());
    for (int r = 0; same && r < rows; ++r) {
        QStringList row;
        for (int c = 0; c < data::kGridColumnCount; ++c)
            row << model->displayText(r, c);
        same = testing::KeysOf(row, keys) == testing::KeysOf(expected[static_cast<size_t>(r)], keys);
    }
    if (!same)
        state.SkipWithError("the first screen differs from the straightforward statement's");
    state.counters["listed"] = static_cast<double>(entriesBetween(start, end));
    state.counters["fetched"] = fetched;
    if (plainRuns > 0) {
        state.counters["plain_ms"] = plainTotal / plainRuns * 1000;
        state.counters["plain_fastest_ms"] = plainFastest * 1000;
        state.counters["plain_slowest_ms"] = plainSlowest * 1000;
        state.counters["ratio"] = (plainTotal / plainRuns) / (oursTotal / static_cast<double>(state.iterations()));
    }
    grid.close();
}

// What the listing indexes take in the file, beside the single-column
// indexes they replace.
void IndexSize(benchmark::State& state, bench::Spread spread)
{
    useLedger(1'000'000, bench::Descriptions::Twenty, spread);
    store::Connection db(Shared().DbFileName);
    db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const auto bytesOf = [&](const QStringList& names) {
        double bytes = 0;
        for (const QString& name : names)
            bytes += db.select(QStringLiteral("SELECT SUM(pgsize) FROM dbstat WHERE name=?"), {name}).value(0).toDouble();
        return bytes;
    };
    const QString table = Shared().LedgerTable;
    state.counters["金額_mb"] = bytesOf({table + QStringLiteral("_金額")}) / 1e6;
    QStringList listing, single;
    for (const char16_t* column : {u"支出", u"適用", u"支払"}) {
        listing << table + QLatin1Char('_') + QString::fromUtf16(column);
        single << QStringLiteral("bench_single_") + QString::fromUtf16(column);
    }
    double file = 0, listingBytes = 0, singleBytes = 0;
    for (auto _ : state) {
        file = db.select(QStringLiteral("SELECT page_count*page_size FROM pragma_page_count, pragma_page_size"))
                   .value(0)
                   .toDouble();
        listingBytes = bytesOf(listing);
        store::Transaction t(db);  // rolled back
        for (int i = 0; i < single.size(); ++i)
            db.exec(QStringLiteral("CREATE INDEX ") + single[i] + QStringLiteral(" ON ") + table +
                    QStringLiteral(" ( ") + listing[i].mid(table.size() + 1) + QStringLiteral(" )"));
        singleBytes = bytesOf(single);
    }
    for (const QString& name : listing) {
        state.counters[(name.mid(table.size() + 1) + QStringLiteral("_mb")).toStdString()] = bytesOf({name}) / 1e6;
        state.counters[(name.mid(table.size() + 1) + QStringLiteral("_unused_mb")).toStdString()] =
            db.select(QStringLiteral("SELECT SUM(unused) FROM dbstat WHERE name=?"), {name}).value(0).toDouble() / 1e6;
    }
    // The sums kept beside the ledger, for the growth of the file in all.
    const double sums = db.select(QStringLiteral("SELECT IFNULL(SUM(pgsize),0) FROM dbstat WHERE name IN "
                                                 "(SELECT name FROM sqlite_master WHERE tbl_name=?)"),
                                  {table + QStringLiteral("_集計")})
                            .value(0)
                            .toDouble();
    state.counters["sums_mb"] = sums / 1e6;
    const double before = file - listingBytes + singleBytes;
    state.counters["growth_in_all_pct"] = (file / (before - sums) - 1) * 100;
    state.counters["file_mb"] = file / 1e6;
    state.counters["listing_indexes_mb"] = listingBytes / 1e6;
    state.counters["single_indexes_mb"] = singleBytes / 1e6;
    state.counters["file_before_mb"] = before / 1e6;
    state.counters["growth_pct"] = (file / before - 1) * 100;
}

// ---- Clicks on the real entry screen ------------------------------------

using ScreenLedger = bench::LedgerKind;
const auto& kScreenLedgers = bench::kLedgerKinds;

// No filter, the most frequent name of each kind alone, with pairs,
// triples and all four of them, and a rare description with a frequent
// payment.
const Filter kFilterSets[] = {
    {"None", {}},
    {"Description+Expense", {.description = QStringLiteral("ｼｮｸﾋ"), .expense = QStringLiteral("ﾀﾞｲｺﾝ")}},
    {"Description+Payment", {.description = QStringLiteral("ｼｮｸﾋ"), .payment = QStringLiteral("ｹﾞﾝｷﾝ")}},
    {"Expense+Payment", {.expense = QStringLiteral("ﾀﾞｲｺﾝ"), .payment = QStringLiteral("ｹﾞﾝｷﾝ")}},
    {"Description+Expense+Payment",
     {.description = QStringLiteral("ｼｮｸﾋ"), .expense = QStringLiteral("ﾀﾞｲｺﾝ"), .payment = QStringLiteral("ｹﾞﾝｷﾝ")}},
    {"Income+Payment", {.income = QStringLiteral("ｷｭｳﾘｮｳ"), .payment = QStringLiteral("口座振替")}},
    {"AllFour",
     {.description = QStringLiteral("ｼｮｸﾋ"), .income = QStringLiteral("ｷｭｳﾘｮｳ"), .expense = QStringLiteral("ﾀﾞｲｺﾝ"),
      .payment = QStringLiteral("ｹﾞﾝｷﾝ")}},
    {"RareDescription+Payment", {.description = QStringLiteral("交通費"), .payment = QStringLiteral("ｹﾞﾝｷﾝ")}},
    {"Description", {.description = QStringLiteral("ｼｮｸﾋ")}},
    {"Expense", {.expense = QStringLiteral("ﾀﾞｲｺﾝ")}},
    {"Income", {.income = QStringLiteral("ｷｭｳﾘｮｳ")}},
    {"Payment", {.payment = QStringLiteral("ｹﾞﾝｷﾝ")}},
};

enum class Click { Calculate, SortOrder };

void endProgram()
{
    ui::UnloadScreen<ledger::EntryScreen>();
    bench::settle();
    QCoreApplication::processEvents();
}

// The first screen's rows of the entry screen's grid as it shows them.
std::vector<QStringList> shownRows(ledger::EntryScreen& s)
{
    ledger::LedgerGridModel* model = s.Data1.model();
    std::vector<QStringList> rows;
    for (int r = 0; r < std::min(model->rowCount(), bench::kFirstScreenRows); ++r) {
        QStringList row;
        for (int c = 0; c < data::kGridColumnCount; ++c)
            row << model->displayText(r, c);
        rows.push_back(row);
    }
    return rows;
}

void Screen(benchmark::State& state, const ScreenLedger& kind, Click click, int sortOrder, const Filter& filter)
{
    bench::useLedger(1'000'000, kind.descriptions, kind.spread);
    testing::ScriptedInteraction ui;
    ledger::EntryScreen* s = bench::startProgram();
    if (bench::failed(state, s != nullptr, "the program did not start")) {
        for (auto _ : state) {
        }
        return;
    }
    const QString start = Shared().LedgerMinDate, end = Shared().LedgerMaxDate;
    s->Text9->setText(start);
    s->Text8->setText(end);
    s->Text12->setText(filter.names.description);
    s->Text10->setText(filter.names.income);
    s->Text11->setText(filter.names.expense);
    s->Text13->setText(filter.names.payment);
    const auto clickAndPaint = [&](QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
        s->DBGrid1->viewport()->repaint();
    };
    QAbstractButton* order = s->Option2[static_cast<size_t>(sortOrder)];
    QAbstractButton* other = s->Option2[static_cast<size_t>(sortOrder == data::ByDate ? data::ByPayment : data::ByDate)];
    clickAndPaint(order);
    bench::IterationSpread spread;
    for (auto _ : state) {
        if (click == Click::SortOrder)
            clickAndPaint(other);  // outside the timed region
        const auto t0 = std::chrono::steady_clock::now();
        clickAndPaint(click == Click::Calculate ? static_cast<QAbstractButton*>(s->Command8) : order);
        spread.record(state, secondsSince(t0));
    }
    spread.report(state);
    bench::checkNothingShown(state, ui);

    // The straightforward statements, timed in the same run.
    store::Connection db(Shared().DbFileName);
    const data::PeriodQuery plain = testing::PlainListingQuery(start, end, filter.names, sortOrder);
    if (qEnvironmentVariableIsSet("LISTING_PLANS")) {
        std::fprintf(stderr, "%s %d %s\n", kind.name, sortOrder, filter.name);
        printPlan(db, "ours",
                  data::PlanListing(ledger::SharedLedgerFile(), start, end, filter.names, sortOrder,
                                    ledger::SharedLedgerRange()));
    }
    constexpr int kPlainRuns = 2;  // each sorts the whole period: the repetitions give the spread
    double plainTotal = 0, plainFastest = 1e9, plainSlowest = 0;
    std::vector<QStringList> expected;
    data::PeriodTotals plainTotals;
    for (int run = 0; run < kPlainRuns; ++run) {
        const auto p0 = std::chrono::steady_clock::now();
        expected = testing::RowTexts(db, plain, bench::kFirstScreenRows);
        plainTotals = testing::referenceTotals(db, start, end, filter.names);
        const double seconds = secondsSince(p0);
        plainTotal += seconds;
        plainFastest = std::min(plainFastest, seconds);
        plainSlowest = std::max(plainSlowest, seconds);
    }
    state.counters["plain_ms"] = plainTotal / kPlainRuns * 1000;
    state.counters["plain_fastest_ms"] = plainFastest * 1000;
    state.counters["plain_slowest_ms"] = plainSlowest * 1000;

    const std::vector<int> keys = testing::SortKeyColumns(sortOrder);
    const std::vector<QStringList> shown = shownRows(*s);
    bool same = shown.size() == expected.size();
    for (size_t r = 0; same && r < shown.size(); ++r)
        same = testing::KeysOf(shown[r], keys) == testing::KeysOf(expected[r], keys);
    QStringList totals;
    for (const ui::Label* l : {s->Label10, s->Label9, s->Label8, s->Label11, s->Label6, s->Label7})
        totals << l->text();
    const auto plainTexts = plainTotals.texts();
    const bool sameTotals = totals == QStringList(plainTexts.begin(), plainTexts.end());
    state.SetLabel(totals.join(QLatin1Char(' ')).toStdString());
    if (!same)
        state.SkipWithError("the first screen differs from the straightforward statement's");
    else if (!sameTotals)
        state.SkipWithError("the totals differ from the straightforward statements'");
    endProgram();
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
        for (int order = data::ByDescription; order <= data::ByPayment; ++order) {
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
    const std::pair<bench::Spread, const char*> spreads[] = {{bench::Spread::Even, "Even"},
                                                             {bench::Spread::Skewed, "Skewed"}};
    for (const auto& [spread, spreadName] : spreads) {
        const bench::Spread sp = spread;
        for (int order = data::ByDate; order <= data::ByPayment; ++order) {
            const auto add = [&](const Period& period, const Filter& filter, const char* what) {
                const std::string name = std::string("FirstScreen/") + spreadName + "/" + kOrderNames[order] + "/" +
                                         what + "/1000000";
                bench::timed(benchmark::RegisterBenchmark(name.c_str(),
                                                          [sp, order, &period, &filter](benchmark::State& st) {
                                                              FirstScreen(st, sp, order, period, filter);
                                                          }),
                             20);
            };
            for (const Period& period : kPeriods)
                add(period, kFilters[0], period.name);
            for (const Filter& filter : std::span(kFilters).subspan(1))
                add(kPeriods[0], filter, filter.name);
        }
        benchmark::RegisterBenchmark((std::string("IndexSize/") + spreadName + "/1000000").c_str(),
                                     [sp](benchmark::State& st) { IndexSize(st, sp); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    for (const ScreenLedger& kind : kScreenLedgers)
        for (const auto& [click, clickName] : {std::pair(Click::Calculate, "Calculate"), std::pair(Click::SortOrder, "SortOrder")})
            for (int order = data::ByDate; order <= data::ByPayment; ++order)
                for (const Filter& filter : kFilterSets) {
                    const std::string name = std::string("Screen/") + kind.name + "/" + clickName + "/" +
                                             kOrderNames[order] + "/" + filter.name + "/1000000";
                    bench::timed(benchmark::RegisterBenchmark(name.c_str(),
                                                              [&kind, c = click, order, &filter](benchmark::State& st) {
                                                                  Screen(st, kind, c, order, filter);
                                                              }),
                                 5);
                }
}

}  // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv, registerBenchmarks, bench::Toolkit::Widgets);
}
