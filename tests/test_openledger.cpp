// Opening the ledger file at start-up: a current file is left alone, a
// missing one leads to the question, one that exists but does not open is
// refused with a message and left as it is, a previous-version file is
// converted in one piece.
#include "LedgerFixture.h"
#include "OldLedgerFile.h"
#include "ScriptedInteraction.h"
#include "app/LedgerApp.h"
#include "app/OpenLedger.h"
#include "store/Connection.h"
#include "store/TestHooks.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using testing::LedgerFixture;
using testing::ScriptedInteraction;

namespace {

// Compared character by character with what was shown, so the half-width ､ matters as much as the
// words.
const QString kQuestion = QStringLiteral("ルバノ.MDBが見つかりません､新規作成しますか?");
// Expected for a file that opens as a database but whose tables fit neither the current nor the
// previous format.
const QString kNotALedger = QStringLiteral(
    "ルバノ.MDB はこのプログラムの家計簿ファイルではありません。ファイルには手を加えていません。"
    "別の名前に変えるか別のフォルダーに移してから起動し直すと、新しい家計簿ファイルを作成できます。");

// Compared with the first line of the message only; further lines may follow it.
const QString kCannotOpenDamaged = QStringLiteral(
    "ルバノ.MDB が壊れているか、家計簿のファイルではないため開けません。ファイルには手を加えていません。"
    "バックアップがあれば、それと置き換えてから起動し直してください。");

// Runs statements on a file as another program would, without this
// program's collation; a file that does not exist is created.
void runAsAnotherProgram(const QString& fileName, const QStringList& statements)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "another program");
        db.setDatabaseName(fileName);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const QString& sql : statements)
            QVERIFY2(q.exec(sql), qPrintable(sql + ": " + q.lastError().text()));
        // Lets go of the last statement before the close, since an open statement would keep the
        // file in use. For a write-ahead log, closing the last connection also writes the log back
        // and removes it.
        q = QSqlQuery();
        db.close();
    }
    // Qt wants no QSqlDatabase or QSqlQuery of this connection alive at this point, which is why
    // both live in the inner block.
    QSqlDatabase::removeDatabase("another program");
}


// Old rows with blanks at both ends, apostrophes, numbers stored as text
// and as numbers, and a null.
const std::vector<QVariantList> kOldRows = {
    {" 20240105 ", " ｷｭｳﾘｮｳ ", "", "300000", 1, 300000.0, "  給料 'ボーナス'込み "},
    {"20240106", "", "ﾀﾞｲｺﾝ", 98.5, " 2 ", "197", "ｼｮｸﾋ"},
    {"20240107", "", "O'Neil's", 0.1 + 0.2, 3, 1e20, "it's"},
    {"20240108", QVariant(), "ﾆﾝｼﾞﾝ", QVariant(), 1, 150, "ｼｮｸﾋ"},
};

}  // namespace

// Each test sets up its own LedgerFixture, brings the ledger file into a starting state or leaves
// it missing, calls ledger::OpenLedgerDatabase and looks at the outcome: what the user was shown,
// the file's bytes or rows, and the names in the folder. A refused file gives false and one
// message; a failing statement during the conversion comes out as store::DbError instead.
class TestOpenLedger : public QObject {
    Q_OBJECT
private slots:
    void currentFileIsNotWritten();
    void missingFileCreatedOnOk();
    void cancelCreatesNothing();
    void unusableFileIsNeverOverwritten_data();
    void unusableFileIsNeverOverwritten();
    void lockedFileIsNeverOverwritten();
    void previousVersionIsConverted();
    void emptyPreviousVersionIsConverted();
    void failedUpgradeLeavesTheFileAndConvertsNextTime();
    void otherDatabasesAreLeftAsTheyWere_data();
    void otherDatabasesAreLeftAsTheyWere();
};

// Comparing bytes also finds a write that leaves all rows as they were, such as a changed value in
// the file header. The list of names finds a journal or a copy left beside the file.
void TestOpenLedger::currentFileIsNotWritten()
{
    LedgerFixture f;
    f.createSampleFile();
    const QByteArray before = f.fileBytes();
    ScriptedInteraction ui;
    ledger::OpenLedgerDatabase();
    QCOMPARE(ui.shown, QStringList());
    QCOMPARE(f.fileBytes(), before);
    QCOMPARE(f.fileNames(), QStringList({"ルバノ.MDB"}));
}

void TestOpenLedger::missingFileCreatedOnOk()
{
    LedgerFixture f;
    ScriptedInteraction ui;
    ui.answer(true);
    ledger::OpenLedgerDatabase();
    QCOMPARE(ui.shown, QStringList({kQuestion}));
    QCOMPARE(f.column("SELECT 日付 FROM ルバノ3"), QStringList(3, testing::kSampleDayText));
    // Four counts joined into one text: 2 rows in 適用, 1 in 収入, 2 in 支出 and 2 in 支払.
    QCOMPARE(f.column("SELECT (SELECT count(*) FROM 適用)||(SELECT count(*) FROM 収入)||(SELECT count(*) FROM 支出)||"
                      "(SELECT count(*) FROM 支払)"),
             QStringList({"2122"}));
    // Nothing is left open: only the file itself remains.
    QCOMPARE(f.fileNames(), QStringList({"ルバノ.MDB"}));
}

// SQLite by default creates a missing file when opening it, so the question has to be answered
// before any connection is made; otherwise an empty file would stay behind after a no.
void TestOpenLedger::cancelCreatesNothing()
{
    LedgerFixture f;
    ScriptedInteraction ui;
    ui.answer(false);
    ledger::OpenLedgerDatabase();
    QCOMPARE(ui.shown, QStringList({kQuestion}));
    QCOMPARE(f.fileNames(), QStringList());
}

void TestOpenLedger::unusableFileIsNeverOverwritten_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");  // its first line
    // SQLite takes a file of 0 bytes for a valid empty database, so no error from it can be relied
    // on here; the case needs its own check and message.
    QTest::newRow("zero bytes") << QByteArray()
                                << "ルバノ.MDB は空のファイル (0 バイト) で、家計簿のデータが入っていません。"
                                   "ファイルには手を加えていません。バックアップがあれば、それと置き換えてから起動し直してください。"
                                   "新しい家計簿ファイルを作成するには、このファイルを削除するか別の名前に変えてから起動し直してください。";
    QTest::newRow("not a database") << QByteArray("家計簿\r\n2026/12/20,給料,300000\r\n") << kCannotOpenDamaged;
}

void TestOpenLedger::unusableFileIsNeverOverwritten()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    LedgerFixture f;
    {
        // The block closes the file, so that the bytes are on disk before the ledger is opened.
        QFile file(f.filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    ScriptedInteraction ui;
    // A yes stands ready although no question may come: if one were asked, the file would be at
    // risk and the checks below would show it.
    ui.answer(true);
    QCOMPARE(ledger::OpenLedgerDatabase(), false);
    QCOMPARE(ui.questions, QStringList());
    QCOMPARE(ui.shown.size(), 1);
    QCOMPARE(ui.shown[0].section('\n', 0, 0), message);
    QCOMPARE(f.fileBytes(), bytes);
    QCOMPARE(f.fileNames(), QStringList({"ルバノ.MDB"}));
}

void TestOpenLedger::lockedFileIsNeverOverwritten()
{
    LedgerFixture f;
    f.createSampleFile();
    const QString before = testing::dumpFile(ledger::Shared().DbFileName);
    {
        const store::testing::ShortBusyTimeout shortWait;
        // Another program holds the file locked for its own writing.
        store::Connection other(ledger::Shared().DbFileName);
        // This mode keeps the file lock even after a transaction ends. BEGIN EXCLUSIVE takes the
        // lock at once and not at the first write, so the open below meets it from the start.
        other.exec("PRAGMA locking_mode=EXCLUSIVE");
        other.exec("BEGIN EXCLUSIVE");
        other.exec("UPDATE 設定 SET 画面背景='1'");
        ScriptedInteraction ui;
        ui.answer(true);
        QCOMPARE(ledger::OpenLedgerDatabase(), false);
        QCOMPARE(ui.questions, QStringList());
        QCOMPARE(ui.shown.size(), 1);
        QCOMPARE(ui.shown[0].section('\n', 0, 0),
                 QString("ルバノ.MDB は他のプログラムが使用中のため開けません。ファイルには手を加えていません。"
                         "そのプログラムを終えてから起動し直してください。"));
        // Takes back the change to 画面背景, so the dump can match the earlier one. The lock itself
        // lasts until the connection goes at the end of the block, which is why the dump is taken
        // after it.
        other.exec("ROLLBACK");
    }
    QCOMPARE(testing::dumpFile(ledger::Shared().DbFileName), before);
}

void TestOpenLedger::previousVersionIsConverted()
{
    LedgerFixture f;
    testing::createOldLedgerFile(ledger::Shared().DbFileName, kOldRows);
    ScriptedInteraction ui;
    ledger::OpenLedgerDatabase();
    QCOMPARE(ui.shown, QStringList());

    // typeof tells an empty text from a null, which toString would both turn into an empty string;
    // 収入 and 支払 must hold texts.
    const auto rows = f.rows("SELECT 日付,収入,支出,単価,個数,金額,適用,支払,typeof(収入),typeof(支払) FROM ルバノ3 ORDER BY rowid");
    // What becomes of kOldRows: " 20240105 " loses its blanks, "300000" and " 2 " become the
    // numbers 300000 and 2, the null 収入 of the last row becomes an empty text and its null 単価
    // becomes 0. Apostrophes come through unchanged. 支払 has no value in the old rows and is empty.
    const std::vector<QVariantList> expected = {
        {"20240105", "ｷｭｳﾘｮｳ", "", 300000.0, 1.0, 300000.0, "給料 'ボーナス'込み", "", "text", "text"},
        {"20240106", "", "ﾀﾞｲｺﾝ", 98.5, 2.0, 197.0, "ｼｮｸﾋ", "", "text", "text"},
        {"20240107", "", "O'Neil's", 0.1 + 0.2, 3.0, 1e20, "it's", "", "text", "text"},
        {"20240108", "", "ﾆﾝｼﾞﾝ", 0.0, 1.0, 150.0, "ｼｮｸﾋ", "", "text", "text"},
    };
    // Must come before the loop, which indexes rows by the size of expected and would read past
    // the end of a shorter result.
    QCOMPARE(rows.size(), expected.size());
    for (size_t r = 0; r < expected.size(); ++r) {
        for (int c = 0; c < expected[r].size(); ++c) {
            // Columns 3 to 5 are 単価, 個数 and 金額, compared as numbers because the text of a value
            // like 0.1 + 0.2 depends on how it is formatted. QCOMPARE allows doubles a small
            // relative difference.
            if (c >= 3 && c <= 5)
                QCOMPARE(rows[r][c].toDouble(), expected[r][c].toDouble());
            else
                QCOMPARE(rows[r][c].toString(), expected[r][c].toString());
        }
    }
    // An index carries its table's name in tbl_name, so this finds leftover indexes as well as the
    // old table.
    QCOMPARE(f.column("SELECT name FROM sqlite_master WHERE tbl_name='ルバノ'"), QStringList());
    QCOMPARE(f.column("SELECT count(*) FROM sqlite_master WHERE type='index' AND tbl_name='ルバノ3'"), QStringList({"6"}));
    // The conversion itself adds 支払 with these two rows, in this order.
    QCOMPARE(f.rows("SELECT 支払名,備考 FROM 支払 ORDER BY rowid"),
             std::vector<QVariantList>({{"ｹﾞﾝｷﾝ", "現金"}, {"VISAｶｰﾄﾞ", "VISA"}}));
    QCOMPARE(f.column("SELECT count(*) FROM 計算"), QStringList({"0"}));
    QCOMPARE(f.column("SELECT 画面背景 FROM 設定"), QStringList({"255"}));
    QCOMPARE(f.column("SELECT 適用名 FROM 適用"), QStringList({"ｼｮｸﾋ"}));
    QCOMPARE(f.column("SELECT name FROM sqlite_master WHERE name='計算_2'"), QStringList());

    // The converted file is of the current format: the next start writes nothing.
    const QByteArray converted = f.fileBytes();
    ledger::OpenLedgerDatabase();
    QCOMPARE(f.fileBytes(), converted);
}

// With no rows to copy, the rest of the conversion must still happen: the new ledger and 支払 are
// made and the old table goes.
void TestOpenLedger::emptyPreviousVersionIsConverted()
{
    LedgerFixture f;
    testing::createOldLedgerFile(ledger::Shared().DbFileName, {});
    ledger::OpenLedgerDatabase();
    QCOMPARE(f.column("SELECT count(*) FROM ルバノ3"), QStringList({"0"}));
    QCOMPARE(f.column("SELECT count(*) FROM 支払"), QStringList({"2"}));
    QCOMPARE(f.column("SELECT name FROM sqlite_master WHERE name='ルバノ'"), QStringList());
}

void TestOpenLedger::failedUpgradeLeavesTheFileAndConvertsNextTime()
{
    LedgerFixture f;
    testing::createOldLedgerFile(ledger::Shared().DbFileName, kOldRows);
    const QString before = testing::dumpFile(ledger::Shared().DbFileName);
    const QByteArray beforeBytes = f.fileBytes();

    // Fail after the look at the file's tables, the old ledger looked for
    // (before the conversion and in it), the new ledger, its indexes and two
    // copied rows.
    store::testing::failAtStatement(1 + 1 + 1 + 1 + 6 + 2 + 1);
    // The sum above is 13: twelve statements pass and the copy of the third of four rows fails. A
    // statement added to or taken from the conversion moves this point, so the sum has to follow.
    QVERIFY_THROWS_EXCEPTION(store::DbError, ledger::OpenLedgerDatabase());
    // Has to come before the dump and the second open, which run statements of their own.
    store::testing::failAtStatement(0);
    QCOMPARE(testing::dumpFile(ledger::Shared().DbFileName), before);
    QCOMPARE(f.fileBytes(), beforeBytes);

    // The second try must start from the old file alone. Had the two rows copied before the
    // failure stayed, the count would be 6 and not 4.
    ledger::OpenLedgerDatabase();
    QCOMPARE(f.column("SELECT count(*) FROM ルバノ3"), QStringList({"4"}));
    QCOMPARE(f.column("SELECT name FROM sqlite_master WHERE name='ルバノ'"), QStringList());
}

void TestOpenLedger::otherDatabasesAreLeftAsTheyWere_data()
{
    QTest::addColumn<QString>("start");  // nothing, a new ledger file, a previous-version file
    QTest::addColumn<QStringList>("statements");
    QTest::newRow("another program's file")
        << "" << QStringList({"CREATE TABLE 住所 ( 名前 TEXT, 電話 TEXT )", "INSERT INTO 住所 VALUES ('山田','03')"});
    // Setting user_version writes a header, so the file has no tables but is not 0 bytes long, and
    // it gets the message for foreign files instead of the one for empty files.
    QTest::newRow("empty database") << "" << QStringList({"PRAGMA user_version=7"});
    // The log mode is stored in the file and outlasts the connection. Merely reading such a file
    // can put -wal and -shm files beside it, and none may be left.
    QTest::newRow("another program's file in write-ahead log")
        << "" << QStringList({"PRAGMA journal_mode=WAL", "CREATE TABLE t ( x )", "INSERT INTO t VALUES (1)"});
    QTest::newRow("without 設定") << "new" << QStringList({"DROP TABLE 設定"});
    QTest::newRow("without 計算") << "new" << QStringList({"DROP TABLE 計算"});
    QTest::newRow("current ledger without 支払") << "new" << QStringList({"DROP TABLE 支払"});
    QTest::newRow("without any ledger") << "new" << QStringList({"DROP TABLE ルバノ3"});
    // The previous format has no 支払, so an old ledger together with it is a mixture and must not
    // be converted.
    QTest::newRow("old ledger with 支払") << "old" << QStringList({"CREATE TABLE 支払 ( 支払名 TEXT,備考 TEXT )"});
    QTest::newRow("old file without 支出") << "old" << QStringList({"DROP TABLE 支出"});
}

void TestOpenLedger::otherDatabasesAreLeftAsTheyWere()
{
    QFETCH(QString, start);
    QFETCH(QStringList, statements);
    LedgerFixture f;
    // With an empty start no file exists yet; the statements below create it.
    if (start == "new")
        f.createSampleFile();
    else if (start == "old")
        testing::createOldLedgerFile(ledger::Shared().DbFileName, kOldRows);
    runAsAnotherProgram(f.filePath(), statements);
    const QByteArray before = f.fileBytes();
    // Proves that the statements reached the file; one of 0 bytes would test the case of
    // unusableFileIsNeverOverwritten instead.
    QVERIFY(!before.isEmpty());
    // The other program's journal files are gone by now, so any extra name found after the call
    // comes from OpenLedgerDatabase.
    QCOMPARE(f.fileNames(), QStringList({"ルバノ.MDB"}));

    ScriptedInteraction ui;
    QCOMPARE(ledger::OpenLedgerDatabase(), false);
    QCOMPARE(ui.shown, QStringList({kNotALedger}));
    QCOMPARE(f.fileBytes(), before);
    QCOMPARE(f.fileNames(), QStringList({"ルバノ.MDB"}));
}

// The slots run one after another in a single process, so a planned statement failure left
// switched on by one of them would reach the next.
QTEST_GUILESS_MAIN(TestOpenLedger)
#include "test_openledger.moc"
