// The program's memory through every action of a day's work on a ledger of
// 3,000,000 entries (BenchLedger.h; twenty descriptions, or with
// Descriptions::Many 2,000), on the real screens offscreen, one action
// after the other in one process as a user would take them:
//
//   start              the program started up to its entry screen
//   calc_<order>       the sort order clicked, then "計算", for 日付順,
//                      適用順, 支出順 and 支払順 over the whole range
//   end                Ctrl+End in the grid, the listing read to its last row
//   analysis_open      "分析": the analysis screen opened and painted
//   analysis_payment   "計算" there with a payment filter (one pass over
//                      the period), then the first description row clicked
//                      and the year stepped on and back
//   analysis_all_four  "計算" with all four filters
//   rename             the master list of 適用, the name ｼｮｸﾋ chosen and
//                      renamed by 変更 (every entry of it moved), both
//                      screens reloaded
//   undo               Ctrl+Z on the entry screen: the rename taken back
//   export             the context menu's "CSV に書き出す (全件)…", every
//                      entry written to a file in UTF-8
//
// For each action the counters give <action>_mb, the process's largest
// private memory while it ran (RssAnon, looked at every millisecond),
// <action>_rss_mb, its peak resident memory with the pages of the file
// that the engine's mapped reads bring in (VmHWM, the mark reset just
// before the action), and <action>_ms, its time; peak_mb and
// resident_peak_mb are the largest of them, over_bound is 1 when the
// private peak went over 100 MB. Each action also goes to the error
// output as it ends. Each action checks that it did what it should (rows
// listed, the last row reached, the figures shown, the entries moved and
// moved back, the file written).
#include "BenchLedger.h"
#include "BenchScreens.h"
#include "ScreenTest.h"
#include "ScriptedInteraction.h"

#include "app/LedgerApp.h"
#include "logic/masters/MasterLists.h"
#include "screens/analysis/AnalysisScreen.h"
#include "screens/entry/EntryScreen.h"
#include "screens/masters/MasterEditScreen.h"
#include "screens/masters/MasterListScreen.h"
#include "screens/masters/PickListScreen.h"
#include "store/Connection.h"
#include "ui/ScreenSlot.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <fstream>
#include <functional>
#include <string>

namespace {

using bench::failed;
using bench::isActive;
using bench::processEventsUntil;
using bench::secondsSince;
using bench::settle;
using ledger::AnalysisScreen;
using ledger::EntryScreen;
using ledger::MasterEditScreen;
using ledger::MasterListScreen;
using ledger::Shared;

constexpr double kBoundMb = 100;

// A figure of /proc/self/status in MB.
double statusMegabytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0)
            return std::stod(line.substr(length)) / 1024;
    return 0;
}

// The largest private memory (RssAnon: the heap and the engine's caches,
// without the file's pages that reads map into the process, which the
// system takes back at will) seen while it lives, looked at every
// millisecond from a thread of its own.
class PrivatePeak {
public:
    PrivatePeak() : peak_(statusMegabytes("RssAnon:"))
    {
        thread_ = std::thread([this] {
            while (!done_.load()) {
                note(statusMegabytes("RssAnon:"));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~PrivatePeak() { stop(); }
    PrivatePeak(const PrivatePeak&) = delete;
    PrivatePeak& operator=(const PrivatePeak&) = delete;

    double stop()
    {
        done_ = true;
        if (thread_.joinable())
            thread_.join();
        note(statusMegabytes("RssAnon:"));
        return peak_.load();
    }

private:
    void note(double mb)
    {
        double seen = peak_.load();
        while (mb > seen && !peak_.compare_exchange_weak(seen, mb)) {
        }
    }
    std::atomic<double> peak_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }


// Runs one action with the peak mark reset before it, and reports its
// peak memory and its time; false (the benchmark failed) when it did not
// do what it should.
class Actions {
public:
    explicit Actions(benchmark::State& state) : state_(state) {}

    bool run(const std::string& name, const std::function<bool()>& action)
    {
        if (failed_)
            return false;
        QCoreApplication::processEvents();
        // What the actions before freed goes back to the system, so that
        // each action's figure is its own.
        malloc_trim(0);
        resetPeakMemory();
        PrivatePeak privatePeak;
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = action();
        const double seconds = secondsSince(t0);
        const double own = privatePeak.stop();
        const double mb = statusMegabytes("VmHWM:");
        state_.counters[name + "_mb"] = own;
        state_.counters[name + "_rss_mb"] = mb;
        state_.counters[name + "_ms"] = seconds * 1000;
        std::fprintf(stderr, "%-18s private %6.1f MB  resident %6.1f MB  %8.1f ms%s\n", name.c_str(), own, mb,
                     seconds * 1000, ok ? "" : "  FAILED");
        peak_ = std::max(peak_, own);
        residentPeak_ = std::max(residentPeak_, mb);
        if (!ok) {
            failed_ = true;
            state_.SkipWithError((name + " did not do what it should").c_str());
        }
        return ok;
    }
    double peak() const { return peak_; }
    double residentPeak() const { return residentPeak_; }

private:
    benchmark::State& state_;
    double peak_ = 0;
    double residentPeak_ = 0;
    bool failed_ = false;
};

EntryScreen* entryScreen() { return ui::LoadedScreen<EntryScreen>(); }

void paintGrid(EntryScreen* s)
{
    QCoreApplication::processEvents();
    s->DBGrid1->viewport()->repaint();
}

// Reads the listing to its end as the idle slices would.
void readToTheEnd(EntryScreen* s)
{
    while (s->Data1.model()->listing() && !s->Data1.model()->listing()->complete())
        s->Data1.workWhenIdle();
}

int rowOf(const ui::ListBoxWidget& list, const QString& name)
{
    for (int i = 0; i < list.count(); ++i)
        if (ledger::PickedNameOf(list.item(i)) == name)
            return i;
    return -1;
}

// Renames a description through the master list and the maintenance
// screen, as the user does; true when every entry of it moved.
bool renameDescription(const QString& from, const QString& to, long long entries)
{
    ledger::ShowMasterList(ledger::Description);
    if (!processEventsUntil(isActive<MasterListScreen>))
        return false;
    MasterListScreen* list = ui::LoadedScreen<MasterListScreen>();
    const int row = rowOf(*list->List1, from);
    if (row < 0)
        return false;
    list->List1->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    QTest::mouseClick(list->Command2, Qt::LeftButton);
    if (!processEventsUntil(isActive<MasterEditScreen>))
        return false;
    MasterEditScreen* edit = ui::LoadedScreen<MasterEditScreen>();
    edit->Text3->setText(to);
    QTest::mouseClick(edit->Command4, Qt::LeftButton);
    settle();
    if (!processEventsUntil(isActive<MasterListScreen>))
        return false;
    ui::UnloadScreen<MasterListScreen>();
    settle();
    return processEventsUntil(isActive<EntryScreen>) && bench::entriesOfDescription(to) == entries && bench::entriesOfDescription(from) == 0;
}

void endProgram()
{
    ui::UnloadScreen<AnalysisScreen>();
    ui::UnloadScreen<MasterEditScreen>();
    ui::UnloadScreen<MasterListScreen>();
    ui::UnloadScreen<EntryScreen>();
    settle();
    QCoreApplication::processEvents();
}

void Day(benchmark::State& state, bench::Descriptions descriptions)
{
    bench::useLedger(3'000'000, descriptions);
    testing::ScriptedInteraction ui;
    const QString from = QStringLiteral("ｼｮｸﾋ"), to = QStringLiteral("ｼｮｸﾋ(旧)");
    const long long moved = bench::entriesOfDescription(from);
    for (auto _ : state) {
        Actions a(state);
        const auto started = std::chrono::steady_clock::now();
        a.run("start", [] { return bench::startProgram() != nullptr; });
        const char* const orders[] = {"calc_date", "calc_description", "calc_expense", "calc_payment"};
        for (size_t order = 0; order < std::size(orders); ++order)
            a.run(orders[order], [order] {
                EntryScreen* s = entryScreen();
                QTest::mouseClick(s->Option2[order], Qt::LeftButton);
                QTest::mouseClick(s->Command8, Qt::LeftButton);
                paintGrid(s);
                return s->Data1.model()->rowCount() > 0 && !s->Label10->text().isEmpty();
            });
        a.run("end", [] {
            EntryScreen* s = entryScreen();
            QTest::mouseClick(s->Option2[0], Qt::LeftButton);
            paintGrid(s);
            s->DBGrid1->setFocus();
            QTest::keyClick(s->DBGrid1, Qt::Key_End, Qt::ControlModifier);
            readToTheEnd(s);
            paintGrid(s);
            const QModelIndex current = s->DBGrid1->currentIndex();
            return current.isValid() && current.row() == s->Data1.model()->rowCount() - 1;
        });
        a.run("analysis_open", [] {
            ui::ShowScreen<AnalysisScreen>();
            return processEventsUntil(isActive<AnalysisScreen>) &&
                   ui::LoadedScreen<AnalysisScreen>()->List2->count() > 0;
        });
        a.run("analysis_payment", [] {
            AnalysisScreen* s = ui::LoadedScreen<AnalysisScreen>();
            s->Text13->setText(QStringLiteral("ｹﾞﾝｷﾝ"));
            QTest::mouseClick(s->Command2, Qt::LeftButton);
            QCoreApplication::processEvents();
            if (s->List1->count() == 0)
                return false;
            const QModelIndex first = s->List1->model()->index(0, 0);
            QTest::mouseClick(s->List1->viewport(), Qt::LeftButton, {}, s->List1->visualRect(first).center());
            QTest::mouseClick(s->Command3[0], Qt::LeftButton);
            QTest::mouseClick(s->Command3[1], Qt::LeftButton);
            QCoreApplication::processEvents();
            return !s->Text11->text().isEmpty();
        });
        a.run("analysis_all_four", [] {
            AnalysisScreen* s = ui::LoadedScreen<AnalysisScreen>();
            s->Text11->setText(QStringLiteral("ｼｮｸﾋ"));
            s->Text10->setText(QStringLiteral("ｷｭｳﾘｮｳ"));
            s->Text12->setText(QStringLiteral("ﾀﾞｲｺﾝ"));
            s->Text13->setText(QStringLiteral("ｹﾞﾝｷﾝ"));
            QTest::mouseClick(s->Command2, Qt::LeftButton);
            QCoreApplication::processEvents();
            const bool shown = s->List2->count() > 0 && !s->Label4->text().isEmpty();
            ui::UnloadScreen<AnalysisScreen>();
            settle();
            return shown && processEventsUntil(isActive<EntryScreen>);
        });
        a.run("rename", [&] { return moved > 0 && renameDescription(from, to, moved); });
        a.run("undo", [&] {
            testing::pressChord(Qt::Key_Z, Qt::ControlModifier);
            settle();
            return bench::entriesOfDescription(from) == moved && bench::entriesOfDescription(to) == 0;
        });
        const QString target = QDir::current().absoluteFilePath(QStringLiteral("全件.csv"));
        a.run("export", [&] {
            QFile::remove(target);
            ui.saveAnswers.push_back({target, 0});
            QTest::keyClick(QApplication::activeWindow(), Qt::Key_F10, Qt::ShiftModifier);
            QCoreApplication::processEvents();
            QMenu* menu = testing::openMenu();
            if (!menu || !testing::chooseMenuItem(menu, QStringLiteral("CSV に書き出す (全件)")))
                return false;
            settle();
            return QFileInfo(target).size() > 3'000'000LL * 40;
        });
        QFile::remove(target);
        state.SetIterationTime(secondsSince(started));
        state.counters["peak_mb"] = a.peak();
        state.counters["resident_peak_mb"] = a.residentPeak();
        state.counters["over_bound"] = a.peak() > kBoundMb ? 1 : 0;
        endProgram();
    }
    state.counters["moved"] = static_cast<double>(moved);
}

void registerBenchmarks()
{
    benchmark::RegisterBenchmark("Day/Even/3000000", [](benchmark::State& st) { Day(st, bench::Descriptions::Twenty); })
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Day/Many/3000000", [](benchmark::State& st) { Day(st, bench::Descriptions::Many); })
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv, registerBenchmarks, bench::Toolkit::Widgets);
}
