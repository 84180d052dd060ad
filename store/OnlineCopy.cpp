#include "OnlineCopy.h"

#include "CreationFile.h"
#include "DbConnection.h"
#include "DbError.h"
#include "FileLayer.h"
#include "JournalMode.h"
#include "JapaneseCollation.h"
#include "TestHookPoints.h"
#include "Transaction.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace store {
namespace {

DbFailure failureOfErrno(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return DbFailure::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return DbFailure::ReadOnly;
    default:
        return DbFailure::Other;
    }
}

[[noreturn]] void raiseErrno(const QString& what, int error)
{
    raise(what, QString::fromLocal8Bit(std::strerror(error)), failureOfErrno(error));
}

// The engine's handle on the copy, opened on the engine's own file layer:
// the program's layer counts failed writes into the ledger file, and a
// full disk under the copy is none.
class CopyHandle {
public:
    CopyHandle(const QString& path, const QString& what) : what_(what)
    {
        sqlite3_vfs* engine = engineFileLayer();
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE,
                                       engine ? engine->zName : nullptr);
        if (rc != SQLITE_OK)
            fail(rc);
        if (!registerJapaneseCollation(db_))
            raise(what_, QStringLiteral("日本語の照合順序を登録できません"));
    }
    ~CopyHandle() { close(); }
    CopyHandle(const CopyHandle&) = delete;
    CopyHandle& operator=(const CopyHandle&) = delete;

    sqlite3* get() const { return db_; }
    void close() noexcept
    {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    [[noreturn]] void fail(int rc) const
    {
        // The handle's own message is of its last call, which may not be
        // the one that failed (a backup's failure on its source).
        QString message = QString::fromUtf8(sqlite3_errstr(rc));
        if (db_ && sqlite3_extended_errcode(db_) == rc)
            message = QString::fromUtf8(sqlite3_errmsg(db_));
        raise(what_, message + QStringLiteral(" (%1)").arg(rc), failureOfResultCode(rc));
    }
    // The first column of the rows of `sql`.
    QStringList texts(const char* sql) const
    {
        sqlite3_stmt* statement = nullptr;
        QStringList rows;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
                rows << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE)
            fail(sqlite3_extended_errcode(db_));
        return rows;
    }

private:
    QString what_;
    sqlite3* db_ = nullptr;
};

[[noreturn]] void raiseStopped(const QString& what)
{
    raise(what, QStringLiteral("コピーを中止しました"));
}

// What the steps of a copy came to.
enum class Steps { Done, Stopped, KeptWriting, Failed };

// Copies every page of the source's committed state.
//
// Under the write-ahead log all steps lie inside one read transaction on
// the source, which the backup takes as its own: the copy is of one
// moment, and another connection's writes meanwhile neither show in it nor
// make it start again, since a reader there blocks no writer.
//
// Under the rollback journal a reader's lock keeps every other connection
// (this program's own ones, another program's) from committing, so each
// step, a smaller one, reads under a lock of its own that it lets go at
// its end, and a writer waits for one step at most. A commit of any other
// connection between two steps (the engine follows only the writes made
// through the copy's own one, which nothing else uses) makes the engine
// start the copy again from its first page at the next step, so that the
// copy is still of one moment: the one of its last start. A source written
// again and again between the steps would keep the copy from ever ending;
// after kCopyRestartsAllowed starts again it gives up (Busy), leaving
// nothing, and is taken at another time.
void copyPages(Connection& source, const CopyHandle& copy, const CopyStop* stop, const QString& what,
               const QString& part)
{
    const bool stepsApart = readersBlockWriters(source);
    const int pagesPerStep = stepsApart ? kJournalCopyPagesPerStep : kCopyPagesPerStep;
    std::optional<ReadTransaction> snapshot;
    if (!stepsApart)
        snapshot.emplace(source);
    sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", source.handle(), "main");
    if (!backup)
        copy.fail(sqlite3_extended_errcode(copy.get()));
    int stepped = SQLITE_OK;
    int restarts = 0;
    int copied = 0;  // pages, from the first
    Steps steps = Steps::Done;
    for (;;) {
        if (stop && stop->requested()) {
            steps = Steps::Stopped;
            break;
        }
        stepped = sqlite3_backup_step(backup, pagesPerStep);
        hookpoints::copyReached(hookpoints::CopyStage::Stepped, part);
        if (stepped == SQLITE_DONE)
            break;
        const bool locked = stepped == SQLITE_BUSY || stepped == SQLITE_LOCKED;
        if (stepped != SQLITE_OK && !locked) {
            steps = Steps::Failed;
            break;
        }
        // A step that left fewer pages copied than before began again from
        // the first page; one that found the source locked for longer than
        // the busy timeout is tried again as well.
        const int nowCopied = sqlite3_backup_pagecount(backup) - sqlite3_backup_remaining(backup);
        if (locked || nowCopied <= copied)
            ++restarts;
        copied = nowCopied;
        if (restarts > kCopyRestartsAllowed) {
            steps = Steps::KeptWriting;
            break;
        }
    }
    const int finished = sqlite3_backup_finish(backup);
    switch (steps) {
    case Steps::Stopped:
        raiseStopped(what);
    case Steps::KeptWriting:
        raise(what, QStringLiteral("コピーの間に書き込みが続いたため、コピーを完了できません"), DbFailure::Busy);
    case Steps::Failed:
        copy.fail(stepped);
    case Steps::Done:
        break;
    }
    if (finished != SQLITE_OK)
        copy.fail(finished);
}

// The copy takes the source's first page, which names the write-ahead log
// as its mode; it is made a file with a rollback journal, whole without a
// log beside it.
void leaveRollbackJournal(const CopyHandle& copy)
{
    const QStringList mode = copy.texts("PRAGMA journal_mode=DELETE");
    if (mode.value(0).compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
        raise(QStringLiteral("コピーの記録方式を変えられません"), mode.value(0));
}

void checkCopy(const CopyHandle& copy)
{
    const QStringList found = copy.texts("PRAGMA quick_check");
    if (found != QStringList{QStringLiteral("ok")})
        raise(QStringLiteral("コピーが正しくありません"), found.join(QLatin1Char('\n')), DbFailure::Damaged);
}

void syncPath(const QString& path, int flags, const QString& what)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        raiseErrno(what, errno);
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        raiseErrno(what, error);
    }
    ::close(fd);
}

}  // namespace

void writeOnlineCopy(const QString& sourceFile, const QString& targetFile, CopyStop* stop)
{
    const QString what = QStringLiteral("%1のコピーを%2に書けません").arg(sourceFile, targetFile);
    const QFileInfo target(targetFile);
    removeInterruptedCreationsIn(target.absolutePath());
    // Opened first: a source that will not open leaves nothing behind.
    Connection source(sourceFile);
    // Locked until the copy lies under its name, closed after the engine's
    // handle, which must not lose its own locks on the file.
    const CreationFile part(target.absoluteFilePath());
    try {
        hookpoints::copyReached(hookpoints::CopyStage::Made, part.path());
        {
            CopyHandle copy(part.path(), what);
            // Synced once, below, when the copy is whole.
            copy.texts("PRAGMA synchronous=OFF");
            copyPages(source, copy, stop, what, part.path());
            hookpoints::copyReached(hookpoints::CopyStage::Copied, part.path());
            {
                const WorkStop::Watch checked(stop, copy.get());
                leaveRollbackJournal(copy);
                checkCopy(copy);
            }
            if (stop && stop->requested())
                raiseStopped(what);
            copy.close();
        }
        hookpoints::copyReached(hookpoints::CopyStage::Checked, part.path());
        syncPath(part.path(), O_RDONLY, what);
        hookpoints::copyReached(hookpoints::CopyStage::Synced, part.path());
        if (::rename(QFile::encodeName(part.path()).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
            raiseErrno(what, errno);
    } catch (...) {
        part.discard();
        throw;
    }
    syncPath(target.absolutePath(), O_RDONLY | O_DIRECTORY, what);
}

}  // namespace store
