#pragma once
// What the benchmarks of real screens share: driving the program on the
// offscreen platform, and reporting each run's spread beside its mean.
#include "ScriptedInteraction.h"

#include "screens/entry/EntryScreen.h"
#include "ui/ScreenSlot.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <functional>

namespace bench {

// Processes events until `done` holds, for at most thirty seconds.
bool processEventsUntil(const std::function<bool()>& done);

// Lets the screens unloaded by the last action go.
void settle();

// Whether the screen of type S is loaded and the active window.
template <class S>
bool isActive()
{
    S* s = ui::LoadedScreen<S>();
    return s && QApplication::activeWindow() == s;
}

// Starts the program on the current ledger as a user does and waits until
// the entry screen is the active window; nullptr when it did not start.
ledger::EntryScreen* startProgram();

// The fastest and the slowest iteration of a run, reported as counters next
// to the mean time, so that a single slow click does not hide in the mean.
class IterationSpread {
public:
    void record(benchmark::State& state, double seconds);
    void report(benchmark::State& state) const;

private:
    double fastest_ = 1e9;
    double slowest_ = -1;
};

// Ends the benchmark with `what` unless `ok`; returns whether it failed.
bool failed(benchmark::State& state, bool ok, const char* what);

// Fails the benchmark when the interaction showed anything.
void checkNothingShown(benchmark::State& state, const testing::ScriptedInteraction& ui);

// A benchmark timed by hand in milliseconds over `iterations`, with the
// smallest and largest repetition beside the mean.
benchmark::internal::Benchmark* timed(benchmark::internal::Benchmark* b, int iterations);

}  // namespace bench
