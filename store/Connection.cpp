#include "Connection.h"

#include "JapaneseCollation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QUrl>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace store {
namespace {

int faultCountdown = 0;

void injectedFault(const QString& sql)
{
    if (faultCountdown <= 0)
        return;
    if (--faultCountdown == 0)
        raise(QStringLiteral("「%1」を実行できません").arg(sql), QStringLiteral("injected failure"));
}

QString nextConnectionName()
{
    static unsigned counter = 0;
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

// The engine binds a null QString as NULL; the ledger stores empty text.
QVariant boundValue(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString && v.toString().isNull())
        return QVariant(QStringLiteral(""));
    return v;
}

QString statementText(const QString& sql) { return QStringLiteral("「%1」を実行できません").arg(sql); }

void removeWithSideFiles(const QString& path)
{
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// Puts `from` under the name `to` only if nothing bears that name yet.
bool placeWithoutOverwrite(const QString& from, const QString& to, QString* error)
{
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    if (::link(src.constData(), dst.constData()) == 0) {
        ::unlink(src.constData());
        return true;
    }
    int err = errno;
    if (err != EEXIST) {
#ifdef SYS_renameat2
        // Filesystems without hard links: an atomic rename that refuses to
        // replace an existing file.
        if (::syscall(SYS_renameat2, AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), 1u) == 0)
            return true;
        err = errno;
#endif
    }
    *error = QString::fromLocal8Bit(std::strerror(err));
    return false;
}

}  // namespace

// ---- Query -------------------------------------------------------------

Query::Query(QSqlQuery query, QString what) : query_(std::move(query)), what_(std::move(what))
{
    atEnd_ = !query_.next();
    if (atEnd_ && query_.lastError().isValid())
        raise(what_, query_.lastError());
}

void Query::next()
{
    if (atEnd_)
        return;
    atEnd_ = !query_.next();
    if (atEnd_ && query_.lastError().isValid())
        raise(what_, query_.lastError());
}

QVariant Query::value(const QString& column) const { return atEnd_ ? QVariant() : query_.value(column); }

QVariant Query::value(int column) const { return atEnd_ ? QVariant() : query_.value(column); }

int Query::columnCount() const { return query_.record().count(); }

// ---- Connection --------------------------------------------------------

Connection::Connection(const QString& fileName) : fileName_(fileName), connectionName_(nextConnectionName())
{
    const QString what = QStringLiteral("%1を開けません").arg(fileName);
    const QFileInfo info(fileName);
    // The engine takes a zero-length file for an empty database; here it is
    // a damaged ledger file, left as it is.
    if (info.exists() && info.isFile() && info.size() == 0)
        raise(what, QStringLiteral("空のファイルです (file is empty)"));
    connect(uriFor(fileName, "rw"));
    // The header is read only when the first statement runs: this is where
    // a file that is not a database, or one locked by another program, fails.
    QSqlQuery probe(database());
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        const QSqlError error = probe.lastError();
        probe = QSqlQuery();
        database().close();
        raise(what, error);
    }
}

Connection::Connection(const QString& fileName, CreateNew)
    : fileName_(fileName), connectionName_(nextConnectionName())
{
    connect(uriFor(fileName, "rwc"));
}

void Connection::connect(const QString& uri)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db.setDatabaseName(uri);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=2000"));
    const QString what = QStringLiteral("%1を開けません").arg(fileName_);
    if (!db.open())
        raise(what, db.lastError());
    sqlite3* handle = handleOf(db);
    if (!handle || !registerJapaneseCollation(handle)) {
        db.close();
        raise(what, QStringLiteral("日本語の照合順序を登録できません"));
    }
}

Connection::~Connection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

QSqlDatabase Connection::database() const { return QSqlDatabase::database(connectionName_, false); }

QSqlQuery Connection::execute(const QString& sql, const QVariantList& values, bool forwardOnly)
{
    injectedFault(sql);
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

// ---- Transaction -------------------------------------------------------

Transaction::Transaction(Connection& connection) : connection_(connection)
{
    QSqlDatabase db = connection_.database();
    if (!db.transaction())
        raise(QStringLiteral("処理を開始できません"), db.lastError());
}

Transaction::~Transaction()
{
    if (!done_)
        connection_.database().rollback();
}

void Transaction::commit()
{
    QSqlDatabase db = connection_.database();
    if (!db.commit())
        raise(QStringLiteral("処理を確定できません"), db.lastError());
    done_ = true;
}

// ---- Creation ----------------------------------------------------------

void createDatabase(const QString& fileName, const QString& locale,
                    const std::function<void(Connection&)>& fill)
{
    const QString what = QStringLiteral("%1を作成できません").arg(fileName);
    const QFileInfo target(fileName);
    if (target.exists() || target.isSymLink())
        raise(what, QStringLiteral("同じ名前のファイルが既にあります (file exists)"));

    const QString temp = target.absoluteDir().filePath(
        QStringLiteral(".%1.%2.new").arg(target.fileName()).arg(QRandomGenerator::global()->generate64(), 0, 16));
    try {
        {
            Connection connection(temp, Connection::CreateNew{});
            Transaction transaction(connection);
            connection.exec(QStringLiteral("CREATE TABLE db_locale ( locale TEXT ) ;"));
            connection.exec(QStringLiteral("INSERT INTO db_locale ( locale ) VALUES ( ? );"), {locale});
            fill(connection);
            transaction.commit();
            useWriteAheadLog(connection);
        }
        QString error;
        if (!placeWithoutOverwrite(temp, target.absoluteFilePath(), &error))
            raise(what, error);
    } catch (...) {
        removeWithSideFiles(temp);
        throw;
    }
}

QString creationLocale(Connection& connection)
{
    try {
        Query q = connection.select(QStringLiteral("SELECT locale FROM db_locale ;"));
        return q.atEnd() ? QString() : q.value(0).toString();
    } catch (const DbError&) {
        return {};
    }
}

void useWriteAheadLog(Connection& connection)
{
    QSqlQuery query(connection.database());
    if (query.exec(QStringLiteral("PRAGMA journal_mode")) && query.next() &&
        query.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
        return;
    query.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
}

void emptyWriteAheadLog(Connection& connection)
{
    QSqlQuery query(connection.database());
    query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

namespace testing {
void failAtStatement(int n) { faultCountdown = n; }
}  // namespace testing

}  // namespace store
