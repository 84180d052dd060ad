#include "Connection.h"

#include "CreationFile.h"
#include "FileLayer.h"
#include "JapaneseCollation.h"
#include "LogUpkeep.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QUrl>

#include <sqlite3.h>

#include <cerrno>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>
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
    UseFileLayer();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db.setDatabaseName(uri);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    const QString what = QStringLiteral("%1を開けません").arg(fileName_);
    if (!db.open())
        raise(what, db.lastError());
    sqlite3* handle = handleOf(db);
    if (!handle || !registerJapaneseCollation(handle))
        raise(what, QStringLiteral("日本語の照合順序を登録できません"));
    KeepCommitsFromCheckpoints(handle);
}

// Closes the file and drops the registration of the connection, so that a
// connection that failed to open leaves nothing behind either.
void Connection::disconnect() noexcept
{
    // The last connection to close copies the log back into the file: what
    // became of that copy is noted.
    const FileWriteFailures before = fileWriteFailures();
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
    NoteConnectionClosed(fileName_, before);
}

Connection::~Connection() { disconnect(); }

QSqlDatabase Connection::database() const { return QSqlDatabase::database(connectionName_, false); }

sqlite3* Connection::handle() const { return handleOf(database()); }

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

namespace {

// Binds values to a statement of the engine as the driver binds them (text
// as UTF-16, bytes as a blob, numbers as numbers), each through
// boundValue(), so that a statement run here compares and stores what
// exec() and select() would.
int bindAll(sqlite3_stmt* statement, const QVariantList& values)
{
    int index = 0;
    for (const QVariant& v : values) {
        const QVariant b = boundValue(v);
        ++index;
        int rc = SQLITE_OK;
        if (b.isNull())
            rc = sqlite3_bind_null(statement, index);
        else if (b.typeId() == QMetaType::QString) {
            const QString t = b.toString();
            rc = sqlite3_bind_text16(statement, index, t.utf16(), static_cast<int>(t.size() * 2), SQLITE_TRANSIENT);
        } else if (b.typeId() == QMetaType::QByteArray) {
            const QByteArray bytes = b.toByteArray();
            rc = bytes.isEmpty() ? sqlite3_bind_zeroblob(statement, index, 0)
                                 : sqlite3_bind_blob(statement, index, bytes.constData(),
                                                     static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        } else if (b.typeId() == QMetaType::Double)
            rc = sqlite3_bind_double(statement, index, b.toDouble());
        else
            rc = sqlite3_bind_int64(statement, index, b.toLongLong());
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

// The engine's last failure on `handle`, while running `sql`.
[[noreturn]] void engineFailure(sqlite3* handle, const QString& sql)
{
    raise(statementText(sql), QString::fromUtf8(sqlite3_errmsg(handle)),
          failureOfResultCode(sqlite3_extended_errcode(handle)));
}

// The rows of a pass reach its visitor through an aggregate function of the
// statement, called once per row with the values straight from the rows
// read.
struct RowPass {
    const std::function<void(std::span<const RowValue>)>& visit;
    std::vector<RowValue> row;
    std::exception_ptr failure;
};

void passStep(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    auto* pass = static_cast<RowPass*>(sqlite3_user_data(context));
    if (pass->failure)
        return;
    try {
        pass->row.resize(static_cast<size_t>(argc));
        for (size_t i = 0; i < pass->row.size(); ++i)
            pass->row[i] = RowValue(argv[i]);
        pass->visit(pass->row);
    } catch (...) {
        // Nothing may be thrown through the engine: the statement is ended
        // here and the exception thrown on once it has returned.
        pass->failure = std::current_exception();
        sqlite3_result_error(context, "visit failed", -1);
    }
}

void passFinal(sqlite3_context* context) { sqlite3_result_null(context); }

const char* const kPassFunction = "ledger_row_pass";

}  // namespace

void Connection::forEachRow(const QString& columns, const QString& source, const QVariantList& values,
                            const std::function<void(std::span<const RowValue>)>& visit)
{
    const QString sql = QStringLiteral("SELECT ") + QLatin1String(kPassFunction) + QLatin1Char('(') + columns +
                        QStringLiteral(") ") + source;
    injectedFault(sql);
    sqlite3* handle = this->handle();
    if (!handle)
        raise(statementText(sql), QStringLiteral("no engine handle"));
    RowPass pass{visit, {}, nullptr};
    if (sqlite3_create_function_v2(handle, kPassFunction, -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, &pass, nullptr,
                                   &passStep, &passFinal, nullptr) != SQLITE_OK)
        engineFailure(handle, sql);
    // The function is known only during the pass.
    const std::unique_ptr<sqlite3, void (*)(sqlite3*)> unregister(handle, [](sqlite3* h) {
        sqlite3_create_function_v2(h, kPassFunction, -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, nullptr, nullptr,
                                   nullptr, nullptr);
    });
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare16_v2(handle, sql.utf16(), static_cast<int>(sql.size() * 2), &raw, nullptr) != SQLITE_OK)
        engineFailure(handle, sql);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, &sqlite3_finalize);
    if (bindAll(raw, values) != SQLITE_OK)
        engineFailure(handle, sql);
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    }
    if (pass.failure)
        std::rethrow_exception(pass.failure);
    if (rc != SQLITE_DONE)
        engineFailure(handle, sql);
}

// ---- Cursor ------------------------------------------------------------

Cursor::Cursor(Connection& connection, const QString& sql) : sql_(sql), handle_(connection.handle())
{
    if (!handle_)
        raise(statementText(sql_), QStringLiteral("no engine handle"));
    if (sqlite3_prepare16_v2(handle_, sql_.utf16(), static_cast<int>(sql_.size() * 2), &statement_, nullptr) !=
        SQLITE_OK)
        engineFailure(handle_, sql_);
}

Cursor::~Cursor() { sqlite3_finalize(statement_); }

void Cursor::start(const QVariantList& values)
{
    injectedFault(sql_);
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    if (bindAll(statement_, values) != SQLITE_OK)
        engineFailure(handle_, sql_);
}

bool Cursor::next()
{
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The message and code are taken before the reset, which may change them.
    const QString message = QString::fromUtf8(sqlite3_errmsg(handle_));
    const int code = sqlite3_extended_errcode(handle_);
    sqlite3_reset(statement_);
    raise(statementText(sql_), message, failureOfResultCode(code));
}

// ---- Statement ---------------------------------------------------------

void Statement::exec(const QVariantList& values)
{
    cursor_.start(values);
    while (cursor_.next()) {
    }
    cursor_.stop();
}

RowValue Cursor::value(int column) const { return RowValue(sqlite3_column_value(statement_, column)); }

void Cursor::stop() { sqlite3_reset(statement_); }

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

// ---- RowValue ----------------------------------------------------------

RowValue::Type RowValue::type() const
{
    switch (sqlite3_value_type(value_)) {
    case SQLITE_INTEGER: return Type::Integer;
    case SQLITE_FLOAT: return Type::Real;
    case SQLITE_TEXT: return Type::Text;
    case SQLITE_BLOB: return Type::Blob;
    default: return Type::Null;
    }
}

std::string_view RowValue::bytes() const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value_));
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_value_bytes(value_))) : std::string_view();
}

QString RowValue::text() const
{
    const void* text = sqlite3_value_text16(value_);
    if (!text)
        return QString();
    return QString(static_cast<const QChar*>(text), sqlite3_value_bytes16(value_) / 2);
}

double RowValue::real() const { return sqlite3_value_double(value_); }

QVariant RowValue::variant() const
{
    switch (type()) {
    case Type::Integer: return QVariant(static_cast<qlonglong>(sqlite3_value_int64(value_)));
    case Type::Real: return QVariant(real());
    case Type::Text: return QVariant(text());
    case Type::Blob:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(value_)), sqlite3_value_bytes(value_)));
    case Type::Null: break;
    }
    return QVariant();
}

QByteArray boundBytes(const QString& text) { return boundValue(QVariant(text)).toString().toUtf8(); }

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

namespace testing {
void failNextCommit(DbFailure kind) { commitFault = kind; }

void failAtStatement(int n, DbFailure kind)
{
    faultCountdown = n;
    faultKind = kind;
}
}  // namespace testing

}  // namespace store
