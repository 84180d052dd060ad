// The ledger file: what a new file holds, the all-or-nothing creation, the
// connection that never creates a file, and the Japanese order.
#include "LedgerFixture.h"
#include "app/LedgerApp.h"
#include "app/SharedLedgerFile.h"
#include "app/OpenLedger.h"
#include "store/Connection.h"
#include "store/QuotedName.h"
#include "store/Schema.h"
#include "store/TestHooks.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using testing::LedgerFixture;

namespace {


// Creates, damages, opens and queries real ledger files, and reads back through SQL what each step
// left behind. Each test builds its own LedgerFixture, whose folder holds the file that
// ledger::Shared().DbFileName also names, so no test relies on another having run. Tests of
// content first create a file and then query it through the fixture; tests of refusal expect a
// store::DbError and then compare the bytes, the folder's file names or the open connections with
// what was there before.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // WriteOnly truncates an existing file, so a second call on the same path replaces its bytes.
    // failedOpensLeaveNoConnection needs this to go from an empty file to one of 4096 bytes.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

// Qt Test runs each private slot as a test, except those ending in _data, which supply the rows
// for the slot of the same name. A renamed test must take its _data slot along, or QFETCH finds no
// columns.
class TestStore : public QObject {
    Q_OBJECT
private slots:
    void newFileHasEveryTableColumnAndIndex();
    void newFileHoldsTheSampleRows();
    void newFileKeepsItsCreationLocale_data();
    void newFileKeepsItsCreationLocale();
    void failedCreationLeavesNoFile();
    void creationNeverOverwrites();
    void openingNeverCreatesAFile();
    void damagedFilesDoNotOpenAndStayAsTheyWere_data();
    void damagedFilesDoNotOpenAndStayAsTheyWere();
    void namesSortInJapaneseOrder();
    void equalityAndUniquenessStayExact();
    void transactionRollsBackUnlessCommitted();
    void failedOpensLeaveNoConnection();
    void quotedNamesNameExactlyOneObject_data();
    void quotedNamesNameExactlyOneObject();
};

// The lists are compared whole and in order, so a table, column or index added to the creation, or
// created in another order, has to be entered here at the same place.
void TestStore::newFileHasEveryTableColumnAndIndex()
{
    LedgerFixture f;
    f.createSampleFile();

    // Tables in the order of their creation; db_locale is the engine-level
    // record of the creation locale, 点検 that of the day the file was
    // last found sound (a new file: the day it was made).
    QCOMPARE(f.column("SELECT name FROM sqlite_master WHERE type='table' ORDER BY rowid"),
             QStringList({"db_locale", "設定", "ルバノ3", "計算", "計算_2", "適用", "収入", "支出", "支払",
                          "ルバノ3_集計", "ルバノ3_組集計", "点検"}));
    QCOMPARE(f.column("SELECT 日付 FROM 点検"), QStringList({testing::kSampleDayText}));

    // Covers the tables the program's data live in. The columns of db_locale, the two 集計 tables
    // and 点検 are not compared here, only the presence of those tables above.
    const QList<std::pair<QString, QStringList>> columns = {
        {"設定", {"画面背景 TEXT", "ｶﾞｲﾀﾞﾝｽ TEXT", "ﾘｽﾄ背景 TEXT", "ﾘｽﾄ文字 TEXT", "入力背景 TEXT", "入力文字 TEXT",
                  "ｵﾌﾟｼｮﾝ背景 TEXT", "ｵﾌﾟｼｮﾝ文字 TEXT", "収入ｸﾞﾗﾌ TEXT", "支出ｸﾞﾗﾌ TEXT"}},
        {"ルバノ3", {"日付 TEXT", "収入 TEXT", "支出 TEXT", "単価 DOUBLE", "個数 DOUBLE", "金額 DOUBLE", "適用 TEXT", "支払 TEXT"}},
        {"計算", {"ID TEXT", "適用 TEXT", "金額 DOUBLE"}},
        {"計算_2", {"ID TEXT", "適用 TEXT", "金額 DOUBLE"}},
        {"適用", {"適用名 TEXT", "備考 TEXT"}},
        {"収入", {"収入名 TEXT", "備考 TEXT"}},
        {"支出", {"支出名 TEXT", "備考 TEXT"}},
        {"支払", {"支払名 TEXT", "備考 TEXT"}},
    };
    for (const auto& [table, expected] : columns) {
        QStringList actual;
        for (const QVariantList& row : f.rows("SELECT name, type, pk, dflt_value FROM pragma_table_info(?)", {table})) {
            actual << row[0].toString() + " " + row[1].toString();
            QCOMPARE(row[2].toInt(), 0);      // no primary key
            QVERIFY(row[3].isNull());         // no default
        }
        QCOMPARE(actual, expected);
    }

    // Every index named after its table and its leading column; the
    // listing indexes lead with a category column and go on with the keys
    // of that column's sort order, each turned round (read backwards), the
    // others are on one column. Category
    // columns keep their Japanese collation; only the masters' name
    // indexes are unique.
    const QList<std::tuple<QString, QString, QStringList, bool>> indexes = {
        {"ルバノ3_日付", "ルバノ3", {"日付 BINARY"}, false},
        {"ルバノ3_収入", "ルバノ3", {"収入 JA"}, false},
        {"ルバノ3_金額", "ルバノ3", {"金額 BINARY"}, false},
        {"ルバノ3_支出", "ルバノ3", {"支出 JA DESC", "収入 JA DESC", "日付 BINARY"}, false},
        {"ルバノ3_適用", "ルバノ3", {"適用 JA DESC", "支出 JA DESC", "収入 JA DESC", "日付 BINARY"}, false},
        {"ルバノ3_支払", "ルバノ3", {"支払 JA DESC", "日付 BINARY"}, false},
        {"計算_ID", "計算", {"ID BINARY"}, false},
        {"計算_適用", "計算", {"適用 JA"}, false},
        {"計算_2_ID", "計算_2", {"ID BINARY"}, false},
        {"計算_2_適用", "計算_2", {"適用 JA"}, false},
        {"適用_適用名", "適用", {"適用名 JA"}, true},
        {"収入_収入名", "収入", {"収入名 JA"}, true},
        {"支出_支出名", "支出", {"支出名 JA"}, true},
        {"支払_支払名", "支払", {"支払名 JA"}, true},
    };
    QStringList expectedNames;
    // Read backwards, an index on 支出 DESC, 収入 DESC, 日付 yields 支出 and 収入 ascending with the newest
    // 日付 first, so the DESC marks below are part of what a listing's sort relies on.
    for (const auto& [name, table, keys, unique] : indexes) {
        expectedNames << name;
        QStringList actual;
        for (const QVariantList& key :
             f.rows("SELECT name, coll, \"desc\" FROM pragma_index_xinfo(?) WHERE key ORDER BY seqno", {name}))
            actual << key[0].toString() + " " + key[1].toString() + (key[2].toBool() ? " DESC" : "");
        QCOMPARE(actual, keys);
        const auto list = f.rows("SELECT \"unique\" FROM pragma_index_list(?) WHERE name=?", {table, name});
        QCOMPARE(list.size(), size_t(1));
        QCOMPARE(list[0][0].toBool(), unique);
    }
    // An index missing from the list above fails here, including one SQLite would make by itself
    // for a UNIQUE or PRIMARY KEY constraint. Ordering by rowid means the list must follow the
    // order of creation.
    QCOMPARE(f.column("SELECT name FROM sqlite_master WHERE type='index' ORDER BY rowid"), expectedNames);
}

void TestStore::newFileHoldsTheSampleRows()
{
    // A new file in a folder of this computer, made in the write-ahead log.
    const store::testing::FileSystemAs local(testing::kLocalFileSystem);
    // Declared after the file system setting, so the setting is in force while the file is made
    // and is lifted only after the fixture is gone.
    LedgerFixture f;
    f.createSampleFile();
    QCOMPARE(f.rows("SELECT * FROM 設定"),
             std::vector<QVariantList>({{"0", "65535", "0", "16776960", "0", "16777215", "0", "16777215", "65280", "255"}}));
    // The cells are compared as text below, where NULL and an empty text look the same. typeof(支払)
    // tells them apart: the first row must hold an empty text, not NULL.
    const auto ledgerRows = f.rows("SELECT 日付,収入,支出,単価,個数,金額,適用,支払,typeof(支払) FROM ルバノ3 ORDER BY rowid");
    const std::vector<QVariantList> expected = {
        {testing::kSampleDayText, "ｷｭｳﾘｮｳ", "", 300000.0, 1.0, 300000.0, "ｼｭｳﾆｭｳ", "", "text"},
        {testing::kSampleDayText, "", "ﾀﾞｲｺﾝ", 100.0, 2.0, 200.0, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ", "text"},
        {testing::kSampleDayText, "", "ﾆﾝｼﾞﾝ", 150.0, 1.0, 200.0, "ｼｮｸﾋ", "VISAｶｰﾄﾞ", "text"},
    };
    // The sizes are compared first because the loop indexes ledgerRows by the length of expected;
    // a missing row would otherwise be read past the end.
    QCOMPARE(ledgerRows.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        for (int c = 0; c < expected[i].size(); ++c)
            QCOMPARE(ledgerRows[i][c].toString(), expected[i][c].toString());

    // Without ORDER BY rowid SQLite is free to return the rows in another order; with it the
    // comparison also fixes the order in which the masters were filled.
    QCOMPARE(f.rows("SELECT * FROM 適用 ORDER BY rowid"),
             std::vector<QVariantList>({{"ｼｭｳﾆｭｳ", "収入"}, {"ｼｮｸﾋ", "食費"}}));
    QCOMPARE(f.rows("SELECT * FROM 収入 ORDER BY rowid"), std::vector<QVariantList>({{"ｷｭｳﾘｮｳ", "給料"}}));
    QCOMPARE(f.rows("SELECT * FROM 支出 ORDER BY rowid"), std::vector<QVariantList>({{"ﾀﾞｲｺﾝ", "大根"}, {"ﾆﾝｼﾞﾝ", "人参"}}));
    QCOMPARE(f.rows("SELECT * FROM 支払 ORDER BY rowid"), std::vector<QVariantList>({{"ｹﾞﾝｷﾝ", "現金"}, {"VISAｶｰﾄﾞ", "VISA"}}));
    QCOMPARE(f.column("SELECT count(*) FROM 計算"), QStringList({"0"}));
    QCOMPARE(f.column("SELECT count(*) FROM 計算_2"), QStringList({"0"}));
    // Readers do not block writers while the grid holds a listing open.
    QCOMPARE(f.column("PRAGMA journal_mode"), QStringList({"wal"}));
}

void TestStore::newFileKeepsItsCreationLocale_data()
{
    // The rows differ only in the CP part, so a locale that was fixed or rebuilt from the other
    // parts would fail one of them.
    QTest::addColumn<QString>("locale");
    QTest::newRow("32-bit") << ";LANGID=0x0411;CP=932;COUNTRY=0";
    QTest::newRow("16-bit") << ";LANGID=0x0411;CP=1252;COUNTRY=0";
}

void TestStore::newFileKeepsItsCreationLocale()
{
    QFETCH(QString, locale);
    LedgerFixture f;
    // Calls the creation directly because the locale has to vary by row, which createSampleFile
    // takes no argument for. The connection opened next reads the locale back from the finished
    // file.
    store::createLedgerFile(ledger::Shared().DbFileName, locale, testing::kSampleDayText, ledger::SharedLedgerFile().tables);
    store::Connection db(ledger::Shared().DbFileName);
    QCOMPARE(store::creationLocale(db), locale);
}

void TestStore::failedCreationLeavesNoFile()
{
    LedgerFixture f;
    // Stop in the middle: after the settings and the ledger, before the masters.
    store::testing::failAtStatement(14);
    QVERIFY_THROWS_EXCEPTION(store::DbError, f.createSampleFile());
    // Set back before the second createSampleFile, which has to run through all its statements.
    store::testing::failAtStatement(0);
    // Compares the whole list of names, so a half-made side file left in the folder fails the test
    // as much as a half-made ledger would.
    QCOMPARE(f.fileNames(), QStringList());
    // The next attempt starts clean.
    f.createSampleFile();
    QCOMPARE(f.column("SELECT count(*) FROM ルバノ3"), QStringList({"3"}));
}

void TestStore::creationNeverOverwrites()
{
    LedgerFixture f;
    const QByteArray garbage("not a ledger at all\n");
    writeFile(f.filePath(), garbage);
    // A try block instead of QVERIFY_THROWS_EXCEPTION, because the message must be examined too:
    // it has to name the file that was in the way.
    try {
        f.createSampleFile();
        QFAIL("creation overwrote an existing file");
    } catch (const store::DbError& e) {
        QVERIFY(e.text().contains("ルバノ.MDB"));
    }
    QCOMPARE(f.fileBytes(), garbage);
    QCOMPARE(f.fileNames(), QStringList({"ルバノ.MDB"}));
}

void TestStore::openingNeverCreatesAFile()
{
    LedgerFixture f;
    // SQLite by default creates a missing file when it opens one, so the connection has to ask for
    // an existing file; the empty folder checked next shows that it did.
    QVERIFY_THROWS_EXCEPTION(store::DbError, store::Connection(ledger::Shared().DbFileName));
    QCOMPARE(f.fileNames(), QStringList());
}

void TestStore::damagedFilesDoNotOpenAndStayAsTheyWere_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // SQLite itself accepts a file of zero bytes as an empty database, so this refusal has to come
    // from the connection's own check.
    QTest::newRow("zero bytes") << QByteArray();
    QTest::newRow("text") << QByteArray("household accounts, 2026\n");
    QByteArray page(4096, '\x5a');
    QTest::newRow("binary page") << page;
    // The literal gives 15 bytes and the appended zero completes the 16-byte signature, since this
    // constructor stops at a terminator. With 84 more bytes the file is exactly the 100 bytes of
    // an SQLite header: a right signature followed by impossible values.
    QByteArray header("SQLite format 3");
    header.append('\0');
    header.append(QByteArray(84, '\xff'));
    QTest::newRow("broken header") << header;
}

void TestStore::damagedFilesDoNotOpenAndStayAsTheyWere()
{
    QFETCH(QByteArray, bytes);
    LedgerFixture f;
    writeFile(f.filePath(), bytes);
    QVERIFY_THROWS_EXCEPTION(store::DbError, store::Connection(ledger::Shared().DbFileName));
    QCOMPARE(f.fileBytes(), bytes);
    // The folder must hold nothing else, so a failed open may not leave a journal or log beside
    // the file either.
    QCOMPARE(f.fileNames(), QStringList({"ルバノ.MDB"}));
}

void TestStore::namesSortInJapaneseOrder()
{
    LedgerFixture f;
    f.createSampleFile();
    // The sample names would otherwise appear among the four in the comparison.
    f.exec("DELETE FROM 支出");
    for (const char* name : {"きゅうりょう", "ｶﾞｽ", "あめ", "カード"})
        f.exec("INSERT INTO 支出 (支出名,備考) VALUES (?, '')", {QString::fromUtf8(name)});
    // By character code the order would be あめ, きゅうりょう, カード, ｶﾞｽ, because hiragana, katakana and
    // half-width forms lie in separate blocks. The expected order goes by reading, across all
    // three.
    QCOMPARE(f.column("SELECT 支出名 FROM 支出 ORDER BY 支出名"), QStringList({"あめ", "カード", "ｶﾞｽ", "きゅうりょう"}));
    // The ledger's category columns follow the same order; the date sorts by code.
    f.exec("DELETE FROM ルバノ3");
    // Neither the dates nor the names go in sorted, so a query that returned the rows as inserted
    // would fail both comparisons.
    f.insert({{"20260102", "", "きゅうりょう", 1, 1, 1, "x", ""},
              {"20260101", "", "ｶﾞｽ", 1, 1, 1, "x", ""},
              {"20260103", "", "あめ", 1, 1, 1, "x", ""},
              {"20260104", "", "カード", 1, 1, 1, "x", ""}});
    QCOMPARE(f.column("SELECT 支出 FROM ルバノ3 ORDER BY 支出"), QStringList({"あめ", "カード", "ｶﾞｽ", "きゅうりょう"}));
    QCOMPARE(f.column("SELECT 日付 FROM ルバノ3 ORDER BY 日付"),
             QStringList({"20260101", "20260102", "20260103", "20260104"}));
}

void TestStore::equalityAndUniquenessStayExact()
{
    LedgerFixture f;
    f.createSampleFile();
    // Full- and half-width, hiragana and katakana, upper and lower case are
    // different names; the same name twice is refused.
    for (const char* name : {"カード", "ｶｰﾄﾞ", "かーど", "visa", "VISA"})
        f.exec("INSERT INTO 支払 (支払名,備考) VALUES (?, '')", {QString::fromUtf8(name)});
    // SQLite applies the column's collation to the unique index and to = as well as to sorting. JA
    // may therefore call two texts equal only when they are identical; if it treated カード and ｶｰﾄﾞ
    // as equal, the loop above would already have failed.
    QVERIFY_THROWS_EXCEPTION(store::DbError, f.exec("INSERT INTO 支払 (支払名,備考) VALUES ('カード', '')"));
    QCOMPARE(f.column("SELECT 支払名 FROM 支払 WHERE 支払名=?", {"ｶｰﾄﾞ"}), QStringList({"ｶｰﾄﾞ"}));
    // Two sample rows and the five inserted ones; the refused duplicate added nothing.
    QCOMPARE(f.column("SELECT count(*) FROM 支払"), QStringList({"7"}));
}

void TestStore::transactionRollsBackUnlessCommitted()
{
    LedgerFixture f;
    f.createSampleFile();
    try {
        store::Connection db(ledger::Shared().DbFileName);
        // Declared after db and so destroyed before it: when the exception leaves the block, the
        // transaction ends while its connection is still open.
        store::Transaction t(db);
        db.exec("DELETE FROM ルバノ3");
        // Fails after the DELETE has already succeeded, so there is a real change to undo. The
        // three sample rows counted at the end show that it was.
        db.exec("INSERT INTO no_such_table VALUES (1)");
        t.commit();
        QFAIL("the failing statement did not raise");
    } catch (const store::DbError& e) {
        QVERIFY(e.text().contains("no_such_table"));
    }
    QCOMPARE(f.column("SELECT count(*) FROM ルバノ3"), QStringList({"3"}));
}

void TestStore::failedOpensLeaveNoConnection()
{
    LedgerFixture f;
    // Taken after the fixture is built, so a connection the fixture itself may hold counts on both
    // sides.
    const QStringList before = QSqlDatabase::connectionNames();
    // Missing, empty, not a database, in a folder that does not exist.
    QVERIFY_THROWS_EXCEPTION(store::DbError, store::Connection(ledger::Shared().DbFileName));
    writeFile(f.filePath(), QByteArray());
    QVERIFY_THROWS_EXCEPTION(store::DbError, store::Connection(ledger::Shared().DbFileName));
    writeFile(f.filePath(), QByteArray(4096, 'x'));
    QVERIFY_THROWS_EXCEPTION(store::DbError, store::Connection(ledger::Shared().DbFileName));
    QVERIFY_THROWS_EXCEPTION(store::DbError, store::Connection("no such folder/ルバノ.MDB"));
    // Qt keeps a connection name registered until it is removed, even if the open failed. A
    // constructor that threw without removing its name would leave one behind here for each failed
    // attempt.
    QCOMPARE(QSqlDatabase::connectionNames(), before);
}

void TestStore::quotedNamesNameExactlyOneObject_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << QString::fromUtf8("集計_別");
    QTest::newRow("a space") << "a b";
    // Inside a quoted SQL name a double quote is written twice, so a"b has to reach SQLite as
    // "a""b".
    QTest::newRow("a double quote") << "a\"b";
    QTest::newRow("double quotes only") << "\"\"";
    QTest::newRow("a single quote") << "it's";
    QTest::newRow("a reserved word") << "SELECT";
    // Unquoted, this text would end the CREATE statement at its semicolon and go on to drop 設定;
    // the last check of the test looks for that table.
    QTest::newRow("a statement after it") << "x; DROP TABLE 設定; --";
    // SQLite also reads square brackets as quotes, so an unquoted [x] would create a table called
    // x.
    QTest::newRow("brackets") << "[x]";
}

void TestStore::quotedNamesNameExactlyOneObject()
{
    QFETCH(QString, name);
    LedgerFixture f;
    f.createSampleFile();
    store::Connection db(ledger::Shared().DbFileName);
    const QString quoted = store::quotedName(name);
    const QStringList before = f.column("SELECT name FROM sqlite_master ORDER BY name");
    db.exec("CREATE TABLE " + quoted + " ( a )");
    // The name is bound here, not quoted, so the lookup does not depend on the function under
    // test.
    QCOMPARE(f.column("SELECT name FROM sqlite_master WHERE type='table' AND name=?", {name}), QStringList{name});
    // Exactly one more entry: the single column has no constraint, so no automatic index comes
    // with the table.
    QCOMPARE(f.column("SELECT count(*) FROM sqlite_master").value(0).toInt(), before.size() + 1);
    db.exec("DROP TABLE " + quoted);
    QCOMPARE(f.column("SELECT name FROM sqlite_master ORDER BY name"), before);
    QCOMPARE(f.column("SELECT count(*) FROM sqlite_master WHERE name='設定'"), QStringList{"1"});
}

QTEST_GUILESS_MAIN(TestStore)
#include "test_store.moc"
