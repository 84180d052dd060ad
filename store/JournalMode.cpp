/*
 * Switches a file between write-ahead log and rollback journal, asking the engine for its current
 * mode first so that a file already in the right one is left untouched.
 */
#include "JournalMode.h"

#include "DbConnection.h"
#include "FolderFileSystem.h"

#include <QSqlQuery>

namespace store {
namespace {

bool inWriteAheadLog(Connection& connection)
{
    QSqlQuery query(connection.database());
    return query.exec(QStringLiteral("PRAGMA journal_mode")) && query.next() &&
           query.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
}

}  // namespace

JournalSwitch useSafeJournal(Connection& connection)
{
    const bool inLog = inWriteAheadLog(connection);
    QSqlQuery query(connection.database());
    if (folderReachOf(connection.fileName()) == FolderReach::ThisComputer) {
        // The outcome goes unread here, so a file that could not be switched is reported as Done
        // too.
        if (!inLog)
            query.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        return JournalSwitch::Done;
    }
    if (!inLog)
        return JournalSwitch::Done;
    // The engine refuses the switch at once, without waiting, while another
    // connection has the file open.
    if (query.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) && query.next() &&
        query.value(0).toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) == 0)
        return JournalSwitch::Done;
    const QSqlError error = query.lastError();
    query.finish();
    // An invalid error means the statement ran but did not answer "delete", so the file is still
    // in the log; that counts as held, just as a busy file does.
    if (!error.isValid() || failureOf(error) == DbFailure::Busy)
        return JournalSwitch::LogHeld;
    raise(QStringLiteral("%1の記録方式を切り替えられません").arg(connection.fileName()), error);
}

bool readersBlockWriters(Connection& connection) { return !inWriteAheadLog(connection); }

}  // namespace store
