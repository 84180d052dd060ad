// The entry screen on a real file, offscreen: its controls after start-up,
// the listing in each sort order, the period check before a listing, the
// "同..." buttons, and the end of the program.
#include "LedgerFixture.h"
#include "store/TestHooks.h"
#include "ScreenTest.h"
#include "ScriptedInteraction.h"
#include "app/LedgerApp.h"
#include "program/Startup.h"
#include "app/Period.h"
#include "app/PickTargets.h"
#include "app/SharedLedgerFile.h"
#include "data/Listing.h"
#include "data/PeriodQuery.h"
#include "screens/entry/EntryScreen.h"
#include "ui/Fonts.h"
#include "ui/Screen.h"

#include <QAccessible>
#include <QFontInfo>
#include <QWindow>
#include <QHeaderView>
#include <QFileInfo>
#include <QtTest>

using testing::Entry;
using testing::LedgerFixture;
using testing::ScriptedInteraction;

namespace {


// A small ledger whose rows differ in every sort key.
const std::vector<Entry> kFixture = {
    {"20260301", "", "ﾀﾞｲｺﾝ", 100, 1, 100, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"},
    {"20260301", "ｷｭｳﾘｮｳ", "", 300000, 1, 300000, "ｼｭｳﾆｭｳ", ""},
    {"20260302", "", "あめ", 50, 2, 100, "ｵﾔﾂ", "VISAｶｰﾄﾞ"},
    {"20260303", "", "ﾀﾞｲｺﾝ", 120, 1, 120, "ｼｮｸﾋ", "VISAｶｰﾄﾞ"},
    {"20260304", "ﾎﾞｰﾅｽ", "", 0.5, 3, 1.5, "ｼｭｳﾆｭｳ", "ｹﾞﾝｷﾝ"},
};

QStringList datesAndNames(QTableView* grid)
{
    QStringList out;
    for (const QStringList& row : testing::gridRows(grid))
        out << row[0] + "/" + row[1] + "/" + row[2] + "/" + row[7];
    return out;
}

void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

}  // namespace

class TestEntryScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::installFontSubstitutes(); }
    void cleanup() { ui::UnloadScreen<ledger::EntryScreen>(); }

    void afterStartUpOnTheSampleFile();
    void controlsHaveTheirCaptionsFacesAndColours();
    void panelIsCentredOnTheDisplay();
    void emptyLedgerListsNothing();
    void eachSortOrderListsInItsOrder_data();
    void eachSortOrderListsInItsOrder();
    void filtersMatchWholeNamesAndBlanksDoNotFilter();
    void filtersOverANarrowPeriod();
    void refusedPeriodKeepsTheListing();
    void sameCategoryUsesOnlyTheEntrysName();
    void sameCategoryWithoutANameSaysSo_data();
    void sameCategoryWithoutANameSaysSo();
    void endButtonEndsTheProgram();
    void windowManagerCloseEndsTheProgram();
    void endedProgramLeavesEveryEntryInTheFile();
    void minimisedScreenComesBack();
    void textBoxesAndTheChosenOptionShow_data();
    void textBoxesAndTheChosenOptionShow();
    void screenReaderHearsTheComputedValues();
    void pickedNamesFindTheirFieldsByRequestCode();

private:
    ledger::EntryScreen* start(ScriptedInteraction& ui)
    {
        Q_UNUSED(ui);
        if (ledger::Main(testing::kLocale))
            return nullptr;
        return ui::LoadedScreen<ledger::EntryScreen>();
    }
};

void TestEntryScreen::afterStartUpOnTheSampleFile()
{
    LedgerFixture f;
    f.createSampleFile();
    ScriptedInteraction ui;
    ledger::EntryScreen* s = start(ui);
    QVERIFY(s);
    QCOMPARE(ui.shown, QStringList());
    QCOMPARE(s->Text1->text(), testing::kSampleDayText);
    for (ui::TextBox* t : {s->Text2, s->Text3, s->Text4, s->Text5, s->Text6, s->Text7, s->Text10, s->Text11, s->Text12,
                           s->Text13})
        QCOMPARE(t->text(), QString());
    QCOMPARE(s->Label1->text(), QString());
    QCOMPARE(s->Text9->text(), testing::kSampleDayText);
    QCOMPARE(s->Text8->text(), testing::kSampleDayText);
    QVERIFY(s->Option1[0]->isChecked());
    QVERIFY(s->Option2[0]->isChecked());
    QCOMPARE(s->Command2->text(), QString("登録"));

    // Newest first, the day's rows by expense: the income row (no expense) first.
    const auto rows = testing::gridRows(s->DBGrid1);
    QCOMPARE(rows.size(), size_t(3));
    QCOMPARE(rows[0], QStringList({testing::kSampleDayText, "ｷｭｳﾘｮｳ", "", "300000", "1", "300000", "ｼｭｳﾆｭｳ", ""}));
    QCOMPARE(rows[1], QStringList({testing::kSampleDayText, "", "ﾀﾞｲｺﾝ", "100", "2", "200", "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"}));
    QCOMPARE(rows[2], QStringList({testing::kSampleDayText, "", "ﾆﾝｼﾞﾝ", "150", "1", "200", "ｼｮｸﾋ", "VISAｶｰﾄﾞ"}));
    QCOMPARE(testing::totals(*s), QStringList({"3", "400", "3", "400", "300000", "299600"}));
    QVERIFY(ui.busyCount > 0);
    QCOMPARE(ui.busyDepth, 0);
}

void TestEntryScreen::controlsHaveTheirCaptionsFacesAndColours()
{
    LedgerFixture f;
    f.createSampleFile();
    f.exec("UPDATE 設定 SET 画面背景='8421504', ﾘｽﾄ背景='16384', 入力背景='4194304', ｵﾌﾟｼｮﾝ背景=' 128 '");
    ScriptedInteraction ui;
    ledger::EntryScreen* s = start(ui);
    QVERIFY(s);

    QCOMPARE(s->Label5->text(),
             QString("支出個数日平均  支出金額日平均   支出個数集計      支出金額集計     収入金額集計     収入-支出"));
    QStringList captions;
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             s->Command9[0], s->Command9[1], s->Command9[2], s->Command9[3], s->Command1, s->Command7, s->Command3[0],
             s->Command3[1], s->Command3[2], s->Command3[3], s->Command4, s->Command8, s->Option2[0], s->Option2[1],
             s->Option2[2], s->Option2[3], s->Option1[0], s->Option1[1], s->Option1[2], s->Command5[0], s->Command10[3]})
        captions << b->text();
    QCOMPARE(captions, QStringList({"同収入", "同支出", "同適用", "同支払", "終了", "配色", "適用", "収入", "支出", "支払", "分析",
                                    "計算", "日付順", "適用順", "支出順", "支払順", "登録", "変更", "削除", "◎", "◎"}));

    // The two faces keep their names and resolve to the installed Japanese fonts.
    QCOMPARE(s->Text1->font().family(), ui::kMinchoFace);
    QCOMPARE(s->Text9->font().family(), ui::kGothicFace);
    QCOMPARE(s->DBGrid1->font().family(), ui::kGothicFace);
    // Each IPA font carries an English and a Japanese family name, and the
    // font system answers with the one of the session's language (IPA明朝 in
    // a Japanese session): either is the face, no other font is.
    const QStringList minchoNames{"IPAMincho", "IPA明朝"}, gothicNames{"IPAGothic", "IPAゴシック"};
    const QString mincho = QFontInfo(s->Text1->font()).family(), gothicName = QFontInfo(s->Text9->font()).family();
    QVERIFY2(minchoNames.contains(mincho), qPrintable(mincho));
    QVERIFY2(gothicNames.contains(gothicName), qPrintable(gothicName));
    QCOMPARE(s->Command8->font().pointSizeF(), 9.75);
    QCOMPARE(s->Label5->font().pointSizeF(), 9.0);
    // Fixed width with full-width glyphs twice as wide.
    const QFontMetrics gothic(s->DBGrid1->font());
    QCOMPARE(gothic.horizontalAdvance("給料"), 2 * gothic.horizontalAdvance("ab"));

    // Colours by role, red in the low byte.
    QCOMPARE(s->palette().color(QPalette::Window), QColor(128, 128, 128));
    QCOMPARE(s->Label4->palette().color(QPalette::Window), QColor(128, 128, 128));
    QCOMPARE(s->Label4->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    QCOMPARE(s->DBGrid1->palette().color(QPalette::Base), QColor(0, 64, 0));
    QCOMPARE(s->Label7->palette().color(QPalette::WindowText), QColor(0, 255, 255));
    QCOMPARE(s->Text13->palette().color(QPalette::Base), QColor(0, 0, 64));
    QCOMPARE(s->Text13->palette().color(QPalette::Text), QColor(255, 255, 255));
    QCOMPARE(s->Option2[3]->palette().color(s->Option2[3]->backgroundRole()), QColor(128, 0, 0));
    QCOMPARE(s->Option1[0]->palette().color(s->Option1[0]->foregroundRole()), QColor(255, 255, 255));
    // Buttons keep the toolkit's colours, whatever the panel below them.
    for (QPalette::ColorRole role : {QPalette::Button, QPalette::ButtonText})
        QCOMPARE(s->Command2->palette().color(role), QApplication::palette().color(role));

    // The grid: a view only, headed by the column names, in the widths given.
    QCOMPARE(s->DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(s->DBGrid1->verticalHeader()->isVisible());
    QCOMPARE(s->DBGrid1->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    QStringList headings;
    QList<int> widths;
    for (int c = 0; c < 8; ++c) {
        headings << s->DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
        widths << s->DBGrid1->columnWidth(c);
    }
    QCOMPARE(headings, QStringList({"日付", "収入", "支出", "単価", "個数", "金額", "適用", "支払"}));
    QList<int> expectedWidths;
    for (int twips : {950, 1300, 1300, 1500, 500, 900, 1300, 1300})
        expectedWidths << ui::toPixels(twips);
    QCOMPARE(widths, expectedWidths);
}

void TestEntryScreen::panelIsCentredOnTheDisplay()
{
    LedgerFixture f;
    f.createSampleFile();
    ScriptedInteraction ui;
    ledger::EntryScreen* s = start(ui);
    QVERIFY(s);
    const QPoint expected(ui::toPixels(ui::screenWidthTwips() / 2 - 9615 / 2.0),
                          ui::toPixels(ui::screenHeightTwips() / 2 - 6975 / 2.0 - 140));
    QCOMPARE(s->Picture1->pos(), expected);
    QCOMPARE(s->Picture1->size(), QSize(ui::toPixels(9615), ui::toPixels(6975)));
    // Made smaller, the window is no longer maximised: the panel keeps to
    // the window's top-left corner rather than the display's centre, and
    // goes back there once the window is maximised again.
    s->resize(300, 200);
    QVERIFY(!(s->windowState() & Qt::WindowMaximized));
    QCOMPARE(s->Picture1->pos(), QPoint(0, 0));
    s->setWindowState(Qt::WindowMaximized);
    QCOMPARE(s->Picture1->pos(), expected);
    QCOMPARE(s->Text4->geometry(), QRect(ui::toPixels(960), ui::toPixels(240), ui::toPixels(1215), ui::toPixels(375)));
}

void TestEntryScreen::emptyLedgerListsNothing()
{
    LedgerFixture f;
    f.createEmptyLedger();
    ScriptedInteraction ui;
    ledger::EntryScreen* s = start(ui);
    QVERIFY(s);
    QCOMPARE(s->Text9->text(), QString());
    QCOMPARE(s->Text8->text(), QString());
    QCOMPARE(s->DBGrid1->model()->rowCount(), 0);
    QCOMPARE(testing::totals(*s), QStringList(6, "0"));
}

void TestEntryScreen::eachSortOrderListsInItsOrder_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("expected");  // 日付/収入/支出/支払
    QTest::newRow("日付順") << 0
                         << QStringList({"20260304/ﾎﾞｰﾅｽ//ｹﾞﾝｷﾝ", "20260303//ﾀﾞｲｺﾝ/VISAｶｰﾄﾞ", "20260302//あめ/VISAｶｰﾄﾞ",
                                         "20260301/ｷｭｳﾘｮｳ//", "20260301//ﾀﾞｲｺﾝ/ｹﾞﾝｷﾝ"});
    // 適用: ｵﾔﾂ, ｼｭｳﾆｭｳ, ｼｮｸﾋ; within ｼｭｳﾆｭｳ by 支出 (both empty), then 収入.
    QTest::newRow("適用順") << 1
                         << QStringList({"20260302//あめ/VISAｶｰﾄﾞ", "20260301/ｷｭｳﾘｮｳ//", "20260304/ﾎﾞｰﾅｽ//ｹﾞﾝｷﾝ",
                                         "20260303//ﾀﾞｲｺﾝ/VISAｶｰﾄﾞ", "20260301//ﾀﾞｲｺﾝ/ｹﾞﾝｷﾝ"});
    // Income rows (empty 支出) first, by 収入; then あめ before ﾀﾞｲｺﾝ, newest first.
    QTest::newRow("支出順") << 2
                         << QStringList({"20260301/ｷｭｳﾘｮｳ//", "20260304/ﾎﾞｰﾅｽ//ｹﾞﾝｷﾝ", "20260302//あめ/VISAｶｰﾄﾞ",
                                         "20260303//ﾀﾞｲｺﾝ/VISAｶｰﾄﾞ", "20260301//ﾀﾞｲｺﾝ/ｹﾞﾝｷﾝ"});
    QTest::newRow("支払順") << 3
                         << QStringList({"20260301/ｷｭｳﾘｮｳ//", "20260303//ﾀﾞｲｺﾝ/VISAｶｰﾄﾞ", "20260302//あめ/VISAｶｰﾄﾞ",
                                         "20260304/ﾎﾞｰﾅｽ//ｹﾞﾝｷﾝ", "20260301//ﾀﾞｲｺﾝ/ｹﾞﾝｷﾝ"});
}

void TestEntryScreen::eachSortOrderListsInItsOrder()
{
    QFETCH(int, order);
    QFETCH(QStringList, expected);
    LedgerFixture f;
    f.createEmptyLedger();
    f.insert(kFixture);
    ScriptedInteraction ui;
    ledger::EntryScreen* s = start(ui);
    QVERIFY(s);
    // Start from another order so that the click really changes it.
    click(s->Option2[order == 0 ? 1 : 0]);
    click(s->Option2[order]);
    QVERIFY(s->Option2[order]->isChecked());
    QCOMPARE(datesAndNames(s->DBGrid1), expected);
    QCOMPARE(ui.shown, QStringList());
    QCOMPARE(testing::totals(*s), QStringList({"1", "80", "4", "320", "300001.5", "299681.5"}));
    // The numbers read back as the stored values.
    bool found = false;
    for (const QStringList& row : testing::gridRows(s->DBGrid1))
        if (row[1] == "ﾎﾞｰﾅｽ") {
            QCOMPARE(row.mid(3, 3), QStringList({".5", "3", "1.5"}));
            found = true;
        }
    QVERIFY(found);
}

void TestEntryScreen::filtersMatchWholeNamesAndBlanksDoNotFilter()
{
    LedgerFixture f;
    f.createEmptyLedger();
    f.insert(kFixture);
    ScriptedInteraction ui;
    ledger::EntryScreen* s = start(ui);
    QVERIFY(s);

    QTest::keyClicks(s->Text12, "   ");
    click(s->Command8);
    QCOMPARE(testing::gridRows(s->DBGrid1).size(), size_t(5));

    s->Text12->setText(" ｼｮｸﾋ ");
    click(s->Command8);
    QCOMPARE(datesAndNames(s->DBGrid1), QStringList({"20260303//ﾀﾞｲｺﾝ/VISAｶｰﾄﾞ", "20260301//ﾀﾞｲｺﾝ/ｹﾞﾝｷﾝ"}));
    QCOMPARE(testing::totals(*s), QStringList({".5", "55", "2", "220", "300001.5", "299781.5"}));

    s->Text12->setText("ｼｮｸ");
    click(s->Command8);
    QCOMPARE(testing::gridRows(s->DBGrid1).size(), size_t(0));

    s->Text12->clear();
    s->Text13->setText("VISAｶｰﾄﾞ");
    s->Text11->setText("ﾀﾞｲｺﾝ");
    click(s->Command8);
    QCOMPARE(datesAndNames(s->DBGrid1), QStringList({"20260303//ﾀﾞｲｺﾝ/VISAｶｰﾄﾞ"}));
}

void TestEntryScreen::filtersOverANarrowPeriod()
{
    // One old entry makes the four days of March a narrow part of the ledger:
    // the filters are then read through the date index, with the same result.
    LedgerFixture f;
    f.createEmptyLedger();
    f.insert(kFixture);
    f.insert({{"19900101", "", "ﾀﾞｲｺﾝ", 1, 1, 1, "ｼｮｸﾋ", "VISAｶｰﾄﾞ"}});
    ScriptedInteraction ui;
    ledger::EntryScreen* s = start(ui);
    QVERIFY(s);
    s->Text9->setText("20260301");
    s->Text11->setText("ﾀﾞｲｺﾝ");
    s->Text13->setText("VISAｶｰﾄﾞ");
    QVERIFY(data::IsNarrowPeriod(s->Text9->text(), s->Text8->text(), ledger::SharedLedgerRange()));
    click(s->Command8);
    QCOMPARE(datesAndNames(s->DBGrid1), QStringList({"20260303//ﾀﾞｲｺﾝ/VISAｶｰﾄﾞ"}));
    QCOMPARE(testing::totals(*s), QStringList({".25", "30", "1", "120", "300001.5", "299881.5"}));

    const data::ListingQuery q = data::PlanListing(ledger::SharedLedgerFile(), "20260301", "20260304", {.description = "ｼｮｸﾋ"}, 0,
                                                             ledger::SharedLedgerRange());
    QString plan;
    for (const QVariantList& row : f.rows("EXPLAIN QUERY PLAN " + q.sql, q.values))
        plan += row.last().toString();
    QVERIFY2(plan.contains("ルバノ3_日付"), qPrintable(plan));
    // A wide period in an order that begins with a category reads that
    // category's index in order.
    const data::ListingQuery wide =
        data::PlanListing(ledger::SharedLedgerFile(), "19900101", "20260304", {}, data::ByPayment, ledger::SharedLedgerRange());
    plan.clear();
    for (const QVariantList& row : f.rows("EXPLAIN QUERY PLAN " + wide.sql, wide.values))
        plan += row.last().toString();
    QVERIFY2(plan.contains("ルバノ3_支払"), qPrintable(plan));

    // Over the whole ledger the filters read the category names again.
    s->Text9->setText("19900101");
    click(s->Command8);
    QCOMPARE(datesAndNames(s->DBGrid1), QStringList({"20260303//ﾀﾞｲｺﾝ/VISAｶｰﾄﾞ", "19900101//ﾀﾞｲｺﾝ/VISAｶｰﾄﾞ"}));
}

void TestEntryScreen::refusedPeriodKeepsTheListing()
{
    LedgerFixture f;
    f.createEmptyLedger();
    f.insert(kFixture);
    ScriptedInteraction ui;
    ledger::EntryScreen* s = start(ui);
    QVERIFY(s);
    const QStringList before = datesAndNames(s->DBGrid1);
    const QStringList totalsBefore = testing::totals(*s);

    s->Text9->setText("20260303");
    s->Text8->setText("20260302");
    click(s->Option2[2]);
    QCOMPARE(ui.shown, QStringList({"開始日が終了日より後になっています"}));
    QVERIFY(s->Option2[2]->isChecked());
    QCOMPARE(datesAndNames(s->DBGrid1), before);
    QCOMPARE(testing::totals(*s), totalsBefore);

    // Both dates bad and the start after the end: three messages, the focus
    // left on the start.
    ui.shown.clear();
    s->Text9->setText("2026030a");
    s->Text8->setText("2026030");
    click(s->Command8);
    QCOMPARE(ui.shown, QStringList({"開始日が誤っています", "終了日が誤っています", "開始日が終了日より後になっています"}));
    QCOMPARE(s->focusWidget(), static_cast<QWidget*>(s->Text9));
    QCOMPARE(datesAndNames(s->DBGrid1), before);

    // A good period lists only its days; an empty end is completed to the ledger's last day.
    ui.shown.clear();
    s->Text9->setText("20260302");
    s->Text8->clear();
    click(s->Command8);
    QCOMPARE(ui.shown, QStringList());
    QCOMPARE(s->Text8->text(), QString("20260304"));
    QCOMPARE(testing::gridRows(s->DBGrid1).size(), size_t(3));
}

void TestEntryScreen::sameCategoryUsesOnlyTheEntrysName()
{
    LedgerFixture f;
    f.createEmptyLedger();
    f.insert(kFixture);
    ScriptedInteraction ui;
    ledger::EntryScreen* s = start(ui);
    QVERIFY(s);
    s->Text5->setText(" ﾀﾞｲｺﾝ ");
    s->Text6->setText("ｵﾔﾂ");     // another category of the entry row: not used
    s->Text10->setText("ｷｭｳﾘｮｳ");  // a filter box: not used, and kept
    s->Text13->setText("ｹﾞﾝｷﾝ");
    click(s->Command9[1]);
    QCOMPARE(ui.shown, QStringList());
    QCOMPARE(datesAndNames(s->DBGrid1), QStringList({"20260303//ﾀﾞｲｺﾝ/VISAｶｰﾄﾞ", "20260301//ﾀﾞｲｺﾝ/ｹﾞﾝｷﾝ"}));
    QCOMPARE(s->Text10->text(), QString("ｷｭｳﾘｮｳ"));
    QCOMPARE(s->Text13->text(), QString("ｹﾞﾝｷﾝ"));
    QCOMPARE(testing::totals(*s), QStringList(6, QString()));

    s->Text7->setText("VISAｶｰﾄﾞ");
    click(s->Command9[3]);
    QCOMPARE(datesAndNames(s->DBGrid1), QStringList({"20260303//ﾀﾞｲｺﾝ/VISAｶｰﾄﾞ", "20260302//あめ/VISAｶｰﾄﾞ"}));
}

void TestEntryScreen::sameCategoryWithoutANameSaysSo_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("message");
    QTest::newRow("同収入") << 0 << "収入が設定されていません";
    QTest::newRow("同支出") << 1 << "支出が設定されていません";
    QTest::newRow("同適用") << 2 << "適用が設定されていません";
    QTest::newRow("同支払") << 3 << "支払が設定されていません";
}

void TestEntryScreen::sameCategoryWithoutANameSaysSo()
{
    QFETCH(int, index);
    QFETCH(QString, message);
    LedgerFixture f;
    f.createEmptyLedger();
    f.insert(kFixture);
    ScriptedInteraction ui;
    ledger::EntryScreen* s = start(ui);
    QVERIFY(s);
    for (ui::TextBox* t : {s->Text4, s->Text5, s->Text6, s->Text7})
        t->setText("  ");
    click(s->Command9[index]);
    QCOMPARE(ui.shown, QStringList({message}));
    QCOMPARE(testing::gridRows(s->DBGrid1).size(), size_t(5));
    QCOMPARE(testing::totals(*s), QStringList(6, QString()));
}

void TestEntryScreen::endButtonEndsTheProgram()
{
    LedgerFixture f;
    f.createSampleFile();
    ScriptedInteraction ui;
    ledger::EntryScreen* s = start(ui);
    QVERIFY(s);
    s->Text4->setText("typed, not registered");
    click(s->Command1);
    QCOMPARE(ui.endStatus, std::optional<int>(0));
    QCOMPARE(ui.shown, QStringList());
}

void TestEntryScreen::windowManagerCloseEndsTheProgram()
{
    LedgerFixture f;
    f.createSampleFile();
    ScriptedInteraction ui;
    ledger::EntryScreen* s = start(ui);
    QVERIFY(s);
    QVERIFY(QTest::qWaitForWindowExposed(s));
    // The close the window manager asks for (Alt+F4, its close button).
    s->windowHandle()->close();
    QTRY_COMPARE(ui.endStatus, std::optional<int>(0));
    QCOMPARE(ui.shown, QStringList());
    // Until the program ends the screen stays as it was.
    QVERIFY(s->isVisible());
}

void TestEntryScreen::endedProgramLeavesEveryEntryInTheFile()
{
    // The entries wait in the write-ahead log, kept on a folder of this computer.
    const store::testing::FileSystemAs local(testing::kLocalFileSystem);
    LedgerFixture f;
    f.createSampleFile();
    ScriptedInteraction ui;
    ledger::EntryScreen* s = start(ui);
    QVERIFY(s);
    // A write while the screen holds its listing goes into the log.
    f.exec("INSERT INTO ルバノ3 VALUES ('20261221','','米',500,2,1000,'食費','')");
    QVERIFY(QFileInfo(f.filePath() + "-wal").size() > 0);
    click(s->Command1);
    QCOMPARE(ui.endStatus, std::optional<int>(0));
    // What the program does once its event loop has ended: the last
    // connection closes, and the log is back in the file, which alone
    // holds every entry.
    ui::dropWindows();
    QVERIFY(!ui::LoadedScreen<ledger::EntryScreen>());
    QVERIFY(!QFileInfo::exists(f.filePath() + "-wal"));
    QCOMPARE(f.column("SELECT count(*) FROM ルバノ3"), QStringList({"4"}));
}

void TestEntryScreen::minimisedScreenComesBack()
{
    LedgerFixture f;
    f.createSampleFile();
    ScriptedInteraction ui;
    ledger::EntryScreen* s = start(ui);
    QVERIFY(s);
    s->setWindowState(Qt::WindowMinimized);
    QVERIFY(s->isMinimized());
    ui::ShowScreen<ledger::EntryScreen>();
    QCOMPARE(ui::LoadedScreen<ledger::EntryScreen>(), s);
    QVERIFY(!s->isMinimized());
    QVERIFY(s->windowState() & Qt::WindowMaximized);
    QVERIFY(s->isVisible());
}

void TestEntryScreen::textBoxesAndTheChosenOptionShow_data()
{
    QTest::addColumn<QString>("screen");  // 画面背景
    QTest::addColumn<QString>("input");   // 入力背景
    QTest::addColumn<QString>("option");  // ｵﾌﾟｼｮﾝ背景
    QTest::addColumn<QString>("optionText");
    QTest::newRow("default: all black") << "0" << "0" << "0" << "16777215";
    QTest::newRow("all white") << "16777215" << "16777215" << "16777215" << "0";
    QTest::newRow("all grey") << "8421504" << "8421504" << "8421504" << "8421504";
}

void TestEntryScreen::textBoxesAndTheChosenOptionShow()
{
    QFETCH(QString, screen);
    QFETCH(QString, input);
    QFETCH(QString, option);
    QFETCH(QString, optionText);
    LedgerFixture f;
    f.createSampleFile();
    f.exec("UPDATE 設定 SET 画面背景=?, 入力背景=?, ｵﾌﾟｼｮﾝ背景=?, ｵﾌﾟｼｮﾝ文字=?", {screen, input, option, optionText});
    ScriptedInteraction ui;
    ledger::EntryScreen* s = start(ui);
    QVERIFY(s);

    // An empty text box without the focus: its edge stands out from its
    // inside, which is the colour of the screen around it here.
    const QImage box = s->Text10->grab().toImage();
    const QColor inside = box.pixelColor(box.width() / 2, box.height() / 2);
    int edgePixelsApart = 0;
    for (int x = 0; x < box.width(); ++x)
        for (int y : {0, 1, box.height() - 2, box.height() - 1})
            if (qAbs(box.pixelColor(x, y).lightness() - inside.lightness()) > 60)
                ++edgePixelsApart;
    QVERIFY2(edgePixelsApart >= box.width(), qPrintable(QString::number(edgePixelsApart)));

    // The chosen option's indicator differs plainly from an unchosen one's.
    const int side = s->Option2[0]->height();
    const QImage chosen = s->Option2[0]->grab(QRect(0, 0, side, side)).toImage();
    const QImage other = s->Option2[1]->grab(QRect(0, 0, side, side)).toImage();
    int differing = 0;
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y)
            if (qAbs(chosen.pixelColor(x, y).lightness() - other.pixelColor(x, y).lightness()) > 100)
                ++differing;
    QVERIFY2(differing >= 9, qPrintable(QString::number(differing)));
    testing::saveShot(s, QString("entry-%1").arg(QTest::currentDataTag()));
}

void TestEntryScreen::screenReaderHearsTheComputedValues()
{
    LedgerFixture f;
    f.createSampleFile();
    ScriptedInteraction ui;
    ledger::EntryScreen* s = start(ui);
    QVERIFY(s);
    const QRect cell = s->DBGrid1->visualRect(s->DBGrid1->model()->index(1, 1));
    QTest::mouseClick(s->DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(s->Label1->text(), QString("200"));

    struct Heard {
        QWidget* label;
        QString value;
        QString caption;
    };
    const Heard heard[] = {{s->Label1, "200", "金額"},           {s->Label10, "3", "支出個数日平均"},
                           {s->Label9, "400", "支出金額日平均"}, {s->Label8, "3", "支出個数集計"},
                           {s->Label11, "400", "支出金額集計"},  {s->Label6, "300000", "収入金額集計"},
                           {s->Label7, "299600", "収入-支出"}};
    for (const Heard& h : heard) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(h.label);
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), h.value);
        QCOMPARE(a->text(QAccessible::Description), h.caption);
    }
    // Text boxes are named by their heading word and read their value.
    QAccessibleInterface* date = QAccessible::queryAccessibleInterface(s->Text1);
    QCOMPARE(date->text(QAccessible::Name), QString("日付"));
    QCOMPARE(date->text(QAccessible::Value), testing::kSampleDayText);
}

void TestEntryScreen::pickedNamesFindTheirFieldsByRequestCode()
{
    LedgerFixture f;
    f.createSampleFile();
    ScriptedInteraction ui;
    ledger::EntryScreen* s = start(ui);
    QVERIFY(s);
    const std::pair<int, ui::TextBox*> targets[] = {{10, s->Text6},  {11, s->Text4},  {12, s->Text5},  {13, s->Text7},
                                                    {100, s->Text12}, {101, s->Text10}, {102, s->Text11}, {103, s->Text13}};
    for (const auto& [code, box] : targets) {
        ui::Field* field = ledger::PickTarget(code);
        QVERIFY2(field, qPrintable(QString::number(code)));
        field->setText(QString("picked %1").arg(code));
        QCOMPARE(box->text(), QString("picked %1").arg(code));
    }
    // Maintenance codes and the analysis screen's are not the entry screen's.
    for (int code : {0, 3, 200, 14})
        QCOMPARE(ledger::PickTarget(code), nullptr);
    ui::UnloadScreen<ledger::EntryScreen>();
    QCOMPARE(ledger::PickTarget(12), nullptr);
    // A reload (unload, show) registers the new screen's fields, and the
    // old screen going away later takes nothing with it.
    ledger::EntryScreen& again = ui::ShowScreen<ledger::EntryScreen>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui::Field* expense = ledger::PickTarget(12);
    QVERIFY(expense);
    expense->setText("ﾀﾞｲｺﾝ");
    QCOMPARE(again.Text5->text(), QString("ﾀﾞｲｺﾝ"));
}

QTEST_MAIN(TestEntryScreen)
#include "test_entryscreen.moc"
