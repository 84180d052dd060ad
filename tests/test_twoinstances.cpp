// Two programs on one ledger file (a second instance, a backup tool reading
// it): listings never wait for the other's reader, both write side by side,
// and a file held longer than the busy timeout abandons the action with a
// message instead of ending the program. Two instances converting the same
// previous-version file convert it once.
#include "LedgerFixture.h"
#include "OldLedgerFile.h"
#include "Peer.h"
#include "ScreenTest.h"
#include "ScriptedInteraction.h"
#include "app/Failure.h"
#include "app/LedgerApp.h"
#include "program/Startup.h"
#include "app/FileRefusal.h"
#include "app/OpenLedger.h"
#include "screens/entry/EntryScreen.h"
#include "logic/entry/LedgerListing.h"
#include "screens/masters/MasterEditScreen.h"
#include "screens/masters/MasterListScreen.h"
#include "store/Connection.h"
#include "store/FolderFileSystem.h"
#include "store/LogUpkeep.h"
#include "store/TestHooks.h"
#include "ui/Fonts.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QtTest>

using testing::LedgerFixture;
using testing::Peer;

namespace {

// More rows than the grid reads at first, so a listing stays unfinished
// and holds its snapshot of the file.
constexpr int kRows = 1000;

void fillLedger(LedgerFixture& f)
{
    f.createEmptyLedger();
    f.exec(QString("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i+1<%1) "
                   "INSERT INTO ルバノ3 SELECT printf('2026%02d%02d', 1 + i % 12, 1 + i % 28), '', 'ﾀﾞｲｺﾝ', i, 1, i, "
                   "'ｼｮｸﾋ', '' FROM n")
               .arg(kRows));
}

void registerAndList(ledger::LedgerGrid& grid, int i)
{
    {
        store::Connection db(ledger::Shared().DbFileName);
        store::Transaction t(db);
        db.exec("INSERT INTO ルバノ3 VALUES ('20270101','','test',?,1,1,'ｼｮｸﾋ','')", {i});
        t.commit();
    }
    ledger::RefreshLedgerList(grid, data::ByDate, "00000000", "99999999", {});
}

// The program's idle moments after a listing, run at once: the grid's
// upkeep reads the listing to its end, then copies the log back as far as
// the other readers let it.
void idleMoments(ledger::LedgerGrid& grid)
{
    for (int slice = 0; slice < 10 && !grid.model()->listing()->complete(); ++slice)
        ledger::RunHandler([&] { grid.keepLogSmall(); });
    QVERIFY(grid.model()->listing()->complete());
    ledger::RunHandler([&] { grid.keepLogSmall(); });
}

int count(const LedgerFixture& f, const QString& where)
{
    return f.column("SELECT count(*) FROM ルバノ3 WHERE " + where)[0].toInt();
}

}  // namespace

class TestTwoInstances : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::installFontSubstitutes(); }
    void listingsDoNotWaitForAnotherReader_data();
    void listingsDoNotWaitForAnotherReader();
    void bothInstancesRegisterAndList();
    void heldFileAbandonsTheActionOnly();
    void heldFileAbandonsARenameWhole();
    void racingConversionsConvertOnce_data();
    void racingConversionsConvertOnce();
    void busySwitchToTheLogWaitsForTheNextStart();
};

void TestTwoInstances::listingsDoNotWaitForAnotherReader_data()
{
    QTest::addColumn<bool>("otherProcess");
    QTest::newRow("reader in this process") << false;
    QTest::newRow("reader in another process") << true;
}

void TestTwoInstances::listingsDoNotWaitForAnotherReader()
{
    // On a folder of this computer: under the rollback journal a reader
    // that does not finish keeps every writer out (heldFileAbandonsTheActionOnly).
    const store::testing::FileSystemAs local(testing::kLocalFileSystem);
    QFETCH(bool, otherProcess);
    LedgerFixture f;
    fillLedger(f);
    std::unique_ptr<store::Connection> readerConnection;
    std::optional<store::Query> reader;
    std::unique_ptr<Peer> peer;
    if (otherProcess) {
        peer = std::make_unique<Peer>(f.dir(), QStringList{"read"});
        QVERIFY(peer->waitReady());
    } else {
        readerConnection = std::make_unique<store::Connection>(ledger::Shared().DbFileName);
        reader = readerConnection->select("SELECT * FROM ルバノ3");
    }

    ledger::LedgerGrid grid;
    ledger::RefreshLedgerList(grid, data::ByDate, "00000000", "99999999", {});
    QVERIFY(!grid.model()->listing()->complete());
    constexpr int kActions = 10;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kActions; ++i)
        registerAndList(grid, i);
    // Ten actions together take far less than one wait for the reader would.
    QVERIFY2(timer.elapsed() < store::busyTimeoutMs / 2, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(count(f, "支出='test'"), kActions);
    QCOMPARE(grid.model()->index(0, 2).data().toString(), QString("test"));

    // A write that takes the log past its limit (a rename of many entries,
    // say): while the other reader reads an older state of the file, the
    // log cannot be copied back whole, and it grows on.
    const auto logSize = [&] { return QFileInfo(f.filePath() + "-wal").size(); };
    f.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i+1<2500) "
           "INSERT INTO ルバノ3 SELECT '20250101', '', 'ｶﾌﾞ', i, 1, i, printf('%-1600d', i), '' FROM n");
    registerAndList(grid, kActions);
    QVERIFY(logSize() > store::kLogLimitBytes);
    idleMoments(grid);
    registerAndList(grid, kActions + 1);
    QVERIFY(logSize() > store::kLogLimitBytes);

    // Once the other reader is gone, the log is copied back while the
    // program is idle, and the next write starts it over, cut back to its
    // limit.
    if (peer)
        QCOMPARE(peer->finish(), 0);
    reader.reset();
    readerConnection.reset();
    idleMoments(grid);
    registerAndList(grid, kActions + 2);
    QVERIFY2(logSize() <= store::kLogLimitBytes, qPrintable(QString::number(logSize())));
    QCOMPARE(grid.model()->index(0, 2).data().toString(), QString("test"));
}

void TestTwoInstances::bothInstancesRegisterAndList()
{
    LedgerFixture f;
    fillLedger(f);
    constexpr int kActions = 20;
    Peer first(f.dir(), {"work", QString::number(kActions)});
    Peer second(f.dir(), {"work", QString::number(kActions)});
    QVERIFY(first.waitReady());
    QVERIFY(second.waitReady());
    first.send("go");
    second.send("go");
    QCOMPARE(first.finish(), 0);
    QCOMPARE(second.finish(), 0);
    QCOMPARE(first.output(), QString());
    QCOMPARE(second.output(), QString());
    QCOMPARE(count(f, "支出='peer'"), 2 * kActions);
    // Neither waited out the busy timeout for the other, not even once.
    QVERIFY2(first.elapsed() < store::busyTimeoutMs, qPrintable(QString::number(first.elapsed())));
    QVERIFY2(second.elapsed() < store::busyTimeoutMs, qPrintable(QString::number(second.elapsed())));
}

void TestTwoInstances::heldFileAbandonsTheActionOnly()
{
    LedgerFixture f;
    fillLedger(f);
    testing::ScriptedInteraction ui;
    QCOMPARE(ledger::Main(testing::kLocale), std::nullopt);
    ledger::EntryScreen* s = ui::LoadedScreen<ledger::EntryScreen>();
    QVERIFY(s);
    s->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s));
    auto fill = [s] {
        s->Text1->setText("20261224");
        testing::fillEntry(*s, {.income = "",
                                .expense = "ﾓﾁ",
                                .price = "500",
                                .quantity = "1",
                                .description = "ｼｮｳｶﾞﾂ",
                                .payment = "ｹﾞﾝｷﾝ"});
    };
    {
        // Another program holds the write lock for longer than the timeout.
        Peer holder(f.dir(), {"write"});
        QVERIFY(holder.waitReady());
        fill();
        // The one test that waits the program's own busy timeout out; the
        // others of a held file shorten it.
        QElapsedTimer waited;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("database is locked"));
        waited.start();
        QTest::mouseClick(s->Command2, Qt::LeftButton);
        QVERIFY2(waited.elapsed() >= store::busyTimeoutMs - 10, qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(ui.shown.size(), 1);
        QCOMPARE(ui.shown[0],
                 QString("ルバノ.MDB は他のプログラムが使用中のため、この操作は行われませんでした。"
                         "しばらくしてからもう一度操作してください。"));
        QCOMPARE(ui.endStatus, std::nullopt);
        QCOMPARE(holder.finish(), 0);
    }
    // Nothing of the action, nor of the other program's rolled back write.
    QCOMPARE(count(f, "支出='ﾓﾁ' OR 適用='held'"), 0);
    QCOMPARE(f.column("SELECT count(*) FROM 支出 WHERE 支出名='ﾓﾁ'"), QStringList({"0"}));

    // The program goes on: the same action now succeeds.
    ui.shown.clear();
    QTest::mouseClick(s->Command2, Qt::LeftButton);
    QCOMPARE(ui.shown, QStringList());
    QCOMPARE(count(f, "支出='ﾓﾁ'"), 1);
    ui::UnloadScreen<ledger::EntryScreen>();
}

void TestTwoInstances::heldFileAbandonsARenameWhole()
{
    LedgerFixture f;
    fillLedger(f);
    testing::ScriptedInteraction ui;
    QCOMPARE(ledger::Main(testing::kLocale), std::nullopt);
    ledger::EntryScreen* s = ui::LoadedScreen<ledger::EntryScreen>();
    QVERIFY(s);
    QTest::mouseClick(s->Command3[2], Qt::LeftButton);  // 支出
    auto* list = ui::LoadedScreen<ledger::MasterListScreen>();
    QVERIFY(list);
    QTest::mouseClick(list->List1->viewport(), Qt::LeftButton, {},
                      list->List1->visualRect(list->List1->model()->index(0, 0)).center());
    QTest::mouseClick(list->Command2, Qt::LeftButton);
    auto* edit = ui::LoadedScreen<ledger::MasterEditScreen>();
    QVERIFY(edit);
    QCOMPARE(edit->Text1->text(), QString("ﾀﾞｲｺﾝ"));
    QTest::mouseClick(edit->Text3, Qt::LeftButton);
    testing::typeInto(edit->Text3, "ｶﾌﾞ");
    {
        const store::testing::ShortBusyTimeout shortWait;
        Peer holder(f.dir(), {"write"});
        QVERIFY(holder.waitReady());
        QTest::mouseClick(edit->Command4, Qt::LeftButton);
        QCOMPARE(ui.shown.size(), 1);
        QVERIFY(ui.shown[0].startsWith("ルバノ.MDB は他のプログラムが使用中のため"));
        QCOMPARE(ui.endStatus, std::nullopt);
        QCOMPARE(holder.finish(), 0);
    }
    // The screens stay as they were, and the file has nothing of the rename.
    QCOMPARE(ui::LoadedScreen<ledger::MasterEditScreen>(), edit);
    QCOMPARE(ui::LoadedScreen<ledger::EntryScreen>(), s);
    QCOMPARE(edit->Text3->text(), QString("ｶﾌﾞ"));
    QCOMPARE(count(f, "支出='ｶﾌﾞ'"), 0);
    QCOMPARE(f.column("SELECT count(*) FROM 支出 WHERE 支出名='ｶﾌﾞ'"), QStringList({"0"}));

    // Once the file is free the same click renames.
    ui.shown.clear();
    QTest::mouseClick(edit->Command4, Qt::LeftButton);
    QCOMPARE(ui.shown, QStringList());
    QCOMPARE(count(f, "支出='ｶﾌﾞ'"), kRows);
    ui::UnloadScreen<ledger::MasterListScreen>();
    ui::UnloadScreen<ledger::EntryScreen>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestTwoInstances::racingConversionsConvertOnce_data()
{
    QTest::addColumn<bool>("writeAheadLog");
    QTest::newRow("write-ahead log") << true;
    QTest::newRow("rollback journal") << false;
}

// Run as on a network folder too (LEDGER_TEST_FILE_SYSTEM): the file then
// ends in the rollback journal, and a file still in the log may be refused,
// with its message, to the one instance that meets the other holding it.
void TestTwoInstances::racingConversionsConvertOnce()
{
    QFETCH(bool, writeAheadLog);
    const bool network = store::folderReachOf(ledger::Shared().DbFileName) == store::FolderReach::OtherComputers;
    const QString refusal = "message: " + ledger::SharedFolderInUseMessage(ledger::Shared().DbFileName);
    std::vector<QVariantList> oldRows;
    for (int i = 0; i < 200; ++i)
        oldRows.push_back({QString("2024%1").arg(1000 + i), "", "ﾀﾞｲｺﾝ", i, 1, i, "ｼｮｸﾋ"});
    for (int round = 0; round < 10; ++round) {
        LedgerFixture f;
        testing::createOldLedgerFile(ledger::Shared().DbFileName, oldRows);
        if (!writeAheadLog)
            f.exec("PRAGMA journal_mode=DELETE");
        Peer first(f.dir(), {"open"});
        Peer second(f.dir(), {"open"});
        QVERIFY(first.waitReady());
        QVERIFY(second.waitReady());
        first.send("go");
        second.send("go");
        const int firstStatus = first.finish();
        const int secondStatus = second.finish();
        QVERIFY2(firstStatus == 0 && secondStatus == 0, qPrintable(first.output() + "\n" + second.output()));
        if (network && writeAheadLog) {
            QVERIFY2(first.output().isEmpty() || second.output().isEmpty(), qPrintable(first.output()));
            for (const QString& output : {first.output(), second.output()})
                QVERIFY2(output.isEmpty() || output == refusal, qPrintable(output));
        } else {
            QCOMPARE(first.output(), QString());
            QCOMPARE(second.output(), QString());
        }
        QCOMPARE(f.column("SELECT count(*) FROM ルバノ3"), QStringList({"200"}));
        QCOMPARE(f.column("SELECT name FROM sqlite_master WHERE name='ルバノ'"), QStringList());
        QCOMPARE(f.column("SELECT count(*) FROM 支払"), QStringList({"2"}));
        QCOMPARE(f.column("PRAGMA journal_mode"), QStringList({network ? "delete" : "wal"}));
    }
}

void TestTwoInstances::busySwitchToTheLogWaitsForTheNextStart()
{
    // The switch into the log, on a folder of this computer.
    const store::testing::FileSystemAs local(testing::kLocalFileSystem);
    LedgerFixture f;
    f.createSampleFile();
    f.exec("PRAGMA journal_mode=DELETE");
    {
        // Another program reads the file in its old mode: the switch cannot
        // have the file to itself, and start-up goes on without it.
        Peer reader(f.dir(), {"read"});
        QVERIFY(reader.waitReady());
        testing::ScriptedInteraction ui;
        const store::testing::ShortBusyTimeout shortWait;
        QVERIFY(ledger::OpenLedgerDatabase());
        QCOMPARE(ui.shown, QStringList());
        QCOMPARE(f.column("PRAGMA journal_mode"), QStringList({"delete"}));
        QCOMPARE(reader.finish(), 0);
    }
    QVERIFY(ledger::OpenLedgerDatabase());
    QCOMPARE(f.column("PRAGMA journal_mode"), QStringList({"wal"}));
}

QTEST_MAIN(TestTwoInstances)
#include "test_twoinstances.moc"
