#pragma once
// The history of the program's steps, kept beside the ledger in two tables
// of its own, so that it survives a restart and a kill:
//
//   <ledger>_履歴    one row per step: 番号 (its number, rising), 名前 (the
//                    name the menu shows), 取消 (1 once undone, else 0).
//   <ledger>_履歴行  one row per row a step wrote, in the order written:
//                    連番, 番号 (the step), 表 (the table), 行 (the rowid),
//                    前有/後有 (whether there was a row before / after) and
//                    the row's values before (前1..) and after (後1..) in
//                    the order of the table's columns. A rename of a name
//                    in the ledger is one row for all the entries it moved
//                    (RenamedRows.h), told by its 行 holding no value:
//                    前1 the column, 前2 the name before, 後2 the name
//                    after, 前3 and 前4 the rowids of the entries that held
//                    the name and of those that held no value (each a JSON
//                    array), 前5 their digests. 前有 and 後有 are 1, so that
//                    a version that knows no such row refuses to replay it.
//
// The image columns have no declared type, so they hold every value as the
// engine held it (a REAL to the last bit, a text as its bytes, a NULL as a
// NULL). The tables are made by the first step that needs them, so a file
// without a history simply starts one.
//
// A step is recorded by the data layer's own writes, in the action's
// transaction: before a statement changes or deletes rows, the rows it
// names are copied as they are (recordRowsBefore); after an insert, its
// rowid is noted (recordInsertedRow); when the step closes, every row it
// touched is copied again as the step leaves it. Nothing is added to the
// file's schema or to a connection's, so opening the file costs nothing
// more, another program's writes are never recorded, and neither are the
// program's writes that are no step of a user (an undo, a conversion, the
// work table).
#include "Connection.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace store {

struct RenamedRows;

// The widest table recorded (設定) has ten columns.
constexpr int kHistoryImageColumns = 10;
// The steps kept: a new step drops the oldest ones past this number.
constexpr int kHistoryStepsKept = 100;

QString historyTable(const QString& ledgerTable);
// The names of the first `count` image columns of one side of the rows
// table ("前1,前2,..." for side 前), as a list for a statement.
QString historyImageColumns(const char16_t* side, qsizetype count);
QString historyRowsTable(const QString& ledgerTable);

// Whether the file holds the history's tables.
bool historyInFile(Connection& connection, const QString& ledgerTable);

// Takes the whole history out of the file, its tables dropped (the next
// step starts a new one): a ledger put back from a backup copy offers no
// step of what it held before, nor of the copy's own past.
void forgetHistory(Connection& connection, const QString& ledgerTable);

// The names of the columns of `table`, in their order.
QStringList tableColumns(Connection& connection, const QString& table);

// A user's step named `name`, recorded on `connection` from its making to
// close(), inside the caller's transaction. A step left without close()
// (the action failed) records nothing more and is rolled back with the
// transaction.
class HistoryStep {
public:
    HistoryStep(Connection& connection, const QString& ledgerTable, const QString& name);
    ~HistoryStep();
    HistoryStep(const HistoryStep&) = delete;
    HistoryStep& operator=(const HistoryStep&) = delete;

    // Copies the rows as the step leaves them and adds the step to the
    // history. The undone steps, which can no longer be made again, are
    // dropped, and so are the oldest past kHistoryStepsKept. A step that
    // wrote nothing leaves no trace.
    void close();

private:
    friend void recordRowsBefore(Connection&, const QString&, const QString&, const QVariantList&);
    friend void recordInsertedRow(Connection&, const QString&);
    friend void recordInsertedRows(Connection&, const QString&, qlonglong);
    friend void recordRenamedRows(Connection&, const QString&, const RenamedRows&, const QString&, const QString&);
    // The columns of `table`, which the step now counts among those it
    // wrote. Called before every write the step records.
    QStringList columnsOf(const QString& table);

    Connection& connection_;
    QString steps_;
    QString rows_;
    QString name_;
    qlonglong number_ = 0;
    qlonglong undone_ = 0;    // the steps undone before this one
    qlonglong kept_ = 0;      // the steps done before this one
    qlonglong recorded_ = 0;  // the rows recorded so far
    // The tables the step wrote to, in the order first written, with their columns.
    std::vector<std::pair<QString, QStringList>> tables_;
    // The tables whose rows inserted last were recorded with their images
    // as the step leaves them, written nothing since: close() copies only
    // the other rows of these.
    QStringList imaged_;
};

// Before a statement updates or deletes the rows of `table` that
// `condition` (an expression on its columns, with `values` bound to its
// '?' placeholders; empty for every row) names: records them as they are,
// when a step is recorded on the connection.
void recordRowsBefore(Connection& connection, const QString& table, const QString& condition,
                      const QVariantList& values = {});

// After a statement inserted one row into `table`: records that the row
// was not there before, when a step is recorded on the connection.
void recordInsertedRow(Connection& connection, const QString& table);

// After a statement inserted rows into `table`, all of them after every
// row it held (their rowids above `lastBefore`): records that they were
// not there before, when a step is recorded on the connection, and what
// they hold, which close() then need not copy again unless the step
// writes the table once more.
void recordInsertedRows(Connection& connection, const QString& table, qlonglong lastBefore);

// Before a rename writes the ledger rows `rows` names (`from` becoming
// `to` in their column): records them as one row, when a step is recorded
// on the connection. The step writes these rows no other way.
void recordRenamedRows(Connection& connection, const QString& ledgerTable, const RenamedRows& rows,
                       const QString& from, const QString& to);

}  // namespace store
