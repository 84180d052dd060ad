#include "Connection.h"

#include "CreationFile.h"
#include "JapaneseCollation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QUrl>

#include <sqlite3.h>

#include <cerrno>
#include <optional>
#include <utility>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace store {
namespace {

int faultCountdown = 0;
DbFailure faultKind = DbFailure::Other;
std::optional<DbFailure> commitFault;

QString statementText(const QString& sql) { return QStringLiteral("「%1」を実行できません").arg(sql); }

void injectedFault(const QString& sql)
{
    if (faultCountdown <= 0)
        return;
    if (--faultCountdown == 0)
        raise(statementText(sql), QStringLiteral("injected failure"), faultKind);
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

// The text with every unpaired surrogate (half of a pair, as a paste can
// bring) replaced by U+FFFD. The engine's conversion to its own encoding
// would otherwise store such a text altered (a high half swallows the next
// character) or in a form that reads back as U+FFFD, and a lookup bound with
// the text as read back would no longer find the row.
QString wellFormed(const QString& text)
{
    QString out = text;
    const qsizetype n = out.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = out.at(i);
        if (c.isHighSurrogate() && i + 1 < n && out.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

// Every value bound to a statement goes through here. The engine binds a
// null QString as NULL; the ledger stores empty text.
QVariant boundValue(const QVariant& v)
{
    if (v.typeId() != QMetaType::QString)
        return v;
    const QString text = v.toString();
    if (text.isNull())
        return QVariant(QStringLiteral(""));
    return QVariant(wellFormed(text));
}

// Begins or ends a transaction. These statements are not counted by the
// fault injection, which counts the statements of an operation.
void runControl(Connection& connection, const QString& sql, const QString& what)
{
    QSqlQuery query(connection.database());
    if (!query.exec(sql))
        raise(what, query.lastError());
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
        raise(what, QStringLiteral("空のファイルです (file is empty)"), DbFailure::Damaged);
    try {
        connect(uriFor(fileName, "rw"));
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
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db.setDatabaseName(uri);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    const QString what = QStringLiteral("%1を開けません").arg(fileName_);
    if (!db.open())
        raise(what, db.lastError());
    sqlite3* handle = handleOf(db);
    if (!handle || !registerJapaneseCollation(handle))
        raise(what, QStringLiteral("日本語の照合順序を登録できません"));
}

// Closes the file and drops the registration of the connection, so that a
// connection that failed to open leaves nothing behind either.
void Connection::disconnect() noexcept
{
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

Connection::~Connection() { disconnect(); }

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
    if (const auto fault = std::exchange(commitFault, std::nullopt))
        raise(QStringLiteral("処理を確定できません"), QStringLiteral("injected failure"), *fault);
    runControl(connection_, QStringLiteral("COMMIT"), QStringLiteral("処理を確定できません"));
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

    // Locked until the end of the creation: it is closed only after the
    // connection, which must not lose its own locks on the file.
    const CreationFile temp(fileName);
    try {
        {
            Connection connection(temp.path(), Connection::CreateNew{});
            Transaction transaction(connection);
            connection.exec(QStringLiteral("CREATE TABLE db_locale ( locale TEXT ) ;"));
            connection.exec(QStringLiteral("INSERT INTO db_locale ( locale ) VALUES ( ? );"), {locale});
            fill(connection);
            transaction.commit();
            useWriteAheadLog(connection);
        }
        QString error;
        if (!placeWithoutOverwrite(temp.path(), target.absoluteFilePath(), &error))
            raise(what, error);
    } catch (...) {
        temp.discard();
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
    sqlite3* handle = handleOf(connection.database());
    if (!handle)
        return;
    // Another program on the file (a second instance with a listing open, a
    // backup tool) would keep a truncating checkpoint waiting out the busy
    // timeout at every listing, and hold the write lock meanwhile. Without
    // a busy handler the checkpoint never waits: when a reader or a writer
    // is present it copies what it can as a passive one would, and the log
    // is emptied at a later listing.
    sqlite3_busy_timeout(handle, 0);
    sqlite3_wal_checkpoint_v2(handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_busy_timeout(handle, busyTimeoutMs);
}

namespace testing {
void failNextCommit(DbFailure kind) { commitFault = kind; }

void failAtStatement(int n, DbFailure kind)
{
    faultCountdown = n;
    faultKind = kind;
}
}  // namespace testing

}  // namespace store
