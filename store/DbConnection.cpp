#include "DbConnection.h"

#include "BoundValue.h"
#include "ConnectionReuse.h"
#include "EngineSettings.h"
#include "FileLayer.h"
#include "JapaneseCollation.h"
#include "LogCopies.h"
#include "LogLimit.h"
#include "StatementFailure.h"
#include "TestHookPoints.h"

#include <QFileInfo>
#include <QStringList>
#include <QSqlDriver>
#include <QUrl>

#include <sqlite3.h>

#include <atomic>
#include <utility>

namespace store {
namespace {

// Connections are opened on several threads at once (a copy on one of its
// own, the export's parts on several): each name is drawn once.
QString nextConnectionName()
{
    static std::atomic<unsigned> counter{0};
    return QStringLiteral("ledger-%1").arg(++counter);
}

QString uriFor(const QString& fileName, const char* mode)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(path, "/")) +
           QStringLiteral("?mode=") + QLatin1String(mode);
}

sqlite3* handleOf(const QSqlDatabase& db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

// Closes the connection of that name to `fileName` and drops its
// registration. The last connection to close copies the log back into the
// file: what became of that copy is noted.
void closeConnection(const QString& fileName, const QString& connectionName) noexcept
{
    const FileWriteFailures before = fileWriteFailures();
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    noteConnectionClosed(fileName, before);
}

// The connections of this thread's reuse scope (ConnectionReuse.h): the
// file by its absolute path, and the names of the kept connections.
struct KeptConnections {
    QString file;
    QString fileName;  // as the connections were given it
    QStringList idle;
};
thread_local KeptConnections* kept = nullptr;

bool keptFor(const QString& fileName) { return kept && QFileInfo(fileName).absoluteFilePath() == kept->file; }

}  // namespace

ConnectionReuse::ConnectionReuse(const QString& fileName) : outermost_(!kept)
{
    if (outermost_)
        kept = new KeptConnections{QFileInfo(fileName).absoluteFilePath(), fileName, {}};
}

ConnectionReuse::~ConnectionReuse()
{
    if (!outermost_)
        return;
    KeptConnections* ending = std::exchange(kept, nullptr);
    for (const QString& name : ending->idle)
        closeConnection(ending->fileName, name);
    delete ending;
}

Connection::Connection(const QString& fileName) : fileName_(fileName)
{
    if (keptFor(fileName) && !kept->idle.isEmpty()) {
        connectionName_ = kept->idle.takeLast();
        reusable_ = true;
        return;
    }
    connectionName_ = nextConnectionName();
    openExisting(uriFor(fileName, "rw"));
    reusable_ = true;
}

Connection::Connection(const QString& fileName, ReadOnly)
    : fileName_(fileName), connectionName_(nextConnectionName())
{
    openExisting(uriFor(fileName, "ro") + QStringLiteral("&immutable=1"));
}

void Connection::openExisting(const QString& uri)
{
    const QString what = QStringLiteral("%1を開けません").arg(fileName_);
    const QFileInfo info(fileName_);
    // The engine takes a zero-length file for an empty database; here it is
    // a damaged ledger file, left as it is.
    if (info.exists() && info.isFile() && info.size() == 0)
        raise(what, QStringLiteral("空のファイルです (file is empty)"), DbFailure::Damaged);
    try {
        connect(uri);
        // The header is read only when the first statement runs: this is
        // where a file that is not a database, or one locked by another
        // program, fails.
        QSqlQuery probe(database());
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
            raise(what, probe.lastError());
    } catch (...) {
        disconnect();
        throw;
    }
}

Connection::Connection(const QString& fileName, CreateNew)
    : fileName_(fileName), connectionName_(nextConnectionName())
{
    try {
        connect(uriFor(fileName, "rwc"));
    } catch (...) {
        disconnect();
        throw;
    }
}

void Connection::connect(const QString& uri)
{
    applyEngineSettings();
    useFileLayer();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db.setDatabaseName(uri);
    db.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(hookpoints::busyTimeoutMs()));
    const QString what = QStringLiteral("%1を開けません").arg(fileName_);
    if (!db.open())
        raise(what, db.lastError());
    sqlite3* handle = handleOf(db);
    if (!handle || !registerJapaneseCollation(handle))
        raise(what, QStringLiteral("日本語の照合順序を登録できません"));
    keepCommitsFromCheckpoints(handle);
}

// Closes the file and drops the registration of the connection, so that a
// connection that failed to open leaves nothing behind either.
void Connection::disconnect() noexcept { closeConnection(fileName_, connectionName_); }

Connection::~Connection()
{
    // Kept for the next operation only as clean as a new connection:
    // nothing running, nothing begun, no step recorded.
    sqlite3* h = reusable_ && keptFor(fileName_) && !recordedStep_ ? handle() : nullptr;
    if (h && sqlite3_get_autocommit(h) && !sqlite3_next_stmt(h, nullptr)) {
        kept->idle.append(connectionName_);
        return;
    }
    disconnect();
}

QSqlDatabase Connection::database() const { return QSqlDatabase::database(connectionName_, false); }

sqlite3* Connection::handle() const { return handleOf(database()); }

QSqlQuery Connection::execute(const QString& sql, const QVariantList& values, bool forwardOnly)
{
    hookpoints::beforeStatement(sql);
    QSqlQuery query(database());
    query.setForwardOnly(forwardOnly);
    if (!query.prepare(sql))
        raise(statementText(sql), query.lastError());
    for (const QVariant& v : values)
        query.addBindValue(boundValue(v));
    if (!query.exec())
        raise(statementText(sql), query.lastError());
    return query;
}

void Connection::exec(const QString& sql, const QVariantList& values) { execute(sql, values); }

Query Connection::select(const QString& sql, const QVariantList& values)
{
    return Query(execute(sql, values), statementText(sql));
}

}  // namespace store
