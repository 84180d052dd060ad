#include "AutomaticBackup.h"

#include "BackupFailure.h"
#include "Failure.h"
#include "SharedLedgerFile.h"
#include "core/Clock.h"
#include "data/Backups.h"
#include "data/Changes.h"
#include "data/WriteMark.h"
#include "interaction/Interaction.h"
#include "store/OnlineCopy.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace ledger {
namespace {

// The day's copy on its thread, and what became of it.
struct DailyCopy {
    std::thread thread;
    store::CopyStop stop;
    std::mutex mutex;
    bool ended = false;                     // under the mutex
    std::optional<store::DbError> failure;  // under the mutex
};

struct Backups {
    QString file;  // absolute, so that a process of its own finds it too
    QString ledgerTable;
    data::WriteMark markAtStart;
    bool writtenHere = false;  // by this program since its start or the start of its last copy
    bool failureTold = false;  // since the last copy that succeeded
    QDate lastDailyDay;
    data::ChangeListening listening;
    QPointer<QTimer> timer;  // the application's child, gone with it
    std::unique_ptr<DailyCopy> daily;
};

// Never destroyed: its listening must not outlive the notifier's own
// static state, which the end of the process may destroy first.
Backups& backups()
{
    static Backups* const b = new Backups;
    return *b;
}

data::WriteMark markOf(const QString& file)
{
    return data::writeMarkOf(file, backups().ledgerTable);
}

// Tells of a failed copy, once until a copy succeeds.
void tellFailure(const store::DbError& error)
{
    Backups& b = backups();
    LogFailureDetail(error.text());
    if (std::exchange(b.failureTold, true))
        return;
    ui::interaction().message(BackupFailureMessage(b.file, error.kind()));
}

// Joins the day's copy once it has ended and tells what became of it;
// nothing while it runs.
void takeDailyOutcome()
{
    Backups& b = backups();
    if (!b.daily)
        return;
    std::optional<store::DbError> failure;
    {
        const std::lock_guard<std::mutex> lock(b.daily->mutex);
        if (!b.daily->ended)
            return;
        failure = std::move(b.daily->failure);
    }
    if (b.daily->thread.joinable())
        b.daily->thread.join();
    b.daily.reset();
    if (failure && failure->kind() == store::DbFailure::Busy) {
        // Written all through the copy (a file in the rollback journal):
        // nothing is wrong, and the copy is taken at the next look.
        LogFailureDetail(failure->text());
        b.writtenHere = true;
        b.lastDailyDay = QDate();
    } else if (failure) {
        b.writtenHere = true;  // still to be copied
        tellFailure(*failure);
    } else {
        b.failureTold = false;
    }
}

void stopDailyCopy()
{
    Backups& b = backups();
    if (!b.daily)
        return;
    b.daily->stop.request();
    if (b.daily->thread.joinable())
        b.daily->thread.join();
    if (b.daily->failure)
        b.writtenHere = true;
    b.daily.reset();
}

bool copiedOn(const QString& file, const QDate& day)
{
    for (const data::BackupCopy& copy : data::listBackups(file))
        if (copy.taken.date() == day)
            return true;
    return false;
}

void startDailyCopy(const QDateTime& now)
{
    Backups& b = backups();
    b.daily = std::make_unique<DailyCopy>();
    // The copy holds what was written before it begins; what is written
    // from now on is for the next one.
    b.writtenHere = false;
    DailyCopy* daily = b.daily.get();
    daily->thread = std::thread([daily, file = b.file, now] {
        std::optional<store::DbError> failure;
        try {
            data::makeBackup(file, now, &daily->stop);
        } catch (const store::DbError& error) {
            failure = error;
        } catch (const std::exception& error) {
            // Nothing may leave the thread: told as any failed copy.
            failure = store::DbError(QString::fromLocal8Bit(error.what()));
        }
        {
            const std::lock_guard<std::mutex> lock(daily->mutex);
            daily->ended = true;
            daily->failure = std::move(failure);
        }
        // Told on the program's own thread, between two of its events.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, &takeDailyOutcome, Qt::QueuedConnection);
    });
}

}  // namespace

void StartAutomaticBackups()
{
    stopDailyCopy();
    Backups& b = backups();
    b.file = QFileInfo(SharedLedgerFile().fileName).absoluteFilePath();
    b.ledgerTable = SharedLedgerFile().ledger();
    b.writtenHere = false;
    b.failureTold = false;
    b.lastDailyDay = QDate();
    try {
        b.markAtStart = markOf(b.file);
    } catch (const store::DbError& error) {
        // Read again at the end; a copy is then taken.
        LogFailureDetail(error.text());
        b.writtenHere = true;
    }
    b.listening = data::ListenToChanges([](const data::Changed& changed) {
        if (changed.any())
            backups().writtenHere = true;
    });
    if (const std::optional<store::DbFailure> noted = TakeNotedBackupFailure(b.file)) {
        ui::interaction().message(BackupFailureAfterEndMessage(b.file, *noted));
        b.failureTold = true;
        b.writtenHere = true;  // the copy is still owed
    }
    delete b.timer;
    b.timer = new QTimer(QCoreApplication::instance());
    b.timer->setInterval(kDailyBackupLookMs);
    QObject::connect(b.timer, &QTimer::timeout, [] { RunHandler(TakeDailyBackup); });
    b.timer->start();
}

bool BackupDue()
{
    Backups& b = backups();
    if (b.file.isEmpty())
        return false;
    if (b.writtenHere)
        return true;
    try {
        const std::vector<data::BackupCopy> copies = data::listBackups(b.file);
        return markOf(b.file) != (copies.empty() ? b.markAtStart : markOf(copies.front().path));
    } catch (const store::DbError& error) {
        // A copy that cannot be read is no copy to rely on.
        LogFailureDetail(error.text());
        return true;
    }
}

void TakeDailyBackup()
{
    Backups& b = backups();
    takeDailyOutcome();
    if (b.daily || b.file.isEmpty())
        return;
    const QDateTime now = Now();
    if (b.lastDailyDay == now.date() || copiedOn(b.file, now.date()) || !BackupDue())
        return;
    b.lastDailyDay = now.date();
    startDailyCopy(now);
}

void FinishDailyBackup()
{
    Backups& b = backups();
    if (b.daily && b.daily->thread.joinable()) {
        // The copy marks its end as its last step: the join waits for it.
        b.daily->thread.join();
        b.daily->thread = std::thread();
    }
    takeDailyOutcome();
}

bool BackUpAtEnd(const std::function<void(const QString&)>& takeCopy)
{
    Backups& b = backups();
    stopDailyCopy();
    delete b.timer;
    b.listening = data::ChangeListening();
    const bool due = BackupDue();
    const QString file = std::exchange(b.file, QString());
    if (!due)
        return false;
    if (takeCopy)
        takeCopy(file);
    else
        TakeBackupAfterEnd(file);
    return true;
}

int TakeBackupAfterEnd(const QString& ledgerFile)
{
    // Nobody waits for this copy: one that gave up because another program
    // kept writing the file (in the rollback journal) is tried again.
    for (int attempt = 1;; ++attempt) {
        try {
            data::makeBackup(ledgerFile, Now());
            return 0;
        } catch (const store::DbError& error) {
            LogFailureDetail(error.text());
            if (error.kind() == store::DbFailure::Busy && attempt < kBackupAttemptsAfterEnd)
                continue;
            NoteBackupFailure(ledgerFile, error.kind());
            return 1;
        }
    }
}

}  // namespace ledger
