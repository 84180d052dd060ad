// The entry screen's grid spans the whole listing from its first screen:
// its scroll bar reaches every row, and Ctrl+End, Ctrl+Home and a drag of
// the scroll bar's thumb show the rows of the listing's order there, on a
// real file offscreen. The count the grid takes before its first row is
// checked apart against a count of the straightforward statement, over
// rows that are expenses, incomes, both and neither, and given where it is
// quick.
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
#include "store/Connection.h"
#include "ui/Fonts.h"

#include <QScrollBar>
#include <QtTest>

#include <algorithm>
#include <iterator>

using testing::LedgerFixture;
using testing::ScriptedInteraction;

namespace {

constexpr int kEntries = 3000;

// Rows over 27 years: expenses under three names, every tenth row an
// income, every 35th (not an income) both an expense and an income, every
// 101st (of the rest) neither; descriptions and payments on incomes too.
const QString kColumns = "printf('%04d%02d%02d', 2000 + i % 27, 1 + i % 12, 1 + i % 28), "
                         "CASE WHEN i % 10 = 0 THEN 'ｷｭｳﾘｮｳ' WHEN i % 35 = 0 THEN 'ﾎﾞｰﾅｽ' ELSE '' END, "
                         "CASE WHEN i % 10 = 0 OR i % 101 = 0 THEN '' "
                         "ELSE CASE i % 3 WHEN 0 THEN 'ﾀﾞｲｺﾝ' WHEN 1 THEN 'ﾆﾝｼﾞﾝ' ELSE 'ｶﾌﾞ' END END, "
                         "i % 1000, 1, i % 1000, "
                         "CASE i % 4 WHEN 0 THEN 'ｼｮｸﾋ' WHEN 1 THEN 'ｶﾞｲｼｮｸ' WHEN 2 THEN 'ｻﾞｯﾋﾟ' ELSE '' END, "
                         "CASE i % 5 WHEN 0 THEN 'ｹﾞﾝｷﾝ' WHEN 1 THEN 'ｶｰﾄﾞ' ELSE '' END";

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

}  // namespace

class TestGridScroll : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void countIsThatOfTheStatement_data();
    void countIsThatOfTheStatement();
    void scrollReachesEveryRow_data();
    void scrollReachesEveryRow();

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
    for (int f = 0; f < int(std::size(kFilters)); ++f)
        for (int p = 0; p < int(std::size(kPeriods)); ++p)
            QTest::addRow("%s, %s", kFilters[f].name, kPeriods[p].name) << f << p;
}

void TestGridScroll::countIsThatOfTheStatement()
{
    QFETCH(int, filters);
    QFETCH(int, period);
    const ledger::CategoryNames& names = kFilters[filters].names;
    const Period& p = kPeriods[period];
    const data::LedgerFile file = ledger::SharedLedgerFile();
    const std::vector<QStringList> plain = testing::RowTexts(testing::PlainListingQuery(p.start, p.end, names, 0));
    {
        store::Connection db(file.fileName);
        const std::optional<int> counted = data::CountListing(db, file, p.start, p.end, names);
        const bool quick = filtersSet(names) <= 1 && names.payment.isEmpty();
        QCOMPARE(counted.has_value(), quick);
        if (counted)
            QCOMPARE(*counted, int(plain.size()));
    }
}

void TestGridScroll::scrollReachesEveryRow_data()
{
    QTest::addColumn<int>("sortOrder");
    QTest::addColumn<int>("filters");
    for (int order = data::ByDate; order <= data::ByPayment; ++order)
        for (int f : {0, 1, 3, 5})
            QTest::addRow("%s, %s", kOrderNames[order], kFilters[f].name) << order << f;
}

void TestGridScroll::scrollReachesEveryRow()
{
    QFETCH(int, sortOrder);
    QFETCH(int, filters);
    const ledger::CategoryNames& names = kFilters[filters].names;
    ledger::EntryScreen* s = screen_;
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

    // The first screen: every row counted, the scroll bar over all of
    // them; with two filters, once the idle moments have read them.
    if (filtersSet(names) <= 1)
        QCOMPARE(grid->model()->rowCount(), int(plain.size()));
    QCoreApplication::processEvents();
    QCOMPARE(grid->model()->rowCount(), int(plain.size()));
    grid->viewport()->repaint();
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

    // Every row of the listing, in its order.
    const std::vector<QStringList> listed = testing::gridRows(grid);
    QCOMPARE(listed.size(), plain.size());
    for (size_t r = 0; r < listed.size(); ++r)
        QCOMPARE(testing::KeysOf(listed[r], keys), testing::KeysOf(plain[r], keys));
    QCOMPARE(ui_->shown, QStringList());
}

QTEST_MAIN(TestGridScroll)
#include "test_gridscroll.moc"
