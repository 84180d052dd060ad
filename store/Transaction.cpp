#include "Transaction.h"

#include "DbConnection.h"
#include "TestHookPoints.h"

#include <QSqlQuery>

namespace store {
namespace {

// Begins or ends a transaction. These statements are not counted by the
// fault injection, which counts the statements of an operation.
void runControl(Connection& connection, const QString& sql, const QString& what)
{
    QSqlQuery query(connection.database());
    if (!query.exec(sql))
        raise(what, query.lastError());
}

}  // namespace

// ---- ReadTransaction ---------------------------------------------------

ReadTransaction::ReadTransaction(Connection& connection) : connection_(connection)
{
    // A deferred transaction takes its snapshot at its first read: one
    // read of the schema takes it at once.
    const QString what = QStringLiteral("読み取りを開始できません");
    runControl(connection_, QStringLiteral("BEGIN"), what);
    QSqlQuery first(connection_.database());
    if (!first.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !first.next()) {
        const QSqlError error = first.lastError();
        first.finish();
        QSqlQuery(connection_.database()).exec(QStringLiteral("ROLLBACK"));
        raise(what, error);
    }
}

ReadTransaction::~ReadTransaction()
{
    QSqlQuery end(connection_.database());
    end.exec(QStringLiteral("ROLLBACK"));
}

long long dataVersion(Connection& connection)
{
    QSqlQuery query(connection.database());
    if (!query.exec(QStringLiteral("PRAGMA data_version")) || !query.next())
        raise(QStringLiteral("ファイルの版を読めません"), query.lastError());
    return query.value(0).toLongLong();
}

// ---- Transaction -------------------------------------------------------

Transaction::Transaction(Connection& connection) : connection_(connection)
{
    // The write lock is taken at the start, waiting the busy timeout for
    // another connection's write to end: a conflict is met before anything
    // is written, never between a read and a write of the group, where the
    // engine could only give up at once. QSqlDatabase::transaction() would
    // begin a deferred transaction and drop the engine's result code.
    runControl(connection_, QStringLiteral("BEGIN IMMEDIATE"), QStringLiteral("処理を開始できません"));
}

Transaction::~Transaction()
{
    if (done_)
        return;
    QSqlQuery rollback(connection_.database());
    rollback.exec(QStringLiteral("ROLLBACK"));
}

void Transaction::commit()
{
    hookpoints::beforeCommit();
    runControl(connection_, QStringLiteral("COMMIT"), QStringLiteral("処理を確定できません"));
    done_ = true;
}

}  // namespace store
