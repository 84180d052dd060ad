/*
 * Builds a ledger file with the older tables from fixed SQL, and writes a file's whole content out
 * as text. createOldLedgerFile() does its work in the callback handed to createDatabase(), and
 * just the ledger rows come from the caller. dumpFile() works on any file the store can open: it
 * lists the schema first, then the rows of the tables found there. Comparing dumps taken before
 * and after a step shows whether the step changed definitions or data.
 */
#include "OldLedgerFile.h"

#include "store/Connection.h"

namespace testing {

void createOldLedgerFile(const QString& fileName, const std::vector<QVariantList>& rows)
{
    store::createDatabase(fileName, QStringLiteral(";LANGID=0x0411;CP=932;COUNTRY=0"), [&](store::Connection& c) {
        c.exec("CREATE TABLE 設定 ( 画面背景 TEXT,ｶﾞｲﾀﾞﾝｽ TEXT,ﾘｽﾄ背景 TEXT,ﾘｽﾄ文字 TEXT,入力背景 TEXT,入力文字 TEXT,"
               "ｵﾌﾟｼｮﾝ背景 TEXT,ｵﾌﾟｼｮﾝ文字 TEXT,収入ｸﾞﾗﾌ TEXT,支出ｸﾞﾗﾌ TEXT ) ;");
        c.exec("INSERT INTO 設定 VALUES ('255','65535','0','16776960','0','16777215','0','16777215','65280','255')");
        c.exec("CREATE TABLE ルバノ ( 日付 TEXT,収入 TEXT COLLATE JA,支出 TEXT COLLATE JA,単価 DOUBLE,個数 DOUBLE,"
               "金額 DOUBLE,適用 TEXT COLLATE JA ) ;");
        for (const char* column : {"日付", "収入", "支出", "適用", "金額"})
            c.exec(QStringLiteral("CREATE INDEX ルバノ_%1 ON ルバノ ( %1 ) ;").arg(QString::fromUtf8(column)));
        // A row needs exactly seven values in the order of the table's columns, as the statement
        // names none.
        for (const QVariantList& row : rows)
            c.exec("INSERT INTO ルバノ VALUES (?,?,?,?,?,?,?)", row);
        c.exec("CREATE TABLE 計算 ( ID TEXT,適用 TEXT COLLATE JA,金額 DOUBLE ) ;");
        c.exec("CREATE INDEX 計算_ID ON 計算 ( ID ) ;");
        c.exec("CREATE INDEX 計算_適用 ON 計算 ( 適用 ) ;");
        // This row is there whatever `rows` holds, and so are those of the settings and the
        // masters.
        c.exec("INSERT INTO 計算 VALUES ('ルバノ3','ｼｮｸﾋ',500)");
        for (const char* master : {"適用", "収入", "支出"}) {
            // The one name fills every %1: for 適用 the table is 適用, its column 適用名 and its index
            // 適用_適用名.
            const QString m = QString::fromUtf8(master);
            c.exec(QStringLiteral("CREATE TABLE %1 ( %1名 TEXT COLLATE JA,備考 TEXT ) ;").arg(m));
            c.exec(QStringLiteral("CREATE UNIQUE INDEX %1_%1名 ON %1 ( %1名 ) ;").arg(m));
            c.exec(QStringLiteral("INSERT INTO %1 VALUES ('ｼｮｸﾋ','食費')").arg(m));
        }
    });
}

QString dumpFile(const QString& fileName)
{
    store::Connection db(fileName);
    QString out;
    QStringList tables;
    // Sorted by type and name, so the order in which things were created does not show. An index
    // that SQLite made itself has no SQL text and ends after the colon.
    for (store::Query q = db.select("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"); !q.atEnd(); q.next()) {
        out += q.value(0).toString() + " " + q.value(1).toString() + ": " + q.value(2).toString() + "\n";
        if (q.value(0).toString() == "table")
            tables << q.value(1).toString();
    }
    for (const QString& table : tables) {
        // A table without rowids in the order of its primary key.
        QStringList key;
        // pk is a column's place in the primary key, from 1, and 0 outside it. A table with a
        // declared key is therefore sorted by it; one without always has a rowid to sort by.
        for (store::Query q = db.select("SELECT name FROM pragma_table_info(?) WHERE pk>0 ORDER BY pk", {table});
             !q.atEnd(); q.next())
            key << q.value(0).toString();
        const QString order = key.isEmpty() ? QStringLiteral("rowid") : key.join(',');
        for (store::Query q = db.select("SELECT * FROM " + table + " ORDER BY " + order); !q.atEnd(); q.next()) {
            QStringList values;
            // Nulls are spelled out to keep them apart from empty texts.
            for (int i = 0; i < q.columnCount(); ++i)
                values << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            out += table + "| " + values.join(" | ") + "\n";
        }
    }
    return out;
}

}  // namespace testing
