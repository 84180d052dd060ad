// The date field of the entry row and the period fields of the entry and
// analysis screens, on the real screens offscreen and a real file: typed
// dates of every form tidied to their eight digits on leaving, a text that
// names no day refused before anything is stored, rows another program
// stored with a date of another form still found and deleted.
#include "LedgerFixture.h"
#include "ScreenTest.h"
#include "ScriptedInteraction.h"
#include "screens/analysis/AnalysisScreen.h"
#include "ui/Fonts.h"
#include "ui/ScreenSlot.h"

#include <QtTest>

using testing::Entry;
using testing::LedgerFixture;
using testing::ScriptedInteraction;
using testing::typeOver;

namespace {

const QString kDateBad = QStringLiteral("日付が誤っています");
const QString kStartBad = QStringLiteral("開始日が誤っています");

// Today is testing::kSampleDay, 20261220: a date typed without its year
// falls in 2026.
const std::vector<Entry> kLedger = {
    {"20260301", "", "ﾀﾞｲｺﾝ", 100, 1, 100, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"},
    {"20260302", "", "ﾆﾝｼﾞﾝ", 50, 2, 100, "ｼｮｸﾋ", "VISAｶｰﾄﾞ"},
    {"20261221", "", "ﾋﾞｰﾙ", 200, 1, 200, "ｼｮｸﾋ", ""},
};

// The totals of the two March days: three pieces for 200, no income.
const QStringList kMarchTotals = {"1.5", "100", "3", "200", "0", "-200"};

void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

QStringList storedDates(const LedgerFixture& f) { return f.column("SELECT 日付 FROM ルバノ3 ORDER BY rowid"); }

QStringList listedDates(QTableView* grid)
{
    QStringList out;
    for (const QStringList& row : testing::gridRows(grid))
        out << row[0];
    return out;
}

// Chooses the grid row of a date as the user does, by a click.
bool chooseRowDated(QTableView* grid, const QString& date)
{
    const QStringList dates = listedDates(grid);
    const int row = dates.indexOf(date);
    if (row < 0)
        return false;
    testing::chooseRow(grid, row);
    return true;
}

// Types a date over a field and leaves it with Tab.
void typeDate(ui::TextBox* field, const QString& text)
{
    typeOver(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

QWidget* focused() { return QApplication::focusWidget(); }

}  // namespace

class TestDateFields : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::installFontSubstitutes(); }
    void cleanup();

    void dateIsTidiedOnLeaving_data();
    void dateIsTidiedOnLeaving();
    void badDateTypedThenRegisterClicked();
    void actionRefusesTheDateFirst_data();
    void actionRefusesTheDateFirst();
    void changedRowOfAnotherFormTakesTheEightDigits();
    void deleteFindsRowsByTheirDate_data();
    void deleteFindsRowsByTheirDate();
    void entryPeriodTakesTypedDates_data();
    void entryPeriodTakesTypedDates();
    void analysisPeriodTakesTypedDates_data();
    void analysisPeriodTakesTypedDates();

private:
    ledger::EntryScreen* start(const std::vector<Entry>& entries = kLedger);
    void fillEntry(const QString& expense, const QString& price, const QString& quantity, const QString& description);

    std::unique_ptr<LedgerFixture> f_;
    std::unique_ptr<ScriptedInteraction> ui_;
    ledger::EntryScreen* s_ = nullptr;
};

ledger::EntryScreen* TestDateFields::start(const std::vector<Entry>& entries)
{
    f_ = std::make_unique<LedgerFixture>();
    ui_ = std::make_unique<ScriptedInteraction>();
    s_ = testing::startOnLedger(*f_, entries);
    return s_;
}

void TestDateFields::cleanup()
{
    ui::UnloadScreen<ledger::AnalysisScreen>();
    ui::UnloadScreen<ledger::EntryScreen>();
    s_ = nullptr;
    ui_.reset();
    f_.reset();
}

void TestDateFields::fillEntry(const QString& expense, const QString& price, const QString& quantity,
                               const QString& description)
{
    testing::fillEntry(*s_, {.expense = expense, .price = price, .quantity = quantity, .description = description});
}

void TestDateFields::dateIsTidiedOnLeaving_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("slashes") << 0 << "2026/12/21" << "20261221" << QStringList();
    QTest::newRow("hyphens, one-digit month and day") << 0 << "2026-1-5" << "20260105" << QStringList();
    QTest::newRow("month and day of this year") << 0 << "12/21" << "20261221" << QStringList();
    QTest::newRow("era letter") << 0 << "R8.12.21" << "20261221" << QStringList();
    QTest::newRow("era in kanji") << 0 << "令和8年12月21日" << "20261221" << QStringList();
    QTest::newRow("first year of an era") << 0 << "令和元年5月1日" << "20190501" << QStringList();
    QTest::newRow("full width") << 0 << "２０２６／１２／２１" << "20261221" << QStringList();
    QTest::newRow("blanks around") << 0 << " 20261221 " << "20261221" << QStringList();
    QTest::newRow("empty") << 0 << "" << "" << QStringList();
    QTest::newRow("no real day") << 0 << "20260230" << "20260230" << QStringList{kDateBad};
    QTest::newRow("letters") << 0 << "abc" << "abc" << QStringList{kDateBad};
    QTest::newRow("month 13") << 0 << "2026/13/1" << "2026/13/1" << QStringList{kDateBad};
    QTest::newRow("after its era ended") << 0 << "平成32年1月1日" << "平成32年1月1日" << QStringList{kDateBad};
    QTest::newRow("no real day to change to") << 1 << "20230229" << "20230229" << QStringList{kDateBad};
    QTest::newRow("slashes in 変更") << 1 << "2026/12/21" << "20261221" << QStringList();
    // In 削除 the field names rows, some of which another program may have
    // stored in another form: left as typed, for the action to look up.
    QTest::newRow("no real day to delete") << 2 << "20260230" << "20260230" << QStringList();
    QTest::newRow("slashes to delete") << 2 << "2026/12/21" << "2026/12/21" << QStringList();
}

void TestDateFields::dateIsTidiedOnLeaving()
{
    QFETCH(int, mode);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(QStringList, messages);
    QVERIFY(start());
    click(s_->Option1[mode]);
    typeDate(s_->Text1, typed);
    QCOMPARE(s_->Text1->text(), after);
    QCOMPARE(ui_->shown, messages);
    QCOMPARE(focused() == s_->Text1, !messages.isEmpty());
}

void TestDateFields::badDateTypedThenRegisterClicked()
{
    QVERIFY(start());
    fillEntry("ｶﾞｽ", "4000", "1", "ｺｳﾈﾂﾋ");
    typeOver(s_->Text1, "2026/13/1");
    click(s_->Command2);
    QCOMPARE(ui_->shown, QStringList{kDateBad});
    QCOMPARE(focused(), static_cast<QWidget*>(s_->Text1));
    QCOMPARE(s_->Text1->text(), QString("2026/13/1"));
    QCOMPARE(storedDates(*f_), QStringList({"20260301", "20260302", "20261221"}));

    // Mended in place, the same click stores the day as its eight digits,
    // in its place in the listing (newest first).
    ui_->shown.clear();
    typeOver(s_->Text1, "2026/12/22");
    click(s_->Command2);
    QCOMPARE(ui_->shown, QStringList());
    QCOMPARE(s_->Text1->text(), QString("20261222"));
    QCOMPARE(f_->column("SELECT 日付 FROM ルバノ3 WHERE 支出='ｶﾞｽ'"), QStringList{"20261222"});
    QCOMPARE(listedDates(s_->DBGrid1), QStringList({"20261222", "20261221", "20260302", "20260301"}));
}

void TestDateFields::actionRefusesTheDateFirst_data()
{
    // A date the field may not be left with reaches the action when it was
    // typed in 削除 and the mode then changed.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("filled");  // the other fields of a good entry, or all empty
    QTest::newRow("register, no real day") << 0 << "20261301" << true;
    QTest::newRow("register, before its era began") << 0 << "令和1年4月30日" << true;
    QTest::newRow("register, no category either") << 0 << "abc" << false;
    QTest::newRow("register, no date") << 0 << "" << true;
    QTest::newRow("change, no real day") << 1 << "2026/2/30" << true;
    QTest::newRow("change, no category either") << 1 << "20260230" << false;
}

void TestDateFields::actionRefusesTheDateFirst()
{
    QFETCH(int, mode);
    QFETCH(QString, date);
    QFETCH(bool, filled);
    QVERIFY(start());
    click(s_->Option1[1]);
    QVERIFY(chooseRowDated(s_->DBGrid1, "20260301"));  // what a change replaces
    if (!filled)
        fillEntry("", "", "", "");
    click(s_->Option1[2]);
    typeDate(s_->Text1, date);
    QCOMPARE(ui_->shown, QStringList());
    if (filled)
        fillEntry("ｶﾞｽ", "4000", "1", "ｺｳﾈﾂﾋ");
    click(s_->Option1[mode]);
    ui_->answer(true);
    click(s_->Command2);
    QCOMPARE(ui_->shown, QStringList{kDateBad});
    QCOMPARE(focused(), static_cast<QWidget*>(s_->Text1));
    QCOMPARE(s_->Text1->text(), date);
    QCOMPARE(storedDates(*f_), QStringList({"20260301", "20260302", "20261221"}));
}

void TestDateFields::changedRowOfAnotherFormTakesTheEightDigits()
{
    // Another program stored a row dated with slashes; a change of it
    // stores the new entry under the eight digits.
    std::vector<Entry> entries = kLedger;
    entries.push_back({"2026/12/24", "", "ｹｰｷ", 3000, 1, 3000, "ｺｳｻｲﾋ", ""});
    QVERIFY(start(entries));
    click(s_->Option1[1]);
    QVERIFY(chooseRowDated(s_->DBGrid1, "2026/12/24"));
    QCOMPARE(s_->Text1->text(), QString("2026/12/24"));
    QCOMPARE(ui_->shown, QStringList());
    testing::typeNumber(s_->Text2, "2500");
    ui_->answer(true);
    click(s_->Command2);
    QCOMPARE(ui_->shown, QStringList{"変更してよろしいですか?"});
    QCOMPARE(s_->Text1->text(), QString("20261224"));
    QCOMPARE(f_->rows("SELECT 日付,金額 FROM ルバノ3 WHERE 支出='ｹｰｷ'"),
             std::vector<QVariantList>({{"20261224", 2500.0}}));
}

void TestDateFields::deleteFindsRowsByTheirDate_data()
{
    // A row another program stored under `stored`, beside the ledger's
    // 20261221 of the same values; the row chosen in 削除 mode by its date,
    // the date typed over it (or kept as chosen); the row the delete
    // removes, by its date, and the date field afterwards.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("fieldAfter");
    QTest::newRow("chosen, slashes") << "2026/12/21" << "2026/12/21" << "" << "2026/12/21" << "2026/12/21";
    QTest::newRow("chosen, no real day") << "2026/99/99" << "2026/99/99" << "" << "2026/99/99" << "2026/99/99";
    QTest::newRow("typed as stored") << "2026/12/21" << "20261221" << "2026/12/21" << "2026/12/21" << "2026/12/21";
    QTest::newRow("typed slashes name the eight digits")
        << "2026/99/99" << "2026/99/99" << "2026/12/21" << "20261221" << "20261221";
    QTest::newRow("typed month and day") << "2026/99/99" << "20261221" << "12/21" << "20261221" << "20261221";
    QTest::newRow("typed era") << "2026/99/99" << "20261221" << "R8.12.21" << "20261221" << "20261221";
}

void TestDateFields::deleteFindsRowsByTheirDate()
{
    QFETCH(QString, stored);
    QFETCH(QString, chosen);
    QFETCH(QString, typed);
    QFETCH(QString, deleted);
    QFETCH(QString, fieldAfter);
    std::vector<Entry> entries = kLedger;
    entries.push_back({stored, "", "ﾋﾞｰﾙ", 200, 1, 200, "ｼｮｸﾋ", ""});
    QVERIFY(start(entries));
    click(s_->Option1[2]);
    QVERIFY(chooseRowDated(s_->DBGrid1, chosen));
    QCOMPARE(s_->Text1->text(), chosen);
    if (!typed.isEmpty())
        typeDate(s_->Text1, typed);
    ui_->answer(true);
    click(s_->Command2);
    QCOMPARE(ui_->shown, QStringList{"削除してよろしいですか?"});
    QCOMPARE(s_->Text1->text(), fieldAfter);
    QStringList remaining = {"20260301", "20260302", "20261221", stored};
    remaining.removeOne(deleted);
    QCOMPARE(storedDates(*f_), remaining);
}

void TestDateFields::entryPeriodTakesTypedDates_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("startAfter");  // on leaving the field
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("slashes") << "2026/3/1" << "2026/3/2" << "20260301" << QStringList();
    QTest::newRow("month and day") << "3/1" << "3/2" << "20260301" << QStringList();
    QTest::newRow("era") << "R8.3.1" << "令和8年3月2日" << "20260301" << QStringList();
    QTest::newRow("full width") << "２０２６／３／１" << "２０２６－０３－０２" << "20260301" << QStringList();
    // As a text it also comes after the end.
    QTest::newRow("no real day") << "R8.2.30" << "2026/3/2" << "R8.2.30"
                                 << QStringList{kStartBad, "開始日が終了日より後になっています"};
}

void TestDateFields::entryPeriodTakesTypedDates()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, startAfter);
    QFETCH(QStringList, messages);
    QVERIFY(this->start());
    typeDate(s_->Text9, start);
    QCOMPARE(s_->Text9->text(), startAfter);
    QCOMPARE(ui_->shown, QStringList());
    typeOver(s_->Text8, end);
    click(s_->Command8);
    QCOMPARE(ui_->shown, messages);
    if (!messages.isEmpty())
        return;
    QCOMPARE(s_->Text8->text(), QString("20260302"));
    QCOMPARE(listedDates(s_->DBGrid1), QStringList({"20260302", "20260301"}));
    QCOMPARE(testing::totals(*s_), kMarchTotals);
}

void TestDateFields::analysisPeriodTakesTypedDates_data() { entryPeriodTakesTypedDates_data(); }

void TestDateFields::analysisPeriodTakesTypedDates()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, startAfter);
    QFETCH(QStringList, messages);
    QVERIFY(this->start());
    click(s_->Command4);
    auto* a = ui::LoadedScreen<ledger::AnalysisScreen>();
    QVERIFY(a);
    QVERIFY(QTest::qWaitForWindowActive(a));
    typeDate(a->Text1, start);
    QCOMPARE(a->Text1->text(), startAfter);
    QCOMPARE(ui_->shown, QStringList());
    typeOver(a->Text2, end);
    click(a->Command2);
    QCOMPARE(ui_->shown, messages);
    if (!messages.isEmpty())
        return;
    QCOMPARE(a->Text2->text(), QString("20260302"));
    const QStringList totals = {a->Label2->text(), a->Label3->text(), a->Label4->text(),
                                a->Label5->text(), a->Label6->text(), a->Label7->text()};
    QCOMPARE(totals, kMarchTotals);
}

QTEST_MAIN(TestDateFields)
#include "test_datefields.moc"
