// The entry screen's grid spans the whole listing from its first screen:
// its scroll bar reaches every row, and Ctrl+End, Ctrl+Home and a drag of
// the scroll bar's thumb show the rows of the listing's order there at
// once, before the idle moments have read the listing's rowids (that
// reading held back), on a real file offscreen; a second program writing
// meanwhile mixes nothing of its rows into the listing. The count the grid
// takes before its first row is checked apart against a count of the
// straightforward statement, over rows that are expenses, incomes, both
// and neither, with and without kept sums, and the statement that reads
// the listing's end against the listing backwards, ties included.
//
// Run with LEDGER_TEST_FILE_SYSTEM=0x6969 the file is in the rollback
// journal, and the same must hold.
#include "LedgerFixture.h"
#include "PlainListing.h"
#include "ScreenTest.h"
#include "ScriptedInteraction.h"
#include "ScrollThumb.h"
#include "app/LedgerApp.h"
#include "app/Period.h"
#include "app/SharedLedgerFile.h"
#include "data/ListingCount.h"
#include "logic/entry/LedgerGridModel.h"
#include "Peer.h"
#include "data/Listing.h"
#include "data/ListingRows.h"
#include "store/Connection.h"
#include "store/JournalMode.h"
#include "store/TestHooks.h"
#include "ui/Fonts.h"

#include <QScrollBar>
#include <QtTest>

#include <algorithm>
#include <iterator>

using testing::LedgerFixture;
using testing::ScriptedInteraction;

namespace {

constexpr int kEntries = 6000;

// Rows over 27 years: expenses under three names, every tenth row an
// income, every 35th (not an income) both an expense and an income, every
// 101st (of the rest) neither; descriptions and payments on incomes too.
// Then rows that agree in every key of every order but their amounts, in
// runs of nine, so that ties are many.
const QString kColumns = "printf('%04d%02d%02d', 2000 + i % 27, 1 + i % 12, 1 + i % 28), "
                         "CASE WHEN i % 10 = 0 THEN 'ｷｭｳﾘｮｳ' WHEN i % 35 = 0 THEN 'ﾎﾞｰﾅｽ' ELSE '' END, "
                         "CASE WHEN i % 10 = 0 OR i % 101 = 0 THEN '' "
                         "ELSE CASE i % 3 WHEN 0 THEN 'ﾀﾞｲｺﾝ' WHEN 1 THEN 'ﾆﾝｼﾞﾝ' ELSE 'ｶﾌﾞ' END END, "
                         "i % 1000, 1, i % 1000, "
                         "CASE i % 4 WHEN 0 THEN 'ｼｮｸﾋ' WHEN 1 THEN 'ｶﾞｲｼｮｸ' WHEN 2 THEN 'ｻﾞｯﾋﾟ' ELSE '' END, "
                         "CASE i % 5 WHEN 0 THEN 'ｹﾞﾝｷﾝ' WHEN 1 THEN 'ｶｰﾄﾞ' ELSE '' END";

constexpr int kTies = 270;
const QString kTieColumns = "printf('%04d0101', 2000 + i % 3), '', 'ｶﾌﾞ', i, 1, i, 'ｻﾞｯﾋﾟ', "
                            "CASE i % 10 WHEN 0 THEN 'ｹﾞﾝｷﾝ' ELSE '' END";

const char* const kOrderNames[] = {"日付順", "適用順", "支出順", "支払順"};

// The filters of a case: description, income, expense, payment.
struct Filters {
    const char* name;
    ledger::CategoryNames names;
};
const Filters kFilters[] = {
    {"no filter", {}},
    {"expense", {.expense = "ﾀﾞｲｺﾝ"}},
    {"income", {.income = "ｷｭｳﾘｮｳ"}},
    {"description", {.description = "ｼｮｸﾋ"}},
    {"payment", {.payment = "ｹﾞﾝｷﾝ"}},
    {"expense and payment", {.expense = "ﾀﾞｲｺﾝ", .payment = "ｶｰﾄﾞ"}},
    {"all four", {.description = "ｼｮｸﾋ", .income = "ﾎﾞｰﾅｽ", .expense = "ﾀﾞｲｺﾝ", .payment = "ｹﾞﾝｷﾝ"}},
    {"unknown name", {.expense = "ﾐｶﾝ"}},
};

struct Period {
    const char* name;
    const char* start;
    const char* end;
};
const Period kPeriods[] = {
    {"whole ledger", "00000000", "99999999"},
    {"years", "20050101", "20191231"},
    {"months and days", "20030315", "20170820"},
};

QStringList keysOf(QTableView* grid, int row, int sortOrder)
{
    return testing::KeysOf(testing::gridRow(grid, row), testing::SortKeyColumns(sortOrder));
}

int filtersSet(const ledger::CategoryNames& names)
{
    return int(std::count_if(std::begin(ledger::kMasterKinds), std::end(ledger::kMasterKinds),
                             [&](ledger::MasterKind kind) { return !names[kind].isEmpty(); }));
}

// The row at the top of the grid's viewport.
int topRow(QTableView* grid) { return grid->rowAt(0); }

// The rowids a listing statement gives, in its order.
std::vector<qint64> rowidsOf(const data::ListingQuery& q)
{
    store::Connection db(ledger::SharedLedgerFile().fileName);
    std::vector<qint64> rowids;
    for (store::Query r = db.select(q.sql, q.values); !r.atEnd(); r.next())
        rowids.push_back(r.value(0).toLongLong());
    return rowids;
}

// Whether the ledger is in the rollback journal, whose readers hold off
// other programs' writes: the listing is then read whole at once.
bool readsWhole()
{
    store::Connection db(ledger::SharedLedgerFile().fileName);
    return store::readersBlockWriters(db);
}

}  // namespace

class TestGridScroll : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void countIsThatOfTheStatement_data();
    void countIsThatOfTheStatement();
    void reversedStatementIsTheListingBackwards_data();
    void reversedStatementIsTheListingBackwards();
    void wrongCountMixesNoRows();
    void scrollReachesEveryRow_data();
    void scrollReachesEveryRow();
    void anotherProgramsWriteStaysOut();

private:
    std::unique_ptr<LedgerFixture> fixture_;
    std::unique_ptr<ScriptedInteraction> ui_;
    ledger::EntryScreen* screen_ = nullptr;
};

void TestGridScroll::initTestCase()
{
    ui::installFontSubstitutes();
    fixture_ = std::make_unique<LedgerFixture>();
    fixture_->createEmptyLedger();
    fixture_->insertGenerated(kEntries, kColumns);
    fixture_->insertGenerated(kTies, kTieColumns);
    // The ledger reaches past the day another program writes (20270101).
    fixture_->insertGenerated(1, "'20280101', '', 'ｶﾌﾞ', 1, 1, 1, '', ''");
    ui_ = std::make_unique<ScriptedInteraction>();
    QVERIFY(!ledger::Main(testing::kLocale));
    screen_ = ui::LoadedScreen<ledger::EntryScreen>();
    QVERIFY(screen_);
    screen_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(screen_));
    QVERIFY(ledger::SharedLedgerFile().sumsKept);
}

void TestGridScroll::cleanupTestCase()
{
    testing::unloadEveryScreen();
    ui_.reset();
    fixture_.reset();
}

void TestGridScroll::countIsThatOfTheStatement_data()
{
    QTest::addColumn<int>("filters");
    QTest::addColumn<int>("period");
    QTest::addColumn<bool>("sumsKept");
    for (bool kept : {true, false})
        for (int f = 0; f < int(std::size(kFilters)); ++f)
            for (int p = 0; p < int(std::size(kPeriods)); ++p)
                QTest::addRow("%s, %s%s", kFilters[f].name, kPeriods[p].name, kept ? "" : ", no kept sums")
                    << f << p << kept;
}

void TestGridScroll::countIsThatOfTheStatement()
{
    QFETCH(int, filters);
    QFETCH(int, period);
    const ledger::CategoryNames& names = kFilters[filters].names;
    const Period& p = kPeriods[period];
    QFETCH(bool, sumsKept);
    data::LedgerFile file = ledger::SharedLedgerFile();
    file.sumsKept = sumsKept;
    const std::vector<QStringList> plain = testing::RowTexts(testing::PlainListingQuery(p.start, p.end, names, 0));
    {
        store::Connection db(file.fileName);
        const std::optional<int> counted = data::CountListing(db, file, p.start, p.end, names);
        // With the kept counts every listing of a ledger this small is
        // counted; without them, the listing without filters.
        QCOMPARE(counted.has_value(), sumsKept || filtersSet(names) == 0);
        if (counted)
            QCOMPARE(*counted, int(plain.size()));
    }
}

void TestGridScroll::reversedStatementIsTheListingBackwards_data()
{
    QTest::addColumn<int>("sortOrder");
    QTest::addColumn<int>("filters");
    QTest::addColumn<int>("period");
    for (int order = data::ByDate; order <= data::ByPayment; ++order)
        for (int f = 0; f < int(std::size(kFilters)); ++f)
            for (int p : {0, 2})
                QTest::addRow("%s, %s, %s", kOrderNames[order], kFilters[f].name, kPeriods[p].name) << order << f << p;
}

void TestGridScroll::reversedStatementIsTheListingBackwards()
{
    QFETCH(int, sortOrder);
    QFETCH(int, filters);
    QFETCH(int, period);
    const Period& p = kPeriods[period];
    const data::ListingQuery listing = data::PlanListing(ledger::SharedLedgerFile(), p.start, p.end,
                                                         kFilters[filters].names, sortOrder, ledger::SharedLedgerRange());
    const std::optional<data::ListingQuery> reversed = data::ReversedListingQuery(listing);
    QVERIFY(reversed);
    std::vector<qint64> backwards = rowidsOf(*reversed);
    std::reverse(backwards.begin(), backwards.end());
    QCOMPARE(backwards, rowidsOf(listing));
}

void TestGridScroll::wrongCountMixesNoRows()
{
    // A count that is not the listing's (as a file whose kept counts were
    // spoilt would give) puts the rows read from the end at the wrong
    // places: once the two reads meet, the listing is read from the start
    // as it is, nothing twice and nothing missing.
    const data::LedgerFile file = ledger::SharedLedgerFile();
    const data::ListingQuery listing =
        data::PlanListing(file, "00000000", "99999999", {}, data::ByExpense, ledger::SharedLedgerRange());
    const std::vector<qint64> expected = rowidsOf(listing);
    for (int wrongBy : {-7, 5}) {
        store::Connection db(file.fileName);
        data::ListingRows rows(db, listing.sql, listing.values, data::ListingRowSql(file),
                               [&](store::Connection&) { return int(expected.size()) + wrongBy; },
                               data::Counting::BeforeRows, data::ReversedListingQuery(listing)->sql);
        rows.texts(rows.count() - 1);
        while (!rows.complete())
            rows.fetch(100);
        QCOMPARE(rows.count(), int(expected.size()));
        std::vector<QString> listed, plain;
        for (int r = 0; r < rows.count(); ++r)
            listed.push_back(rows.texts(r)[3]);
        const std::vector<QStringList> columns = testing::RowTexts(data::ListingColumnsQuery(file, listing));
        for (const QStringList& row : columns)
            plain.push_back(row[3]);
        QCOMPARE(listed, plain);
    }
}

void TestGridScroll::scrollReachesEveryRow_data()
{
    QTest::addColumn<int>("sortOrder");
    QTest::addColumn<int>("filters");
    QTest::addColumn<bool>("sumsKept");
    for (int order = data::ByDate; order <= data::ByPayment; ++order) {
        for (int f : {0, 1, 3, 4, 5})
            QTest::addRow("%s, %s", kOrderNames[order], kFilters[f].name) << order << f << true;
        QTest::addRow("%s, no kept sums", kOrderNames[order]) << order << 0 << false;
    }
}

void TestGridScroll::scrollReachesEveryRow()
{
    QFETCH(int, sortOrder);
    QFETCH(int, filters);
    QFETCH(bool, sumsKept);
    const ledger::CategoryNames& names = kFilters[filters].names;
    ledger::EntryScreen* s = screen_;
    // The file as the program has it while its kept sums are being built.
    const bool kept = ledger::Shared().LedgerAidsKept;
    ledger::Shared().LedgerAidsKept = sumsKept;
    const auto keptBack = qScopeGuard([&] { ledger::Shared().LedgerAidsKept = kept; });
    // No idle moment reads the listing's rowids until the moves are done;
    // the grid at the top of the last listing, where a new one shows.
    std::optional<store::testing::HeldReadAhead> held(std::in_place);
    QTest::keyClick(s->DBGrid1, Qt::Key_Home, Qt::ControlModifier);
    testing::typeOver(s->Text9, "00000000");
    testing::typeOver(s->Text8, "99999999");
    testing::typeOver(s->Text12, names.description);
    testing::typeOver(s->Text10, names.income);
    testing::typeOver(s->Text11, names.expense);
    testing::typeOver(s->Text13, names.payment);
    QTest::mouseClick(s->Option2[static_cast<size_t>(sortOrder)], Qt::LeftButton);
    QTest::mouseClick(s->Command8, Qt::LeftButton);

    const std::vector<QStringList> plain =
        testing::RowTexts(testing::PlainListingQuery("00000000", "99999999", names, sortOrder));
    QVERIFY(plain.size() > 100);
    const std::vector<int> keys = testing::SortKeyColumns(sortOrder);
    const auto plainKeys = [&](int row) { return testing::KeysOf(plain[static_cast<size_t>(row)], keys); };
    QTableView* grid = s->DBGrid1;
    QScrollBar* bar = grid->verticalScrollBar();
    const int last = int(plain.size()) - 1;

    // The first screen: every row counted, the scroll bar over all of them.
    QCoreApplication::processEvents();
    QCOMPARE(grid->model()->rowCount(), int(plain.size()));
    grid->viewport()->repaint();
    const data::ListingRows* listing = s->Data1.model()->listing();
    QVERIFY(listing);
    // Under the write-ahead log the listing's first rows are read, the rest
    // left to the idle moments (held back here).
    const bool wholeAtOnce = readsWhole();
    QVERIFY(plain.size() > size_t(ledger::LedgerGridModel::kFirstRows));
    QCOMPARE(listing->complete(), wholeAtOnce);
    const int onScreen = grid->rowAt(grid->viewport()->height() - 1) - topRow(grid);
    QVERIFY(onScreen > 1);
    QVERIFY(bar->maximum() >= last - onScreen);

    // Ctrl+End: the last row of the listing, at the bottom of the grid.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(grid->currentIndex().row(), last);
    QCOMPARE(keysOf(grid, last, sortOrder), plainKeys(last));
    QVERIFY(grid->rowAt(grid->viewport()->height() - 1) == last || grid->rowAt(grid->viewport()->height() - 1) < 0);
    for (int r = last - onScreen; r <= last; ++r)
        QCOMPARE(keysOf(grid, r, sortOrder), plainKeys(r));
    // ... read from the end, the listing's middle still unread.
    QCOMPARE(listing->complete(), wholeAtOnce);
    if (!wholeAtOnce)
        QVERIFY2(listing->readFromTheEnd() > 0 && listing->read() < last - onScreen,
                 qPrintable(QStringLiteral("%1 + %2 of %3").arg(listing->read()).arg(listing->readFromTheEnd()).arg(last)));

    // Ctrl+Home: the first row again.
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(topRow(grid), 0);
    QCOMPARE(keysOf(grid, 0, sortOrder), plainKeys(0));

    // The thumb dragged to the middle: the rows there in the listing's order.
    testing::dragThumb(bar, 0.5);
    grid->viewport()->repaint();
    const int middle = topRow(grid);
    QVERIFY2(middle > last / 4 && middle < last * 3 / 4, qPrintable(QString::number(middle)));
    for (int r = middle; r < middle + onScreen; ++r)
        QCOMPARE(keysOf(grid, r, sortOrder), plainKeys(r));

    // Every row of the listing, in its order, once the rest is read.
    held.reset();
    const std::vector<QStringList> listed = testing::gridRows(grid);
    QCOMPARE(listed.size(), plain.size());
    for (size_t r = 0; r < listed.size(); ++r)
        QCOMPARE(testing::KeysOf(listed[r], keys), testing::KeysOf(plain[r], keys));
    QCOMPARE(ui_->shown, QStringList());
}

void TestGridScroll::anotherProgramsWriteStaysOut()
{
    // The listing shows the file as it was at 計算, its last rows read
    // from the end after another program has written entries meanwhile;
    // the next 計算 shows them.
    ledger::EntryScreen* s = screen_;
    // The period reaches the day the other program writes (20270101).
    const QString start = "20000101", end = "20280101";
    testing::typeOver(s->Text9, start);
    testing::typeOver(s->Text8, end);
    for (ui::TextBox* field : {s->Text12, s->Text10, s->Text11, s->Text13})
        testing::typeOver(field, "");
    QTest::mouseClick(s->Option2[data::ByExpense], Qt::LeftButton);
    std::optional<store::testing::HeldReadAhead> held(std::in_place);
    QTest::mouseClick(s->Command8, Qt::LeftButton);
    const std::vector<QStringList> before =
        testing::RowTexts(testing::PlainListingQuery(start, end, {}, data::ByExpense));
    QCOMPARE(s->DBGrid1->model()->rowCount(), int(before.size()));

    testing::Peer peer(fixture_->dir(), {"work", "3"});
    QVERIFY(peer.waitReady());
    peer.send("go");
    QCOMPARE(peer.finish(), 0);
    const std::vector<QStringList> after =
        testing::RowTexts(testing::PlainListingQuery(start, end, {}, data::ByExpense));
    QCOMPARE(after.size(), before.size() + 3);

    QTableView* grid = s->DBGrid1;
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    grid->viewport()->repaint();
    held.reset();
    const std::vector<int> keys = testing::SortKeyColumns(data::ByExpense);
    const std::vector<QStringList> listed = testing::gridRows(grid);
    QCOMPARE(listed.size(), before.size());
    for (size_t r = 0; r < listed.size(); ++r)
        QCOMPARE(testing::KeysOf(listed[r], keys), testing::KeysOf(before[r], keys));

    QTest::mouseClick(s->Command8, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(testing::gridRows(grid).size(), after.size());
    QCOMPARE(ui_->shown, QStringList());
}

QTEST_MAIN(TestGridScroll)
#include "test_gridscroll.moc"
