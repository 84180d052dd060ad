// The start-up as a user meets it: the program started as a process of its
// own on a ledger, until its entry screen has been drawn for the first time
// with the listing and the totals (first_paint_probe), beside a program of
// the toolkit alone showing an empty table in a maximised window
// (empty_window_probe), started and timed the same way in the same run,
// and beside the statements of the load sequence run the straightforward
// way:
//
//   Process/N       from starting the process to the end of the first
//                   painting of the entry screen; each iteration also
//                   starts the empty window, the two in turns. Counters:
//                   the program's median, fastest and slowest start, the
//                   empty window's (empty_*), the ratio of the two medians
//                   (ratio), the process's peak memory (peak_mb), the
//                   straightforward statements' time (bare_ms)
//   EmptyWindow     the empty window alone, started the same way
//   Bare/N          the load's statements on a connection of their own: the
//                   ledger's first and last date, the first screen of the
//                   listing query as the sort table gives it, the two
//                   totals statements over the whole range
//   FirstOfDay/N    the same start on a file last found sound on an
//                   earlier day: the first start of a day, which looks at
//                   the whole file for damage before the entry screen
//   Look/N          that look alone (the engine's quick check) on a
//                   connection of its own; counter: the file's size
//
// N is the number of entries: 0 (what starting the program costs whatever
// the ledger) and 1,000,000 (BenchLedger.h).
#include "AnalysisReference.h"
#include "BenchLedger.h"
#include "BenchScreens.h"

#include "app/LedgerApp.h"
#include "logic/entry/LedgerListing.h"
#include "store/Connection.h"
#include "store/DamageCheck.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using ledger::Shared;

struct ProbeRun {
    double seconds = 0;
    long peakKilobytes = 0;
    bool ok = false;
};

// The two programs started: the program itself, and the empty window.
constexpr const char* kProgramProbe = LEDGER_PROBE;
constexpr const char* kEmptyWindowProbe = EMPTY_WINDOW_PROBE;

// Starts a probe in the working directory (the program then opens the
// ledger there) and waits for its report of the first painting.
ProbeRun runProbe(const char* probe = kProgramProbe)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "LEDGER_PROBE_FD=", 16) != 0)
            env.emplace_back(*e);
    env.push_back("LEDGER_PROBE_FD=" + std::to_string(fds[1]));
    if (!std::getenv("QT_QPA_PLATFORM"))
        env.emplace_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program(probe);
    char* argv[] = {program.data(), nullptr};

    ProbeRun run;
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return {};
    }
    ::close(fds[1]);
    std::string report;
    char buffer[64];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) {
        report.append(buffer, static_cast<size_t>(n));
        if (report.find('\n') != std::string::npos)
            break;
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !report.empty();
    run.peakKilobytes = std::atol(report.c_str());
    return run;
}

// The load's statements, the straightforward way.
double bareLoad()
{
    const auto t0 = std::chrono::steady_clock::now();
    store::Connection db(Shared().DbFileName);
    store::Query range = db.select(QStringLiteral("SELECT MIN(日付),MAX(日付) FROM ") + Shared().LedgerTable);
    const QString first = range.value(0).toString(), last = range.value(1).toString();
    {
        store::Query rows = db.select(QStringLiteral("SELECT 日付,収入,支出,単価,個数,金額,適用,支払 FROM ") +
                                          Shared().LedgerTable + QStringLiteral(" WHERE 日付>=? AND 日付<=? ") +
                                          data::OrderClause(data::ByDate),
                                      {first, last});
        for (int i = 0; i < bench::kFirstScreenRows && !rows.atEnd(); ++i)
            rows.next();
    }
    benchmark::DoNotOptimize(testing::referenceTotals(db, first, last, {}));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Sets the day the current ledger was last found sound: today's (by the
// system clock, as the program started as a process reads it) for the
// ordinary start, an old day for the first start of a day.
void setLastSoundCheck(bool today)
{
    store::Connection db(Shared().DbFileName);
    db.exec(QStringLiteral("UPDATE 点検 SET 日付=?"),
            {today ? QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("20000101")});
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t mid = v.size() / 2;
    return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

// The median, fastest and slowest of `seconds` as counters in milliseconds,
// their names after `prefix`.
void reportStarts(benchmark::State& state, const std::string& prefix, const std::vector<double>& seconds)
{
    if (seconds.empty())
        return;
    const auto [fastest, slowest] = std::minmax_element(seconds.begin(), seconds.end());
    state.counters[prefix + "median_ms"] = median(seconds) * 1000;
    state.counters[prefix + "fastest_ms"] = *fastest * 1000;
    state.counters[prefix + "slowest_ms"] = *slowest * 1000;
}

void Process(benchmark::State& state, int count)
{
    bench::useLedger(count);
    setLastSoundCheck(true);
    std::vector<double> program, empty;
    long peak = 0;
    double bare = 0;
    for (auto _ : state) {
        // In turns, so that what the machine does meanwhile falls on both.
        const bool emptyFirst = program.size() % 2 == 1;
        ProbeRun emptyRun;
        if (emptyFirst)
            emptyRun = runProbe(kEmptyWindowProbe);
        const ProbeRun run = runProbe();
        if (!emptyFirst)
            emptyRun = runProbe(kEmptyWindowProbe);
        if (bench::failed(state, run.ok, "the program did not draw its entry screen") ||
            bench::failed(state, emptyRun.ok, "the empty window was not drawn"))
            return;
        state.SetIterationTime(run.seconds);
        program.push_back(run.seconds);
        empty.push_back(emptyRun.seconds);
        peak = std::max(peak, run.peakKilobytes);
        bare += bareLoad();
    }
    reportStarts(state, "", program);
    reportStarts(state, "empty_", empty);
    state.counters["ratio"] = median(program) / median(empty);
    state.counters["peak_mb"] = static_cast<double>(peak) / 1024.0;
    state.counters["bare_ms"] = bare / static_cast<double>(state.iterations()) * 1000;
}

void EmptyWindow(benchmark::State& state)
{
    std::vector<double> starts;
    long peak = 0;
    for (auto _ : state) {
        const ProbeRun run = runProbe(kEmptyWindowProbe);
        if (bench::failed(state, run.ok, "the empty window was not drawn"))
            return;
        state.SetIterationTime(run.seconds);
        starts.push_back(run.seconds);
        peak = std::max(peak, run.peakKilobytes);
    }
    reportStarts(state, "", starts);
    state.counters["peak_mb"] = static_cast<double>(peak) / 1024.0;
}

void Bare(benchmark::State& state, int count)
{
    bench::useLedger(count);
    bench::IterationSpread spread;
    for (auto _ : state)
        spread.record(state, bareLoad());
    spread.report(state);
}

void FirstOfDay(benchmark::State& state, int count)
{
    bench::useLedger(count);
    bench::IterationSpread spread;
    long peak = 0;
    for (auto _ : state) {
        setLastSoundCheck(false);
        const ProbeRun run = runProbe();
        if (bench::failed(state, run.ok, "the program did not draw its entry screen"))
            return;
        spread.record(state, run.seconds);
        peak = std::max(peak, run.peakKilobytes);
    }
    spread.report(state);
    state.counters["peak_mb"] = static_cast<double>(peak) / 1024.0;
}

void Look(benchmark::State& state, int count)
{
    bench::useLedger(count);
    bench::IterationSpread spread;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        store::Connection db(Shared().DbFileName);
        const bool sound = store::findDamage(db).isEmpty();
        spread.record(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (bench::failed(state, sound, "the look found damage"))
            return;
    }
    spread.report(state);
    state.counters["file_mb"] = static_cast<double>(QFileInfo(Shared().DbFileName).size()) / 1048576.0;
}

void registerBenchmarks()
{
    bench::timed(benchmark::RegisterBenchmark("EmptyWindow", EmptyWindow), 20);
    for (int count : {0, 1'000'000}) {
        const std::string n = "/" + std::to_string(count);
        bench::timed(benchmark::RegisterBenchmark(("Process" + n).c_str(), [count](benchmark::State& s) { Process(s, count); }), 20);
        bench::timed(benchmark::RegisterBenchmark(("Bare" + n).c_str(), [count](benchmark::State& s) { Bare(s, count); }), 20);
        bench::timed(benchmark::RegisterBenchmark(("FirstOfDay" + n).c_str(), [count](benchmark::State& s) { FirstOfDay(s, count); }), 5);
        bench::timed(benchmark::RegisterBenchmark(("Look" + n).c_str(), [count](benchmark::State& s) { Look(s, count); }), 5);
    }
}

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv, registerBenchmarks); }
