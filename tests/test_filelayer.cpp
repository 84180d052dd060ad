// The program's file layer: the folder of a log made anew is synced, once;
// while a connection holds the log open, the commits of the connections
// opened meanwhile sync the log alone.
#include "LedgerFixture.h"
#include "app/LedgerApp.h"
#include "store/Connection.h"
#include "store/FileLayer.h"
#include "store/TestHooks.h"

#include <QFileInfo>
#include <QtTest>

using store::testing::DiskCounts;
using store::testing::diskCounts;

namespace {

void registerOne(int i)
{
    store::Connection db(ledger::Shared().DbFileName);
    db.exec("INSERT INTO ルバノ3 VALUES ('20260101','','ﾀﾞｲｺﾝ',?,1,1,'ｼｮｸﾋ','')", {i});
}

}  // namespace

class TestFileLayer : public QObject {
    Q_OBJECT
private slots:
    // Every test here is of the log, kept on a folder of this computer.
    void initTestCase()
    {
        store::testing::setFileSystemType(testing::kLocalFileSystem);
        store::testing::countEngineFolderSyncs();
    }
    void aNewLogHasItsFolderSyncedOnce();
    void commitsWhileTheLogIsHeldSyncTheLogAlone();
};

void TestFileLayer::aNewLogHasItsFolderSyncedOnce()
{
    testing::LedgerFixture f;
    f.createEmptyLedger();
    // The last connection closed took the log with it.
    QVERIFY(!QFileInfo::exists(f.filePath() + "-wal"));
    const DiskCounts before = diskCounts();
    {
        store::Connection db(ledger::Shared().DbFileName);
        db.exec("INSERT INTO ルバノ3 VALUES ('20260101','','ﾀﾞｲｺﾝ',1,1,1,'ｼｮｸﾋ','')");
        db.exec("INSERT INTO ルバノ3 VALUES ('20260102','','ﾀﾞｲｺﾝ',1,1,1,'ｼｮｸﾋ','')");
    }
    QCOMPARE((diskCounts() - before).folderSyncs, 1);
}

void TestFileLayer::commitsWhileTheLogIsHeldSyncTheLogAlone()
{
    testing::LedgerFixture f;
    f.createEmptyLedger();
    store::Connection holder(ledger::Shared().DbFileName);  // as the grid's connection
    QCOMPARE(holder.select("SELECT count(*) FROM ルバノ3").value(0).toInt(), 0);
    registerOne(0);  // the log's first commit also syncs its header
    for (int i = 1; i <= 5; ++i) {
        const DiskCounts before = diskCounts();
        registerOne(i);
        const DiskCounts done = diskCounts() - before;
        QCOMPARE(done.folderSyncs, 0);
        QCOMPARE(done.fileSyncs, 1);
    }
    QCOMPARE(f.column("SELECT count(*) FROM ルバノ3"), QStringList({"6"}));
}

QTEST_GUILESS_MAIN(TestFileLayer)
#include "test_filelayer.moc"
