#include "LedgerAidsAtStart.h"

#include "Failure.h"
#include "LedgerApp.h"
#include "SharedLedgerFile.h"
#include "store/Connection.h"
#include "store/DbError.h"
#include "store/LedgerAids.h"
#include "store/WorkStop.h"
#include "interaction/Interaction.h"

#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace ledger {
namespace {

// Tells of a build that failed: false, the program going on without the
// aids. A damaged file is thrown on; a file held by another program is left
// quietly.
bool buildFailed(const store::DbError& error)
{
    if (error.kind() == store::DbFailure::Damaged)
        throw error;
    if (error.kind() == store::DbFailure::Busy)
        return false;
    LogFailureDetail(error.text());
    ui::interaction().message(
        QStringLiteral("%1 の集計と一覧用の索引を作り直せませんでした。入力も一覧もこのまま使えますが、"
                       "合計と分析は台帳の記録から求めるため、記録が多いと時間がかかります。"
                       "次に起動したときにもう一度作り直します。")
            .arg(SharedLedgerFile().fileName) +
        QLatin1Char('\n') + FailureMessage(error));
    return false;
}

QString stepText(const store::LedgerAidStep& step)
{
    switch (step.kind) {
    case store::LedgerAidStep::MendOrder: return QStringLiteral("索引の並びを確かめています");
    case store::LedgerAidStep::ListingIndex: return QStringLiteral("一覧用の索引を作成しています");
    case store::LedgerAidStep::Sums: return QStringLiteral("集計を作成しています");
    case store::LedgerAidStep::PairSums: return QStringLiteral("組み合わせの集計を作成しています");
    case store::LedgerAidStep::MarkOrder: return QStringLiteral("索引の確認を記録しています");
    }
    return {};
}

// The build on its thread. Before each step it waits for the program's
// word (the progress told, the build stopped or not), so that a stop asked
// at a step's start is heeded before anything of the step is written. Its
// news reaches the program's thread through `relay_`, whose events still
// waiting go with it.
class AidsBuild {
public:
    // `onStep` is called on the program's thread as each step begins,
    // `ended` left once the thread has ended.
    AidsBuild(const data::LedgerFile& file, std::vector<store::LedgerAidStep> steps,
              std::function<void(int step)> onStep, QEventLoop& ended)
        : file_(file), steps_(std::move(steps)), onStep_(std::move(onStep)), ended_(ended)
    {
        thread_ = std::thread([this] { run(); });
    }
    ~AidsBuild()
    {
        stop_.request();
        join();
    }
    AidsBuild(const AidsBuild&) = delete;
    AidsBuild& operator=(const AidsBuild&) = delete;

    store::WorkStop& stop() { return stop_; }
    // Whether the thread has come to its end.
    bool finished() const { return finished_.load(); }
    // Waits for the thread's end.
    void join()
    {
        answer();
        if (thread_.joinable())
            thread_.join();
    }
    // Once the thread has ended: whether every part is in place, or the
    // failure that ended the build.
    bool inPlace() const { return inPlace_; }
    const std::optional<store::DbError>& failure() const { return failure_; }

private:
    void run()
    {
        try {
            store::Connection db(file_.fileName);
            const store::WorkStop::Watch watched(&stop_, db.handle());
            for (size_t i = 0; i < steps_.size() && !stop_.requested(); ++i) {
                waitForWord(static_cast<int>(i));
                if (stop_.requested())
                    break;
                store::takeLedgerAidStep(db, file_.ledger(), steps_[i]);
            }
            if (!stop_.requested())
                inPlace_ = store::ledgerAidsInPlace(db, file_.ledger());
        } catch (const store::DbError& error) {
            // A step interrupted by the stop failed as it was meant to.
            if (!stop_.requested())
                failure_ = error;
        }
        finished_ = true;
        QMetaObject::invokeMethod(&relay_, [this] { ended_.quit(); }, Qt::QueuedConnection);
    }

    void waitForWord(int step)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        answered_ = false;
        QMetaObject::invokeMethod(
            &relay_,
            [this, step] {
                onStep_(step);
                answer();
            },
            Qt::QueuedConnection);
        wake_.wait(lock, [this] { return answered_ || stop_.requested(); });
    }

    // After a stop is asked for, so that a thread waiting for its word sees it.
    void answer()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        answered_ = true;
        wake_.notify_all();
    }

    data::LedgerFile file_;
    std::vector<store::LedgerAidStep> steps_;
    std::function<void(int)> onStep_;
    QEventLoop& ended_;
    QObject relay_;
    store::WorkStop stop_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool answered_ = false;  // under the mutex
    bool inPlace_ = false;
    std::optional<store::DbError> failure_;
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

// How often the progress is told while a step runs, so that it shows in
// time and its cancel is heeded; a step quicker than this is told once.
constexpr int kTellEveryMs = 100;

// What waits for the build to come (AfterLedgerAidsBuild).
std::vector<std::function<void()>>& waitingForBuild()
{
    static std::vector<std::function<void()>> waiting;
    return waiting;
}

// Ends the build's time: what waited for it runs, unless the program is
// to end.
void buildEnded()
{
    Shared().LedgerAidsToBuild = false;
    std::vector<std::function<void()>> waiting = std::move(waitingForBuild());
    waitingForBuild().clear();
    if (ui::interaction().endRequested())
        return;
    for (const std::function<void()>& work : waiting)
        work();
}

}  // namespace

void ExpectLedgerAidsBuild(bool coming)
{
    Shared().LedgerAidsToBuild = coming;
    waitingForBuild().clear();
}

bool LedgerAidsBuildComing() { return Shared().LedgerAidsToBuild; }

void AfterLedgerAidsBuild(std::function<void()> work)
{
    if (LedgerAidsBuildComing())
        waitingForBuild().push_back(std::move(work));
    else
        work();
}

bool KeepLedgerAidsAtStart(data::Opening& file)
{
    try {
        return file.keepLedgerAids();
    } catch (const store::DbError& error) {
        return buildFailed(error);
    }
}

void KeepLedgerAidsInView()
{
    const data::LedgerFile file = SharedLedgerFile();
    std::vector<store::LedgerAidStep> steps;
    try {
        store::Connection db(file.fileName);
        steps = store::missingLedgerAids(db, file.ledger());
    } catch (const store::DbError& error) {
        Shared().LedgerAidsKept = buildFailed(error);
        buildEnded();
        return;
    }
    if (steps.empty()) {
        Shared().LedgerAidsKept = true;
        buildEnded();
        return;
    }
    const int total = static_cast<int>(steps.size());
    const std::unique_ptr<ui::Progress> progress =
        ui::interaction().startProgress(QStringLiteral("台帳の索引と集計を作成しています"), total);
    QEventLoop ended;
    bool cancelled = false;
    int done = 0;
    std::optional<AidsBuild> build;
    // Told as each step begins and now and then while it runs; a cancel or
    // an end asked meanwhile stops the build.
    const auto tell = [&] {
        if (!cancelled && (!progress->advance(done) || ui::interaction().endRequested())) {
            cancelled = true;
            build->stop().request();
        }
    };
    QTimer ticks;
    const auto onStep = [&](int step) {
        // The ticks count from each step's start: a quick step has none.
        ticks.start(kTellEveryMs);
        done = step;
        progress->describe(stepText(steps[static_cast<size_t>(step)]) +
                           QStringLiteral("（%1/%2）").arg(step + 1).arg(total));
        tell();
    };
    build.emplace(file, steps, onStep, ended);
    QObject::connect(&ticks, &QTimer::timeout, tell);
    ended.exec();
    ticks.stop();
    // Left before the thread's end only when the program is to end.
    if (!build->finished())
        build->stop().request();
    build->join();
    const bool inPlace = build->inPlace();
    const std::optional<store::DbError> failure = build->failure();
    build.reset();
    if (failure)
        Shared().LedgerAidsKept = buildFailed(*failure);
    else
        Shared().LedgerAidsKept = inPlace;
    if (cancelled && !ui::interaction().endRequested())
        ui::interaction().endProgram(0);
    buildEnded();
}

}  // namespace ledger
