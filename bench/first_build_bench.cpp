// The first start on a ledger of 1,000,000 entries (BenchLedger.h) whose
// aids beside the ledger must be made, from two files:
//
//   Sums      the listing indexes in place, the kept sums missing (a file
//             another program wrote with its triggers off, or whose sums
//             were dropped)
//   Schema    the ledger with the single-column indexes of 日付, 収入, 支出,
//             適用, 支払 and 金額 only, no kept sums, not marked as built by
//             the sound Japanese order (a previous version's file after
//             its conversion, or one another tool wrote)
//
//   Build/<file>    the steps taken one after another on a connection of
//                   their own, as the program's build thread takes them;
//                   counters: the time of each kind of step (mend_ms: the
//                   walk of the Japanese indexes; index_ms: the listing
//                   indexes; sums_ms: the kept sums)
//   Window/<file>   the program started on the file (ledger::Main, the
//                   real entry screen on the offscreen platform): the time
//                   to the first painting of the entry screen, and as a
//                   counter the time until the build has ended (built_ms)
//
// Each run checks that the build left every aid in place and that the kept
// sums give what the plain statements give over the whole ledger; the
// window's, that the screen shows the plain statements' totals once the
// build has ended.
#include "BenchLedger.h"
#include "BenchScreens.h"

#include "AnalysisReference.h"
#include "LedgerFixture.h"
#include "ScriptedInteraction.h"
#include "app/LedgerApp.h"
#include "core/Clock.h"
#include "core/DateText.h"
#include "program/Startup.h"
#include "screens/entry/EntryScreen.h"
#include "store/Connection.h"
#include "store/IndexName.h"
#include "store/LedgerAids.h"
#include "store/LedgerSummary.h"
#include "ui/Screen.h"
#include "ui/ScreenSlot.h"

#include <benchmark/benchmark.h>

#include <QEvent>

#include <chrono>
#include <map>
#include <optional>

namespace {

using ledger::Shared;

constexpr int kEntries = 1'000'000;

enum class StartFile { Sums, Schema };

// Puts the current ledger's file into the form `kind` names.
void prepare(StartFile kind)
{
    store::Connection db(Shared().DbFileName);
    store::Transaction transaction(db);
    store::dropLedgerSummary(db, Shared().LedgerTable);
    if (kind == StartFile::Schema) {
        for (const char16_t* column : {u"支出", u"適用", u"支払"}) {
            const QString name = store::indexName(Shared().LedgerTable, QString::fromUtf16(column));
            db.exec(QStringLiteral("DROP INDEX IF EXISTS ") + name);
            db.exec(QStringLiteral("CREATE INDEX ") + name + QStringLiteral(" ON ") + Shared().LedgerTable +
                    QStringLiteral(" ( ") + QString::fromUtf16(column) + QStringLiteral(" )"));
        }
        db.exec(QStringLiteral("PRAGMA user_version = 0"));
    }
    // Found sound today: the start does not look at the whole file first.
    db.exec(QStringLiteral("UPDATE 点検 SET 日付=?"), {ledger::TodayText()});
    transaction.commit();
}

// Whether every aid is in place and the kept wholes of the ledger are the
// plain statements' sums.
bool builtRight()
{
    store::Connection db(Shared().DbFileName);
    const QString& ledger = Shared().LedgerTable;
    if (!store::ledgerAidsInPlace(db, ledger))
        return false;
    const QString sums = store::summaryTable(ledger);
    for (const auto& [group, condition] : {std::pair{0, QStringLiteral("支出<>''")}, std::pair{4, QStringLiteral("収入<>''")}}) {
        store::Query kept = db.select(QStringLiteral("SELECT sum(件数),sum(金額) FROM ") + sums +
                                      QStringLiteral(" WHERE 区分=? AND 段=4"),
                                      {group});
        store::Query plain = db.select(QStringLiteral("SELECT count(*),sum(金額) FROM ") + ledger +
                                       QStringLiteral(" WHERE ") + condition);
        if (kept.value(0).toLongLong() != plain.value(0).toLongLong() ||
            kept.value(1).toDouble() != plain.value(1).toDouble())
            return false;
    }
    return true;
}

double since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void Build(benchmark::State& state, StartFile kind)
{
    bench::useLedger(kEntries);
    bench::IterationSpread spread;
    std::map<store::LedgerAidStep::Kind, double> byKind;
    for (auto _ : state) {
        prepare(kind);
        const auto t0 = std::chrono::steady_clock::now();
        store::Connection db(Shared().DbFileName);
        for (const store::LedgerAidStep& step : store::missingLedgerAids(db, Shared().LedgerTable)) {
            const auto s0 = std::chrono::steady_clock::now();
            store::takeLedgerAidStep(db, Shared().LedgerTable, step);
            byKind[step.kind] += since(s0);
        }
        spread.record(state, since(t0));
        if (bench::failed(state, builtRight(), "the build left the aids wrong"))
            return;
    }
    spread.report(state);
    const double n = static_cast<double>(state.iterations());
    state.counters["mend_ms"] = byKind[store::LedgerAidStep::MendOrder] / n * 1000;
    state.counters["index_ms"] = byKind[store::LedgerAidStep::ListingIndex] / n * 1000;
    state.counters["sums_ms"] = byKind[store::LedgerAidStep::Sums] / n * 1000;
}

// Whether the entry screen's six totals are those the plain statements give
// over its period, with no filter.
bool screenShowsPlainTotals()
{
    const auto* screen = ui::LoadedScreen<ledger::EntryScreen>();
    if (!screen)
        return false;
    store::Connection db(Shared().DbFileName);
    const QString start = screen->Text9->text();
    const QString end = screen->Text8->text();
    data::PeriodTotals plain = testing::referenceTotals(db, start, end, {});
    plain.days = ledger::DayCount(start, end);
    const std::array<QString, 6> texts = plain.texts();
    const std::array<QString, 6> shown = {screen->Label10->text(), screen->Label9->text(), screen->Label8->text(),
                                          screen->Label11->text(), screen->Label6->text(), screen->Label7->text()};
    return shown == texts;
}

// Notes the first painting of the entry screen's window.
class FirstPaint : public QObject {
public:
    std::optional<std::chrono::steady_clock::time_point> at;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!at && event->type() == QEvent::UpdateRequest && watched == ui::LoadedScreen<ledger::EntryScreen>())
            at = std::chrono::steady_clock::now();
        return false;
    }
};

void Window(benchmark::State& state, StartFile kind)
{
    bench::useLedger(kEntries);
    bench::IterationSpread spread;
    double built = 0;
    for (auto _ : state) {
        prepare(kind);
        testing::ScriptedInteraction ui;
        FirstPaint paint;
        QCoreApplication::instance()->installEventFilter(&paint);
        const auto t0 = std::chrono::steady_clock::now();
        const std::optional<int> ended = ledger::Main(testing::kLocale);
        built += since(t0);
        QCoreApplication::instance()->removeEventFilter(&paint);
        const bool totalsRight = screenShowsPlainTotals();
        ui::dropWindows();
        if (bench::failed(state, !ended && paint.at, "the entry screen was not drawn"))
            return;
        spread.record(state, std::chrono::duration<double>(*paint.at - t0).count());
        bench::checkNothingShown(state, ui);
        if (bench::failed(state, builtRight(), "the build left the aids wrong") ||
            bench::failed(state, totalsRight, "the entry screen's totals differ from the plain statements'"))
            return;
    }
    spread.report(state);
    state.counters["built_ms"] = built / static_cast<double>(state.iterations()) * 1000;
}

void registerBenchmarks()
{
    for (const auto& [name, kind] : {std::pair{"Sums", StartFile::Sums}, std::pair{"Schema", StartFile::Schema}}) {
        const StartFile k = kind;
        bench::timed(benchmark::RegisterBenchmark((std::string("Build/") + name).c_str(),
                                                  [k](benchmark::State& s) { Build(s, k); }),
                     3);
        bench::timed(benchmark::RegisterBenchmark((std::string("Window/") + name).c_str(),
                                                  [k](benchmark::State& s) { Window(s, k); }),
                     3);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv, registerBenchmarks, bench::Toolkit::Widgets);
}
