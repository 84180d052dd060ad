/*
 * Records what one action changes in the tables, as images of rows before and after, in two
 * history tables beside the ledger. A HistoryStep sets itself as the connection's recorded step;
 * while it is set, the record functions add rows under its number, and without one they do
 * nothing. Most rows get only their earlier image at first. close() then reads the tables as the
 * action left them to fill in the later images, adds the step's own line, and drops undone steps
 * and those beyond the limit.
 */
#include "LedgerHistory.h"

#include "BoundValue.h"
#include "IndexName.h"
#include "QuotedName.h"
#include "RenamedRows.h"

#include <QSqlQuery>

#include <sqlite3.h>

namespace store {
namespace {

// The history's own bookkeeping is part of the guard that opens and closes
// the step, as BEGIN and COMMIT are: it is not counted among the
// statements of the action (the fault injection counts those), so an
// action fails at the same statement with a history as without one.
QSqlQuery run(Connection& c, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery query(c.database());
    if (!query.prepare(sql))
        raise(QStringLiteral("履歴を記録できません"), query.lastError());
    for (const QVariant& v : values)
        query.addBindValue(boundValue(v));
    if (!query.exec())
        raise(QStringLiteral("履歴を記録できません"), query.lastError());
    return query;
}

QString rowValues(const QString& row, const QStringList& columns)
{
    QStringList values;
    for (const QString& column : columns)
        values << row + QLatin1Char('.') + quotedName(column);
    return values.join(QLatin1Char(','));
}

// Each side has room for kHistoryImageColumns columns, whichever table a row comes from. 前有 and 後有
// tell whether the side holds an image, which a NULL in an image column could not.
void createHistoryTables(Connection& c, const QString& ledgerTable)
{
    const QString rows = historyRowsTable(ledgerTable);
    run(c, QStringLiteral("CREATE TABLE IF NOT EXISTS ") + historyTable(ledgerTable) +
               QStringLiteral(" ( 番号 INTEGER PRIMARY KEY,名前 TEXT,取消 INTEGER ) ;"));
    run(c, QStringLiteral("CREATE TABLE IF NOT EXISTS ") + rows +
               QStringLiteral(" ( 連番 INTEGER PRIMARY KEY,番号 INTEGER,表 TEXT,行 INTEGER,前有 INTEGER,後有 INTEGER,") +
               historyImageColumns(u"前", kHistoryImageColumns) + QLatin1Char(',') +
               historyImageColumns(u"後", kHistoryImageColumns) + QStringLiteral(" ) ;"));
    run(c, QStringLiteral("CREATE INDEX IF NOT EXISTS ") + indexName(rows, QStringLiteral("番号")) +
               QStringLiteral(" ON ") + rows + QStringLiteral(" ( 番号 ) ;"));
}

}  // namespace

// Numbers the columns from 1: side 前 with count 3 gives 前1,前2,前3.
QString historyImageColumns(const char16_t* side, qsizetype count)
{
    QStringList names;
    for (qsizetype i = 1; i <= count; ++i)
        names << QString::fromUtf16(side) + QString::number(i);
    return names.join(QLatin1Char(','));
}

QString historyTable(const QString& ledgerTable) { return ledgerTable + QStringLiteral("_履歴"); }

QString historyRowsTable(const QString& ledgerTable) { return ledgerTable + QStringLiteral("_履歴行"); }

bool historyInFile(Connection& c, const QString& ledgerTable)
{
    QSqlQuery q = run(c, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN (?,?) ;"),
                      {historyTable(ledgerTable), historyRowsTable(ledgerTable)});
    // One table without the other does not count as a history.
    return q.next() && q.value(0).toInt() == 2;
}

void forgetHistory(Connection& c, const QString& ledgerTable)
{
    for (const QString& table : {historyRowsTable(ledgerTable), historyTable(ledgerTable)})
        c.exec(QStringLiteral("DROP TABLE IF EXISTS ") + quotedName(table));
}

QStringList tableColumns(Connection& c, const QString& table)
{
    // From the engine's own description of a statement reading the table
    // (prepared, never run): the schema is parsed already, so this costs
    // no statement of its own, which every step would pay for each table.
    const QByteArray sql = (QStringLiteral("SELECT * FROM main.") + quotedName(table)).toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(c.handle(), sql.constData(), static_cast<int>(sql.size()), &statement, nullptr) !=
        SQLITE_OK) {
        // The message is copied before the finalize, since it belongs to the handle and a later
        // call on it may replace it.
        const QString why = QString::fromUtf8(sqlite3_errmsg(c.handle()));
        sqlite3_finalize(statement);
        raise(table + QStringLiteral("の列を読めません"), why);
    }
    QStringList columns;
    for (int i = 0; i < sqlite3_column_count(statement); ++i)
        columns << QString::fromUtf8(sqlite3_column_name(statement, i));
    sqlite3_finalize(statement);
    return columns;
}

HistoryStep::HistoryStep(Connection& c, const QString& ledgerTable, const QString& name)
    : connection_(c), steps_(historyTable(ledgerTable)), rows_(historyRowsTable(ledgerTable)), name_(name)
{
    // The undone steps have the highest numbers: the new one comes after
    // them until its close drops them.
    const QString held = QStringLiteral("SELECT coalesce(max(番号),0),coalesce(sum(取消<>0),0),count(*) FROM ") +
                         steps_ + QStringLiteral(" ;");
    // Run directly and not through run(), so that a failure, as when the tables do not exist yet,
    // leads to making them; if the cause was another, the second try raises it.
    QSqlQuery q(c.database());
    if (!q.exec(held)) {
        // Made inside the step's transaction: rolled back with it, they are
        // made again by the next step.
        createHistoryTables(c, ledgerTable);
        q = run(c, held);
    }
    q.next();
    // With steps 1 to 5 in the table, 4 and 5 of them undone, number_ is 6, undone_ 2 and kept_ 3.
    // An empty table gives 1, 0 and 0.
    number_ = q.value(0).toLongLong() + 1;
    undone_ = q.value(1).toLongLong();
    kept_ = q.value(2).toLongLong() - undone_;
    q.finish();
    c.setRecordedStep(this);
}

// Takes a step that never reached close() off the connection, which would otherwise keep a pointer
// to a destroyed object. Rows already recorded are not removed here.
HistoryStep::~HistoryStep()
{
    if (connection_.recordedStep() == this)
        connection_.setRecordedStep(nullptr);
}

QStringList HistoryStep::columnsOf(const QString& table)
{
    // The table loses its mark whenever it is recorded again, so that close() also refreshes rows
    // that already have a later image. recordInsertedRows sets the mark again after storing its
    // rows.
    imaged_.removeAll(table);
    for (const auto& [written, columns] : tables_)
        if (written == table)
            return columns;
    QStringList columns = tableColumns(connection_, table);
    if (columns.size() > kHistoryImageColumns)
        raise(QStringLiteral("履歴を記録できません"), table + QStringLiteral(" の列が多すぎます"));
    tables_.push_back({table, std::move(columns)});
    return tables_.back().second;
}

// Has to run before the statement that changes or deletes the rows, with a condition that picks
// the same ones; an empty condition takes the whole table. The rows are stored with 後有=0, which
// stays so for a row that is gone by the time of close().
void recordRowsBefore(Connection& c, const QString& table, const QString& condition, const QVariantList& values)
{
    HistoryStep* step = c.recordedStep();
    if (!step)
        return;
    const QStringList columns = step->columnsOf(table);
    // The number and the table name come first because their placeholders stand in the select
    // list, ahead of those in the condition.
    QVariantList bound{step->number_, table};
    bound << values;
    run(c, QStringLiteral("INSERT INTO ") + step->rows_ + QStringLiteral(" (番号,表,行,前有,後有,") +
               historyImageColumns(u"前", columns.size()) + QStringLiteral(") SELECT ?,?,rowid,1,0,") +
               rowValues(QStringLiteral("main.") + quotedName(table), columns) + QStringLiteral(" FROM main.") +
               quotedName(table) +
               (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition) + QStringLiteral(" ;"),
        bound);
    // Counts the rows just copied, so a condition that matched nothing does not make the step
    // count as having written.
    step->recorded_ += sqlite3_changes(c.handle());
}

// Has to follow the insert directly, as it takes the row from the connection's last insert rowid.
// Its own insert into the history then replaces that rowid, so a caller that needs it must read it
// beforehand.
void recordInsertedRow(Connection& c, const QString& table)
{
    HistoryStep* step = c.recordedStep();
    if (!step)
        return;
    // Called only to enter the table in tables_, without which close() would not fill in the row's
    // later image.
    step->columnsOf(table);
    run(c, QStringLiteral("INSERT INTO ") + step->rows_ + QStringLiteral(" (番号,表,行,前有,後有) VALUES (?,?,?,0,0) ;"),
        {step->number_, table, static_cast<qlonglong>(sqlite3_last_insert_rowid(c.handle()))});
    ++step->recorded_;
}

// Finds the new rows by rowid alone: with lastBefore 120, rows 121 to 123 are recorded. The caller
// must take lastBefore ahead of the inserts, and the new rowids must all lie above it.
void recordInsertedRows(Connection& c, const QString& table, qlonglong lastBefore)
{
    HistoryStep* step = c.recordedStep();
    if (!step)
        return;
    const QStringList columns = step->columnsOf(table);
    run(c, QStringLiteral("INSERT INTO ") + step->rows_ + QStringLiteral(" (番号,表,行,前有,後有,") +
               historyImageColumns(u"後", columns.size()) + QStringLiteral(") SELECT ?,?,rowid,0,1,") +
               rowValues(QStringLiteral("main.") + quotedName(table), columns) + QStringLiteral(" FROM main.") +
               quotedName(table) + QStringLiteral(" WHERE rowid>? ORDER BY rowid ;"),
        {step->number_, table, lastBefore});
    step->recorded_ += sqlite3_changes(c.handle());
    step->imaged_ << table;
}

// Stores a whole renaming as one history row instead of an image per ledger row: the column in 前1,
// the old and new names in 前2 and 後2, the two rowid lists in 前3 and 前4, the digests in 前5. As 行 is
// NULL, the join in close() never matches it and leaves these values alone.
void recordRenamedRows(Connection& c, const QString& ledgerTable, const RenamedRows& rows, const QString& from,
                       const QString& to)
{
    HistoryStep* step = c.recordedStep();
    if (!step || rows.empty())
        return;
    run(c, QStringLiteral("INSERT INTO ") + step->rows_ +
               QStringLiteral(" (番号,表,行,前有,後有,前1,前2,後2,前3,前4,前5) VALUES (?,?,NULL,1,1,?,?,?,?,?,?) ;"),
        {step->number_, ledgerTable, rows.column, from, to, rowidList(rows.named), rowidList(rows.unnamed),
         digestBytes(rows.digests)});
    ++step->recorded_;
}

void HistoryStep::close()
{
    Connection& c = connection_;
    c.setRecordedStep(nullptr);
    // A step that wrote nothing leaves no trace, and leaves the steps
    // undone to be made again.
    if (recorded_ == 0)
        return;
    for (const auto& [table, columns] : tables_) {
        QStringList after;
        for (qsizetype i = 0; i < columns.size(); ++i)
            after << QStringLiteral("後") + QString::number(i + 1) + QStringLiteral("=t.") + quotedName(columns[i]);
        // Joins each recorded row to the table by rowid. A row recorded several times in the step
        // gets the same final image in each entry filled here, and a deleted one finds no partner
        // and keeps 後有=0. For a table still marked in imaged_, only entries lacking a later image
        // are filled.
        run(c, QStringLiteral("UPDATE ") + rows_ + QStringLiteral(" AS h SET 後有=1,") + after.join(QLatin1Char(',')) +
                   QStringLiteral(" FROM main.") + quotedName(table) +
                   QStringLiteral(" AS t WHERE h.番号=? AND h.表=? AND t.rowid=h.行") +
                   (imaged_.contains(table) ? QStringLiteral(" AND h.後有=0 ;") : QStringLiteral(" ;")),
            {number_, table});
    }
    run(c, QStringLiteral("INSERT INTO ") + steps_ + QStringLiteral(" (番号,名前,取消) VALUES (?,?,0) ;"), {number_, name_});
    if (undone_ > 0) {
        // The rows go before the steps, since they are found through the 取消 marks that the next
        // statement deletes.
        run(c, QStringLiteral("DELETE FROM ") + rows_ + QStringLiteral(" WHERE 番号 IN (SELECT 番号 FROM ") + steps_ +
                   QStringLiteral(" WHERE 取消<>0) ;"));
        run(c, QStringLiteral("DELETE FROM ") + steps_ + QStringLiteral(" WHERE 取消<>0 ;"));
    }
    if (kept_ + 1 <= kHistoryStepsKept)
        return;
    // Counts back from the newest step because dropped undone steps leave gaps in the numbers.
    // With a limit of 3 and steps 1, 2, 3 and 6, the offset of 2 lands on step 2, and only step 1
    // is deleted.
    run(c, QStringLiteral("DELETE FROM ") + steps_ + QStringLiteral(" WHERE 番号<(SELECT 番号 FROM ") + steps_ +
               QStringLiteral(" ORDER BY 番号 DESC LIMIT 1 OFFSET ") + QString::number(kHistoryStepsKept - 1) +
               QStringLiteral(") ;"));
    // Relies on the steps having been trimmed just before: the lowest number left is the bound
    // below which rows no longer have a step.
    run(c, QStringLiteral("DELETE FROM ") + rows_ + QStringLiteral(" WHERE 番号<(SELECT min(番号) FROM ") + steps_ +
               QStringLiteral(") ;"));
}

}  // namespace store
