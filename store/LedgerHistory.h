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
//                    the order of the table's columns.
//
// The image columns have no declared type, so they hold every value as the
// engine held it (a REAL to the last bit, a text as its bytes, a NULL as a
// NULL). The steps are recorded by TEMP triggers on the recorded tables,
// made on the connection that writes the step and writing only while a
// step is open on it: another program's writes, and the program's writes
// that are no step of a user (an undo, a conversion, the work table), are
// never recorded. The tables are made by the first step that needs them,
// so a file without a history simply starts one.
#include "Connection.h"

#include <QString>
#include <QStringList>

namespace store {

// The widest table recorded (設定) has ten columns.
constexpr int kHistoryImageColumns = 10;
// The steps kept: a new step drops the oldest ones past this number.
constexpr int kHistoryStepsKept = 100;

QString historyTable(const QString& ledgerTable);
QString historyRowsTable(const QString& ledgerTable);

// Whether the file holds the history's tables.
bool historyInFile(Connection& connection, const QString& ledgerTable);

// The names of the columns of `table`, in their order.
QStringList tableColumns(Connection& connection, const QString& table);

// Opens a step named `name` inside the caller's transaction: the history's
// tables and the connection's triggers on `recordedTables` are made when
// missing, and every row written to those tables from now on is recorded
// under the step until closeHistoryStep().
void openHistoryStep(Connection& connection, const QString& ledgerTable, const QStringList& recordedTables,
                     const QString& name);

// Ends the recording of the open step, still inside the caller's
// transaction. A step that wrote nothing leaves no trace; otherwise the
// undone steps, which can no longer be made again, are dropped, and so are
// the oldest steps past kHistoryStepsKept.
void closeHistoryStep(Connection& connection, const QString& ledgerTable);

}  // namespace store
