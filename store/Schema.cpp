#include "Schema.h"

#include "DamageCheck.h"
#include "IndexName.h"
#include "JapaneseCollation.h"
#include "LedgerAids.h"
#include "ListingIndexes.h"
#include "QuotedName.h"

namespace store {
namespace {

const QString kJa = QStringLiteral(" COLLATE ") + QLatin1String(kJapaneseCollation);

struct Column {
    QString name;
    QString type;  // with its collation where it has one
};

QString createTableSql(const QString& table, const QList<Column>& columns)
{
    QStringList defs;
    for (const Column& c : columns)
        defs << c.name + QLatin1Char(' ') + c.type;
    return QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" ( ") + defs.join(QLatin1Char(',')) +
           QStringLiteral(" ) ;");
}

QString createIndexSql(const QString& table, const QString& column, bool unique = false)
{
    return QLatin1String(unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + indexName(table, column) +
           QStringLiteral(" ON ") + table + QStringLiteral(" ( ") + column + QStringLiteral(" ) ;");
}

// The single-column indexes, and the listing indexes that lead with the
// other category columns.
void createLedgerIndexes(Connection& c, const QString& ledgerTable)
{
    for (const char16_t* column : {u"日付", u"収入", u"金額"})
        c.exec(createIndexSql(ledgerTable, QString::fromUtf16(column)));
    buildListingIndexes(c, ledgerTable);
}

// A master: its table, unique name index and rows, each row "'name','remark'".
void createMaster(Connection& c, const QString& master, const QStringList& rows)
{
    const QString nameColumn = master + QStringLiteral("名");
    c.exec(createTableSql(master, {{nameColumn, QStringLiteral("TEXT") + kJa}, {QStringLiteral("備考"), QStringLiteral("TEXT")}}));
    c.exec(createIndexSql(master, nameColumn, true));
    for (const QString& row : rows)
        c.exec(QStringLiteral("INSERT INTO ") + master + QStringLiteral(" ( ") + nameColumn +
               QStringLiteral(",備考 ) VALUES ( ") + row + QStringLiteral(" );"));
}

void createPaymentMaster(Connection& c)
{
    createMaster(c, QStringLiteral("支払"), {QStringLiteral("'ｹﾞﾝｷﾝ','現金'"), QStringLiteral("'VISAｶｰﾄﾞ','VISA'")});
}

void createWorkTable(Connection& c, const QString& table)
{
    c.exec(createTableSql(table, {{QStringLiteral("ID"), QStringLiteral("TEXT")},
                                  {QStringLiteral("適用"), QStringLiteral("TEXT") + kJa},
                                  {QStringLiteral("金額"), QStringLiteral("DOUBLE")}}));
    c.exec(createIndexSql(table, QStringLiteral("ID")));
    c.exec(createIndexSql(table, QStringLiteral("適用")));
}

void fillNewFile(Connection& c, const QString& today, const QString& ledgerTable)
{
    // 設定 with its one row of default colours.
    QList<Column> settings;
    for (const QString& column : settingsColumns())
        settings.append({column, QStringLiteral("TEXT")});
    c.exec(createTableSql(QStringLiteral("設定"), settings));
    c.exec(QStringLiteral("INSERT INTO 設定 ( ") + settingsColumns().join(QLatin1Char(',')) +
           QStringLiteral(" ) VALUES ( '0','65535','0','16776960','0','16777215','0','16777215','65280','255' );"));

    c.exec(buildLedgerTableSql(ledgerTable));
    createLedgerIndexes(c, ledgerTable);
    const QString insert = QStringLiteral("INSERT INTO ") + ledgerTable +
                           QStringLiteral(" ( 日付,収入,支出,単価,個数,金額,適用,支払 ) VALUES ( ?,");
    for (const char16_t* values : {u"'ｷｭｳﾘｮｳ','',300000,1,300000,'ｼｭｳﾆｭｳ',''", u"'','ﾀﾞｲｺﾝ',100,2,200,'ｼｮｸﾋ','ｹﾞﾝｷﾝ'",
                                   u"'','ﾆﾝｼﾞﾝ',150,1,200,'ｼｮｸﾋ','VISAｶｰﾄﾞ'"})
        c.exec(insert + QString::fromUtf16(values) + QStringLiteral(" );"), {today});

    createWorkTable(c, QStringLiteral("計算"));
    createWorkTable(c, QStringLiteral("計算_2"));
    createMaster(c, QStringLiteral("適用"), {QStringLiteral("'ｼｭｳﾆｭｳ','収入'"), QStringLiteral("'ｼｮｸﾋ','食費'")});
    createMaster(c, QStringLiteral("収入"), {QStringLiteral("'ｷｭｳﾘｮｳ','給料'")});
    createMaster(c, QStringLiteral("支出"), {QStringLiteral("'ﾀﾞｲｺﾝ','大根'"), QStringLiteral("'ﾆﾝｼﾞﾝ','人参'")});
    createPaymentMaster(c);
    buildLedgerAids(c, ledgerTable);
}

QString oldText(const QVariant& v) { return v.isNull() ? QStringLiteral("") : v.toString().trimmed(); }

// An old number column's value as it goes into the insert: a stored number
// as it is, anything else as its trimmed text, which the insert's
// CAST(? AS REAL) reads as the number at its start (0 when none).
QVariant oldNumber(const QVariant& v)
{
    if (v.isNull())
        return 0.0;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return v.toDouble();
    default:
        return v.toString().trimmed();
    }
}

}  // namespace

QString buildLedgerTableSql(const QString& ledgerTable)
{
    return QStringLiteral("CREATE TABLE ") + ledgerTable + QStringLiteral(" ( ") +
           QStringLiteral("日付 TEXT,") + QStringLiteral("収入 TEXT") + kJa + QLatin1Char(',') +
           QStringLiteral("支出 TEXT") + kJa + QLatin1Char(',') + QStringLiteral("単価 DOUBLE,") +
           QStringLiteral("個数 DOUBLE,") + QStringLiteral("金額 DOUBLE,") + QStringLiteral("適用 TEXT") + kJa +
           QLatin1Char(',') + QStringLiteral("支払 TEXT") + kJa + QStringLiteral(" ) ;");
}

const QStringList& settingsColumns()
{
    static const QStringList columns = {
        QStringLiteral("画面背景"), QStringLiteral("ｶﾞｲﾀﾞﾝｽ"),     QStringLiteral("ﾘｽﾄ背景"),
        QStringLiteral("ﾘｽﾄ文字"), QStringLiteral("入力背景"),     QStringLiteral("入力文字"),
        QStringLiteral("ｵﾌﾟｼｮﾝ背景"), QStringLiteral("ｵﾌﾟｼｮﾝ文字"), QStringLiteral("収入ｸﾞﾗﾌ"),
        QStringLiteral("支出ｸﾞﾗﾌ")};
    return columns;
}

void createLedgerFile(const QString& fileName, const QString& locale, const QString& today,
                      const LedgerTables& tables)
{
    createDatabase(fileName, locale, [&](Connection& c) {
        fillNewFile(c, today, tables.ledger);
        keepSoundCheckRecord(c, today);
    });
}

std::optional<Query> openOldLedger(Connection& connection, const LedgerTables& tables)
{
    try {
        return connection.select(QStringLiteral("SELECT 日付,収入,支出,単価,個数,金額,適用 FROM ") +
                                 tables.oldLedger + QStringLiteral(" ;"));
    } catch (const DbError&) {
        return std::nullopt;
    }
}

void upgradeLedger(Connection& c, std::optional<Query>& oldRows, const LedgerTables& tables)
{
    // Another instance may be converting the same file at this moment. The
    // rows read so far are let go, since a reader cannot take the write lock
    // once another writer has changed the file; the write lock is taken,
    // waiting for the other conversion to end; then the old ledger is looked
    // for again. When the other instance converted the file meanwhile,
    // nothing is left to do.
    oldRows.reset();
    Transaction transaction(c);
    oldRows = openOldLedger(c, tables);
    if (!oldRows)
        return;
    c.exec(buildLedgerTableSql(tables.ledger));
    createLedgerIndexes(c, tables.ledger);
    const QString insert = QStringLiteral("INSERT INTO ") + tables.ledger +
                           QStringLiteral(" ( 日付,収入,支出,単価,個数,金額,適用,支払 ) VALUES "
                                          "( ?,?,?,CAST(? AS REAL),CAST(? AS REAL),CAST(? AS REAL),?,? );");
    for (Query& rows = *oldRows; !rows.atEnd(); rows.next()) {
        c.exec(insert, {oldText(rows.value(0)), oldText(rows.value(1)), oldText(rows.value(2)),
                        oldNumber(rows.value(3)), oldNumber(rows.value(4)), oldNumber(rows.value(5)),
                        oldText(rows.value(6)), QStringLiteral("")});
    }
    oldRows.reset();
    // Dropping the old ledger drops its indexes with it, whatever they are named.
    c.exec(QStringLiteral("DROP TABLE ") + quotedName(tables.oldLedger) + QStringLiteral(" ;"));
    createPaymentMaster(c);
    c.exec(QStringLiteral("DELETE FROM 計算 ;"));
    buildLedgerAids(c, tables.ledger);
    transaction.commit();
}

}  // namespace store
