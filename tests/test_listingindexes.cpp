// The listing indexes of the ledger: a file whose indexes are missing or in
// the single-column form earlier versions made is brought up to date at
// start-up, a converted previous-version file gets them, and a file that
// has them is left as it is.
#include "LedgerFixture.h"
#include "OldLedgerFile.h"
#include "PlainListing.h"
#include "ScriptedInteraction.h"
#include "app/LedgerApp.h"
#include "app/LedgerRange.h"
#include "app/OpenLedger.h"
#include "app/Period.h"
#include "app/SharedLedgerFile.h"
#include "data/Listing.h"
#include "logic/entry/LedgerListing.h"
#include "store/Connection.h"

#include <QtTest>

using testing::LedgerFixture;

namespace {

// The key columns of each index of the ledger that leads with a category
// column: name, collation, and DESC where it is descending (the keys of
// the column's sort order, each turned round).
const std::map<QString, QStringList> kListingIndexes = {
    {"ルバノ3_支出", {"支出 JA DESC", "収入 JA DESC", "日付 BINARY"}},
    {"ルバノ3_適用", {"適用 JA DESC", "支出 JA DESC", "収入 JA DESC", "日付 BINARY"}},
    {"ルバノ3_支払", {"支払 JA DESC", "日付 BINARY"}},
};

std::map<QString, QStringList> listingIndexes(const LedgerFixture& f)
{
    std::map<QString, QStringList> out;
    for (const auto& [name, keys] : kListingIndexes) {
        QStringList actual;
        for (const QVariantList& key :
             f.rows("SELECT name, coll, \"desc\" FROM pragma_index_xinfo(?) WHERE key ORDER BY seqno", {name}))
            actual << key[0].toString() + " " + key[1].toString() + (key[2].toBool() ? " DESC" : "");
        out[name] = actual;
    }
    return out;
}

// The listing in `sortOrder` over the whole range, as the grid shows it.
std::vector<QStringList> listing(int sortOrder)
{
    ledger::LoadLedgerDateRange();
    ledger::LedgerGrid grid;
    ledger::RefreshLedgerList(grid, sortOrder, "00000000", "99999999", {});
    return testing::ListedRows(grid);
}

std::vector<QStringList> plainListing(int sortOrder)
{
    return testing::RowTexts(testing::PlainListingQuery("00000000", "99999999", {}, sortOrder));
}

// The listing equal to the straightforward statement's in every sort order.
void compareListings()
{
    for (int order = data::ByDate; order <= data::ByPayment; ++order)
        QCOMPARE(listing(order), plainListing(order));
}

// The rows of a listing's statement, on the eight columns.
std::vector<QStringList> listingRows(const data::ListingQuery& q)
{
    return testing::RowTexts(data::ListingColumnsQuery(ledger::SharedLedgerFile(), q));
}

// Entries whose rows differ in every sort key of each sort order.
const std::vector<testing::Entry> kEntries = {
    {"20260301", "", "ﾀﾞｲｺﾝ", 100, 1, 100, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"},
    {"20260302", "", "ﾀﾞｲｺﾝ", 120, 1, 120, "ｼｮｸﾋ", "VISAｶｰﾄﾞ"},
    {"20260301", "ｷｭｳﾘｮｳ", "", 300000, 1, 300000, "ｼｭｳﾆｭｳ", ""},
    {"20260303", "", "あめ", 50, 2, 100, "ｵﾔﾂ", "VISAｶｰﾄﾞ"},
};

}  // namespace

class TestListingIndexes : public QObject {
    Q_OBJECT
private slots:
    void startUpBringsTheIndexesUpToDate_data();
    void startUpBringsTheIndexesUpToDate();
    void convertedFileHasTheIndexes();
    void currentIndexesAreLeftAsTheyAre();
    void plansReadTheIndexesInTheListingsOrder_data();
    void plansReadTheIndexesInTheListingsOrder();
};

void TestListingIndexes::startUpBringsTheIndexesUpToDate_data()
{
    QTest::addColumn<QStringList>("statements");  // what makes the file's indexes out of date
    QStringList single;
    for (const char* column : {"支出", "適用", "支払"})
        single << QString("DROP INDEX ルバノ3_%1").arg(column)
               << QString("CREATE INDEX ルバノ3_%1 ON ルバノ3 ( %1 ) ;").arg(column);
    QTest::newRow("single-column, as earlier versions made them") << single;
    QTest::newRow("missing") << QStringList{"DROP INDEX ルバノ3_支出", "DROP INDEX ルバノ3_適用",
                                            "DROP INDEX ルバノ3_支払"};
    // The form of the previous version: the sort order's keys in their own
    // directions.
    QTest::newRow("the keys in the order's own directions")
        << QStringList{"DROP INDEX ルバノ3_支出", "CREATE INDEX ルバノ3_支出 ON ルバノ3 ( 支出,収入,日付 DESC )",
                       "DROP INDEX ルバノ3_適用", "CREATE INDEX ルバノ3_適用 ON ルバノ3 ( 適用,支出,収入,日付 DESC )",
                       "DROP INDEX ルバノ3_支払", "CREATE INDEX ルバノ3_支払 ON ルバノ3 ( 支払,日付 DESC )"};
    QTest::newRow("one in another form")
        << QStringList{"DROP INDEX ルバノ3_支払", "CREATE INDEX ルバノ3_支払 ON ルバノ3 ( 支払, 日付 )"};
}

void TestListingIndexes::startUpBringsTheIndexesUpToDate()
{
    QFETCH(QStringList, statements);
    LedgerFixture f;
    f.createEmptyLedger();
    f.insert(kEntries);
    for (const QString& sql : statements)
        f.exec(sql);
    QVERIFY(listingIndexes(f) != kListingIndexes);
    const auto rowsBefore = f.rows("SELECT * FROM ルバノ3 ORDER BY rowid");

    testing::ScriptedInteraction ui;
    QVERIFY(ledger::OpenLedgerDatabase());
    QCOMPARE(ui.shown, QStringList());
    QVERIFY(ledger::Shared().LedgerAidsKept);
    QCOMPARE(listingIndexes(f), kListingIndexes);
    QCOMPARE(f.rows("SELECT * FROM ルバノ3 ORDER BY rowid"), rowsBefore);
    QCOMPARE(f.column("PRAGMA integrity_check"), QStringList({"ok"}));
    compareListings();
}

void TestListingIndexes::convertedFileHasTheIndexes()
{
    LedgerFixture f;
    testing::createOldLedgerFile(f.filePath(), {{"20260301", "", "ﾀﾞｲｺﾝ", 100.0, 1.0, 100.0, "ｼｮｸﾋ"},
                                                {"20260302", "ｷｭｳﾘｮｳ", "", 300000.0, 1.0, 300000.0, "ｼｭｳﾆｭｳ"},
                                                {"20260303", "", "あめ", 50.0, 2.0, 100.0, "ｵﾔﾂ"}});
    testing::ScriptedInteraction ui;
    QVERIFY(ledger::OpenLedgerDatabase());
    QCOMPARE(ui.shown, QStringList());
    QCOMPARE(listingIndexes(f), kListingIndexes);
    QCOMPARE(f.column("SELECT count(*) FROM ルバノ3"), QStringList({"3"}));
    compareListings();
}

void TestListingIndexes::currentIndexesAreLeftAsTheyAre()
{
    LedgerFixture f;
    f.createEmptyLedger();
    f.insert(kEntries);
    const QString pages = "SELECT name, rootpage FROM sqlite_master WHERE type='index' ORDER BY name";
    const auto before = f.rows(pages);
    testing::ScriptedInteraction ui;
    QVERIFY(ledger::OpenLedgerDatabase());
    QCOMPARE(listingIndexes(f), kListingIndexes);
    QCOMPARE(f.rows(pages), before);
}

void TestListingIndexes::plansReadTheIndexesInTheListingsOrder_data()
{
    QTest::addColumn<int>("sortOrder");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("expense");
    QTest::addColumn<QString>("payment");
    QTest::addColumn<qlonglong>("named");  // of 1000 entries, by each filter; 0: no counts
    QTest::addColumn<QString>("index");    // the index the plan reads in the listing's order

    const char* const orders[] = {"日付順", "適用順", "支出順", "支払順"};
    const char* const leading[] = {"ルバノ3_日付", "ルバノ3_適用", "ルバノ3_支出", "ルバノ3_支払"};
    for (int order = data::ByDate; order <= data::ByPayment; ++order) {
        // No filter, and a frequent one: the order's own index.
        QTest::addRow("%s, no filter", orders[order]) << order << "" << "" << "" << 0LL << leading[order];
        QTest::addRow("%s, a frequent expense", orders[order])
            << order << "" << "ﾀﾞｲｺﾝ" << "" << 900LL << leading[order];
    }
    // A rare filter whose index goes on with the order's keys.
    QTest::newRow("適用順, a rare description") << int(data::ByDescription) << "ｼｮｸﾋ" << "" << "" << 10LL
                                                << "ルバノ3_適用";
    QTest::newRow("支出順, a rare description") << int(data::ByExpense) << "ｼｮｸﾋ" << "" << "" << 10LL
                                                << "ルバノ3_適用";
    QTest::newRow("支出順, a rare expense") << int(data::ByExpense) << "" << "ﾀﾞｲｺﾝ" << "" << 10LL << "ルバノ3_支出";
    QTest::newRow("支出順, a rare description and expense")
        << int(data::ByExpense) << "ｼｮｸﾋ" << "ﾀﾞｲｺﾝ" << "" << 10LL << "ルバノ3_適用";
    QTest::newRow("支払順, a rare payment") << int(data::ByPayment) << "" << "" << "ｹﾞﾝｷﾝ" << 10LL << "ルバノ3_支払";
    QTest::newRow("日付順, a rare payment") << int(data::ByDate) << "" << "" << "ｹﾞﾝｷﾝ" << 10LL << "ルバノ3_支払";
}

// Each listing index read backwards gives its sort order's keys: the plans
// that read it for the listing's order leave only the rows that agree in
// all of them to sort, never the whole listing.
void TestListingIndexes::plansReadTheIndexesInTheListingsOrder()
{
    QFETCH(int, sortOrder);
    QFETCH(QString, description);
    QFETCH(QString, expense);
    QFETCH(QString, payment);
    QFETCH(qlonglong, named);
    QFETCH(QString, index);
    LedgerFixture f;
    f.createEmptyLedger();
    f.insert(kEntries);
    f.insert({{"20000101", "", "ﾀﾞｲｺﾝ", 1, 1, 1, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"}});  // a wide range
    ledger::LoadLedgerDateRange();

    const ledger::CategoryNames filters{.description = description, .expense = expense, .payment = payment};
    std::optional<data::ListingCounts> counts;
    if (named > 0) {
        counts.emplace();
        counts->entries = 1000;
        for (ledger::MasterKind kind : ledger::kMasterKinds)
            counts->named[kind] = filters[kind].isEmpty() ? 0 : named;
    }
    const data::ListingQuery q = data::BuildListingQuery(ledger::SharedLedgerFile(), "20000101", "20261231", filters,
                                                         sortOrder, ledger::SharedLedgerRange(), counts);
    QStringList plan;
    for (const QVariantList& row : f.rows("EXPLAIN QUERY PLAN " + q.sql, q.values))
        plan << row.last().toString();
    const QString shown = q.sql + "\n" + plan.join('\n');
    QVERIFY2(plan.value(0).contains(" INDEX " + index + " ") || plan.value(0).endsWith(" INDEX " + index),
             qPrintable(shown));
    QVERIFY2(!plan.contains("USE TEMP B-TREE FOR ORDER BY"), qPrintable(shown));
    QCOMPARE(listingRows(q), testing::RowTexts(testing::PlainListingQuery("20000101", "20261231", filters, sortOrder)));
}

QTEST_GUILESS_MAIN(TestListingIndexes)
#include "test_listingindexes.moc"
