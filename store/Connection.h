#pragma once
// A connection to the ledger file and the statements run on it.
//
// Every operation of the program opens the file, runs its statements and
// closes it again (the connection's destructor). Opening never creates a
// file: a missing, empty, damaged, locked or unreadable file fails with a
// DbError, and so does every failing statement.
#include "DbError.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <span>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace store {

// How long a statement waits for another connection's lock on the file
// before it fails as busy. Writes of this program, in one instance or in
// another one on the same file, last milliseconds, and a reader never
// blocks a writer under the write-ahead log; what can hold the file longer
// is another program (a backup tool, a second instance converting a large
// previous-version file). Five seconds outlast all of the program's own
// writes by far, yet a user who pressed a button is not left waiting much
// longer than for a slow action before being told that the file is in use.
inline constexpr int busyTimeoutMs = 5000;

// A result set read forward, the first row current after it opens.
class Query {
public:
    bool atEnd() const { return atEnd_; }
    void next();
    // The value of a column (by name or alias) of the current row; a null
    // value is an invalid or null QVariant.
    QVariant value(const QString& column) const;
    QVariant value(int column) const;
    int columnCount() const;

private:
    friend class Connection;
    Query(QSqlQuery query, QString what);
    QSqlQuery query_;
    QString what_;
    bool atEnd_ = true;
};

// One value of a row that Connection::forEachRow hands over, valid only
// while the row is visited.
class RowValue {
public:
    enum class Type { Integer, Real, Text, Blob, Null };
    explicit RowValue(sqlite3_value* value = nullptr) : value_(value) {}
    Type type() const;
    // A text's bytes as the engine holds and compares them (UTF-8). Taking
    // text() afterwards may move them, so they are copied first when kept.
    std::string_view bytes() const;
    // A text as Query::value() gives it.
    QString text() const;
    double real() const;
    // The value as the database module's driver gives it: a qlonglong, a
    // double, a QString, a QByteArray, or a null QVariant.
    QVariant variant() const;

private:
    sqlite3_value* value_;
};

// The bytes the engine compares for a text bound to a statement (every
// value goes through the same preparation as exec() and select() bind).
QByteArray boundBytes(const QString& text);

class Connection {
public:
    // Opens an existing file for reading and writing.
    explicit Connection(const QString& fileName);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs one statement; values are bound to its '?' placeholders in order.
    void exec(const QString& sql, const QVariantList& values = {});
    // Opens a result set on a query with bound values.
    Query select(const QString& sql, const QVariantList& values = {});
    // A statement prepared and executed with bound values, for consumers that
    // take a QSqlQuery themselves. The listing grid needs a scrollable one
    // (forwardOnly false); its rows are still read only as they are shown.
    QSqlQuery execute(const QString& sql, const QVariantList& values = {}, bool forwardOnly = true);
    // Hands the values of `columns` (a list of expressions) of each row of
    // `source` (a FROM and a WHERE clause, no grouping) to `visit`, in the
    // order of the list and in the order the engine reads the rows. Nothing
    // is copied on the way and no result row is made, which makes it much
    // cheaper than a Query for a pass over many rows. An exception from
    // `visit` ends the pass and is thrown on.
    void forEachRow(const QString& columns, const QString& source, const QVariantList& values,
                    const std::function<void(std::span<const RowValue>)>& visit);

    QSqlDatabase database() const;
    // The engine's own handle of the connection, for the statements that
    // step rows themselves (Cursor) and for the log's upkeep.
    sqlite3* handle() const;
    const QString& fileName() const { return fileName_; }

private:
    friend void createDatabase(const QString&, const QString&, const std::function<void(Connection&)>&);
    struct CreateNew {};
    Connection(const QString& fileName, CreateNew);
    void connect(const QString& uri);
    void disconnect() noexcept;

    QString fileName_;
    QString connectionName_;
};

// A query prepared once whose rows are read one at a time as the engine
// yields them, run again from its first row with other values as often as
// needed. While a run has rows left, it keeps its connection reading the
// file as it was when the run began; inside a ReadTransaction every run
// reads the file as it was when the transaction began.
class Cursor {
public:
    Cursor(Connection& connection, const QString& sql);
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;
    // Binds the values and starts from the first row (none current yet).
    void start(const QVariantList& values = {});
    // Makes the next row current; false past the last one. A failed read
    // (a damaged page) is a DbError.
    bool next();
    // A value of the current row, valid until the next call of next() or stop().
    RowValue value(int column) const;
    // Lets go of the run's rows.
    void stop();

private:
    QString sql_;
    sqlite3* handle_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
};

// A statement prepared once and run again and again with other values, for
// a group of many like writes: each run binds its values as exec() does,
// without parsing the statement again.
class Statement {
public:
    Statement(Connection& connection, const QString& sql) : cursor_(connection, sql) {}
    void exec(const QVariantList& values);

private:
    Cursor cursor_;
};

// Reads of one connection that all see the file as it was when the
// transaction began, whatever other connections write meanwhile, until it
// ends. It writes nothing and blocks no writer.
class ReadTransaction {
public:
    explicit ReadTransaction(Connection& connection);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Connection& connection_;
};

// A number that changes whenever another connection has changed the file
// since this connection's last read; inside a ReadTransaction it stays
// what it was when the transaction began.
long long dataVersion(Connection& connection);

// Runs a group of statements as one: rolled back unless commit() is reached,
// so a failure or an exception in the middle leaves the file as it was. It
// takes the write lock when it begins (waiting the busy timeout), so a file
// held by another program fails it before anything is written.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& connection_;
    bool done_ = false;
};

// Creates a new database file with its creation locale recorded in it and
// fills it through `fill`, all or nothing: the file is built under a
// temporary name beside the target and appears under `fileName` only when
// complete. An existing file is never overwritten (DbError instead).
void createDatabase(const QString& fileName, const QString& locale,
                    const std::function<void(Connection&)>& fill);

// The locale text given when the file was created (empty for a file made
// by another program).
QString creationLocale(Connection& connection);

// Puts the file into write-ahead logging, under which a connection holding
// an unfinished query (the listing grid) does not block the writes of
// others. A no-op for a file already in it; a failure (another program
// holding the file longer than the busy timeout) is ignored, since the file
// stays usable in its old mode, and the switch is tried at the next start.
void useWriteAheadLog(Connection& connection);

namespace testing {
// Makes the n-th statement or query from now (1 = the next one) fail with a
// DbError, to show what a failure in the middle of a group leaves behind.
// 0 switches it off.
void failAtStatement(int n, DbFailure kind = DbFailure::Other);
// Makes the next commit fail with a DbError of that kind; the transaction
// then rolls back.
void failNextCommit(DbFailure kind);
}  // namespace testing

}  // namespace store
