// A ledger larger than the grid reads at once: the grid shows its first
// rows without reading the rest, and while it holds the listing open, other
// connections still write to the file.
#include "LedgerFixture.h"
#include "ScriptedInteraction.h"
#include "app/LedgerApp.h"
#include "logic/entry/LedgerListing.h"
#include "store/Connection.h"

#include "store/TestHooks.h"

#include <QtTest>

using testing::LedgerFixture;

class TestLargeLedger : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void gridReadsOnlyWhatItShows();
    void othersWriteWhileTheListingIsOpen();
    void cleanupTestCase()
    {
        fixture_.reset();
        local_.reset();
    }

private:
    // Twice the rows the grid may hold after a fetch (10000 below): a grid
    // that read every row shows itself, and the ledger is built at once.
    static constexpr int kEntries = 20000;
    // On a folder of this computer, in the write-ahead log: the grid reads
    // only what it shows, and others write while its snapshot stays open.
    // On a network folder it reads every rowid at once (test_networkfolder).
    std::optional<store::testing::FileSystemAs> local_;
    std::unique_ptr<LedgerFixture> fixture_;
};

void TestLargeLedger::initTestCase()
{
    local_.emplace(testing::kLocalFileSystem);
    fixture_ = std::make_unique<LedgerFixture>();
    fixture_->createEmptyLedger();
    // Dates over 27 years (20261228 the last); one category of each kind.
    fixture_->insertGenerated(kEntries, "printf('%04d%02d%02d', 2000 + i % 27, 1 + i % 12, 1 + i % 28), '', "
                                        "'ﾀﾞｲｺﾝ', i % 1000, 1, i % 1000, 'ｼｮｸﾋ', 'ｹﾞﾝｷﾝ'");
    QCOMPARE(fixture_->column("SELECT count(*) FROM ルバノ3"), QStringList({QString::number(kEntries)}));
}

void TestLargeLedger::gridReadsOnlyWhatItShows()
{
    ledger::LedgerGrid grid;
    ledger::RefreshLedgerList(grid, data::ByDate, "00000000", "99999999", {});
    ledger::LedgerGridModel* model = grid.model();
    // Every row counted, the first screen's rowids read.
    QCOMPARE(model->rowCount(), kEntries);
    QVERIFY(model->listing()->read() < 10000);
    QCOMPARE(model->index(0, 0).data().toString(), QString("20261228"));
    // The last row reads the rowids of its block from the listing's end,
    // none of those between.
    QCOMPARE(model->index(kEntries - 1, 0).data().toString(), QString("20000101"));
    QVERIFY(model->listing()->readFromTheEnd() > 0);
    QVERIFY(model->listing()->read() + model->listing()->readFromTheEnd() < 10000);
}

void TestLargeLedger::othersWriteWhileTheListingIsOpen()
{
    ledger::LedgerGrid grid;
    ledger::RefreshLedgerList(grid, data::ByDate, "00000000", "99999999", {});
    QVERIFY(!grid.model()->listing()->complete());

    // A register, a change (delete and insert in one transaction) and a delete.
    store::Connection writer(ledger::Shared().DbFileName);
    writer.exec("INSERT INTO ルバノ3 VALUES ('20301231','','ﾆﾝｼﾞﾝ',150,1,150,'ｼｮｸﾋ','')");
    {
        store::Transaction change(writer);
        writer.exec("DELETE FROM ルバノ3 WHERE 日付='20301231'");
        writer.exec("INSERT INTO ルバノ3 VALUES ('20301231','','ﾆﾝｼﾞﾝ',160,1,160,'ｼｮｸﾋ','')");
        change.commit();
    }
    writer.exec("UPDATE 設定 SET 画面背景='255'");
    QCOMPARE(fixture_->column("SELECT 金額 FROM ルバノ3 WHERE 日付='20301231'"), QStringList({"160"}));

    // The open listing still shows the ledger as it was: the new entry is
    // not in it, and its first row is still there.
    QCOMPARE(grid.model()->index(0, 0).data().toString(), QString("20261228"));

    // The listing made afresh shows the new entry first.
    ledger::RefreshLedgerList(grid, data::ByDate, "00000000", "99999999", {});
    QCOMPARE(grid.model()->index(0, 5).data().toString(), QString("160"));
}

QTEST_GUILESS_MAIN(TestLargeLedger)
#include "test_largeledger.moc"
