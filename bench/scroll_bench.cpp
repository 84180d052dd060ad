// Scrolling the entry screen's grid through a whole listing of a million
// entries, shown for real on the offscreen platform, and what the process
// holds meanwhile:
//
//   Scroll/<spread>/<order>/1000000
//                          the program started on the ledger (BenchLedger.h,
//                          even or skewed) as a user starts it, the sort
//                          order clicked when it is not 日付順; then the
//                          grid's scroll bar moved to its end again and again
//                          until the listing has no more rows (each move
//                          brings the next batch, as dragging the thumb to
//                          the bottom does), and back to the top in 500
//                          equal jumps. Each move is one screenful: the
//                          scroll bar set, the events it causes handled and
//                          the grid's rows painted. The time is the mean of
//                          the screenfuls; fastest_ms and slowest_ms their
//                          spread. Counters: screens, rss_before_mb (the
//                          process after its start, before scrolling),
//                          peak_mb (the most it held while scrolling,
//                          VmHWM, its mark reset before the first move),
//                          rss_after_mb, rows.
//   Scroll/<spread>/ByDate/1000000/Plain
//                          the same scroll in a grid whose model is the
//                          toolkit's query model on the straightforward
//                          statement (the sort table's clause on the eight
//                          columns), which keeps every row it has fetched.
//
// The ledger is built before the memory is measured, and the memory the
// building let go of is handed back to the system first; the figures are
// what /proc/self/status tells.
#include "BenchLedger.h"
#include "BenchScreens.h"
#include "PlainListing.h"

#include "app/LedgerApp.h"
#include "screens/entry/EntryScreen.h"
#include "store/Connection.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QSqlQueryModel>
#include <QTableView>
#include <QtTest>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

using bench::secondsSince;
using ledger::EntryScreen;
using ledger::Shared;

// A figure of /proc/self/status in megabytes (VmRSS, VmHWM).
double statusMb(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

// Hands back what freed memory the allocator keeps, and starts the peak
// (VmHWM) afresh from what the process holds now.
void startMeasuring()
{
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

struct ScrollResult {
    int screens = 0;
    int rows = 0;
    double rssBefore = 0, peak = 0, rssAfter = 0;
    double seconds = 0;
    // The moves down (each bringing a batch of rows) and the jumps back up.
    double downSlowest = 0, upSlowest = 0;
};

// Scrolls `grid` to its end batch by batch, then back up in 500 jumps,
// painting every screenful.
ScrollResult scroll(benchmark::State& state, QTableView* grid, bench::IterationSpread& spread)
{
    ScrollResult r;
    QScrollBar* bar = grid->verticalScrollBar();
    const auto screenful = [&](int value, double& slowest) {
        const auto t0 = std::chrono::steady_clock::now();
        bar->setValue(value);
        QCoreApplication::processEvents();
        grid->viewport()->repaint();
        const double seconds = secondsSince(t0);
        spread.record(state, seconds);
        slowest = std::max(slowest, seconds);
        r.seconds += seconds;
        ++r.screens;
    };
    r.rssBefore = statusMb("VmRSS");
    startMeasuring();
    QAbstractItemModel* model = grid->model();
    while (model->canFetchMore(QModelIndex()))
        screenful(bar->maximum(), r.downSlowest);
    const int top = bar->maximum();
    for (int i = 1; i <= 500; ++i)
        screenful(top - static_cast<int>(static_cast<long long>(top) * i / 500), r.upSlowest);
    r.peak = statusMb("VmHWM");
    r.rssAfter = statusMb("VmRSS");
    r.rows = model->rowCount();
    return r;
}

void report(benchmark::State& state, const ScrollResult& r, const bench::IterationSpread& spread)
{
    spread.report(state);
    state.counters["screens"] = r.screens;
    state.counters["mean_ms"] = r.screens ? r.seconds / r.screens * 1000 : 0;
    state.counters["down_slowest_ms"] = r.downSlowest * 1000;
    state.counters["up_slowest_ms"] = r.upSlowest * 1000;
    state.counters["rows"] = r.rows;
    state.counters["rss_before_mb"] = r.rssBefore;
    state.counters["peak_mb"] = r.peak;
    state.counters["rss_after_mb"] = r.rssAfter;
}

void endProgram()
{
    ui::UnloadScreen<EntryScreen>();
    bench::settle();
    QCoreApplication::processEvents();
}

void Scroll(benchmark::State& state, bench::Spread spread, int sortOrder)
{
    bench::useLedger(1'000'000, bench::Descriptions::Twenty, spread);
    testing::ScriptedInteraction ui;
    EntryScreen* s = bench::startProgram();
    if (bench::failed(state, s != nullptr, "the program did not start")) {
        for (auto _ : state) {
        }
        return;
    }
    if (sortOrder != data::ByDate)
        QTest::mouseClick(s->Option2[static_cast<size_t>(sortOrder)], Qt::LeftButton);
    bench::IterationSpread spreadOfScreens;
    ScrollResult r;
    for (auto _ : state)
        r = scroll(state, s->DBGrid1, spreadOfScreens);
    bench::checkNothingShown(state, ui);
    report(state, r, spreadOfScreens);
    endProgram();
}

void PlainScroll(benchmark::State& state, bench::Spread spread)
{
    bench::useLedger(1'000'000, bench::Descriptions::Twenty, spread);
    testing::ScriptedInteraction ui;
    EntryScreen* s = bench::startProgram();  // the same program around the grid
    if (bench::failed(state, s != nullptr, "the program did not start")) {
        for (auto _ : state) {
        }
        return;
    }
    ScrollResult r;
    bench::IterationSpread spreadOfScreens;
    {
        store::Connection db(Shared().DbFileName);
        const data::PeriodQuery q =
            testing::PlainListingQuery(Shared().LedgerMinDate, Shared().LedgerMaxDate, {}, data::ByDate);
        QSqlQueryModel model;
        model.setQuery(db.execute(q.sql, q.values, false));
        QTableView grid(s->DBGrid1->parentWidget());
        grid.setGeometry(s->DBGrid1->geometry());
        grid.setFont(s->DBGrid1->font());
        grid.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        grid.verticalHeader()->setDefaultSectionSize(s->DBGrid1->verticalHeader()->defaultSectionSize());
        grid.setModel(&model);
        grid.show();
        s->DBGrid1->hide();
        for (auto _ : state)
            r = scroll(state, &grid, spreadOfScreens);
        grid.setModel(nullptr);
        model.clear();
    }
    bench::checkNothingShown(state, ui);
    report(state, r, spreadOfScreens);
    endProgram();
}

void registerBenchmarks()
{
    const std::pair<bench::Spread, const char*> spreads[] = {{bench::Spread::Even, "Even"},
                                                             {bench::Spread::Skewed, "Skewed"}};
    const char* const orders[] = {"ByDate", "ByDescription", "ByExpense", "ByPayment"};
    for (const auto& [spread, name] : spreads) {
        const bench::Spread sp = spread;
        for (int order = data::ByDate; order <= data::ByPayment; ++order)
            benchmark::RegisterBenchmark((std::string("Scroll/") + name + "/" + orders[order] + "/1000000").c_str(),
                                         [sp, order](benchmark::State& st) { Scroll(st, sp, order); })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(1);
    }
    // Last, since the memory the query model took is not all handed back.
    for (const auto& [spread, name] : spreads) {
        const bench::Spread sp = spread;
        benchmark::RegisterBenchmark((std::string("Scroll/") + name + "/ByDate/1000000/Plain").c_str(),
                                     [sp](benchmark::State& st) { PlainScroll(st, sp); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv, registerBenchmarks, bench::Toolkit::Widgets);
}
