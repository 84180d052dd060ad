// The grid's listing held to the straightforward statement (the sort
// table's clause on the eight columns, nothing steering the engine): the
// same rows in the same order, on ledgers of a few thousand entries stored
// out of date order, one spread over its names and one where one name of
// each kind holds most entries, with names that only the Japanese order's
// tie-break tells apart, over periods and every kind of filter set (alone,
// in pairs, triples, all four, blank and unknown names); the totals over
// the same table, bit for bit; and a listing that stays one snapshot of the
// file while another connection writes, until the next listing.
#include "AnalysisReference.h"
#include "LedgerFixture.h"
#include "PlainListing.h"
#include "ScriptedInteraction.h"
#include "app/LedgerApp.h"
#include "app/LedgerRange.h"
#include "app/Period.h"
#include "app/SharedLedgerFile.h"
#include "logic/entry/LedgerListing.h"
#include "data/KeptPairSums.h"
#include "store/Connection.h"
#include "store/LogUpkeep.h"
#include "store/TestHooks.h"

#include <QtTest>

#include <algorithm>
#include <bit>
#include <map>
#include <random>
#include <set>

using testing::Entry;
using testing::LedgerFixture;

namespace {

constexpr int kEntries = 3000;
// From how many expense entries in a year a name is frequent for the sums
// by combinations of names: on the even ledger every name is, no
// description and expense together; on the skewed one the first name of
// each kind and the first description and expense together, none of the
// others.
constexpr long long kFrequentEntries = 30;

// Names of each kind. ICU's "ja" order calls ｼｮｸﾋ, ショクヒ and しょくひ
// equal, and ダイコン and だいこん, ABC and ＡＢＣ, ＶＩＳＡ and VISA: only
// the comparison of their bytes that follows orders them. The first name
// of each list is the one a skewed ledger books most entries under.
const QStringList kDescriptions = {"ｼｮｸﾋ", "ショクヒ", "しょくひ", "光熱費", "ABC", "ＡＢＣ", "交際費"};
const QStringList kExpenses = {"ダイコン", "だいこん", "ﾀﾞｲｺﾝ", "米", "ABC", "ＡＢＣ", "電気代", "ガス代"};
const QStringList kIncomes = {"ｷｭｳﾘｮｳ", "きゅうりょう", "キュウリョウ", "賞与"};
const QStringList kPayments = {"ｹﾞﾝｷﾝ", "VISA", "ＶＩＳＡ", "口座振替", ""};

enum class Spread { Even, Skewed };

// Entries dated 2020 to 2026 in no order; every tenth an income. Prices
// repeat, so that some rows tie on every sort key and others on all but
// their amount.
std::vector<Entry> ledgerEntries(Spread spread)
{
    std::mt19937 rng(spread == Spread::Even ? 1 : 2);
    const auto pick = [&](const QStringList& names) {
        if (spread == Spread::Skewed && rng() % 4 != 0)
            return names[0];
        return names[static_cast<int>(rng() % static_cast<unsigned>(names.size()))];
    };
    std::vector<Entry> out;
    for (int i = 0; i < kEntries; ++i) {
        const QDate day = QDate(2020, 1, 1).addDays(static_cast<int>(rng() % 2557));
        const double price = 10.0 * (1 + rng() % 5);
        Entry e;
        e.date = day.toString("yyyyMMdd");
        if (rng() % 10 == 0) {
            e.income = pick(kIncomes);
            e.description = "ｼｭｳﾆｭｳ";
        } else {
            e.expense = pick(kExpenses);
            e.description = pick(kDescriptions);
        }
        e.unitPrice = price;
        e.quantity = rng() % 3 ? 1 : 0.5;
        e.amount = price * e.quantity;
        e.payment = pick(kPayments);
        out.push_back(e);
    }
    return out;
}

// The rows of a listing with the same sort keys, in the order listed, each
// group as the multiset of its rows' texts: two listings agree when they
// give the same groups in the same order, whatever the order within one.
using Groups = std::vector<std::pair<QStringList, std::multiset<QStringList>>>;

Groups groupsOf(const std::vector<QStringList>& rows, int sortOrder)
{
    const std::vector<int> keys = testing::SortKeyColumns(sortOrder);
    Groups groups;
    for (const QStringList& row : rows) {
        const QStringList k = testing::KeysOf(row, keys);
        if (groups.empty() || groups.back().first != k)
            groups.push_back({k, {}});
        groups.back().second.insert(row);
    }
    return groups;
}

std::vector<QStringList> plainRows(const QString& start, const QString& end, const ledger::CategoryNames& filters,
                                   int sortOrder)
{
    return testing::RowTexts(testing::PlainListingQuery(start, end, filters, sortOrder));
}

const char* const kOrderNames[] = {"日付順", "適用順", "支出順", "支払順"};

}  // namespace

class TestListing : public QObject {
    Q_OBJECT
private slots:
    void listsWhatTheStraightforwardStatementLists_data();
    void listsWhatTheStraightforwardStatementLists();
    void totalsAreThoseOfTheStraightforwardStatements_data();
    void totalsAreThoseOfTheStraightforwardStatements();
    void keptCombinationsAreThoseOfFrequentNames_data();
    void keptCombinationsAreThoseOfFrequentNames();
    void listingStaysOneSnapshotUntilTheNext_data();
    void listingStaysOneSnapshotUntilTheNext();
    void grownLogTakesANewSnapshotOfTheSameRows_data();
    void grownLogTakesANewSnapshotOfTheSameRows();
    void cleanupTestCase() { ledgers_.clear(); }

private:
    LedgerFixture& ledger(Spread spread);
    struct PeriodAndFilters {
        QString start, end;
        ledger::CategoryNames filters;
    };
    // The period and filters of the current row of addPeriodAndFilterRows,
    // its ledger made the current one; an empty period is the ledger's
    // whole range.
    PeriodAndFilters rowPeriodAndFilters();
    std::map<Spread, std::unique_ptr<LedgerFixture>> ledgers_;
};

LedgerFixture& TestListing::ledger(Spread spread)
{
    auto& slot = ledgers_[spread];
    if (!slot) {
        slot = std::make_unique<LedgerFixture>();
        slot->createEmptyLedger();
        store::testing::setFrequentEntries(kFrequentEntries);
        slot->insertAtOnce(ledgerEntries(spread));
        store::testing::setFrequentEntries(testing::kFrequentEntries);
    }
    QDir::setCurrent(slot->dir());
    ledger::LoadLedgerDateRange();
    // The fixture made the sums beside the ledger, as start-up finds them:
    // the plans read their counts.
    ledger::Shared().LedgerAidsKept = true;
    return *slot;
}

namespace {

// The table of ledgers, periods and filters, each row in every sort order
// when `withOrders` (a column "sortOrder"), otherwise once.
void addPeriodAndFilterRows(bool withOrders)
{
    QTest::addColumn<int>("spread");
    QTest::addColumn<QString>("start");  // empty: the ledger's first date
    QTest::addColumn<QString>("end");    // empty: the ledger's last date
    QTest::addColumn<QString>("description");  // the filters; empty for none
    QTest::addColumn<QString>("income");
    QTest::addColumn<QString>("expense");
    QTest::addColumn<QString>("payment");
    if (withOrders)
        QTest::addColumn<int>("sortOrder");

    struct Period {
        const char* name;
        QString start, end;
    };
    const Period periods[] = {
        {"whole range", "", ""},
        {"narrow", "20230301", "20230331"},  // within a twentieth of the range: read by date
        {"wide, in the middle", "20220101", "20231231"},
        {"days and months at both ends", "20210215", "20250310"},
        {"empty", "20300101", "20301231"},
        {"start after end", "20250101", "20240101"},
    };
    struct Filter {
        const char* name;
        ledger::CategoryNames names;
    };
    // Each filter alone, then pairs, triples and all four: the names most
    // entries of a skewed ledger share, rare ones, names the Japanese
    // order's tie-break alone tells from those, blanks and unknown names.
    const Filter filters[] = {
        {"no filter", {}},
        {"description", {.description = "ｼｮｸﾋ"}},
        {"description tied in the Japanese order", {.description = "ショクヒ"}},
        {"expense", {.expense = "ダイコン"}},
        {"income", {.income = "ｷｭｳﾘｮｳ"}},
        {"payment", {.payment = "ＶＩＳＡ"}},
        {"unknown name", {.expense = "ﾅｲﾓﾉ"}},
        {"blank", {.description = "   "}},
        {"description and expense", {.description = "ｼｮｸﾋ", .expense = "ダイコン"}},
        {"description and payment", {.description = "ｼｮｸﾋ", .payment = "ｹﾞﾝｷﾝ"}},
        {"expense and payment", {.expense = "ダイコン", .payment = "ｹﾞﾝｷﾝ"}},
        {"income and payment", {.income = "ｷｭｳﾘｮｳ", .payment = "ｹﾞﾝｷﾝ"}},
        {"rare description, frequent payment", {.description = "交際費", .payment = "ｹﾞﾝｷﾝ"}},
        {"tied description and tied expense", {.description = "しょくひ", .expense = "だいこん"}},
        {"pair with a blank", {.description = "ｼｮｸﾋ", .expense = "  ", .payment = "ＶＩＳＡ"}},
        {"pair with an unknown name", {.expense = "ﾅｲﾓﾉ", .payment = "ｹﾞﾝｷﾝ"}},
        {"description, expense and payment", {.description = "ｼｮｸﾋ", .expense = "ﾀﾞｲｺﾝ", .payment = "ｹﾞﾝｷﾝ"}},
        {"the most frequent three", {.description = "ｼｮｸﾋ", .expense = "ダイコン", .payment = "ｹﾞﾝｷﾝ"}},
        {"all four", {.description = "ｼｭｳﾆｭｳ", .income = "ｷｭｳﾘｮｳ", .expense = "ダイコン", .payment = "ｹﾞﾝｷﾝ"}},
    };
    for (Spread spread : {Spread::Even, Spread::Skewed})
        for (const Period& p : periods)
            for (const Filter& f : filters)
                for (int order = data::ByDate; order <= (withOrders ? data::ByPayment : data::ByDate); ++order) {
                    const char* const ledgerName = spread == Spread::Even ? "even" : "skewed";
                    QTestData& row = withOrders ? QTest::addRow("%s, %s, %s, %s", ledgerName, p.name, f.name,
                                                                kOrderNames[order])
                                                : QTest::addRow("%s, %s, %s", ledgerName, p.name, f.name);
                    row << int(spread) << p.start << p.end << f.names.description << f.names.income
                        << f.names.expense << f.names.payment;
                    if (withOrders)
                        row << order;
                }
}

}  // namespace

TestListing::PeriodAndFilters TestListing::rowPeriodAndFilters()
{
    QFETCH(int, spread);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, description);
    QFETCH(QString, income);
    QFETCH(QString, expense);
    QFETCH(QString, payment);
    ledger(Spread(spread));
    if (start.isEmpty()) {
        start = ledger::Shared().LedgerMinDate;
        end = ledger::Shared().LedgerMaxDate;
    }
    return {start, end, {.description = description, .income = income, .expense = expense, .payment = payment}};
}

void TestListing::listsWhatTheStraightforwardStatementLists_data() { addPeriodAndFilterRows(true); }

void TestListing::listsWhatTheStraightforwardStatementLists()
{
    QFETCH(int, sortOrder);
    const auto [start, end, filters] = rowPeriodAndFilters();

    ledger::LedgerGrid grid;
    ledger::RefreshLedgerList(grid, sortOrder, start, end, filters);
    const std::vector<QStringList> listed = testing::ListedRows(grid);
    const std::vector<QStringList> expected = plainRows(start, end, filters, sortOrder);
    QCOMPARE(listed.size(), expected.size());
    QVERIFY(groupsOf(listed, sortOrder) == groupsOf(expected, sortOrder));
}

void TestListing::totalsAreThoseOfTheStraightforwardStatements_data() { addPeriodAndFilterRows(false); }

void TestListing::totalsAreThoseOfTheStraightforwardStatements()
{
    const auto [start, end, filters] = rowPeriodAndFilters();
    const data::PeriodTotals ours = ledger::ComputePeriodTotals(start, end, filters);
    store::Connection db(ledger::Shared().DbFileName);
    const data::PeriodTotals plain = testing::referenceTotals(db, start, end, filters);
    QCOMPARE(std::bit_cast<quint64>(ours.expenseQuantity), std::bit_cast<quint64>(plain.expenseQuantity));
    QCOMPARE(std::bit_cast<quint64>(ours.expenseAmount), std::bit_cast<quint64>(plain.expenseAmount));
    QCOMPARE(std::bit_cast<quint64>(ours.incomeAmount), std::bit_cast<quint64>(plain.incomeAmount));
}

void TestListing::keptCombinationsAreThoseOfFrequentNames_data()
{
    QTest::addColumn<int>("spread");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("expense");
    QTest::addColumn<QString>("payment");
    QTest::addColumn<bool>("kept");  // the expense sums read from the sums by combinations
    const auto row = [](const char* name, Spread spread, const char* d, const char* x, const char* p, bool kept) {
        QTest::newRow(name) << int(spread) << QString(d) << QString(x) << QString(p) << kept;
    };
    row("even, two frequent names", Spread::Even, "光熱費", "米", "", true);
    row("even, description and payment", Spread::Even, "ＡＢＣ", "", "VISA", true);
    row("even, expense and payment", Spread::Even, "", "だいこん", "口座振替", true);
    row("even, three names never frequent together", Spread::Even, "ｼｮｸﾋ", "ダイコン", "ｹﾞﾝｷﾝ", false);
    row("skewed, the frequent pair", Spread::Skewed, "ｼｮｸﾋ", "ダイコン", "", true);
    row("skewed, the frequent three", Spread::Skewed, "ｼｮｸﾋ", "ダイコン", "ｹﾞﾝｷﾝ", true);
    row("skewed, a rare description", Spread::Skewed, "交際費", "ダイコン", "", false);
    row("skewed, a rare payment", Spread::Skewed, "", "ダイコン", "ＶＩＳＡ", false);
    row("skewed, a rare expense in three", Spread::Skewed, "ｼｮｸﾋ", "ﾀﾞｲｺﾝ", "ｹﾞﾝｷﾝ", false);
    row("a name tied in the Japanese order", Spread::Skewed, "ショクヒ", "ダイコン", "", false);
    row("an unknown name", Spread::Even, "光熱費", "ﾅｲﾓﾉ", "", false);
    row("one filter alone", Spread::Even, "光熱費", "", "", false);
}

void TestListing::keptCombinationsAreThoseOfFrequentNames()
{
    QFETCH(int, spread);
    QFETCH(QString, description);
    QFETCH(QString, expense);
    QFETCH(QString, payment);
    QFETCH(bool, kept);
    ledger(Spread(spread));
    const ledger::CategoryNames filters{.description = description, .expense = expense, .payment = payment};
    store::Connection db(ledger::Shared().DbFileName);
    const auto check = [&](const QString& start, const QString& end, bool keptHere) {
        const auto sums = data::KeptSums::of(db, ledger::SharedLedgerFile(), start, end);
        QVERIFY(sums);
        const auto pairs = data::KeptPairExpenses(db, ledger::SharedLedgerFile(), *sums, filters);
        QCOMPARE(pairs.has_value(), keptHere);
        const data::PeriodTotals plain = testing::referenceTotals(db, start, end, filters);
        if (pairs) {
            QCOMPARE(std::bit_cast<quint64>(pairs->quantity), std::bit_cast<quint64>(plain.expenseQuantity));
            QCOMPARE(std::bit_cast<quint64>(pairs->amount), std::bit_cast<quint64>(plain.expenseAmount));
        }
        const data::PeriodTotals ours = ledger::ComputePeriodTotals(start, end, filters);
        QCOMPARE(std::bit_cast<quint64>(ours.expenseAmount), std::bit_cast<quint64>(plain.expenseAmount));
    };
    check("20200101", "20261231", kept);
    check("20210215", "20250310", kept);
    check("20230301", "20230331", false);  // no whole year: read from the ledger by date
}

void TestListing::listingStaysOneSnapshotUntilTheNext_data()
{
    QTest::addColumn<int>("sortOrder");
    QTest::addColumn<QString>("write");
    const QStringList writes = {
        // A register.
        "INSERT INTO ルバノ3 VALUES ('20230315','','ダイコン',10,1,10,'ｼｮｸﾋ','ｹﾞﾝｷﾝ')",
        // A change: the rows of an entry replaced, in one transaction.
        "UPDATE ルバノ3 SET 単価=単価+1, 金額=金額+1 WHERE rowid IN (SELECT rowid FROM ルバノ3 ORDER BY 支出 LIMIT 50)",
        // A delete of rows both shown already and not yet read.
        "DELETE FROM ルバノ3 WHERE rowid % 7 = 0",
    };
    const char* const names[] = {"register", "change", "delete"};
    for (int order = data::ByDate; order <= data::ByPayment; ++order)
        for (int w = 0; w < writes.size(); ++w)
            QTest::addRow("%s, %s", kOrderNames[order], names[w]) << order << writes[w];
}

void TestListing::listingStaysOneSnapshotUntilTheNext()
{
    QFETCH(int, sortOrder);
    QFETCH(QString, write);
    // A copy of the even ledger, which this test writes to.
    const QString even = ledger(Spread::Even).filePath();
    LedgerFixture f;
    QVERIFY(QFile::copy(even, f.filePath()));
    // The one snapshot of the write-ahead log (ListingRows.h).
    f.exec("PRAGMA journal_mode=WAL");
    ledger::LoadLedgerDateRange();
    const QString start = ledger::Shared().LedgerMinDate;
    const QString end = ledger::Shared().LedgerMaxDate;
    const std::vector<QStringList> before = plainRows(start, end, {}, sortOrder);

    ledger::LedgerGrid grid;
    ledger::RefreshLedgerList(grid, sortOrder, start, end, {});
    ledger::LedgerGridModel* m = grid.model();
    QVERIFY(!m->listing()->complete());
    // The first screen read, as the grid shows it.
    const int shown = std::min(m->rowCount(), 30);
    for (int r = 0; r < shown; ++r)
        m->displayText(r, 0);

    {
        store::Connection writer(ledger::Shared().DbFileName);
        store::Transaction t(writer);
        writer.exec(write);
        t.commit();
    }
    QVERIFY(plainRows(start, end, {}, sortOrder) != before);

    // The rest of the listing, read after the write, is of the file as it
    // was: no row twice, none missing, none changed.
    const std::vector<QStringList> listed = testing::ListedRows(grid);
    QCOMPARE(listed.size(), before.size());
    QVERIFY(groupsOf(listed, sortOrder) == groupsOf(before, sortOrder));

    // The next listing shows the file as it is now.
    ledger::RefreshLedgerList(grid, sortOrder, start, end, {});
    const std::vector<QStringList> after = plainRows(start, end, {}, sortOrder);
    const std::vector<QStringList> relisted = testing::ListedRows(grid);
    QCOMPARE(relisted.size(), after.size());
    QVERIFY(groupsOf(relisted, sortOrder) == groupsOf(after, sortOrder));
}

void TestListing::grownLogTakesANewSnapshotOfTheSameRows_data()
{
    QTest::addColumn<bool>("othersWrite");
    QTest::newRow("nobody writes meanwhile") << false;
    QTest::newRow("another connection writes meanwhile") << true;
}

void TestListing::grownLogTakesANewSnapshotOfTheSameRows()
{
    QFETCH(bool, othersWrite);
    const QString even = ledger(Spread::Even).filePath();
    LedgerFixture f;
    QVERIFY(QFile::copy(even, f.filePath()));
    f.exec("PRAGMA journal_mode=WAL");
    ledger::LoadLedgerDateRange();
    const QString start = "20200101";
    const QString end = ledger::Shared().LedgerMaxDate;

    ledger::LedgerGrid grid;
    ledger::RefreshLedgerList(grid, data::ByExpense, start, end, {});
    // Writes that take the log past its limit, before the period, and the
    // listing made again.
    f.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i+1<1250) "
           "INSERT INTO ルバノ3 SELECT '20190101', '', 'ｶﾌﾞ', i, 1, i, printf('%-3200d', i), '' FROM n");
    QVERIFY(store::logIsLarge(ledger::Shared().DbFileName));
    ledger::RefreshLedgerList(grid, data::ByExpense, start, end, {});
    ledger::LedgerGridModel* m = grid.model();
    const int shown = m->rowCount();
    const QStringList firstRow = {m->displayText(0, 0), m->displayText(0, 2), m->displayText(0, 3)};
    if (othersWrite)
        f.exec("INSERT INTO ルバノ3 VALUES ('20240101','','ABC',1,1,1,'ABC','')");
    QSignalSpy reset(m, &QAbstractItemModel::modelReset);

    // The upkeep reads the rest of the listing first, then takes its new snapshot.
    for (int slice = 0; slice < 10 && !m->listing()->complete(); ++slice)
        grid.keepLogSmall();
    QVERIFY(m->listing()->complete());
    QCOMPARE(reset.count(), 0);
    grid.keepLogSmall();
    if (!othersWrite) {
        // The same listing goes on: the rows shown stay, with every row
        // read meanwhile after them.
        QCOMPARE(reset.count(), 0);
        QVERIFY(m->rowCount() >= shown);
        QCOMPARE(m->rowCount(), m->listing()->read());
        QCOMPARE(QStringList({m->displayText(0, 0), m->displayText(0, 2), m->displayText(0, 3)}), firstRow);
    } else {
        // The file changed since the listing began: it is made again.
        QCOMPARE(reset.count(), 1);
    }
    const std::vector<QStringList> listed = testing::ListedRows(grid);
    const std::vector<QStringList> expected = plainRows(start, end, {}, data::ByExpense);
    QCOMPARE(listed.size(), expected.size());
    QVERIFY(groupsOf(listed, data::ByExpense) == groupsOf(expected, data::ByExpense));
}

QTEST_GUILESS_MAIN(TestListing)
#include "test_listing.moc"
