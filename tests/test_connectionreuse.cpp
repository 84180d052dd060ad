// Connections handed on from one operation to the next inside a reuse
// scope: one connection for operations in turn, one of its own for an
// operation while another holds its connection, what another connection
// wrote seen by the next operation, and nothing kept once the scope ends.
// The file is in the write-ahead log, as on a folder of this computer: its
// log shows when a connection holds the file, and a reader leaves a writer
// alone.
#include "LedgerFixture.h"
#include "app/LedgerApp.h"
#include "store/Connection.h"
#include "store/ConnectionReuse.h"
#include "store/TestHooks.h"

#include <QFileInfo>
#include <QtTest>

namespace {

int entryCount(store::Connection& db) { return db.select("SELECT count(*) FROM ルバノ3").value(0).toInt(); }

}  // namespace

class TestConnectionReuse : public QObject {
    Q_OBJECT
private slots:
    void operationsInTurnShareOneConnection();
    void anOperationWhileAnotherHoldsItsConnectionGetsItsOwn();
    void theNextOperationSeesWhatOthersWrote();
};

void TestConnectionReuse::operationsInTurnShareOneConnection()
{
    const store::testing::FileSystemAs local(testing::kLocalFileSystem);
    testing::LedgerFixture f;
    f.createSampleFile();
    const QString& file = ledger::Shared().DbFileName;
    {
        const store::ConnectionReuse reuse(file);
        sqlite3* first = nullptr;
        {
            store::Connection db(file);
            first = db.handle();
            QCOMPARE(entryCount(db), 3);
        }
        for (int i = 0; i < 2; ++i) {
            store::Connection db(file);
            QCOMPARE(db.handle(), first);
            QCOMPARE(entryCount(db), 3);
        }
        // The kept connection holds the file open.
        QVERIFY(QFileInfo::exists(f.filePath() + "-wal"));
    }
    // Closed with the scope: the last connection took the log with it.
    QVERIFY(!QFileInfo::exists(f.filePath() + "-wal"));
}

void TestConnectionReuse::anOperationWhileAnotherHoldsItsConnectionGetsItsOwn()
{
    const store::testing::FileSystemAs local(testing::kLocalFileSystem);
    testing::LedgerFixture f;
    f.createSampleFile();
    const QString& file = ledger::Shared().DbFileName;
    const store::ConnectionReuse reuse(file);
    { store::Connection warm(file); }
    store::Connection holder(file);  // as the grid's listing
    store::Query rows = holder.select("SELECT 日付 FROM ルバノ3");
    store::Connection other(file);
    QVERIFY(other.handle() != holder.handle());
    // A write of its own while the holder reads.
    other.exec("INSERT INTO ルバノ3 VALUES ('20260101','','ﾀﾞｲｺﾝ',1,1,1,'ｼｮｸﾋ','')");
    QCOMPARE(entryCount(other), 4);
}

void TestConnectionReuse::theNextOperationSeesWhatOthersWrote()
{
    const store::testing::FileSystemAs local(testing::kLocalFileSystem);
    testing::LedgerFixture f;
    f.createSampleFile();
    const QString& file = ledger::Shared().DbFileName;
    store::Connection outsider(file);  // opened before the scope, as another program's
    const store::ConnectionReuse reuse(file);
    {
        store::Connection db(file);
        QCOMPARE(entryCount(db), 3);
    }
    outsider.exec("INSERT INTO ルバノ3 VALUES ('20260101','','ﾀﾞｲｺﾝ',1,1,1,'ｼｮｸﾋ','')");
    store::Connection db(file);
    QVERIFY(db.handle() != outsider.handle());
    QCOMPARE(entryCount(db), 4);
}

QTEST_GUILESS_MAIN(TestConnectionReuse)
#include "test_connectionreuse.moc"
