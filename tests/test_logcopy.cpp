// A log that cannot be copied back into the file (the disk full in the
// middle of the copy, at an idle moment or at the last close) loses
// nothing: every entry stays readable through the log, the user is told
// once that the file must be kept and copied with its log, and a later copy
// (the next idle moment, the next close, the next start) brings the log
// into the file, which then alone holds every entry.
#include "FullDisk.h"
#include "LedgerFixture.h"
#include "store/TestHooks.h"
#include "ScriptedInteraction.h"
#include "app/Failure.h"
#include "app/LedgerApp.h"
#include "program/Startup.h"
#include "screens/entry/EntryScreen.h"
#include "logic/entry/LedgerListing.h"
#include "store/Connection.h"
#include "store/LogUpkeep.h"
#include "ui/Fonts.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using testing::FullDisk;
using testing::LedgerFixture;
using testing::ScriptedInteraction;

namespace {

const QString kLogLeftBehind =
    "ディスクの空き容量が足りないため、最新の記録を ルバノ.MDB に書き戻せませんでした。記録は失われていません。"
    "最新の記録は ルバノ.MDB と同じフォルダーの ルバノ.MDB-wal に入っており、ルバノ.MDB だけでは記録が欠けています。"
    "ルバノ.MDB をコピーしたり移したりするときは、必ず ルバノ.MDB-wal も一緒にコピーしてください。"
    "ルバノ.MDB-wal を削除しないでください。"
    "不要なファイルを削除して空き容量を増やすと、次に手のすいたときか次に起動したときに ルバノ.MDB に書き戻します。";

QString fileName() { return ledger::Shared().DbFileName; }
QString logName() { return ledger::Shared().DbFileName + "-wal"; }

// A large change, as a rename moving thousands of entries: it takes the
// log far past its limit. Made on a connection of its own, which the one
// holding the file keeps from copying the log back when it closes.
// Few entries with long descriptions, told apart by their first
// characters: as many bytes as many short entries, written and compared
// in a fraction of the time.
constexpr int kLargeChangeEntries = 1250;

void writeLargeChange(LedgerFixture& f)
{
    f.exec(QString("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i+1<%1) "
                   "INSERT INTO ルバノ3 SELECT '20190101', '', 'ｶﾌﾞ', i, 1, i, printf('%-3200d', i), '' FROM n")
               .arg(kLargeChangeEntries));
}

// What the ledger of `path` holds, as the program reads it, and whether
// the engine finds the file sound.
QStringList contents(const QString& path)
{
    store::Connection db(path);
    store::Query q = db.select("SELECT count(*), total(金額), total(length(適用)), count(DISTINCT 適用) FROM ルバノ3");
    QStringList out;
    for (int c = 0; c < q.columnCount(); ++c)
        out << q.value(c).toString();
    out << db.select("PRAGMA integrity_check").value(0).toString();
    return out;
}

// What the file holds when it is copied alone, without its log.
QStringList contentsOfTheFileAlone(const LedgerFixture& f)
{
    QTemporaryDir elsewhere;
    const QString copy = elsewhere.filePath(fileName());
    if (!QFile::copy(f.filePath(), copy))
        return {"not copied"};
    return contents(copy);
}

}  // namespace

class TestLogCopy : public QObject {
    Q_OBJECT
private slots:
    // Every test here is of the log, kept on a folder of this computer.
    void initTestCase()
    {
        ui::installFontSubstitutes();
        store::testing::setFileSystemType(testing::kLocalFileSystem);
    }
    void cleanup() { ui::UnloadScreen<ledger::EntryScreen>(); }
    void failedCopyIsToldOnceAndLosesNothing_data();
    void failedCopyIsToldOnceAndLosesNothing();
    void smallLogLeftAtCloseIsCopiedAtTheNextIdleMoment();
    void nextStartCopiesALogLeftBehind_data();
    void nextStartCopiesALogLeftBehind();
};

void TestLogCopy::failedCopyIsToldOnceAndLosesNothing_data()
{
    QTest::addColumn<bool>("atClose");      // else at idle moments
    QTest::addColumn<int>("allowedWrites");  // pages copied before the disk is full
    QTest::newRow("idle, full at once") << false << 0;
    QTest::newRow("idle, full part way") << false << 40;
    QTest::newRow("last close, full at once") << true << 0;
    QTest::newRow("last close, full part way") << true << 40;
}

void TestLogCopy::failedCopyIsToldOnceAndLosesNothing()
{
    QFETCH(bool, atClose);
    QFETCH(int, allowedWrites);
    LedgerFixture f;
    f.createEmptyLedger();
    ScriptedInteraction ui;
    ledger::LedgerGrid grid;
    ledger::RefreshLedgerList(grid, data::ByDate, "20000101", "20991231", {});
    writeLargeChange(f);
    ledger::RefreshLedgerList(grid, data::ByDate, "20000101", "20991231", {});
    QVERIFY(store::logIsLarge(fileName()));
    const QStringList expected = contents(fileName());
    QCOMPARE(expected.first(), QString::number(kLargeChangeEntries));
    QVERIFY(contentsOfTheFileAlone(f) != expected);

    {
        FullDisk full(f.filePath(), allowedWrites);
        // Four moments at which the log is copied back: the idle upkeep
        // after a listing, or the close of the last connection (the grid's,
        // then the connections of later actions), each run as a handler.
        for (int moment = 0; moment < 4; ++moment) {
            if (!atClose)
                ledger::RunHandler([&] { grid.keepLogSmall(); });
            else if (moment == 0)
                ledger::RunHandler([&] { grid.close(); });
            else
                ledger::RunHandler([] { store::Connection(fileName()).select("SELECT count(*) FROM ルバノ3"); });
        }
        QVERIFY(full.refused() >= 2);
        QCOMPARE(ui.shown, QStringList({kLogLeftBehind}));
        QVERIFY(store::logCopyOwed(fileName()));
        QVERIFY(QFileInfo(logName()).size() > store::kLogLimitBytes);
        // Every entry is there, read through the log.
        QCOMPARE(contents(fileName()), expected);
    }

    // With space again, the next copy brings the whole log into the file.
    if (!atClose) {
        ledger::RunHandler([&] { grid.keepLogSmall(); });
        QVERIFY(!store::logCopyOwed(fileName()));
        QCOMPARE(contentsOfTheFileAlone(f), expected);
        grid.close();
    } else {
        ledger::RunHandler([] { store::Connection(fileName()).select("SELECT count(*) FROM ルバノ3"); });
    }
    QVERIFY(!store::logCopyOwed(fileName()));
    QVERIFY(!QFileInfo::exists(logName()));
    QCOMPARE(contentsOfTheFileAlone(f), expected);
    QCOMPARE(ui.shown, QStringList({kLogLeftBehind}));
}

void TestLogCopy::smallLogLeftAtCloseIsCopiedAtTheNextIdleMoment()
{
    LedgerFixture f;
    f.createEmptyLedger();
    ScriptedInteraction ui;
    ledger::LedgerGrid grid;
    ledger::RefreshLedgerList(grid, data::ByDate, "20000101", "20991231", {});
    f.exec("INSERT INTO ルバノ3 VALUES ('20261220','','ﾀﾞｲｺﾝ',100,1,100,'ｼｮｸﾋ','ｹﾞﾝｷﾝ')");
    const QStringList expected = contents(fileName());
    {
        FullDisk full(f.filePath());
        ledger::RunHandler([&] { grid.close(); });
        QCOMPARE(ui.shown, QStringList({kLogLeftBehind}));
    }
    QVERIFY(!store::logIsLarge(fileName()));
    // The next listing's idle moments copy the log back, small as it is,
    // while the grid holds the file open.
    ledger::RefreshLedgerList(grid, data::ByDate, "20000101", "20991231", {});
    for (int moment = 0; moment < 2; ++moment)
        ledger::RunHandler([&] { grid.keepLogSmall(); });
    QVERIFY(!store::logCopyOwed(fileName()));
    QCOMPARE(contentsOfTheFileAlone(f), expected);
    QCOMPARE(ui.shown.size(), 1);
}

void TestLogCopy::nextStartCopiesALogLeftBehind_data()
{
    QTest::addColumn<bool>("diskStillFull");
    QTest::newRow("space again") << false;
    QTest::newRow("disk still full") << true;
}

void TestLogCopy::nextStartCopiesALogLeftBehind()
{
    QFETCH(bool, diskStillFull);
    LedgerFixture f;
    f.createEmptyLedger();
    // The file and its log as a program whose copy failed left them: the
    // newest entries in the log alone.
    QTemporaryDir left;
    QStringList expected;
    {
        store::Connection holder(fileName());
        holder.select("SELECT count(*) FROM ルバノ3");
        writeLargeChange(f);
        expected = contents(fileName());
        QVERIFY(QFile::copy(fileName(), left.filePath("file")));
        QVERIFY(QFile::copy(logName(), left.filePath("log")));
    }
    QVERIFY(QFile::remove(fileName()));
    QVERIFY(QFile::copy(left.filePath("file"), fileName()));
    QVERIFY(QFile::copy(left.filePath("log"), logName()));
    QVERIFY(contentsOfTheFileAlone(f) != expected);

    ScriptedInteraction ui;
    {
        std::optional<FullDisk> full;
        if (diskStillFull)
            full.emplace(f.filePath());
        QCOMPARE(ledger::Main(testing::kLocale), std::nullopt);
        QVERIFY(ui::LoadedScreen<ledger::EntryScreen>());
        if (diskStillFull)
            QVERIFY(full->refused() > 0);
    }
    if (diskStillFull) {
        QCOMPARE(ui.shown, QStringList({kLogLeftBehind}));
        QVERIFY(QFileInfo(logName()).size() > store::kLogLimitBytes);
    } else {
        QVERIFY(ui.shown.isEmpty());
        QCOMPARE(contentsOfTheFileAlone(f), expected);
    }
    QCOMPARE(contents(fileName()), expected);
}

QTEST_MAIN(TestLogCopy)
#include "test_logcopy.moc"
