/*
 * Drives real screens through Qt's event loop and passes hand-measured times to the benchmark
 * library. Waiting is polling: a condition goes to processEventsUntil, and a wait that runs out
 * comes back as false or nullptr for the caller to report.
 */
#include "BenchScreens.h"

#include "LedgerFixture.h"
#include "program/Startup.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <string>
#include <vector>

namespace bench {

bool processEventsUntil(const std::function<bool()>& done)
{
    // done is tested before the deadline, so a condition that already holds succeeds without
    // processing events.
    const QDeadlineTimer deadline(30'000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

// processEvents called outside a running event loop leaves deferred deletions pending, so they are
// sent here; the null receiver covers all objects.
void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

ledger::EntryScreen* startProgram()
{
    if (ledger::Main(testing::kLocale))
        return nullptr;
    ledger::EntryScreen* s = ui::LoadedScreen<ledger::EntryScreen>();
    if (!s)
        return nullptr;
    s->activateWindow();
    return processEventsUntil(isActive<ledger::EntryScreen>) ? s : nullptr;
}

void IterationSpread::record(benchmark::State& state, double seconds)
{
    state.SetIterationTime(seconds);
    fastest_ = std::min(fastest_, seconds);
    slowest_ = std::max(slowest_, seconds);
}

void IterationSpread::report(benchmark::State& state) const
{
    // slowest_ is still -1 when nothing was recorded; returning keeps the 1e9 start value of
    // fastest_ out of the counters.
    if (slowest_ < 0)
        return;
    state.counters["fastest_ms"] = fastest_ * 1000;
    state.counters["slowest_ms"] = slowest_ * 1000;
}

bool failed(benchmark::State& state, bool ok, const char* what)
{
    if (!ok)
        state.SkipWithError(what);
    return !ok;
}

void checkNothingShown(benchmark::State& state, const testing::ScriptedInteraction& ui)
{
    if (!ui.shown.isEmpty()) {
        const std::string shown = ui.shown.join(QLatin1Char('/')).toStdString();
        state.SkipWithError(("the screens showed " + shown).c_str());
    }
}

benchmark::internal::Benchmark* timed(benchmark::internal::Benchmark* b, int iterations)
{
    // UseManualTime makes the library take the seconds set by IterationSpread::record instead of
    // its own clock.
    return b->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(iterations)
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

}  // namespace bench
