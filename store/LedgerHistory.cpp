#include "LedgerHistory.h"

#include "BoundValue.h"
#include "IndexName.h"
#include "QuotedName.h"

#include <QSqlQuery>

namespace store {
namespace {

// The temp table that holds the number of the step open on the connection;
// the triggers record rows only while it holds one.
const QString kOpenStep = QStringLiteral("履歴_記録中");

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

QString literal(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString imageColumns(const char16_t* side, qsizetype count)
{
    QStringList names;
    for (qsizetype i = 1; i <= count; ++i)
        names << QString::fromUtf16(side) + QString::number(i);
    return names.join(QLatin1Char(','));
}

QString rowValues(const char* row, const QStringList& columns)
{
    QStringList values;
    for (const QString& column : columns)
        values << QLatin1String(row) + QLatin1Char('.') + quotedName(column);
    return values.join(QLatin1Char(','));
}

void createHistoryTables(Connection& c, const QString& ledgerTable)
{
    const QString rows = historyRowsTable(ledgerTable);
    run(c, QStringLiteral("CREATE TABLE IF NOT EXISTS ") + historyTable(ledgerTable) +
               QStringLiteral(" ( 番号 INTEGER PRIMARY KEY,名前 TEXT,取消 INTEGER ) ;"));
    run(c, QStringLiteral("CREATE TABLE IF NOT EXISTS ") + rows +
               QStringLiteral(" ( 連番 INTEGER PRIMARY KEY,番号 INTEGER,表 TEXT,行 INTEGER,前有 INTEGER,後有 INTEGER,") +
               imageColumns(u"前", kHistoryImageColumns) + QLatin1Char(',') +
               imageColumns(u"後", kHistoryImageColumns) + QStringLiteral(" ) ;"));
    run(c, QStringLiteral("CREATE INDEX IF NOT EXISTS ") + indexName(rows, QStringLiteral("番号")) +
               QStringLiteral(" ON ") + rows + QStringLiteral(" ( 番号 ) ;"));
}

// The three triggers that record the rows written to `table`.
void createRecordingTriggers(Connection& c, const QString& ledgerTable, const QString& table)
{
    const QStringList columns = tableColumns(c, table);
    if (columns.size() > kHistoryImageColumns)
        raise(QStringLiteral("履歴を記録できません"), table + QStringLiteral(" の列が多すぎます"));
    const auto n = columns.size();
    const QString head = QStringLiteral(" ON main.") + quotedName(table) + QStringLiteral(" BEGIN INSERT INTO ") +
                         historyRowsTable(ledgerTable) + QStringLiteral(" (番号,表,行,前有,後有");
    const QString tail = QStringLiteral(" FROM ") + kOpenStep + QStringLiteral("; END;");
    const QString name = QStringLiteral("履歴_") + table;
    run(c, QStringLiteral("CREATE TEMP TRIGGER ") + quotedName(name + QStringLiteral("_挿入")) +
               QStringLiteral(" AFTER INSERT") + head + QLatin1Char(',') + imageColumns(u"後", n) +
               QStringLiteral(") SELECT 番号,") + literal(table) + QStringLiteral(",NEW.rowid,0,1,") +
               rowValues("NEW", columns) + tail);
    run(c, QStringLiteral("CREATE TEMP TRIGGER ") + quotedName(name + QStringLiteral("_変更")) +
               QStringLiteral(" AFTER UPDATE") + head + QLatin1Char(',') + imageColumns(u"前", n) + QLatin1Char(',') +
               imageColumns(u"後", n) + QStringLiteral(") SELECT 番号,") + literal(table) +
               QStringLiteral(",NEW.rowid,1,1,") + rowValues("OLD", columns) + QLatin1Char(',') +
               rowValues("NEW", columns) + tail);
    run(c, QStringLiteral("CREATE TEMP TRIGGER ") + quotedName(name + QStringLiteral("_削除")) +
               QStringLiteral(" AFTER DELETE") + head + QLatin1Char(',') + imageColumns(u"前", n) +
               QStringLiteral(") SELECT 番号,") + literal(table) + QStringLiteral(",OLD.rowid,1,0,") +
               rowValues("OLD", columns) + tail);
}

bool recordingInPlace(Connection& c)
{
    return run(c, QStringLiteral("SELECT 1 FROM sqlite_temp_master WHERE type='table' AND name=? ;"), {kOpenStep})
        .next();
}

}  // namespace

QString historyTable(const QString& ledgerTable) { return ledgerTable + QStringLiteral("_履歴"); }

QString historyRowsTable(const QString& ledgerTable) { return ledgerTable + QStringLiteral("_履歴行"); }

bool historyInFile(Connection& c, const QString& ledgerTable)
{
    QSqlQuery q = run(c, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN (?,?) ;"),
                      {historyTable(ledgerTable), historyRowsTable(ledgerTable)});
    return q.next() && q.value(0).toInt() == 2;
}

QStringList tableColumns(Connection& c, const QString& table)
{
    QSqlQuery q = run(c, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid ;"), {table});
    QStringList columns;
    while (q.next())
        columns << q.value(0).toString();
    return columns;
}

void openHistoryStep(Connection& c, const QString& ledgerTable, const QStringList& recordedTables, const QString& name)
{
    if (!recordingInPlace(c)) {
        // Made inside the step's transaction: rolled back with it, they are
        // made again by the next step.
        createHistoryTables(c, ledgerTable);
        run(c, QStringLiteral("CREATE TEMP TABLE ") + kOpenStep + QStringLiteral(" ( 番号 INTEGER ) ;"));
        for (const QString& table : recordedTables)
            createRecordingTriggers(c, ledgerTable, table);
    } else if (!historyInFile(c, ledgerTable)) {
        // Another program took the history away since.
        createHistoryTables(c, ledgerTable);
    }
    const QString steps = historyTable(ledgerTable);
    // The undone steps have the highest numbers: the new one comes after
    // them until its close drops them.
    run(c, QStringLiteral("INSERT INTO ") + steps + QStringLiteral(" (番号,名前,取消) SELECT coalesce(max(番号),0)+1,?,0 FROM ") +
               steps + QStringLiteral(" ;"),
        {name});
    run(c, QStringLiteral("DELETE FROM ") + kOpenStep + QStringLiteral(" ;"));
    run(c, QStringLiteral("INSERT INTO ") + kOpenStep + QStringLiteral(" (番号) SELECT max(番号) FROM ") + steps +
               QStringLiteral(" ;"));
}

void closeHistoryStep(Connection& c, const QString& ledgerTable)
{
    const QString steps = historyTable(ledgerTable);
    const QString rows = historyRowsTable(ledgerTable);
    QSqlQuery open = run(c, QStringLiteral("SELECT 番号 FROM ") + kOpenStep + QStringLiteral(" ;"));
    if (!open.next())
        return;
    const qlonglong step = open.value(0).toLongLong();
    open.finish();
    run(c, QStringLiteral("DELETE FROM ") + kOpenStep + QStringLiteral(" ;"));
    if (!run(c, QStringLiteral("SELECT 1 FROM ") + rows + QStringLiteral(" WHERE 番号=? LIMIT 1 ;"), {step}).next()) {
        run(c, QStringLiteral("DELETE FROM ") + steps + QStringLiteral(" WHERE 番号=? ;"), {step});
        return;
    }
    run(c, QStringLiteral("DELETE FROM ") + rows + QStringLiteral(" WHERE 番号 IN (SELECT 番号 FROM ") + steps +
               QStringLiteral(" WHERE 取消<>0) ;"));
    run(c, QStringLiteral("DELETE FROM ") + steps + QStringLiteral(" WHERE 取消<>0 ;"));
    QSqlQuery oldest = run(c, QStringLiteral("SELECT 番号 FROM ") + steps + QStringLiteral(" ORDER BY 番号 DESC LIMIT 1 OFFSET ") +
                                  QString::number(kHistoryStepsKept - 1) + QStringLiteral(" ;"));
    if (!oldest.next())
        return;
    const qlonglong firstKept = oldest.value(0).toLongLong();
    oldest.finish();
    run(c, QStringLiteral("DELETE FROM ") + rows + QStringLiteral(" WHERE 番号<? ;"), {firstKept});
    run(c, QStringLiteral("DELETE FROM ") + steps + QStringLiteral(" WHERE 番号<? ;"), {firstKept});
}

}  // namespace store
