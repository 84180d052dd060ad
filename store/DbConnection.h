#pragma once
// A connection to the ledger file and the statements run on it.
//
// Every operation of the program opens the file, runs its statements and
// closes it again (the connection's destructor), unless a reuse scope
// hands the connection on to the next one (ConnectionReuse.h). Opening
// never creates a file: a missing, empty, damaged, locked or unreadable
// file fails with a DbError, and so does every failing statement.
#include "DbError.h"
#include "Query.h"
#include "RowValue.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <span>

struct sqlite3;

namespace store {

class HistoryStep;

class Connection {
public:
    // Opens an existing file for reading and writing.
    explicit Connection(const QString& fileName);
    // Opens an existing file that nothing writes (a backup copy) for
    // reading only: no lock is taken and nothing is made beside it.
    struct ReadOnly {};
    Connection(const QString& fileName, ReadOnly);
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

    // The user's step whose rows the writes on this connection record
    // (LedgerHistory.h), or none.
    HistoryStep* recordedStep() const { return recordedStep_; }
    void setRecordedStep(HistoryStep* step) { recordedStep_ = step; }

private:
    friend void createDatabase(const QString&, const QString&, const std::function<void(Connection&)>&);
    struct CreateNew {};
    Connection(const QString& fileName, CreateNew);
    // Opens an existing file by `uri` and reads its header.
    void openExisting(const QString& uri);
    void connect(const QString& uri);
    void disconnect() noexcept;

    QString fileName_;
    QString connectionName_;
    bool reusable_ = false;  // opened for reading and writing (ConnectionReuse.h)
    HistoryStep* recordedStep_ = nullptr;
};

}  // namespace store
