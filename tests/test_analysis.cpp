// The analysis screen opened from the real entry screen offscreen, on real
// files: its load, "計算", the rankings and their row handling, the chart and
// its years, the pick buttons, used with clicks and typing as a person does.
#include "LedgerFixture.h"
#include "ScreenTest.h"
#include "ScriptedInteraction.h"
#include "app/LedgerApp.h"
#include "core/NumberText.h"
#include "screens/analysis/AnalysisScreen.h"
#include "logic/analysis/RankingLine.h"
#include "screens/masters/PickListScreen.h"
#include "ui/Fonts.h"
#include "ui/ScreenSlot.h"

#include <QAccessible>
#include <QtTest>

using ledger::AnalysisScreen;
using ledger::EntryScreen;
using testing::Entry;
using testing::LedgerFixture;
using testing::ScriptedInteraction;
using testing::clickItem;
using testing::doubleClickItem;
using testing::listItems;
using testing::typeOver;

namespace {

// Two years of a small household: incomes, and expenses under two
// descriptions and four names, paid two ways.
const std::vector<Entry> kLedger = {
    {"20250110", "", "ﾀﾞｲｺﾝ", 100, 2, 200, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"},
    {"20250115", "ｷｭｳﾘｮｳ", "", 300000, 1, 300000, "ｼｭｳﾆｭｳ", ""},
    {"20250120", "", "ﾃﾞﾝｷ", 8000, 1, 8000, "ｺｳﾈﾂﾋ", "VISAｶｰﾄﾞ"},
    {"20250210", "", "ﾆﾝｼﾞﾝ", 150, 1, 150, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"},
    {"20250305", "", "ｶﾞｽ", 4000, 1, 4000, "ｺｳﾈﾂﾋ", "ｹﾞﾝｷﾝ"},
    {"20250615", "ﾎﾞｰﾅｽ", "", 500000, 1, 500000, "ｼｭｳﾆｭｳ", ""},
    {"20260110", "", "ﾀﾞｲｺﾝ", 100, 3, 300, "ｼｮｸﾋ", "VISAｶｰﾄﾞ"},
    {"20260115", "ｷｭｳﾘｮｳ", "", 300000, 1, 300000, "ｼｭｳﾆｭｳ", ""},
};
// Both end days count: 365 days lead from 20250110 to 20260110, five more to the 15th, and the
// first day itself makes 371. An entry added to kLedger outside these days would change the
// divisor of the daily figures.
constexpr int kLedgerDays = 371;  // 20250110 to 20260115

void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }


// The six totals of expense quantity and amount and income over the whole
// ledger's days.
QStringList totalsOf(double quantity, double expense, double income)
{
    using ledger::PlainDecimal;
    // The order is that of Label2 to Label7 as totals() reads them: quantity and expense per day,
    // then quantity, expense, income and balance. For the whole of kLedger the arguments are 8,
    // 12650 and 1100000, which gives a balance of 1087350.
    return {PlainDecimal(quantity / kLedgerDays), PlainDecimal(expense / kLedgerDays), PlainDecimal(quantity),
            PlainDecimal(expense), PlainDecimal(income), PlainDecimal(income - expense)};
}

// A month's value as the chart writes it.
QStringList monthValues(std::initializer_list<std::pair<int, QString>> months, const QString& others = " 0")
{
    // Months are given as 1 to 12 and stored at month - 1; those not given keep `others`. The
    // default has a leading blank because the chart writes one before its figures, so " 0" is a
    // month without a sum, while an empty string is a month with no value written.
    QStringList out(12, others);
    for (const auto& [month, value] : months)
        out[month - 1] = value;
    return out;
}


// Expected rows are built by the program's own formatter, so these tests check names, shares, sums
// and order, not the layout of a row.
QString line(const QString& name, double share, double sum) { return ledger::RankingLine(name, share, sum); }


QStringList totals(const AnalysisScreen& a)
{
    return {a.Label2->text(), a.Label3->text(), a.Label4->text(), a.Label5->text(), a.Label6->text(), a.Label7->text()};
}

// Bar widths in pixels as the screen lays them out, by month.
QList<int> widths(const std::array<ui::Label*, 12>& bars)
{
    // The result is in pixels, so an expected width in twips has to go through pixels() before the
    // two can be compared.
    QList<int> out;
    for (const ui::Label* bar : bars)
        out << bar->width();
    return out;
}

// The pixel widths of bars of these widths in twips.
QList<int> pixels(const QList<double>& twips)
{
    // Each width is converted by itself with ui::toPixels and compared exactly, so the expected
    // bars carry the same rounding as that function and no pixel count is written into the tests.
    QList<int> out;
    for (double t : twips)
        out << ui::toPixels(t);
    return out;
}

QStringList values(const std::array<ui::Label*, 12>& labels)
{
    QStringList out;
    for (const ui::Label* l : labels)
        out << l->text();
    return out;
}

// The pixels of `image` not in the colour `background`.
int inkPixels(const QImage& image, const QColor& background)
{
    // The comparison is exact, so the blended pixels at the edge of a smoothed glyph count as ink
    // too. Two counts can be compared only if both pictures use the same font, palette and
    // background.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) != background ? 1 : 0;
    return n;
}

// What `label` shows when nothing cuts its text: a copy of it with room
// all round, drawn on its own.
QImage uncut(const ui::Label& label)
{
    constexpr int kRoom = 20;
    ui::Label copy;
    copy.setFont(label.font());
    copy.setPalette(label.palette());
    // The copy has no parent to paint behind it, so it fills its own background; otherwise the
    // pixels around the text might differ from the colour that inkPixels leaves out.
    copy.setAutoFillBackground(true);
    copy.setAlignment(label.alignment());
    copy.setContentsMargins(kRoom, kRoom, kRoom, kRoom);
    // The size grows by the margins on both sides, 40 pixels each way, so the inner rectangle
    // stays as large as the label itself. Text is placed as in the original, and what would spill
    // over lands in the margin instead of being cut.
    copy.resize(label.size() + QSize(2 * kRoom, 2 * kRoom));
    copy.setText(label.text());
    // grab() renders a widget that has not been shown, so the copy needs no window of its own.
    return copy.grab().toImage();
}

}  // namespace

// Drives the analysis screen through its widgets. Each test calls open() once for a ledger and
// screens of its own, and Qt Test runs cleanup() after each test or data row, even a failed one,
// so nothing carries over to the next.
class TestAnalysis : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, so the fonts are settled before a screen is laid out or
    // text is measured.
    void initTestCase() { ui::installFontSubstitutes(); }
    void cleanup();

    void sampleFileAfterLoad();
    void emptyLedgerAfterLoad();
    void descriptionRowNarrowsTheExpenses();
    void incomeRowNarrowsTheIncome();
    void badPeriodStopsARowClick();
    void markedDescriptionEmptiesTheExpenseFilter();
    void markedExpenseRowKeepsItsFilter();
    void blankDescriptionIsMarkedWithoutAFilter();
    void chartCountsOnlyDaysInsideThePeriod();
    void chartKeepsItsYearOutsideANewPeriod();
    void chartYearsStopAtThePeriod();
    void incomeFilterChangesOnlyTheIncomeBars();
    void blankChartFilterRestrictsTheChartOnly();
    void pickWritesIntoThisScreensFilterOnly();
    void reopeningStartsAfresh();
    // Qt Test pairs this with chartValuesAreHeard by the _data suffix and runs that test once for
    // each row; renaming one without the other breaks the link.
    void chartValuesAreHeard_data();
    void chartValuesAreHeard();
    void widestChartValueShowsWhole();

private:
    // Starts on the sample file, or on a ledger of just `entries`, and
    // opens "分析".
    AnalysisScreen* open(std::optional<std::vector<Entry>> entries = std::nullopt);
    // The entry screen below.
    EntryScreen* entry() const { return ui::LoadedScreen<EntryScreen>(); }

    // Declared before ui_, so it is also destroyed after it, the same order that cleanup()
    // follows.
    std::unique_ptr<LedgerFixture> f_;
    // Collects the messages in `shown`, in order and over the whole test, so a later check has to
    // list the earlier messages too.
    std::unique_ptr<ScriptedInteraction> ui_;
};

// Gives null when the start fails, a screen is not loaded or the window does not become active, so
// callers check the result before using it. Without an argument it takes the sample file; an empty
// vector is a ledger without entries, which is a different case.
AnalysisScreen* TestAnalysis::open(std::optional<std::vector<Entry>> entries)
{
    f_ = std::make_unique<LedgerFixture>();
    ui_ = std::make_unique<ScriptedInteraction>();
    EntryScreen* s = nullptr;
    if (!entries) {
        f_->createSampleFile();
        // A result other than zero means that the program did not start, so there is no entry
        // screen to look for.
        if (ledger::Main(testing::kLocale))
            return nullptr;
        s = ui::LoadedScreen<EntryScreen>();
    } else {
        s = testing::startOnLedger(*f_, *entries);
    }
    if (!s)
        return nullptr;
    click(s->Command4);
    AnalysisScreen* a = ui::LoadedScreen<AnalysisScreen>();
    // The tests type and click as a person does, and keyboard focus needs an active window, so a
    // screen that stays inactive counts as not opened.
    return a && QTest::qWaitForWindowActive(a) ? a : nullptr;
}

void TestAnalysis::cleanup()
{
    // The screens go first, while the ledger and the scripted answers they may still use exist;
    // resetting those earlier would leave open screens working on destroyed objects.
    testing::unloadEveryScreen();
    ui_.reset();
    f_.reset();
}

void TestAnalysis::sampleFileAfterLoad()
{
    AnalysisScreen* a = open();
    QVERIFY(a);
    testing::saveShot(a, "analysis-sample");
    QCOMPARE(a->windowTitle(), "ルバノ分析");
    QCOMPARE(a->Text1->text(), "20261220");
    QCOMPARE(a->Text2->text(), "20261220");
    // The period is the single day 20261220, so the daily figures equal the sums: 3 / 1 and 400 /
    // 1. The balance is 300000 - 400 = 299600.
    QCOMPARE(totals(*a), (QStringList{"3", "400", "3", "400", "300000", "299600"}));
    QCOMPARE(listItems(a->List3), QStringList{line("ｷｭｳﾘｮｳ", 100, 300000)});
    QCOMPARE(listItems(a->List1), QStringList{line("ｼｮｸﾋ", 100, 400)});
    QCOMPARE(listItems(a->List2), (QStringList{line("ﾀﾞｲｺﾝ", 50, 200), line("ﾆﾝｼﾞﾝ", 50, 200)}));
    // The filters are empty and no group here has a blank name, so the load marks no row.
    for (const ui::ListBoxWidget* list : {a->List1, a->List2, a->List3})
        QCOMPARE(list->selectedIndex(), -1);
    QCOMPARE(a->Label1[4]->text(), "2026年度　収支月別推移");
    QList<double> income(12, 0), expense(12, 0);
    income[11] = 3450;
    // The largest sum gets the full 3450 twips and the others their share of it: 3450 * 400 /
    // 300000 = 4.6 twips for December's expenses.
    expense[11] = 3450.0 * 400 / 300000;
    QCOMPARE(widths(a->Label9), pixels(income));
    QCOMPARE(widths(a->Label8), pixels(expense));
    QStringList zero(12, " 0");
    QStringList incomeValues = zero, expenseValues = zero;
    incomeValues[11] = " 300000";
    expenseValues[11] = " 400";
    QCOMPARE(values(a->Label12), incomeValues);
    QCOMPARE(values(a->Label11), expenseValues);
}

void TestAnalysis::emptyLedgerAfterLoad()
{
    // The vector is spelled out because a bare {} would make an empty optional, and open() would
    // then take the sample file.
    AnalysisScreen* a = open(std::vector<Entry>{});
    QVERIFY(a);
    QCOMPARE(a->Text1->text(), QString());
    QCOMPARE(a->Text2->text(), QString());
    for (const ui::ListBoxWidget* list : {a->List1, a->List2, a->List3})
        QCOMPARE(list->count(), 0);
    QCOMPARE(f_->column("SELECT count(*) FROM 計算"), QStringList{"0"});
    // With no entry there is no year to name, so the heading starts at "年度", and the month values
    // below are empty strings, not " 0".
    QCOMPARE(a->Label1[4]->text(), "年度　収支月別推移");
    QCOMPARE(values(a->Label12), QStringList(12, ""));
    QCOMPARE(widths(a->Label8), QList<int>(12, 0));
    QVERIFY(ui_->shown.isEmpty());
}

void TestAnalysis::descriptionRowNarrowsTheExpenses()
{
    AnalysisScreen* a = open(kLedger);
    QVERIFY(a);
    QCOMPARE(listItems(a->List1), (QStringList{line("ｺｳﾈﾂﾋ", 12000.0 / 12650 * 100, 12000), line("ｼｮｸﾋ", 650.0 / 12650 * 100, 650)}));
    const QStringList descriptions = listItems(a->List1);
    const QStringList incomeValues = values(a->Label12);
    // ｶﾞｽ belongs to the other description, so it would leave nothing under ｼｮｸﾋ; the row click
    // has to empty this filter before it ranks the expenses.
    typeOver(a->Text12, "ｶﾞｽ");
    clickItem(a->List1, 1);  // ｼｮｸﾋ, while the expense filter has the focus

    QCOMPARE(a->Text11->text(), "ｼｮｸﾋ");
    QCOMPARE(a->Text12->text(), QString());
    // Shares are taken of the narrowed sum, not of the whole 12650: 500 / 650 is about 76.9
    // percent and 150 / 650 about 23.1.
    QCOMPARE(listItems(a->List2), (QStringList{line("ﾀﾞｲｺﾝ", 500.0 / 650 * 100, 500), line("ﾆﾝｼﾞﾝ", 150.0 / 650 * 100, 150)}));
    QCOMPARE(totals(*a), totalsOf(6, 650, 1100000));
    // The chart shows 2025 only, so the 300 of January 2026 is missing here although the total of
    // 650 above includes it.
    QCOMPARE(values(a->Label11), monthValues({{1, " 200"}, {2, " 150"}}));
    QCOMPARE(values(a->Label12), incomeValues);
    // The description list is not ranked again; its row stays selected.
    QCOMPARE(listItems(a->List1), descriptions);
    QCOMPARE(a->List1->selectedIndex(), 1);
    // The ranking is also held in the table 計算, where the rows with the ID ルバノ3 are those of the
    // expense list.
    QCOMPARE(f_->column("SELECT 適用 FROM 計算 WHERE ID='ルバノ3' ORDER BY 金額 DESC"), (QStringList{"ﾀﾞｲｺﾝ", "ﾆﾝｼﾞﾝ"}));
    QVERIFY(ui_->shown.isEmpty());
}

void TestAnalysis::incomeRowNarrowsTheIncome()
{
    AnalysisScreen* a = open(kLedger);
    QVERIFY(a);
    QCOMPARE(listItems(a->List3), (QStringList{line("ｷｭｳﾘｮｳ", 600000.0 / 1100000 * 100, 600000),
                                            line("ﾎﾞｰﾅｽ", 500000.0 / 1100000 * 100, 500000)}));
    const QStringList expenses = listItems(a->List2);
    const QStringList expenseValues = values(a->Label11);
    clickItem(a->List3, 1);
    QCOMPARE(a->Text10->text(), "ﾎﾞｰﾅｽ");
    // An income row leaves the quantity of 8 and the expenses of 12650 as they were; only the
    // income and the balance follow it.
    QCOMPARE(totals(*a), totalsOf(8, 12650, 500000));
    QCOMPARE(values(a->Label12), monthValues({{6, " 500000"}}));
    QCOMPARE(values(a->Label11), expenseValues);
    QCOMPARE(listItems(a->List2), expenses);
}

void TestAnalysis::badPeriodStopsARowClick()
{
    AnalysisScreen* a = open(kLedger);
    QVERIFY(a);
    const QStringList before = totals(*a);
    const QStringList expenses = listItems(a->List2);
    // February 2025 has 28 days, so this has the form of a date but is not one. The click must
    // stop at the message, before it writes the filter or computes anew.
    typeOver(a->Text1, "20250231");
    clickItem(a->List1, 1);
    QCOMPARE(ui_->shown, QStringList{"開始日が誤っています"});
    QCOMPARE(a->Text11->text(), QString());
    QCOMPARE(listItems(a->List2), expenses);
    QCOMPARE(totals(*a), before);
}

void TestAnalysis::markedDescriptionEmptiesTheExpenseFilter()
{
    AnalysisScreen* a = open(kLedger);
    QVERIFY(a);
    typeOver(a->Text11, " ｺｳﾈﾂﾋ ");
    typeOver(a->Text12, "ﾀﾞｲｺﾝ");
    click(a->Command2);
    // The description marks its row, whose handling writes it trimmed,
    // empties the expense filter and ranks the expenses of ｺｳﾈﾂﾋ; the
    // recomputation goes on without an expense filter.
    QCOMPARE(a->Text11->text(), "ｺｳﾈﾂﾋ");
    QCOMPARE(a->Text12->text(), QString());
    // ｺｳﾈﾂﾋ is row 0 because the ranking puts the larger sum first, 12000 before 650.
    QCOMPARE(a->List1->selectedIndex(), 0);
    QCOMPARE(listItems(a->List2), (QStringList{line("ﾃﾞﾝｷ", 8000.0 / 12000 * 100, 8000), line("ｶﾞｽ", 4000.0 / 12000 * 100, 4000)}));
    QCOMPARE(a->List2->selectedIndex(), -1);
    QCOMPARE(totals(*a), totalsOf(2, 12000, 1100000));
    // January falls from 8200 to 8000, since the 200 for ﾀﾞｲｺﾝ belongs to ｼｮｸﾋ.
    QCOMPARE(values(a->Label11), monthValues({{1, " 8000"}, {3, " 4000"}}));
    QVERIFY(ui_->shown.isEmpty());
    // A depth of 0 shows that each busy state begun during the nested row handling was ended
    // again.
    QCOMPARE(ui_->busyDepth, 0);
}

void TestAnalysis::markedExpenseRowKeepsItsFilter()
{
    AnalysisScreen* a = open(kLedger);
    QVERIFY(a);
    typeOver(a->Text12, "ｶﾞｽ");
    click(a->Command2);
    QCOMPARE(a->Text12->text(), "ｶﾞｽ");
    // The expense filter restricts its own ranking to the one name.
    QCOMPARE(listItems(a->List2), QStringList{line("ｶﾞｽ", 100, 4000)});
    // The typed name marks its own row, and unlike the marking of a description this leaves the
    // expense filter in place.
    QCOMPARE(a->List2->selectedIndex(), 0);
    QCOMPARE(a->List1->selectedIndex(), -1);
    QCOMPARE(totals(*a), totalsOf(1, 4000, 1100000));
    QCOMPARE(values(a->Label11), monthValues({{3, " 4000"}}));
}

void TestAnalysis::blankDescriptionIsMarkedWithoutAFilter()
{
    std::vector<Entry> entries = kLedger;
    // The day lies inside the ledger's period, and ﾊﾟﾝ is a name of its own, so it adds one group
    // to the descriptions and one to the expenses.
    entries.push_back({"20250401", "", "ﾊﾟﾝ", 300, 1, 300, "", "ｹﾞﾝｷﾝ"});
    AnalysisScreen* a = open(entries);
    QVERIFY(a);
    // Expenses without a description form one group with a blank name,
    // which the empty description filter equals.
    QCOMPARE(a->List1->count(), 3);
    // The row is looked up by its selection, not by a fixed place, so the test does not depend on
    // where the blank group is ranked.
    const int blank = a->List1->selectedIndex();
    QVERIFY(blank >= 0);
    QCOMPARE(ledger::RankingNameOf(a->List1->item(blank)), QString());
    QCOMPARE(a->Text11->text(), QString());
    // All five expense names are still listed. Had the marked blank row been handled as a filter,
    // only ﾊﾟﾝ would be left.
    QCOMPARE(a->List2->count(), 5);
    QVERIFY(ui_->shown.isEmpty());
}

void TestAnalysis::chartCountsOnlyDaysInsideThePeriod()
{
    AnalysisScreen* a = open(kLedger);
    QVERIFY(a);
    QCOMPARE(a->Label1[4]->text(), "2025年度　収支月別推移");
    // One scale for both series: June's income is the largest sum.
    QCOMPARE(values(a->Label11), monthValues({{1, " 8200"}, {2, " 150"}, {3, " 4000"}}));
    QCOMPARE(values(a->Label12), monthValues({{1, " 300000"}, {6, " 500000"}}));
    QList<double> income(12, 0), expense(12, 0);
    // At 3450 twips for 500000, January's income of 300000 gets 2070 twips, and January's expenses
    // of 200 + 8000 get about 56.6.
    income[0] = 3450.0 * 300000 / 500000;
    income[5] = 3450;
    expense[0] = 3450.0 * 8200 / 500000;
    expense[1] = 3450.0 * 150 / 500000;
    expense[2] = 3450.0 * 4000 / 500000;
    QCOMPARE(widths(a->Label9), pixels(income));
    QCOMPARE(widths(a->Label8), pixels(expense));
    // Each value stands right after its bar.
    QCOMPARE(a->Label12[5]->x(), a->Label9[5]->x() + a->Label9[5]->width());

    // From the 15th of January: the 10th is out, the 15th and 20th in.
    typeOver(a->Text1, "20250115");
    click(a->Command2);
    QCOMPARE(values(a->Label11), monthValues({{1, " 8000"}, {2, " 150"}, {3, " 4000"}}));
    QCOMPARE(values(a->Label12), monthValues({{1, " 300000"}, {6, " 500000"}}));
}

void TestAnalysis::chartKeepsItsYearOutsideANewPeriod()
{
    AnalysisScreen* a = open(kLedger);
    QVERIFY(a);
    // The new period leaves out all of 2025, the year on the chart. The chart stays on that year
    // with empty values and no bars, though 2026 has entries inside the period.
    typeOver(a->Text1, "20260101");
    click(a->Command2);
    QCOMPARE(a->Label1[4]->text(), "2025年度　収支月別推移");
    QCOMPARE(values(a->Label11), QStringList(12, ""));
    QCOMPARE(values(a->Label12), QStringList(12, ""));
    QCOMPARE(widths(a->Label9), QList<int>(12, 0));
}

void TestAnalysis::chartYearsStopAtThePeriod()
{
    AnalysisScreen* a = open(kLedger);
    QVERIFY(a);
    const QStringList year2025 = values(a->Label11);
    click(a->Command3[1]);  // ↑ at the start date's year
    // The period starts in 2025, so the step back is refused with a message and the chart keeps
    // its year and values.
    QCOMPARE(ui_->shown, QStringList{"年が開始日付範囲指定外です"});
    QCOMPARE(a->Label1[4]->text(), "2025年度　収支月別推移");
    QCOMPARE(values(a->Label11), year2025);

    click(a->Command3[0]);  // ↓
    QCOMPARE(a->Label1[4]->text(), "2026年度　収支月別推移");
    QCOMPARE(values(a->Label11), monthValues({{1, " 300"}}));
    QCOMPARE(values(a->Label12), monthValues({{1, " 300000"}}));
    // The scale is worked out for each year: 300000 is the largest sum of 2026 and fills the bar,
    // where in 2025 it took only three fifths of it.
    QCOMPARE(a->Label9[0]->width(), ui::toPixels(3450));
    click(a->Command3[0]);  // ↓ at the end date's year
    // `shown` still holds the message of the first refused step, so both are expected, in order.
    QCOMPARE(ui_->shown, (QStringList{"年が開始日付範囲指定外です", "年が終了日付範囲指定外です"}));
    QCOMPARE(a->Label1[4]->text(), "2026年度　収支月別推移");
    click(a->Command3[1]);
    QCOMPARE(a->Label1[4]->text(), "2025年度　収支月別推移");
    QCOMPARE(values(a->Label11), year2025);
}

void TestAnalysis::incomeFilterChangesOnlyTheIncomeBars()
{
    AnalysisScreen* a = open(kLedger);
    QVERIFY(a);
    const QStringList expenseValues = values(a->Label11);
    typeOver(a->Text10, "ｷｭｳﾘｮｳ");
    click(a->Command2);
    QCOMPARE(values(a->Label12), monthValues({{1, " 300000"}}));
    QCOMPARE(values(a->Label11), expenseValues);
    QCOMPARE(a->List3->selectedIndex(), 0);
    // The expenses keep their totals, and the income is that of ｷｭｳﾘｮｳ alone, 300000 in each of
    // the two years.
    QCOMPARE(totals(*a), totalsOf(8, 12650, 600000));
    // The income list still ranks every income category.
    QCOMPARE(a->List3->count(), 2);

    // No entry in the filters at all: no bars, no values, the year named.
    typeOver(a->Text10, "ﾅｲ");
    // Text10 narrows the income and Text13 the expenses, so both need a name that is in no entry
    // to leave the chart with nothing. If only one series is empty, its months read " 0".
    typeOver(a->Text13, "ﾅｲ");
    click(a->Command2);
    QCOMPARE(a->Label1[4]->text(), "2025年度　収支月別推移");
    QCOMPARE(values(a->Label12), QStringList(12, ""));
    QCOMPARE(values(a->Label11), QStringList(12, ""));
    QCOMPARE(widths(a->Label8), QList<int>(12, 0));
}

void TestAnalysis::blankChartFilterRestrictsTheChartOnly()
{
    AnalysisScreen* a = open(kLedger);
    QVERIFY(a);
    const QStringList before = totals(*a);
    const QStringList expenses = listItems(a->List2);
    typeOver(a->Text13, " ");
    click(a->Command2);
    // No expense is paid " ": the chart's expense bars are empty, while the
    // totals and the rankings take the blank for no filter.
    QCOMPARE(values(a->Label11), QStringList(12, " 0"));
    QCOMPARE(values(a->Label12), monthValues({{1, " 300000"}, {6, " 500000"}}));
    QCOMPARE(totals(*a), before);
    QCOMPARE(listItems(a->List2), expenses);
}

void TestAnalysis::pickWritesIntoThisScreensFilterOnly()
{
    AnalysisScreen* a = open(kLedger);
    QVERIFY(a);
    EntryScreen* s = entry();
    // Taken before the pick so that the check after it can show that choosing a name only fills
    // the filter; the totals wait for "計算".
    const QStringList before = totals(*a);
    click(a->Command10[3]);
    auto* pick = ui::LoadedScreen<ledger::PickListScreen>();
    QVERIFY(pick);
    QCOMPARE(ledger::Shared().ListRequest, 203);
    // The row is found by its text, so the order of the offered names does not matter; -1 would
    // mean that the name is not offered.
    const int row = static_cast<int>(listItems(pick->List1).indexOf("ｹﾞﾝｷﾝ"));
    QVERIFY(row >= 0);
    doubleClickItem(pick->List1, row);
    QVERIFY(!ui::LoadedScreen<ledger::PickListScreen>());
    QCOMPARE(a->Text13->text(), "ｹﾞﾝｷﾝ");
    // The entry screen is still loaded below and has a Text13 of its own, so a pick written to the
    // wrong screen would show up here.
    QCOMPARE(s->Text13->text(), QString());
    QCOMPARE(s->Text7->text(), QString());
    QCOMPARE(totals(*a), before);
    // The pick list was the active window until it closed, so the test waits for this screen to be
    // active again before it clicks.
    QVERIFY(QTest::qWaitForWindowActive(a));
    click(a->Command2);
    // Paid with ｹﾞﾝｷﾝ are 200, 150 and 4000, together 4350, with quantities 2 + 1 + 1 = 4. The
    // income is not narrowed by the way of paying.
    QCOMPARE(totals(*a), totalsOf(4, 4350, 1100000));
}

void TestAnalysis::reopeningStartsAfresh()
{
    AnalysisScreen* a = open(kLedger);
    QVERIFY(a);
    EntryScreen* s = entry();
    const QStringList entryTotals = testing::totals(*s);
    typeOver(a->Text1, "20250301");
    typeOver(a->Text10, "ﾎﾞｰﾅｽ");
    click(a->Command2);
    click(a->Command3[0]);
    click(a->Command1);
    // Deferred deletions wait for the event loop, to which the test does not return here, so they
    // are delivered by hand before the screen is looked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!ui::LoadedScreen<AnalysisScreen>());
    QVERIFY(QTest::qWaitForWindowActive(s));
    QCOMPARE(testing::totals(*s), entryTotals);

    click(s->Command4);
    // The old pointer belongs to the screen that was closed, so it has to be replaced before `a`
    // is used again.
    a = ui::LoadedScreen<AnalysisScreen>();
    QVERIFY(a);
    QCOMPARE(a->Text1->text(), "20250110");
    QCOMPARE(a->Text10->text(), QString());
    QCOMPARE(a->Label1[4]->text(), "2025年度　収支月別推移");
    QCOMPARE(totals(*a), totalsOf(8, 12650, 1100000));
}

void TestAnalysis::chartValuesAreHeard_data()
{
    QTest::addColumn<QString>("start");   // typed into the start date before "計算", if any
    QTest::addColumn<int>("nextYears");  // presses of "↓"
    QTest::addColumn<int>("month");
    QTest::addColumn<bool>("income");
    QTest::addColumn<QString>("shown");

    QTest::newRow("load, January income") << QString() << 0 << 1 << true << " 300000";
    QTest::newRow("load, January expenses") << QString() << 0 << 1 << false << " 8200";
    QTest::newRow("load, June income") << QString() << 0 << 6 << true << " 500000";
    // A month without entries in a year that has some reads " 0"; the last two rows, whose period
    // leaves out the whole year, expect an empty text.
    QTest::newRow("load, December expenses") << QString() << 0 << 12 << false << " 0";
    QTest::newRow("next year, January expenses") << QString() << 1 << 1 << false << " 300";
    QTest::newRow("next year, June income") << QString() << 1 << 6 << true << " 0";
    QTest::newRow("period past the year, January income") << "20260101" << 0 << 1 << true << "";
    QTest::newRow("period past the year, March expenses") << "20260101" << 0 << 3 << false << "";
}

void TestAnalysis::chartValuesAreHeard()
{
    QFETCH(QString, start);
    QFETCH(int, nextYears);
    QFETCH(int, month);
    QFETCH(bool, income);
    QFETCH(QString, shown);

    AnalysisScreen* a = open(kLedger);
    QVERIFY(a);
    if (!start.isEmpty()) {
        typeOver(a->Text1, start);
        click(a->Command2);
    }
    for (int i = 0; i < nextYears; ++i)
        click(a->Command3[0]);
    // The month is 1 to 12 and the arrays start at 0, so 6 with income set picks Label12[5],
    // June's income.
    ui::Label* label = (income ? a->Label12 : a->Label11)[static_cast<size_t>(month - 1)];
    QCOMPARE(label->text(), shown);
    // The reader hears the value as shown (the leading blank is not
    // spoken), then what it is the value of; an empty label has no name.
    QAccessibleInterface* heardLabel = QAccessible::queryAccessibleInterface(label);
    QVERIFY(heardLabel);
    QCOMPARE(heardLabel->text(QAccessible::Name), shown);
    const QString series = income ? "収入額" : "支出額";
    // The month is padded to two digits, so January's income is described as "01月 収入額". An empty
    // label has this description too, so the reader can still tell which value is missing.
    QCOMPARE(heardLabel->text(QAccessible::Description),
             QString("%1月 %2").arg(month, 2, 10, QLatin1Char('0')).arg(series));
}

void TestAnalysis::widestChartValueShowsWhole()
{
    AnalysisScreen* a = open(std::vector<Entry>{
        {"20250110", "", "ﾃﾞﾝｷ", 9999999999, 1, 9999999999, "ｺｳﾈﾂﾋ", "ｹﾞﾝｷﾝ"},
        {"20250215", "ｷｭｳﾘｮｳ", "", 300000, 1, 300000, "ｼｭｳﾆｭｳ", ""},
    });
    QVERIFY(a);
    testing::saveShot(a, "analysis-widest-value");
    ui::Label* widest = a->Label11[0];
    QCOMPARE(widest->text(), ledger::kWidestChartValue);
    // The widest value also belongs to the largest sum, so it stands after a full bar, as far to
    // the right as a value can start.
    QCOMPARE(a->Label8[0]->width(), ui::toPixels(3450));
    // The fit must not be won by shrinking the text, so each value has to stay above 7 points.
    for (const auto* labels : {&a->Label12, &a->Label11})
        for (const ui::Label* value : *labels)
            QVERIFY2(value->font().pointSizeF() > 7, qPrintable(value->objectName()));

    // The value after the full bar shows as far as the panel reaches.
    const QRect shownPart = widest->geometry() & a->Picture1->rect();
    QVERIFY(QFontMetrics(widest->font()).horizontalAdvance(widest->text()) <= shownPart.width());
    const QColor background = widest->palette().color(widest->backgroundRole());
    const int whole = inkPixels(uncut(*widest), background);
    // Without this check two pictures with no text in them would also agree, at 0 pixels each.
    QVERIFY(whole > 0);
    // The advance width alone does not show what is painted. A glyph cut at an edge would lose ink
    // against the uncut copy, so the two counts must be equal.
    QCOMPARE(inkPixels(a->Picture1->grab(shownPart).toImage(), background), whole);
}

QTEST_MAIN(TestAnalysis)
#include "test_analysis.moc"
