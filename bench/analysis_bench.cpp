// Timings of the analysis screen RBN_CALF over the whole date range of
// ledgers of 100,000 and 1,000,000 entries whose expenses are booked under
// 2,000 descriptions (BenchLedger.h, Descriptions::Many), each built once
// per process; today is 20261220, the tests' fixed day. The period is the
// ledger's whole range (20000101 to 20261231), no filter is set, the chart
// shows 2000, the year of the first date.
//
//   Load/Screen/N      the analysis screen opened over the loaded entry
//                      screen as its "分析" button does
//                      (ui::ShowScreen<AnalysisScreen>()): the screen made,
//                      its load (the date range read, the fields set, the
//                      full recomputation: the six totals, the description
//                      and expense rankings through 計算, the chart of 2000,
//                      the income ranking through 計算) — until each of its
//                      three ranking lists has been painted once, waited for
//                      in the event loop. Unloading the screen, letting its
//                      widget go and waiting until the entry screen is the
//                      active window again stay outside the timed region.
//   Calculate/Screen/N "計算" on the open analysis screen: a mouse click on
//                      Command2 (QTest), which checks the period and runs
//                      the full recomputation under the busy pointer, until
//                      the click returns
//   Load/Logic/N       LoadAnalysis alone, on the screen's fields without
//                      widgets (the lists and the chart record what they
//                      are given)
//   Calculate/Logic/N  CalculateAnalysis alone on those fields; each
//                      iteration is followed, outside the timed region, by
//                      the straightforward statements (below) on the same
//                      file, whose time is the counter bare_ms and whose
//                      share of it the counter ratio (the recomputation's
//                      time over the statements')
//   Bare/N             the straightforward statements in the screen's order,
//                      run directly on a store::Connection with no screen:
//                      the two SUM queries of the totals; for each ranking
//                      (descriptions, expenses, then after the chart the
//                      income) SELECT col,SUM(金額) ... GROUP BY col ORDER BY
//                      col, DELETE FROM 計算, one autocommitted INSERT per
//                      group and the read-back ordered by 金額 DESC; per
//                      month of 2000 the expense and the income query grouped
//                      by 日付 with the period's and the month's pair of
//                      bounds (tests/support/AnalysisReference.h). The
//                      counters split the time: totals_ms, chart_ms, and per
//                      ranking its query (description_query_ms, ...) and its
//                      計算 writes and read-back (description_work_ms, ...)
//   Steps/N            the steps of the recomputation on their own, in its
//                      order, on the fields without widgets: the counter
//                      reading_ms is the one reading of the period all of
//                      them share (SummaryOf in a SummaryScope), totals_ms,
//                      description_ms, expense_ms, chart_ms and income_ms
//                      are ShowAnalysisTotals, RankDescription, RankExpense,
//                      DrawYearChart and RankIncome after it (each ranking
//                      with its 計算 writes and read-back, income_ms with the
//                      commit of them all); the time is their sum
//
//   Steps/Huge/N       the same on the ledger of 100,000 descriptions
//   Filtered/Screen/<ledger>/<filters>
//                      "計算" on the open analysis screen with the filters
//                      typed in (put back before each click, outside the
//                      timed region, since a marked row rewrites them), from
//                      the click until each ranking list has been painted
//                      again, on the four ledgers of 1,000,000 entries
//                      (Even: twenty descriptions; Skewed: one name of each
//                      kind in three of four entries; Many: 2,000
//                      descriptions; Huge: 100,000), and for the memory
//                      on two of 3,000,000 (Even3M, Many3M). Each iteration is
//                      followed, outside the timed region, by the
//                      straightforward statements for the same filters
//                      (with each marked row's narrowing, as below), whose
//                      time is the counter bare_ms. The counter peak_mb is
//                      the process's peak resident memory over the clicks
//                      (its mark reset before them)
//   Step/Screen/<ledger>/<filters>/<step>
//                      one action of the open screen after "計算" with the
//                      filters typed in (None, Payment, DescriptionPayment;
//                      the "計算" outside the timed region): a click on the
//                      first row of the description, the expense or the
//                      income ranking (DescriptionRow, ExpenseRow,
//                      IncomeRow) until its handling has run and what it
//                      changed is painted, or "↓" and "↑" by turns
//                      (YearStep) until the chart's caption is painted
//                      again. The figures before the step are checked
//                      against the straightforward statements, and after
//                      the last step the filters it set, the chart's year,
//                      the totals, the chart and the lists (the expense
//                      ranking re-ranked after a description row)
//
// Every benchmark checks what it produced against the straightforward
// statements: the six totals, every row of the three lists (names, order,
// shares and sums) and the chart's twelve pairs of values (and, without
// widgets, the bar widths); any difference fails it. The label gives the
// totals and the number of rows of each list.
//
// Every run reports its fastest and slowest iteration (the counters
// fastest_ms and slowest_ms) beside its mean. Run it with repetitions to see
// the spread between runs, e.g.
//   build/bench/analysis_bench --benchmark_repetitions=5
// which adds the mean, median, standard deviation, minimum and maximum of
// the repetitions' means (and of each counter).
#include "AnalysisReference.h"
#include "BenchLedger.h"
#include "BenchScreens.h"
#include "LedgerFixture.h"
#include "PlainAnalysis.h"
#include "ScriptedInteraction.h"

#include "app/LedgerApp.h"
#include "logic/analysis/RankingLine.h"
#include "app/LedgerRange.h"
#include "app/Period.h"
#include "program/Startup.h"
#include "core/TextBytes.h"
#include "logic/analysis/AnalysisCommands.h"
#include "screens/analysis/AnalysisScreen.h"
#include "logic/analysis/Rankings.h"
#include "logic/analysis/SummaryScope.h"
#include "logic/analysis/YearChart.h"
#include "screens/entry/EntryScreen.h"
#include "store/Connection.h"
#include "ui/ScreenSlot.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using bench::checkNothingShown;
using bench::failed;
using bench::isActive;
using bench::IterationSpread;
using bench::processEventsUntil;
using bench::settle;
using bench::startProgram;
using bench::timed;
using bench::secondsSince;
using ledger::AnalysisScreen;
using ledger::EntryScreen;
using ledger::Shared;

void useAnalysisLedger(int count) { bench::useLedger(count, bench::Descriptions::Many); }

// ---- What the screen shows ------------------------------------------------

struct Figures {
    QStringList totals;
    QStringList income, descriptions, expenses;
    QStringList incomeValues, expenseValues;  // the chart's, by month
    std::array<double, 12> incomeWidth{}, expenseWidth{};
    bool widths = false;  // whether the widths are known (no widgets)

    bool operator==(const Figures& o) const
    {
        return totals == o.totals && income == o.income && descriptions == o.descriptions &&
               expenses == o.expenses && incomeValues == o.incomeValues && expenseValues == o.expenseValues &&
               (!widths || !o.widths || (incomeWidth == o.incomeWidth && expenseWidth == o.expenseWidth));
    }

    std::string label() const
    {
        return (totals.join(QLatin1Char(' ')) + QStringLiteral(" | rows %1/%2/%3")
                                                    .arg(descriptions.size())
                                                    .arg(expenses.size())
                                                    .arg(income.size()))
            .toStdString();
    }
};

void setChart(Figures& out, const ledger::ChartFigures& chart)
{
    out.incomeValues.clear();
    out.expenseValues.clear();
    for (size_t i = 0; i < 12; ++i) {
        out.incomeValues << chart.incomeValue[i];
        out.expenseValues << chart.expenseValue[i];
    }
    out.incomeWidth = chart.incomeWidth;
    out.expenseWidth = chart.expenseWidth;
    out.widths = true;
}

// The period the benchmarks compute: the ledger's whole range.
struct Period {
    QString start, end, year;
};

Period wholeRange()
{
    ledger::LoadLedgerDateRange();
    return {Shared().LedgerMinDate, Shared().LedgerMaxDate, ledger::ByteLeft(Shared().LedgerMinDate, 4)};
}

// Split times of the straightforward statements, in seconds.
struct BareSteps {
    double totals = 0, chart = 0;
    std::array<double, 3> query{}, work{};  // descriptions, expenses, income
};

// The figures as the straightforward statements give them, with no filter.
Figures bareFigures(const Period& p, BareSteps* steps = nullptr)
{
    using namespace testing;
    BareSteps local;
    BareSteps& t = steps ? *steps : local;
    store::Connection db(Shared().DbFileName);
    Figures out;
    auto t0 = std::chrono::steady_clock::now();
    const auto lap = [&t0](double& into) {
        into += secondsSince(t0);
        t0 = std::chrono::steady_clock::now();
    };
    const auto totals = referenceTotals(db, p.start, p.end, {}).texts();
    lap(t.totals);
    const auto rank = [&](int i, const QString& column, const QString& kind, const ColumnFilters& filters) {
        const auto groups = referenceGroups(db, column, kind, p.start, p.end, filters);
        lap(t.query[static_cast<size_t>(i)]);
        const auto ranked = throughWorkTable(db, groups);
        lap(t.work[static_cast<size_t>(i)]);
        return rankingLines(ranked);
    };
    out.descriptions = rank(0, QStringLiteral("適用"), QStringLiteral("支出"), {{QStringLiteral("支払"), QString()}});
    out.expenses = rank(1, QStringLiteral("支出"), QStringLiteral("支出"), {});
    setChart(out, chartFigures(p.year, referenceChart(db, p.start, p.end, p.year, {})));
    lap(t.chart);
    out.income = rank(2, QStringLiteral("収入"), QStringLiteral("収入"), {});
    for (const QString& s : totals)
        out.totals << s;
    return out;
}

// ---- The screen's fields without widgets ----------------------------------

// The analysis screen's fields without widgets, with its figures as the
// benchmarks compare them.
struct PlainAnalysis : testing::PlainAnalysis {
    Figures figures() const
    {
        Figures out;
        for (const auto& t : totals)
            out.totals << t.text();
        out.income = List3.items;
        out.descriptions = List1.items;
        out.expenses = List2.items;
        setChart(out, chart.last);
        return out;
    }
};

// ---- Driving the screens --------------------------------------------------


// Notes the first paint of the viewport of each ranking list of the
// analysis screen; installed on the application, since the screen does not
// exist yet when the timed region starts.
class RankingPaintWatch : public QObject {
public:
    RankingPaintWatch() { qApp->installEventFilter(this); }
    ~RankingPaintWatch() override { qApp->removeEventFilter(this); }
    RankingPaintWatch(const RankingPaintWatch&) = delete;
    RankingPaintWatch& operator=(const RankingPaintWatch&) = delete;

    bool allPainted() const { return painted_.size() == 3; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            if (auto* list = qobject_cast<ui::ListBoxWidget*>(watched->parent());
                list && list->viewport() == watched && qobject_cast<AnalysisScreen*>(list->window()))
                painted_.insert(list);
        }
        return false;
    }

private:
    std::set<const QObject*> painted_;
};


void endProgram()
{
    ui::UnloadScreen<AnalysisScreen>();
    ui::UnloadScreen<EntryScreen>();
    settle();
    QCoreApplication::processEvents();
}

// The program started on the current ledger with the analysis screen open
// over the entry screen; none, with the benchmark failed and its loop run
// empty, when it did not open.
AnalysisScreen* openAnalysisScreen(benchmark::State& state)
{
    AnalysisScreen* a = nullptr;
    if (startProgram()) {
        a = &ui::ShowScreen<AnalysisScreen>();
        if (!processEventsUntil(isActive<AnalysisScreen>))
            a = nullptr;
    }
    if (failed(state, a != nullptr, "the analysis screen did not open")) {
        for (auto _ : state) {
        }
        endProgram();
    }
    return a;
}

Figures screenFigures(const AnalysisScreen& a)
{
    Figures out;
    for (const ui::Label* l : {a.Label2, a.Label3, a.Label4, a.Label5, a.Label6, a.Label7})
        out.totals << l->text();
    const auto items = [](const ui::ListBoxWidget* list) {
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i);
        return rows;
    };
    out.income = items(a.List3);
    out.descriptions = items(a.List1);
    out.expenses = items(a.List2);
    for (size_t i = 0; i < 12; ++i) {
        out.incomeValues << a.Label12[i]->text();
        out.expenseValues << a.Label11[i]->text();
    }
    return out;
}

// ---- Reporting --------------------------------------------------------------


// Fails the benchmark unless `got` is what the straightforward statements
// give, and labels it with the figures.
void checkFigures(benchmark::State& state, const Figures& got, const Figures& bare)
{
    state.SetLabel(got.label());
    if (!(got == bare))
        state.SkipWithError("the figures differ from the straightforward statements");
}

double ms(double seconds) { return seconds * 1000; }

// Reports a run whose every iteration was followed by the straightforward
// statements: its spread, the figures, whether they all were the
// statements' (`same`), and the statements' mean time as bare_ms.
void reportBeside(benchmark::State& state, const IterationSpread& spread, const Figures& got, bool same,
                  double bareSeconds)
{
    spread.report(state);
    state.SetLabel(got.label());
    if (!same)
        state.SkipWithError("the figures differ from the straightforward statements");
    state.counters["bare_ms"] = benchmark::Counter(ms(bareSeconds), benchmark::Counter::kAvgIterations);
}

// ---- The benchmarks -----------------------------------------------------------

void ScreenLoad(benchmark::State& state, int count)
{
    useAnalysisLedger(count);
    testing::ScriptedInteraction ui;
    if (failed(state, startProgram() != nullptr, "the program did not start")) {
        for (auto _ : state) {
        }
        endProgram();
        return;
    }
    const Figures bare = bareFigures(wholeRange());
    Figures got;
    IterationSpread spread;
    for (auto _ : state) {
        RankingPaintWatch watch;
        const auto t0 = std::chrono::steady_clock::now();
        ui::ShowScreen<AnalysisScreen>();
        const bool painted = processEventsUntil([&] { return watch.allPainted(); });
        spread.record(state, secondsSince(t0));
        AnalysisScreen* a = ui::LoadedScreen<AnalysisScreen>();
        if (failed(state, painted && a, "the analysis screen was not painted"))
            break;
        got = screenFigures(*a);
        ui::UnloadScreen<AnalysisScreen>();
        settle();
        if (failed(state, processEventsUntil(isActive<EntryScreen>), "the entry screen did not come back"))
            break;
    }
    checkNothingShown(state, ui);
    spread.report(state);
    checkFigures(state, got, bare);
    endProgram();
}

void ScreenCalculate(benchmark::State& state, int count)
{
    useAnalysisLedger(count);
    testing::ScriptedInteraction ui;
    AnalysisScreen* a = openAnalysisScreen(state);
    if (!a)
        return;
    const Figures bare = bareFigures(wholeRange());
    IterationSpread spread;
    for (auto _ : state) {
        a->List1->clear();  // so that a click that computed nothing shows
        const auto t0 = std::chrono::steady_clock::now();
        QTest::mouseClick(a->Command2, Qt::LeftButton);
        spread.record(state, secondsSince(t0));
    }
    checkNothingShown(state, ui);
    spread.report(state);
    checkFigures(state, screenFigures(*a), bare);
    endProgram();
}

void LogicLoad(benchmark::State& state, int count)
{
    useAnalysisLedger(count);
    testing::ScriptedInteraction ui;
    const Figures bare = bareFigures(wholeRange());
    Figures got;
    IterationSpread spread;
    for (auto _ : state) {
        PlainAnalysis f;  // a screen loaded afresh
        const auto t0 = std::chrono::steady_clock::now();
        ledger::LoadAnalysis(f.form);
        spread.record(state, secondsSince(t0));
        got = f.figures();
    }
    checkNothingShown(state, ui);
    spread.report(state);
    checkFigures(state, got, bare);
}

void LogicCalculate(benchmark::State& state, int count)
{
    useAnalysisLedger(count);
    testing::ScriptedInteraction ui;
    const Period p = wholeRange();
    PlainAnalysis f;
    ledger::LoadAnalysis(f.form);  // the screen as it stands after its load
    double bareSeconds = 0;
    double ownSeconds = 0;
    bool same = true;
    Figures got;
    IterationSpread spread;
    for (auto _ : state) {
        f.List1.clear();
        const auto t0 = std::chrono::steady_clock::now();
        ledger::CalculateAnalysis(f.form);
        const double own = secondsSince(t0);
        spread.record(state, own);
        ownSeconds += own;
        got = f.figures();
        const auto t1 = std::chrono::steady_clock::now();
        const Figures bare = bareFigures(p);
        bareSeconds += secondsSince(t1);
        same = same && got == bare;
    }
    checkNothingShown(state, ui);
    reportBeside(state, spread, got, same, bareSeconds);
    state.counters["ratio"] = bareSeconds > 0 ? ownSeconds / bareSeconds : 0;
}

void Bare(benchmark::State& state, int count)
{
    useAnalysisLedger(count);
    const Period p = wholeRange();
    BareSteps steps;
    Figures got;
    IterationSpread spread;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        got = bareFigures(p, &steps);
        spread.record(state, secondsSince(t0));
    }
    spread.report(state);
    state.SetLabel(got.label());
    const auto avg = [](double seconds) { return benchmark::Counter(ms(seconds), benchmark::Counter::kAvgIterations); };
    state.counters["totals_ms"] = avg(steps.totals);
    state.counters["chart_ms"] = avg(steps.chart);
    const char* const names[] = {"description", "expense", "income"};
    for (size_t i = 0; i < 3; ++i) {
        state.counters[std::string(names[i]) + "_query_ms"] = avg(steps.query[i]);
        state.counters[std::string(names[i]) + "_work_ms"] = avg(steps.work[i]);
    }
}

void Steps(benchmark::State& state, int count, bench::Descriptions descriptions = bench::Descriptions::Many)
{
    bench::useLedger(count, descriptions);
    testing::ScriptedInteraction ui;
    const Period p = wholeRange();
    PlainAnalysis f;
    ledger::LoadAnalysis(f.form);
    ledger::AnalysisForm& form = f.form;
    std::array<double, 6> split{};
    IterationSpread spread;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto tl = t0;
        const auto lap = [&tl, &split](size_t i) {
            split[i] += secondsSince(tl);
            tl = std::chrono::steady_clock::now();
        };
        ledger::SummaryScope scope(form);
        ledger::SummaryOf(form);
        lap(5);
        ledger::ShowAnalysisTotals(form);
        lap(0);
        ledger::RankDescription(form, form.filters.description->text(), form.filters.expense->text(),
                                form.filters.payment->text());
        lap(1);
        ledger::RankExpense(form, form.filters.description->text(), form.filters.expense->text(),
                            form.filters.payment->text());
        lap(2);
        ledger::DrawYearChart(form, form.ChartYear);
        lap(3);
        ledger::RankIncome(form);
        scope.commit();
        lap(4);
        spread.record(state, secondsSince(t0));
    }
    checkNothingShown(state, ui);
    spread.report(state);
    checkFigures(state, f.figures(), bareFigures(p));
    const char* const names[] = {"totals_ms", "description_ms", "expense_ms", "chart_ms", "income_ms", "reading_ms"};
    for (size_t i = 0; i < split.size(); ++i)
        state.counters[names[i]] = benchmark::Counter(ms(split[i]), benchmark::Counter::kAvgIterations);
}


// ---- Filters on the four ledgers ---------------------------------------------

struct LedgerKind {
    const char* name;
    bench::Descriptions descriptions;
    bench::Spread spread;
    int entries = 1'000'000;
    int iterations = 5;  // the straightforward statements of 100,000 groups take a minute
};

const LedgerKind kLedgerKinds[] = {
    {"Even", bench::Descriptions::Twenty, bench::Spread::Even},
    {"Skewed", bench::Descriptions::Twenty, bench::Spread::Skewed},
    {"Many", bench::Descriptions::Many, bench::Spread::Even},
    {"Huge", bench::Descriptions::HundredThousand, bench::Spread::Even, 1'000'000, 2},
};

// The memory at 3,000,000 entries, with the filters that read the most.
const LedgerKind kLargeLedgerKinds[] = {
    {"Even3M", bench::Descriptions::Twenty, bench::Spread::Even, 3'000'000, 2},
    {"Many3M", bench::Descriptions::Many, bench::Spread::Even, 3'000'000, 2},
};

struct FilterCase {
    const char* name;
    const char* description;
    const char* income;
    const char* expense;
    const char* payment;

    ledger::CategoryNames names() const
    {
        return {.description = QString::fromUtf8(description),
                .income = QString::fromUtf8(income),
                .expense = QString::fromUtf8(expense),
                .payment = QString::fromUtf8(payment)};
    }
};

// The everyday names of the ledgers (the first of each kind), alone and
// together.
const FilterCase kFilterCases[] = {
    {"None", "", "", "", ""},
    {"Payment", "", "", "", "ｹﾞﾝｷﾝ"},
    {"Expense", "", "", "ﾀﾞｲｺﾝ", ""},
    {"DescriptionPayment", "ｼｮｸﾋ", "", "", "ｹﾞﾝｷﾝ"},
    {"AllFour", "ｼｮｸﾋ", "ｷｭｳﾘｮｳ", "ﾀﾞｲｺﾝ", "ｹﾞﾝｷﾝ"},
};

// The name a ranking's marked row leaves in its filter, none when no row
// equals the filter (both trimmed).
std::optional<QString> markedName(const testing::Ranking& ranking, const QString& filter)
{
    const QStringList lines = testing::rankingLines(ranking);
    for (size_t i = 0; i < ranking.rows.size(); ++i)
        if (ranking.rows[i].name.trimmed() == filter.trimmed())
            return ledger::RankingNameOf(lines[static_cast<qsizetype>(i)]);
    return std::nullopt;
}

// The figures "計算" ends with, by the straightforward statements: the
// description ranking's marked row sets the description filter and empties
// the expense filter, the expense and the income rankings' marked rows set
// theirs, each before the rankings after it; the totals and the chart then
// stand for the filters as they end.
Figures bareFiltered(const Period& p, ledger::CategoryNames f)
{
    using namespace testing;
    store::Connection db(Shared().DbFileName);
    Figures out;
    const Ranking descriptions = referenceDescriptionRanking(db, p.start, p.end, f.payment);
    if (const auto name = markedName(descriptions, f.description)) {
        f.description = *name;
        f.expense = QString();
    }
    const Ranking expenses = referenceExpenseRanking(db, p.start, p.end, f.description, f.expense, f.payment);
    if (const auto name = markedName(expenses, f.expense))
        f.expense = *name;
    const Ranking income = referenceIncomeRanking(db, p.start, p.end);
    if (const auto name = markedName(income, f.income))
        f.income = *name;
    out.descriptions = rankingLines(descriptions);
    out.expenses = rankingLines(expenses);
    out.income = rankingLines(income);
    for (const QString& t : referenceTotals(db, p.start, p.end, f).texts())
        out.totals << t;
    setChart(out, chartFigures(p.year, referenceChart(db, p.start, p.end, p.year, f)));
    return out;
}

// The process's peak resident memory in MB since its mark was last reset.
double peakMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024;
    return 0;
}

void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The filters put into their fields (as a pick list or typing leaves them).
void typeFilters(AnalysisScreen& a, const ledger::CategoryNames& typed)
{
    a.Text11->setText(typed.description);
    a.Text10->setText(typed.income);
    a.Text12->setText(typed.expense);
    a.Text13->setText(typed.payment);
}

void ScreenFiltered(benchmark::State& state, const LedgerKind& kind, const FilterCase& filters)
{
    bench::useLedger(kind.entries, kind.descriptions, kind.spread);
    testing::ScriptedInteraction ui;
    AnalysisScreen* a = openAnalysisScreen(state);
    if (!a)
        return;
    const Period p = wholeRange();
    const ledger::CategoryNames typed = filters.names();
    double bareSeconds = 0;
    bool same = true;
    Figures got;
    IterationSpread spread;
    resetPeakMemory();
    for (auto _ : state) {
        typeFilters(*a, typed);
        for (ui::ListBoxWidget* list : {a->List1, a->List2, a->List3})
            list->clear();  // so that each is painted again
        QCoreApplication::processEvents();
        RankingPaintWatch watch;
        const auto t0 = std::chrono::steady_clock::now();
        QTest::mouseClick(a->Command2, Qt::LeftButton);
        const bool painted = processEventsUntil([&] { return watch.allPainted(); });
        spread.record(state, secondsSince(t0));
        if (failed(state, painted, "the rankings were not painted"))
            break;
        got = screenFigures(*a);
        const auto t1 = std::chrono::steady_clock::now();
        const Figures bare = bareFiltered(p, typed);
        bareSeconds += secondsSince(t1);
        same = same && got == bare;
    }
    state.counters["peak_mb"] = peakMegabytes();
    checkNothingShown(state, ui);
    reportBeside(state, spread, got, same, bareSeconds);
    endProgram();
}

// ---- Ranking-row clicks and year steps ---------------------------------------

// What one timed action of the open screen is, after "計算" with the typed
// filters has set the screen up (outside the timed region).
enum class Step { DescriptionRow, ExpenseRow, IncomeRow, YearStep };

struct StepCase {
    const char* name;
    Step step;
};

const StepCase kStepCases[] = {
    {"DescriptionRow", Step::DescriptionRow},
    {"ExpenseRow", Step::ExpenseRow},
    {"IncomeRow", Step::IncomeRow},
    {"YearStep", Step::YearStep},
};

ledger::CategoryNames screenFilters(const AnalysisScreen& a)
{
    return {.description = a.Text11->text(), .income = a.Text10->text(), .expense = a.Text12->text(),
            .payment = a.Text13->text()};
}

// Clicks the first row of a ranking list as a person does, on the row.
void clickFirstRow(ui::ListBoxWidget* list)
{
    const QModelIndex first = list->model()->index(0, 0);
    list->scrollTo(first);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
}

// Notes the next paint of the chart's caption: the year step's result shown.
class CaptionPaintWatch : public QObject {
public:
    explicit CaptionPaintWatch(QWidget* caption) : caption_(caption) { caption_->installEventFilter(this); }
    ~CaptionPaintWatch() override { caption_->removeEventFilter(this); }
    CaptionPaintWatch(const CaptionPaintWatch&) = delete;
    CaptionPaintWatch& operator=(const CaptionPaintWatch&) = delete;
    bool painted() const { return painted_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted_ = true;
        return false;
    }

private:
    QWidget* caption_;
    bool painted_ = false;
};

// The figures the step leaves, by the straightforward statements: the
// totals and the chart for the filters and year the screen ends with, the
// expense list re-ranked after a description row, the other lists as the
// "計算" before left them (`before`, itself checked against the statements).
Figures bareAfterStep(const Period& p, const Figures& before, const ledger::CategoryNames& f, const QString& year,
                      Step step)
{
    using namespace testing;
    store::Connection db(Shared().DbFileName);
    Figures out = before;
    if (step == Step::DescriptionRow)
        out.expenses = rankingLines(referenceExpenseRanking(db, p.start, p.end, f.description, f.expense, f.payment));
    out.totals.clear();
    for (const QString& t : referenceTotals(db, p.start, p.end, f).texts())
        out.totals << t;
    Figures chart;
    setChart(chart, chartFigures(year, referenceChart(db, p.start, p.end, year, f)));
    out.incomeValues = chart.incomeValues;
    out.expenseValues = chart.expenseValues;
    return out;
}

void ScreenStep(benchmark::State& state, const LedgerKind& kind, const FilterCase& filters, Step step)
{
    bench::useLedger(kind.entries, kind.descriptions, kind.spread);
    testing::ScriptedInteraction ui;
    AnalysisScreen* a = openAnalysisScreen(state);
    if (!a)
        return;
    const Period p = wholeRange();
    const ledger::CategoryNames typed = filters.names();
    const auto calculate = [&] {
        typeFilters(*a, typed);
        QTest::mouseClick(a->Command2, Qt::LeftButton);
        QCoreApplication::processEvents();
    };
    calculate();
    const Figures before = screenFigures(*a);
    if (failed(state, before == bareFiltered(p, typed), "the figures before the step differ from the statements")) {
        for (auto _ : state) {
        }
        endProgram();
        return;
    }
    ui::ListBoxWidget* const list = step == Step::DescriptionRow ? a->List1
                                    : step == Step::ExpenseRow   ? a->List2
                                                                 : a->List3;
    QString expectedName;
    if (step != Step::YearStep && list->count() > 0)
        expectedName = ledger::RankingNameOf(list->item(0));
    IterationSpread spread;
    resetPeakMemory();
    int steps = 0;
    for (auto _ : state) {
        if (step != Step::YearStep) {
            calculate();  // the filters and lists as they were before the click
            list->setSelectedIndex(-1);  // so that the click selects another row
        }
        CaptionPaintWatch watch(a->Label1[4]);
        const auto t0 = std::chrono::steady_clock::now();
        if (step == Step::YearStep)
            QTest::mouseClick(a->Command3[steps % 2 == 0 ? 0 : 1], Qt::LeftButton);  // ↓, then ↑
        else
            clickFirstRow(list);
        // A year step always paints its new caption; a row click paints
        // what changed, which one pass over the posted events does.
        const bool painted =
            step == Step::YearStep ? processEventsUntil([&] { return watch.painted(); }) : (QCoreApplication::processEvents(), true);
        spread.record(state, secondsSince(t0));
        ++steps;
        if (failed(state, painted, "the chart was not painted again"))
            break;
    }
    state.counters["peak_mb"] = peakMegabytes();
    checkNothingShown(state, ui);
    spread.report(state);
    const ledger::CategoryNames after = screenFilters(*a);
    bool filtersRight = true;
    if (step == Step::DescriptionRow)
        filtersRight = after.description == expectedName && after.expense.isEmpty();
    else if (step == Step::ExpenseRow)
        filtersRight = after.expense == expectedName;
    else if (step == Step::IncomeRow)
        filtersRight = after.income == expectedName;
    const QString year = a->form().ChartYear;
    const QString expectedYear = step == Step::YearStep && steps % 2 == 1 ? QString::number(p.year.toInt() + 1) : p.year;
    const Figures got = screenFigures(*a);
    state.SetLabel(got.label());
    if (!filtersRight || year != expectedYear || !(got == bareAfterStep(p, before, after, year, step)))
        state.SkipWithError("the figures differ from the straightforward statements");
    endProgram();
}

// ---- Registration ---------------------------------------------------------


struct Size {
    int entries;
    int iterations;      // of the screen's and the logic's benchmarks
    int bareIterations;  // of the straightforward statements
};

constexpr Size kSizes[] = {{100'000, 20, 10}, {1'000'000, 6, 3}};

void registerBenchmarks()
{
    for (const Size& s : kSizes) {
        const std::string n = "/" + std::to_string(s.entries);
        const int c = s.entries;
        timed(benchmark::RegisterBenchmark(("Load/Screen" + n).c_str(), [c](benchmark::State& st) { ScreenLoad(st, c); }),
              s.iterations);
        timed(benchmark::RegisterBenchmark(("Calculate/Screen" + n).c_str(),
                                           [c](benchmark::State& st) { ScreenCalculate(st, c); }),
              s.iterations);
        timed(benchmark::RegisterBenchmark(("Load/Logic" + n).c_str(), [c](benchmark::State& st) { LogicLoad(st, c); }),
              s.iterations);
        timed(benchmark::RegisterBenchmark(("Calculate/Logic" + n).c_str(),
                                           [c](benchmark::State& st) { LogicCalculate(st, c); }),
              s.iterations);
        timed(benchmark::RegisterBenchmark(("Bare" + n).c_str(), [c](benchmark::State& st) { Bare(st, c); }),
              s.bareIterations);
        timed(benchmark::RegisterBenchmark(("Steps" + n).c_str(), [c](benchmark::State& st) { Steps(st, c); }),
              s.bareIterations);
    }
    timed(benchmark::RegisterBenchmark("Steps/Huge/1000000",
                                       [](benchmark::State& st) { Steps(st, 1'000'000, bench::Descriptions::HundredThousand); }),
          3);
    const auto filtered = [](const LedgerKind& kind, const FilterCase& filters) {
        timed(benchmark::RegisterBenchmark((std::string("Filtered/Screen/") + kind.name + "/" + filters.name).c_str(),
                                           [&kind, &filters](benchmark::State& st) { ScreenFiltered(st, kind, filters); }),
              kind.iterations);
    };
    for (const LedgerKind& kind : kLedgerKinds)
        for (const FilterCase& filters : kFilterCases)
            filtered(kind, filters);
    // The clicks after "計算" with no filter, a payment filter and a
    // description with a payment filter.
    for (const LedgerKind& kind : kLedgerKinds)
        for (const FilterCase& filters : kFilterCases) {
            const std::string f = filters.name;
            if (f != "None" && f != "Payment" && f != "DescriptionPayment")
                continue;
            for (const StepCase& step : kStepCases)
                timed(benchmark::RegisterBenchmark(
                          (std::string("Step/Screen/") + kind.name + "/" + filters.name + "/" + step.name).c_str(),
                          [&kind, &filters, &step](benchmark::State& st) { ScreenStep(st, kind, filters, step.step); }),
                      step.step == Step::YearStep ? 10 : kind.iterations);
        }
    for (const LedgerKind& kind : kLargeLedgerKinds)
        for (const FilterCase& filters : kFilterCases)
            if (std::string(filters.name) == "AllFour" || std::string(filters.name) == "Payment")
                filtered(kind, filters);
}

}  // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv, registerBenchmarks, bench::Toolkit::Widgets);
}
