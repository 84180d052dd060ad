// Jumps through a listing of a million entries in the entry screen's grid,
// shown for real on the offscreen platform, each from the key or the drag
// to the painted rows:
//
//   Scroll/<ledger>/<order>/<move>/1000000
//        the program started on the ledger (BenchLedger.h: even, skewed,
//        2,000 or 100,000 descriptions), the sort order clicked when it is not 日付順, the
//        listing's rowids read to the end as the idle moments after the
//        click read them; then, again and again, the grid taken back to
//        the other end unmeasured and the move timed: End (Ctrl+End from
//        the first row), Home (Ctrl+Home from the last) or Middle (the
//        scroll bar's thumb dragged from the top to the middle of its
//        groove). Each move: the key or the mouse's press, move and
//        release sent to the grid, the events they cause handled and the
//        grid's rows painted. Counters: the spread of the moves
//        (fastest_ms, slowest_ms), rows (the grid's), read_ms (the idle
//        slices that read the rowids to the end, all together),
//        slice_slowest_ms (the longest of them), rss_mb (the process after
//        the reading), and plain_ms: the straightforward statement (the
//        sort table's clause on the eight columns) stepped to the same
//        rows, a screenful at that position by LIMIT and OFFSET, timed
//        beside each move. The rows painted are checked against the
//        statement's by their sort keys (ties may come in another order).
//   Scroll/<ledger>/<order>/EndAtOnce|HomeAtOnce|MiddleAtOnce/1000000
//        the same moves at once after the listing has painted its first
//        screen, before any idle slice has read its rowids: Ctrl+End, then
//        Ctrl+Home after an unmeasured Ctrl+End, or the thumb dragged to
//        the middle; the rows the move shows are read by the move itself
//        (the end by the reversed statement). One move a run: repetitions
//        give the spread.
//   Count/<ledger>/<filters>/1000000
//        the count the grid takes before a listing's first row
//        (data::CountListing) over the whole ledger, with no filter, each
//        kind of filter alone on the ledger's commonest name, pairs, all
//        four, and no filter on a file without kept sums; counted: 1 when
//        it counts, 0 when it leaves the listing to be counted as it is
//        read; plain_ms: count(*) of the straightforward statement beside
//        it (its rows unsorted), whose result it is checked against.
#include "BenchLedger.h"
#include "BenchScreens.h"
#include "PlainListing.h"
#include "ScrollThumb.h"

#include "app/LedgerApp.h"
#include "app/LedgerRange.h"
#include "app/Period.h"
#include "app/SharedLedgerFile.h"
#include "data/ListingCount.h"
#include "screens/entry/EntryScreen.h"
#include "store/Connection.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QScrollBar>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

using bench::secondsSince;
using ledger::EntryScreen;
using ledger::Shared;

enum class Move { End, Home, Middle, EndAtOnce, HomeAtOnce, MiddleAtOnce };
const char* const kMoveNames[] = {"End", "Home", "Middle", "EndAtOnce", "HomeAtOnce", "MiddleAtOnce"};

bool atOnce(Move move) { return move == Move::EndAtOnce || move == Move::HomeAtOnce || move == Move::MiddleAtOnce; }

struct Ledger {
    const char* name;
    bench::Descriptions descriptions;
    bench::Spread spread;
};
const Ledger kLedgers[] = {
    {"Even", bench::Descriptions::Twenty, bench::Spread::Even},
    {"Skewed", bench::Descriptions::Twenty, bench::Spread::Skewed},
    {"Descriptions2000", bench::Descriptions::Many, bench::Spread::Even},
    {"Descriptions100000", bench::Descriptions::HundredThousand, bench::Spread::Even},
};
const char* const kOrderNames[] = {"ByDate", "ByDescription", "ByExpense", "ByPayment"};

// VmRSS of /proc/self/status in megabytes.
double rssMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

void paint(QTableView* grid)
{
    QCoreApplication::processEvents();
    grid->viewport()->repaint();
}

int topRow(QTableView* grid) { return grid->rowAt(0); }
int bottomRow(QTableView* grid)
{
    const int r = grid->rowAt(grid->viewport()->height() - 1);
    return r < 0 ? grid->model()->rowCount() - 1 : r;
}

// The idle slices after a listing, run one after another until its rowids
// are all read: their time together and the longest.
struct Reading {
    double seconds = 0;
    double slowest = 0;
};
Reading readToTheEnd(EntryScreen* s)
{
    Reading r;
    while (s->Data1.model()->listing() && !s->Data1.model()->listing()->complete()) {
        const auto t0 = std::chrono::steady_clock::now();
        s->Data1.workWhenIdle();
        const double seconds = secondsSince(t0);
        r.seconds += seconds;
        r.slowest = std::max(r.slowest, seconds);
    }
    return r;
}

// The straightforward statement's rows from `first` to `last`, stepped
// to by OFFSET.
std::vector<QStringList> plainRows(store::Connection& db, int sortOrder, int first, int last)
{
    data::PeriodQuery q = testing::PlainListingQuery(Shared().LedgerMinDate, Shared().LedgerMaxDate, {}, sortOrder);
    q.sql.chop(2);  // " ;"
    q.sql += QStringLiteral(" LIMIT %1 OFFSET %2 ;").arg(last - first + 1).arg(first);
    return testing::RowTexts(db, q);
}

// Whether the grid's rows from `first` on are those of `expected`, by
// their sort keys.
bool sameRows(QTableView* grid, int first, const std::vector<QStringList>& expected, int sortOrder)
{
    const std::vector<int> keys = testing::SortKeyColumns(sortOrder);
    auto* model = grid->model();
    for (size_t i = 0; i < expected.size(); ++i) {
        QStringList row;
        for (int c = 0; c < model->columnCount(); ++c)
            row << model->index(first + static_cast<int>(i), c).data().toString();
        if (testing::KeysOf(row, keys) != testing::KeysOf(expected[i], keys))
            return false;
    }
    return !expected.empty();
}

void Scroll(benchmark::State& state, const Ledger& ledger, int sortOrder, Move move)
{
    bench::useLedger(1'000'000, ledger.descriptions, ledger.spread);
    testing::ScriptedInteraction ui;
    EntryScreen* s = bench::startProgram();
    if (bench::failed(state, s != nullptr, "the program did not start")) {
        for (auto _ : state) {
        }
        return;
    }
    if (sortOrder != data::ByDate)
        QTest::mouseClick(s->Option2[static_cast<size_t>(sortOrder)], Qt::LeftButton);
    QTableView* grid = s->DBGrid1;
    QScrollBar* bar = grid->verticalScrollBar();
    paint(grid);
    Reading reading;
    if (!atOnce(move))
        reading = readToTheEnd(s);
    grid->setFocus();
    store::Connection db(Shared().DbFileName);
    bench::IterationSpread spreadOfMoves;
    double plainSeconds = 0;
    bool same = true;
    for (auto _ : state) {
        // Unmeasured: the grid at the other end (or the listing made again).
        switch (move) {
        case Move::End:
        case Move::Middle: QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier); break;
        case Move::Home:
        case Move::HomeAtOnce: QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier); break;
        case Move::EndAtOnce:
        case Move::MiddleAtOnce: break;
        }
        if (move != Move::EndAtOnce && move != Move::MiddleAtOnce)
            paint(grid);
        const auto t0 = std::chrono::steady_clock::now();
        if (move == Move::Middle || move == Move::MiddleAtOnce)
            testing::dragThumb(bar, 0.5);
        else
            QTest::keyClick(grid, move == Move::Home || move == Move::HomeAtOnce ? Qt::Key_Home : Qt::Key_End,
                            Qt::ControlModifier);
        paint(grid);
        const double seconds = secondsSince(t0);
        spreadOfMoves.record(state, seconds);

        const int first = topRow(grid), last = bottomRow(grid);
        const auto p0 = std::chrono::steady_clock::now();
        const std::vector<QStringList> expected = plainRows(db, sortOrder, first, last);
        plainSeconds += secondsSince(p0);
        same = same && first >= 0 && sameRows(grid, first, expected, sortOrder);
        if (move == Move::End || move == Move::EndAtOnce)
            same = same && last == grid->model()->rowCount() - 1;
        if (move == Move::Home || move == Move::HomeAtOnce)
            same = same && first == 0;
    }
    if (!same)
        state.SkipWithError("the rows shown differ from the straightforward statement's");
    if (grid->model()->rowCount() != static_cast<int>(bench::entriesBetween(Shared().LedgerMinDate, Shared().LedgerMaxDate)))
        state.SkipWithError("the grid does not hold every row of the listing");
    bench::checkNothingShown(state, ui);
    spreadOfMoves.report(state);
    state.counters["rows"] = grid->model()->rowCount();
    if (const data::ListingRows* rows = s->Data1.model()->listing())
        state.counters["rowids_read"] = rows->complete() ? rows->read() : rows->read() + rows->readFromTheEnd();
    state.counters["read_ms"] = reading.seconds * 1000;
    state.counters["slice_slowest_ms"] = reading.slowest * 1000;
    state.counters["rss_mb"] = rssMb();
    state.counters["plain_ms"] = plainSeconds / static_cast<double>(state.iterations()) * 1000;
    ui::UnloadScreen<EntryScreen>();
    bench::settle();
    QCoreApplication::processEvents();
}

struct CountCase {
    const char* name;
    ledger::CategoryNames filters;
    bool sumsKept = true;
};
const CountCase kCountCases[] = {
    {"None", {}},
    {"Expense", {.expense = QStringLiteral("ﾀﾞｲｺﾝ")}},
    {"Income", {.income = QStringLiteral("ｷｭｳﾘｮｳ")}},
    {"Description", {.description = QStringLiteral("ｼｮｸﾋ")}},
    {"Payment", {.payment = QStringLiteral("ｹﾞﾝｷﾝ")}},
    {"ExpenseAndPayment", {.expense = QStringLiteral("ﾀﾞｲｺﾝ"), .payment = QStringLiteral("ｹﾞﾝｷﾝ")}},
    {"DescriptionAndExpense", {.description = QStringLiteral("ｼｮｸﾋ"), .expense = QStringLiteral("ﾀﾞｲｺﾝ")}},
    {"DescriptionAndPayment", {.description = QStringLiteral("ｼｮｸﾋ"), .payment = QStringLiteral("ｹﾞﾝｷﾝ")}},
    {"AllFour",
     {.description = QStringLiteral("ｼｮｸﾋ"),
      .income = QStringLiteral("ｷｭｳﾘｮｳ"),
      .expense = QStringLiteral("ﾀﾞｲｺﾝ"),
      .payment = QStringLiteral("ｹﾞﾝｷﾝ")}},
    {"NoneWithoutKeptSums", {}, false},
};

void Count(benchmark::State& state, const Ledger& ledger, const CountCase& c)
{
    bench::useLedger(1'000'000, ledger.descriptions, ledger.spread);
    ledger::LoadLedgerDateRange();
    data::LedgerFile file = ledger::SharedLedgerFile();
    file.sumsKept = c.sumsKept;
    const QString start = Shared().LedgerMinDate, end = Shared().LedgerMaxDate;
    const data::ListingQuery listing =
        data::PlanListing(file, start, end, c.filters, data::ByDate, ledger::SharedLedgerRange());
    store::Connection db(file.fileName);
    data::PeriodQuery plain = testing::PlainListingQuery(start, end, c.filters, data::ByDate);
    plain.sql = QStringLiteral("SELECT count(*) FROM (") + plain.sql.first(plain.sql.lastIndexOf(" ORDER BY ")) +
                QStringLiteral(") ;");
    bench::IterationSpread spreadOfCounts;
    double plainSeconds = 0;
    bool same = true;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        std::optional<int> counted;
        {
            store::ReadTransaction snapshot(db);
            counted = data::CountListing(db, file, start, end, c.filters);
        }
        const double seconds = secondsSince(t0);
        spreadOfCounts.record(state, seconds);
        const auto p0 = std::chrono::steady_clock::now();
        store::Query q = db.select(plain.sql, plain.values);
        same = same && !q.atEnd() && (!counted || q.value(0).toInt() == *counted);
        plainSeconds += secondsSince(p0);
        state.counters["rows"] = q.value(0).toInt();
        state.counters["counted"] = counted ? 1 : 0;
    }
    if (!same)
        state.SkipWithError("the count differs from the straightforward statement's");
    spreadOfCounts.report(state);
    state.counters["plain_ms"] = plainSeconds / static_cast<double>(state.iterations()) * 1000;
}

void registerBenchmarks()
{
    for (const Ledger& ledger : kLedgers) {
        const Ledger* l = &ledger;
        for (int order = data::ByDate; order <= data::ByPayment; ++order)
            for (Move move : {Move::End, Move::Home, Move::Middle, Move::EndAtOnce, Move::HomeAtOnce,
                              Move::MiddleAtOnce})
                benchmark::RegisterBenchmark((std::string("Scroll/") + ledger.name + "/" + kOrderNames[order] +
                                              "/" + kMoveNames[static_cast<int>(move)] + "/1000000")
                                                 .c_str(),
                                             [l, order, move](benchmark::State& st) { Scroll(st, *l, order, move); })
                    ->Unit(benchmark::kMillisecond)
                    ->UseManualTime()
                    ->Iterations(atOnce(move) ? 1 : 20);
        for (const CountCase& c : kCountCases)
            benchmark::RegisterBenchmark((std::string("Count/") + ledger.name + "/" + c.name + "/1000000").c_str(),
                                         [l, &c](benchmark::State& st) { Count(st, *l, c); })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(20);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv, registerBenchmarks, bench::Toolkit::Widgets);
}
