// Editing the ledger from the entry row of the real entry screen, offscreen,
// on a real file: register, change and delete with their checks, questions
// and refusals; choosing a grid row; tidying typed numbers and the amount.
#include "LedgerFixture.h"
#include "ScreenTest.h"
#include "ScriptedInteraction.h"
#include "app/LedgerApp.h"
#include "program/Startup.h"
#include "screens/entry/EntryScreen.h"
#include "store/Connection.h"
#include "store/TestHooks.h"
#include "ui/Fonts.h"

#include <QHeaderView>
#include <QInputMethodEvent>
#include <QtTest>

using testing::Entry;
using testing::LedgerFixture;
using testing::ScriptedInteraction;

namespace {

const QString kSame = QStringLiteral("同一ﾚｺｰﾄﾞが存在します､登録できません");
const QString kNoChange = QStringLiteral("変更するするﾃﾞｰﾀがﾘｽﾄにありません");
const QString kNoDelete = QStringLiteral("削除するするﾃﾞｰﾀがﾘｽﾄにありません");
const QString kNumbersOnly = QStringLiteral("数値のみ入力可能です");

// The fields are date, income, expense, unit price, quantity, amount, description and payment. The
// grid lists the newest day first and orders a day by expense, so grid row 0 is ﾆﾝｼﾞﾝ, row 1 is
// ｷｭｳﾘｮｳ (its expense is empty) and row 2 is ﾀﾞｲｺﾝ. The row numbers used in the tests rest on this
// order.
const std::vector<Entry> kFixture = {
    {"20260301", "", "ﾀﾞｲｺﾝ", 100, 1, 100, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"},
    {"20260301", "ｷｭｳﾘｮｳ", "", 300000, 1, 300000, "ｼｭｳﾆｭｳ", ""},
    {"20260302", "", "ﾆﾝｼﾞﾝ", 50, 2, 100, "ｼｮｸﾋ", "VISAｶｰﾄﾞ"},
};

// A real click moves the focus to the button as well, so the field being left is checked just as
// it is for the user.
void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

}  // namespace

// Every test gets its own file, interaction and screen from init, so none sees what another has
// stored.
class TestEntryEditing : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::installFontSubstitutes(); }
    void init();
    void cleanup();

    void modeSetsTheActionCaption();
    void registerThenTheSameAgain();
    void entriesDifferingOnlyInPaymentAreBoth();
    void checksRunInOrder_data();
    void checksRunInOrder();
    void changeBeforeAnyRowChosen();
    void changeOfAnUneditedRowIsRefused();
    void changeConfirmedAndCancelled();
    void changeReplacesEveryEqualRow();
    void failedChangeKeepsTheOldEntry();
    void deleteConfirmedCancelledAndEdited();
    void choosingARow();
    void numbersAreTidiedOnLeaving_data();
    void numbersAreTidiedOnLeaving();
    void unsoundNumbersAreNeverStored();
    void newNamesReachTheirMasters();
    void laterEntryWidensThePeriod();
    void namesAreStoredExactlyAsTyped();
    void writesWhileALargeListingIsOpen();
    void illFormedTextsCanBeFoundAndDeleted_data();
    void illFormedTextsCanBeFoundAndDeleted();

private:
    // Types the entry row as the user does; the screen computes the amount.
    void fillEntry(const QString& income, const QString& expense, const QString& price, const QString& quantity,
                   const QString& description, const QString& payment);
    void chooseRow(int row);

    std::unique_ptr<LedgerFixture> f_;
    std::unique_ptr<ScriptedInteraction> ui_;
    ledger::EntryScreen* s_ = nullptr;
};

// The interaction is made before the screen starts, so that it is there for anything shown on the
// way. If the check fails, Qt Test skips the test function, which would otherwise use a null
// screen.
void TestEntryEditing::init()
{
    f_ = std::make_unique<LedgerFixture>();
    ui_ = std::make_unique<ScriptedInteraction>();
    s_ = testing::startOnLedger(*f_, kFixture);
    QVERIFY(s_);
}

// Taken down in reverse: the screen works on the fixture's file and so goes first, and its pointer
// is cleared because the screen is gone.
void TestEntryEditing::cleanup()
{
    ui::UnloadScreen<ledger::EntryScreen>();
    s_ = nullptr;
    ui_.reset();
    f_.reset();
}

// The date is not among the fields typed. Text1 keeps what it holds, and a test that needs a
// certain day sets it beforehand.
void TestEntryEditing::fillEntry(const QString& income, const QString& expense, const QString& price,
                                 const QString& quantity, const QString& description, const QString& payment)
{
    testing::fillEntry(*s_, {.income = income,
                             .expense = expense,
                             .price = price,
                             .quantity = quantity,
                             .description = description,
                             .payment = payment});
}

void TestEntryEditing::chooseRow(int row) { testing::chooseRow(s_->DBGrid1, row); }

// The screen starts in 登録, so that mode is clicked last, when its caption has something to change
// from. The index shifts to match the click order: 1 gives captions[0], 2 gives captions[1] and 0
// gives captions[2].
void TestEntryEditing::modeSetsTheActionCaption()
{
    const QStringList captions = {"変更", "削除", "登録"};
    for (int i : {1, 2, 0}) {
        click(s_->Option1[i]);
        QCOMPARE(s_->Command2->text(), captions[(i + 2) % 3]);
    }
}

void TestEntryEditing::registerThenTheSameAgain()
{
    s_->Text1->setText("20260302");
    fillEntry("", "ﾀﾞｲｺﾝ", "120", "1", "ｼｮｸﾋ", "ｹﾞﾝｷﾝ");
    click(s_->Command8);  // totals shown, to see them emptied
    QVERIFY(!s_->Label7->text().isEmpty());
    click(s_->Command2);
    QCOMPARE(ui_->shown, QStringList());
    QVERIFY(f_->ledgerRows().contains("20260302||ﾀﾞｲｺﾝ|120|1|120|ｼｮｸﾋ|ｹﾞﾝｷﾝ"));
    QCOMPARE(testing::totals(*s_), QStringList(6, QString()));
    QCOMPARE(testing::gridRows(s_->DBGrid1).size(), size_t(4));
    // The focus goes to the expense field when the income field is empty.
    QCOMPARE(s_->focusWidget(), static_cast<QWidget*>(s_->Text5));

    // The amount takes no part in the identity: the stored entry's amount
    // differs from the one the fields give.
    f_->exec("UPDATE ルバノ3 SET 金額=999 WHERE 日付='20260302' AND 支出='ﾀﾞｲｺﾝ'");
    // The fields still hold the entry after it was registered, so a second click alone offers it
    // again.
    click(s_->Command2);
    QCOMPARE(ui_->shown, QStringList({kSame}));
    QCOMPARE(f_->ledgerRows().size(), 4);
}

// The name is typed with blanks around it and found below without them, so it is trimmed before it
// is stored.
void TestEntryEditing::entriesDifferingOnlyInPaymentAreBoth()
{
    fillEntry(" ﾎﾞｰﾅｽ ", "", "5000", "1", "ｼｭｳﾆｭｳ", "");
    click(s_->Command2);
    // Only the payment is typed anew. The other fields remain from the first entry, which makes
    // payment the sole difference.
    testing::typeOver(s_->Text7, "ｹﾞﾝｷﾝ");
    click(s_->Command2);
    QCOMPARE(ui_->shown, QStringList());
    QCOMPARE(f_->column("SELECT 支払 FROM ルバノ3 WHERE 収入='ﾎﾞｰﾅｽ' ORDER BY rowid"), QStringList({"", "ｹﾞﾝｷﾝ"}));
    // The income field holds a name (with its blanks): the focus goes there.
    QCOMPARE(s_->focusWidget(), static_cast<QWidget*>(s_->Text4));
}

// Each typed row gets one check further than the row before it and leaves the later fields empty.
// The row without a unit price lacks quantity and description too, yet must be told of the price
// alone, and this pins the order of the checks.
void TestEntryEditing::checksRunInOrder_data()
{
    // The fields as typed (income, expense, price, quantity, description).
    // Numbers the screen does not let a field be left with come from an
    // entry of the file instead (written by another program), chosen from
    // the listing: the values of its row, its description ｺｳｼｮｸﾋ.
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("message");
    QTest::newRow("no category") << QStringList({" ", "", "", "", ""}) << QString()
                                 << "収入か支出のいずれかを必ず入力して下さい";
    QTest::newRow("both categories") << QStringList({"ｷｭｳﾘｮｳ", "ﾀﾞｲｺﾝ", "", "", ""}) << QString()
                                     << "収入か支出のいずれかを入力して下さい";
    QTest::newRow("no unit price") << QStringList({"", "ﾀﾞｲｺﾝ", "  ", "", ""}) << QString() << "金額を必ず入力して下さい";
    QTest::newRow("no quantity") << QStringList({"", "ﾀﾞｲｺﾝ", "1", "", ""}) << QString() << "個数を必ず入力して下さい";
    QTest::newRow("no description") << QStringList({"", "ﾀﾞｲｺﾝ", "1", "1", ""}) << QString() << "適用を必ず入力して下さい";
    QTest::newRow("unit price no number") << QStringList() << "'20260302','','ﾀﾞｲｺﾝ','1,00',1,1,'ｺｳｼｮｸﾋ',''"
                                          << kNumbersOnly;
    // SQLite reads 1e999 as infinity, since it lies beyond the range of a double.
    QTest::newRow("quantity overflows") << QStringList() << "'20260302','','ﾀﾞｲｺﾝ',1,1e999,1,'ｺｳｼｮｸﾋ',''"
                                        << kNumbersOnly;
    // Both factors are finite, but their product of 1e400 is past the double limit of about
    // 1.8e308, so the amount is what gets refused.
    QTest::newRow("amount overflowed") << QStringList() << "'20260302','','ﾀﾞｲｺﾝ',1e200,1e200,1e999,'ｺｳｼｮｸﾋ',''"
                                       << kNumbersOnly;
}

void TestEntryEditing::checksRunInOrder()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    if (!stored.isEmpty()) {
        f_->exec("INSERT INTO ルバノ3 VALUES (" + stored + ")");
        // The row went into the file behind the screen's back, so the listing is read again to
        // show it.
        click(s_->Command8);
    }
    // The same message is expected in all three modes, and nothing else is shown. The checks
    // therefore come before the search for the entry and before the question.
    for (int mode : {0, 1, 2}) {
        click(s_->Option1[mode]);
        if (stored.isEmpty()) {
            fillEntry(fields[0], fields[1], fields[2], fields[3], fields[4], "");
        } else {
            // The row is looked up by its description (column 6) rather than by a fixed number, as
            // its place depends on the listing's order.
            const std::vector<QStringList> rows = testing::gridRows(s_->DBGrid1);
            const auto row = std::find_if(rows.begin(), rows.end(), [](const QStringList& r) { return r[6] == "ｺｳｼｮｸﾋ"; });
            QVERIFY(row != rows.end());
            chooseRow(static_cast<int>(row - rows.begin()));
            QCOMPARE(s_->Text6->text(), QString("ｺｳｼｮｸﾋ"));
        }
        // The focus starts in a field outside the entry row, so the click is what brings it to
        // Command2. A refusal that moved it elsewhere would be seen below.
        s_->Text9->setFocus();
        const QStringList before = f_->ledgerRows();
        ui_->shown.clear();
        click(s_->Command2);
        QCOMPARE(ui_->shown, QStringList({message}));
        QCOMPARE(f_->ledgerRows(), before);
        // For the stored rows Command8 was clicked before, so the empty texts also show that no
        // totals are left standing after a refused action.
        QCOMPARE(testing::totals(*s_), QStringList(6, QString()));
        // The focus stays where it was.
        QCOMPARE(s_->focusWidget(), static_cast<QWidget*>(s_->Command2));
    }
}

// The entry is complete and equals no stored one, so it passes the checks and is refused only
// because no row was chosen to be replaced.
void TestEntryEditing::changeBeforeAnyRowChosen()
{
    click(s_->Option1[1]);
    s_->Text1->setText("20260305");
    fillEntry("", "ﾀﾞｲｺﾝ", "100", "1", "ｼｮｸﾋ", "ｹﾞﾝｷﾝ");
    click(s_->Command2);
    QCOMPARE(ui_->shown, QStringList({kNoChange}));
    QCOMPARE(f_->ledgerRows().size(), 3);
}

// With nothing edited, the new entry is equal to the stored one. It is refused as a duplicate, and
// the question is never asked.
void TestEntryEditing::changeOfAnUneditedRowIsRefused()
{
    click(s_->Option1[1]);
    chooseRow(0);
    QCOMPARE(s_->Text1->text(), QString("20260302"));
    click(s_->Command2);
    QCOMPARE(ui_->shown, QStringList({kSame}));
    QCOMPARE(f_->ledgerRows().size(), 3);
}

void TestEntryEditing::changeConfirmedAndCancelled()
{
    click(s_->Option1[1]);
    chooseRow(0);  // 20260302 ﾆﾝｼﾞﾝ 50 x 2
    // The screen works out the new amount itself: 50 x 3 gives the 150 expected below.
    testing::typeNumber(s_->Text3, "3");

    ui_->answer(false);
    click(s_->Command2);
    QCOMPARE(ui_->shown, QStringList({"変更してよろしいですか?"}));
    QVERIFY(f_->ledgerRows().contains("20260302||ﾆﾝｼﾞﾝ|50|2|100|ｼｮｸﾋ|VISAｶｰﾄﾞ"));

    // Cancelling keeps both the edited fields and the chosen row, so the second click needs no new
    // choice.
    ui_->shown.clear();
    ui_->answer(true);
    click(s_->Command2);
    QCOMPARE(ui_->shown, QStringList({"変更してよろしいですか?"}));
    const QStringList rows = f_->ledgerRows();
    QCOMPARE(rows.size(), 3);
    QVERIFY(rows.contains("20260302||ﾆﾝｼﾞﾝ|50|3|150|ｼｮｸﾋ|VISAｶｰﾄﾞ"));
    QVERIFY(!rows.contains("20260302||ﾆﾝｼﾞﾝ|50|2|100|ｼｮｸﾋ|VISAｶｰﾄﾞ"));
    // Columns 3 to 5 are the unit price, the quantity and the amount.
    QCOMPARE(testing::gridRow(s_->DBGrid1, 0).mid(3, 3), QStringList({"50", "3", "150"}));
}

// The amount is no part of an entry's identity, so a change takes away both ﾀﾞｲｺﾝ rows, with
// amounts 100 and 250, and stores one new row. The count goes from 3 to 4 with the insert and back
// to 3.
void TestEntryEditing::changeReplacesEveryEqualRow()
{
    f_->insert({{"20260301", "", "ﾀﾞｲｺﾝ", 100, 1, 250, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"}});  // same entry, other amount
    click(s_->Option1[1]);
    // Lists the row just inserted, which the grid does not yet have.
    click(s_->Command8);
    // Rows of 20260301 by 支出: the income row first, then the two ﾀﾞｲｺﾝ rows.
    chooseRow(2);
    QCOMPARE(s_->Text5->text(), QString("ﾀﾞｲｺﾝ"));
    testing::typeNumber(s_->Text2, "110");
    // No answer is scripted here, and the change must still go through: the interaction agrees to
    // a question unless told otherwise.
    click(s_->Command2);
    // The single result shows that neither old row is left. Both columns hold real numbers, which
    // SQLite writes as 110.0 when it joins them to text.
    QCOMPARE(f_->column("SELECT 単価 || '/' || 金額 FROM ルバノ3 WHERE 支出='ﾀﾞｲｺﾝ'"), QStringList({"110.0/110.0"}));
    QCOMPARE(f_->ledgerRows().size(), 3);
}

void TestEntryEditing::failedChangeKeepsTheOldEntry()
{
    click(s_->Option1[1]);
    chooseRow(0);
    testing::typeNumber(s_->Text2, "60");
    // By the fourth statement the old entry is already deleted. Finding the same rows afterwards
    // shows that the delete was undone together with the failed insert.
    const QStringList before = f_->ledgerRows();
    // The existence checks (2), the delete (3), then the insert fails.
    store::testing::failAtStatement(4);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("injected failure"));
    click(s_->Command2);
    // Set back before the ledger is read again, so that the injected failure cannot touch the
    // checks below or a later test.
    store::testing::failAtStatement(0);
    // A failure of the general kind ends the program. The question had been answered by then, so
    // it stands first among the two messages.
    QCOMPARE(ui_->endStatus, std::optional<int>(1));
    QCOMPARE(ui_->shown.size(), 2);
    QCOMPARE(ui_->shown[0], QString("変更してよろしいですか?"));
    QVERIFY(ui_->shown[1].startsWith("ルバノ.MDB の処理に失敗しました。"));
    QCOMPARE(f_->ledgerRows(), before);
}

void TestEntryEditing::deleteConfirmedCancelledAndEdited()
{
    click(s_->Option1[2]);
    chooseRow(1);  // 20260301 (income row first), ｷｭｳﾘｮｳ
    QCOMPARE(s_->Text4->text(), QString("ｷｭｳﾘｮｳ"));
    ui_->answer(false);
    click(s_->Command2);
    QCOMPARE(ui_->shown, QStringList({"削除してよろしいですか?"}));
    QCOMPARE(f_->ledgerRows().size(), 3);
    // SelectedEntry holds the entry in the order of the table's columns: index 1 is the income
    // name and index 3 the unit price.
    QCOMPARE(ledger::Shared().SelectedEntry[1], QString("ｷｭｳﾘｮｳ"));

    // An edited field no longer names a row.
    ui_->shown.clear();
    // No stored row has 300001, so the delete is refused without a question. SelectedEntry is
    // taken from the fields and not from the row once chosen, which is why it shows the edited
    // number.
    testing::typeNumber(s_->Text2, "300001");
    click(s_->Command2);
    QCOMPARE(ui_->shown, QStringList({kNoDelete}));
    QCOMPARE(ledger::Shared().SelectedEntry[3], QString("300001"));

    ui_->shown.clear();
    // With the old number typed back, the fields name the stored entry again, and the grid row
    // need not be chosen a second time.
    testing::typeNumber(s_->Text2, "300000");
    ui_->answer(true);
    click(s_->Command2);
    QCOMPARE(ui_->shown, QStringList({"削除してよろしいですか?"}));
    QCOMPARE(f_->column("SELECT count(*) FROM ルバノ3 WHERE 収入='ｷｭｳﾘｮｳ'"), QStringList({"0"}));
    // The deleted entry stays in the fields; the listing no longer has it.
    QCOMPARE(s_->Text4->text(), QString("ｷｭｳﾘｮｳ"));
    QCOMPARE(testing::gridRows(s_->DBGrid1).size(), size_t(2));
}

void TestEntryEditing::choosingARow()
{
    // In mode 登録 the typed date stays; everything else comes from the row.
    s_->Text1->setText("20261224");
    // Grid row 2 is the ﾀﾞｲｺﾝ entry of 20260301, whose own date must not replace the typed
    // 20261224.
    chooseRow(2);
    QCOMPARE(s_->Text1->text(), QString("20261224"));
    QCOMPARE(s_->Text5->text(), QString("ﾀﾞｲｺﾝ"));
    QCOMPARE(s_->Text2->text(), QString("100"));
    QCOMPARE(s_->Label1->text(), QString("100"));
    QCOMPARE(s_->Text7->text(), QString("ｹﾞﾝｷﾝ"));
    QCOMPARE(ledger::Shared().SelectedEntry,
             (std::array<QString, 8>{"20261224", "", "ﾀﾞｲｺﾝ", "100", "1", "100", "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"}));

    // Other modes take the row's date; the record selector and the keyboard choose too.
    click(s_->Option1[1]);
    // The record selectors are the vertical header, which has its own viewport. The point lies
    // halfway across it and two pixels below the top of row 0.
    QHeaderView* selectors = s_->DBGrid1->verticalHeader();
    QTest::mouseClick(selectors->viewport(), Qt::LeftButton, {},
                      QPoint(selectors->width() / 2, selectors->sectionViewportPosition(0) + 2));
    QCOMPARE(s_->Text1->text(), QString("20260302"));
    QCOMPARE(s_->Text3->text(), QString("2"));
    // Moves from row 0 to row 1, the ｷｭｳﾘｮｳ entry, without a click.
    QTest::keyClick(s_->DBGrid1, Qt::Key_Down);
    QCOMPARE(s_->Text4->text(), QString("ｷｭｳﾘｮｳ"));
    QCOMPARE(s_->Text1->text(), QString("20260301"));

    // A new listing made by the program chooses nothing.
    s_->Text4->setText("typed");
    click(s_->Command8);
    click(s_->Option2[2]);
    QCOMPARE(s_->Text4->text(), QString("typed"));
}

// Each row gives the two numbers as typed, the price as the field shows it after being left, the
// amount, and the messages. A refused price stays exactly as typed.
void TestEntryEditing::numbersAreTidiedOnLeaving_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("priceAfter");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QStringList>("messages");
    // The field and the amount are not written alike: the price becomes 0.5 while the amount 0.5 x
    // 1 is shown as .5. A negative fraction gets no zero in the field either, as the row with －．５
    // shows.
    QTest::newRow("half") << ".5" << "1" << "0.5" << ".5" << QStringList();
    QTest::newRow("leading zeros") << "007" << "3" << "7" << "21" << QStringList();
    QTest::newRow("exponent") << "1e3" << "2" << "1000" << "2000" << QStringList();
    QTest::newRow("negative") << "-2" << "4" << "-2" << "-8" << QStringList();
    QTest::newRow("blanks around") << "  12  " << "1" << "12" << "12" << QStringList();
    QTest::newRow("full width") << "１２３" << "２" << "123" << "246" << QStringList();
    QTest::newRow("full width point and minus") << "－．５" << "２" << "-.5" << "-1" << QStringList();
    QTest::newRow("grouping") << "1,000" << "3" << "1000" << "3000" << QStringList();
    QTest::newRow("full width grouping") << "１，２３４．５" << "2" << "1234.5" << "2469" << QStringList();
    // A comma is accepted only between proper groups of three digits, so 1,000 is read as 1000 and
    // 1,00 is refused. The amount stays at the 0 it had from the quantity alone.
    QTest::newRow("unsound grouping") << "1,00" << "2" << "1,00" << "0" << QStringList({kNumbersOnly});
    QTest::newRow("letters") << "12abc" << "2" << "12abc" << "0" << QStringList({kNumbersOnly});
    QTest::newRow("overflow") << "1e400" << "2" << "1e400" << "0" << QStringList({kNumbersOnly});
    QTest::newRow("not a number") << "nan" << "2" << "nan" << "0" << QStringList({kNumbersOnly});
    // Each factor fits a double, so the price is tidied to 1E+200, but the product 1e400 does not.
    // The amount shows Infinity, and the price is refused because of it.
    QTest::newRow("product overflows") << "1e200" << "1e200" << "1E+200" << "Infinity" << QStringList({kNumbersOnly});
    // An empty price is no error while typing. Only the action insists on one.
    QTest::newRow("empty price") << "" << "3" << "" << "0" << QStringList();
}

void TestEntryEditing::numbersAreTidiedOnLeaving()
{
    QFETCH(QString, price);
    QFETCH(QString, quantity);
    QFETCH(QString, priceAfter);
    QFETCH(QString, amount);
    QFETCH(QStringList, messages);
    // Quantity first (the amount is then 0), then the price; a bad price
    // leaves the amount as it was.
    s_->Text3->setFocus();
    testing::typeInto(s_->Text3, quantity);
    // Tab leaves the quantity, which sets off its check. The pending events are run before the
    // next field is entered, so the two checks do not mix.
    QTest::keyClick(s_->Text3, Qt::Key_Tab);
    QCoreApplication::processEvents();
    s_->Text2->setFocus();
    testing::typeInto(s_->Text2, price);
    // Here the price is left by moving the focus directly instead of with Tab. A refusal has to
    // bring the focus back from Text6, which the last check confirms.
    s_->Text6->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(s_->Text2->text(), priceAfter);
    QCOMPARE(s_->Label1->text(), amount);
    QCOMPARE(ui_->shown, messages);
    if (!messages.isEmpty())
        QCOMPARE(s_->focusWidget(), static_cast<QWidget*>(s_->Text2));
}

void TestEntryEditing::unsoundNumbersAreNeverStored()
{
    // An empty field leaves the amount as it was.
    testing::typeNumber(s_->Text3, "7");
    testing::typeNumber(s_->Text2, "6");
    QCOMPARE(s_->Label1->text(), QString("42"));
    testing::typeNumber(s_->Text2, "");
    QCoreApplication::processEvents();
    QCOMPARE(s_->Label1->text(), QString("42"));
    QCOMPARE(ui_->shown, QStringList());

    // A product beyond the double range: the price may not be left, and
    // the action it would start writes nothing.
    fillEntry("", "ﾀﾞｲｺﾝ", "1e308", "10", "ｼｮｸﾋ", "");
    QCOMPARE(s_->Label1->text(), QString("Infinity"));
    QCOMPARE(ui_->shown, QStringList({kNumbersOnly}));
    QCOMPARE(s_->focusWidget(), static_cast<QWidget*>(s_->Text2));
    ui_->shown.clear();
    // The click tries to leave the price again and shows the message a second time. The count of 3
    // below is that of the fixture, so nothing was added.
    click(s_->Command2);
    QCOMPARE(ui_->shown, QStringList({kNumbersOnly}));
    QCOMPARE(f_->ledgerRows().size(), 3);
}

void TestEntryEditing::newNamesReachTheirMasters()
{
    // The remark is set beforehand so that a later entry with the same name would be caught if it
    // wrote the master row anew.
    f_->exec("UPDATE 支出 SET 備考='大根です' WHERE 支出名='ﾀﾞｲｺﾝ'");
    fillEntry("", "ｶﾞｽﾀﾞｲ", "3000", "1", "ｺｳﾈﾂﾋ", "ｺｳｻﾞ");
    click(s_->Command2);
    QCOMPARE(f_->rows("SELECT 支出名,備考 FROM 支出 WHERE 支出名='ｶﾞｽﾀﾞｲ'"), std::vector<QVariantList>({{"ｶﾞｽﾀﾞｲ", ""}}));
    QCOMPARE(f_->column("SELECT 適用名 FROM 適用 WHERE 適用名='ｺｳﾈﾂﾋ'"), QStringList({"ｺｳﾈﾂﾋ"}));
    QCOMPARE(f_->column("SELECT 支払名 FROM 支払 WHERE 支払名='ｺｳｻﾞ'"), QStringList({"ｺｳｻﾞ"}));

    // An expense entry has no income name and this one no payment either, so the income master
    // must keep its count and the payment master must gain no empty name.
    const int incomeNames = f_->column("SELECT count(*) FROM 収入")[0].toInt();
    fillEntry("", "ﾀﾞｲｺﾝ", "99", "1", "ｼｮｸﾋ", "");
    click(s_->Command2);
    QCOMPARE(f_->rows("SELECT 支出名,備考 FROM 支出 WHERE 支出名='ﾀﾞｲｺﾝ'"), std::vector<QVariantList>({{"ﾀﾞｲｺﾝ", "大根です"}}));
    QCOMPARE(f_->column("SELECT count(*) FROM 収入")[0].toInt(), incomeNames);
    QCOMPARE(f_->column("SELECT count(*) FROM 支払 WHERE 支払名=''"), QStringList({"0"}));
}

void TestEntryEditing::laterEntryWidensThePeriod()
{
    // The period starts out ending on the latest day in the fixture.
    QCOMPARE(s_->Text8->text(), QString("20260302"));
    s_->Text1->setText("20261231");
    fillEntry("", "ﾀﾞｲｺﾝ", "10", "1", "ｼｮｸﾋ", "");
    click(s_->Command2);
    QCOMPARE(s_->Text8->text(), QString("20261231"));
    QCOMPARE(ledger::Shared().LedgerMaxDate, QString("20261231"));
    QCOMPARE(testing::gridRow(s_->DBGrid1, 0)[0], QString("20261231"));

    // Only the date differs from the entry just stored, which is enough to make it a new one.
    // Being earlier than every other day, it moves the start of the period and comes last in the
    // listing.
    s_->Text1->setText("20250101");
    click(s_->Command2);
    QCOMPARE(s_->Text9->text(), QString("20250101"));
    QCOMPARE(ledger::Shared().LedgerMinDate, QString("20250101"));
    QCOMPARE(testing::gridRows(s_->DBGrid1).back()[0], QString("20250101"));

    // A write that fails on a full disk is abandoned whole: no row, no new
    // master name, the period as it was, and the program goes on.
    s_->Text1->setText("20270101");
    testing::typeOver(s_->Text5, "ﾆｭｰ");
    // The failure comes at the commit, when the row and the new name have already been written
    // inside the transaction. Their absence below shows that both were rolled back.
    store::testing::failNextCommit(store::DbFailure::DiskFull);
    click(s_->Command2);
    // A full disk abandons only this action, unlike the general failure in
    // failedChangeKeepsTheOldEntry, which ends the program.
    QCOMPARE(ui_->endStatus, std::nullopt);
    QCOMPARE(ui_->shown.size(), 1);
    QVERIFY(ui_->shown[0].startsWith("ディスクの空き容量が足りないため"));
    QCOMPARE(s_->Text8->text(), QString("20261231"));
    QCOMPARE(ledger::Shared().LedgerMaxDate, QString("20261231"));
    QCOMPARE(f_->column("SELECT count(*) FROM ルバノ3 WHERE 日付='20270101'"), QStringList({"0"}));
    QCOMPARE(f_->column("SELECT count(*) FROM 支出 WHERE 支出名='ﾆｭｰ'"), QStringList({"0"}));
}

void TestEntryEditing::namesAreStoredExactlyAsTyped()
{
    // Quotes, a percent sign, backslashes, a piece of SQL, mixed character widths and a long text:
    // each would come out changed or break the statement if names were pasted into SQL or cut.
    const QStringList names = {
        "O'Neil's \"店\"", "100% 果汁", "C:\\家計\\", "x'); DROP TABLE ルバノ3; --", "ＡＢＣ全角ｶﾀｶﾅ半角", QString(300, QChar(u'あ')),
    };
    int row = 0;
    for (const QString& name : names) {
        ++row;
        // The blanks around the expense are trimmed, while anything inside the name must survive.
        // The running number as price makes each entry different in one more field.
        fillEntry("", "  " + name + "  ", QString::number(row), "1", name, name);
        click(s_->Command2);
        QCOMPARE(ui_->shown, QStringList());
    }
    for (const QString& name : names) {
        // The names are bound as parameters, so the test's own queries need no quoting either.
        QCOMPARE(f_->column("SELECT 適用 FROM ルバノ3 WHERE 支出=? AND 支払=?", {name, name}), QStringList({name}));
        QCOMPARE(f_->column("SELECT 支出名 FROM 支出 WHERE 支出名=?", {name}), QStringList({name}));
    }
    // The three fixture rows and the six new ones make 9. That the table can be counted at all
    // shows that the fourth name was kept as plain text.
    QCOMPARE(f_->column("SELECT count(*) FROM ルバノ3")[0].toInt(), 3 + int(names.size()));
    // The same name is then used to narrow the listing, which must bring exactly the one entry
    // that carries it.
    s_->Text11->setText(names[3]);
    click(s_->Command8);
    QCOMPARE(testing::gridRows(s_->DBGrid1).size(), size_t(1));
    QCOMPARE(testing::gridRow(s_->DBGrid1, 0)[2], names[3]);
}

void TestEntryEditing::writesWhileALargeListingIsOpen()
{
    // The rows alternate between 20260301 (even i) and 20260302 (odd i), and their prices keep
    // them distinct.
    f_->insertGenerated(10000, "printf('2026030%d', 1 + i % 2), '', 'ﾀﾞｲｺﾝ', i, 1, i, 'ｼｮｸﾋ', ''");
    click(s_->Command8);
    QVERIFY(s_->DBGrid1->model()->rowCount() >= 10000);

    // This day is later than all the others, so the new entry is grid row 0 and can be chosen
    // without a search through the long listing.
    s_->Text1->setText("20260303");
    fillEntry("", "ﾆﾝｼﾞﾝ", "10", "1", "ｼｮｸﾋ", "");
    click(s_->Command2);
    click(s_->Option1[1]);
    chooseRow(0);
    testing::typeNumber(s_->Text2, "11");
    click(s_->Command2);
    // The changed entry is still in the fields after the change, so the delete finds it without
    // another choice of row.
    click(s_->Option1[2]);
    click(s_->Command2);
    QCOMPARE(ui_->shown, QStringList({"変更してよろしいですか?", "削除してよろしいですか?"}));
    QCOMPARE(f_->column("SELECT count(*) FROM ルバノ3 WHERE 日付='20260303'"), QStringList({"0"}));
    // Deleting the last entry with a name does not remove the name from its master.
    QCOMPARE(f_->column("SELECT count(*) FROM 支出 WHERE 支出名='ﾆﾝｼﾞﾝ'"), QStringList({"1"}));
}

void TestEntryEditing::illFormedTextsCanBeFoundAndDeleted_data()
{
    // A paste can bring half of a surrogate pair; the entry is stored with
    // the replacement character in its place.
    QTest::addColumn<QString>("description");
    // UTF-8 has no form for half a pair, so each stray half becomes one U+FFFD: the reversed pair
    // gives two of them, while the whole pair is stored unchanged.
    QTest::addColumn<QString>("stored");
    QTest::newRow("lone low surrogate") << "ｼｮｸﾋ" + QString(QChar(0xDC00)) << "ｼｮｸﾋ\uFFFD";
    QTest::newRow("lone high surrogate before text") << QString(QChar(0xD83D)) + "ｼｮｸﾋ" << "\uFFFDｼｮｸﾋ";
    QTest::newRow("pair in reverse order")
        << "ｼｮｸﾋ" + QString(QChar(0xDE00)) + QChar(0xD83D) << "ｼｮｸﾋ\uFFFD\uFFFD";
    QTest::newRow("whole pair") << "ｼｮｸﾋ\U0001F600" << "ｼｮｸﾋ\U0001F600";
}

void TestEntryEditing::illFormedTextsCanBeFoundAndDeleted()
{
    QFETCH(QString, description);
    QFETCH(QString, stored);
    // Later than every fixture day, so the entry is grid row 0 both when it is compared and when
    // it is chosen.
    s_->Text1->setText("20261224");
    fillEntry("", "ﾀﾞｲｺﾝ", "100", "1", description, "");
    click(s_->Command2);
    QCOMPARE(ui_->shown, QStringList());
    QCOMPARE(f_->column("SELECT 適用 FROM ルバノ3 WHERE 日付='20261224'"), QStringList({stored}));
    QCOMPARE(f_->column("SELECT 適用名 FROM 適用 WHERE 適用名=?", {stored}), QStringList({stored}));
    QCOMPARE(testing::gridRow(s_->DBGrid1, 0)[6], stored);

    click(s_->Option1[2]);
    // Choosing the row fills the field with the text as stored, replacement character included,
    // and the delete looks for that text rather than the one first typed.
    chooseRow(0);
    ui_->answer(true);
    click(s_->Command2);
    QCOMPARE(ui_->shown, QStringList({"削除してよろしいですか?"}));
    QCOMPARE(f_->column("SELECT count(*) FROM ルバノ3 WHERE 日付='20261224'"), QStringList({"0"}));
}

QTEST_MAIN(TestEntryEditing)
#include "test_entryediting.moc"
