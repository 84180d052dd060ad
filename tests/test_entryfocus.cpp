// Leaving the unit price and quantity fields as a person does it, on the
// real entry screen offscreen: a click straight after typing, a grid row
// chosen while a number field has the focus, a bad number and then a click
// elsewhere, and the focus going to a message box or another window, which
// is no leaving at all.
#include "LedgerFixture.h"
#include "ScreenTest.h"
#include "ScriptedInteraction.h"
#include "app/LedgerApp.h"
#include "program/Startup.h"
#include "screens/entry/EntryScreen.h"
#include "ui/Fonts.h"
#include "ui/WidgetInteraction.h"

#include <QMessageBox>
#include <QTimer>
#include <QtTest>

using testing::Entry;
using testing::LedgerFixture;
using testing::ScriptedInteraction;

namespace {

const QString kNumbersOnly = QStringLiteral("数値のみ入力可能です");

// Amounts that are not unit price times quantity, so that a recomputed
// amount shows.
const std::vector<Entry> kFixture = {
    {"20260302", "", "ﾆﾝｼﾞﾝ", 150, 1, 200, "ｼｮｸﾋ", "VISAｶｰﾄﾞ"},
    {"20260301", "", "ﾀﾞｲｺﾝ", 100, 2, 250, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"},
};

void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

// Clicks into a text box and types, as a person does; the text box's own
// focus handling (select all) runs before the typing.
void clickAndType(QLineEdit* box, const QString& text)
{
    click(box);
    QCoreApplication::processEvents();
    box->selectAll();
    testing::typeInto(box, text);
}

}  // namespace

class TestEntryFocus : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::installFontSubstitutes(); }
    void init();
    void cleanup();

    void clickOnTheActionRightAfterTheQuantity();
    void rowChosenWhileThePriceHasTheFocus();
    void badNumberThenARowClick();
    void badNumberThenTab();
    void badNumberWithTheRealMessageBox();
    void secondClickOnTheChosenRowKeepsWhatWasTyped();
    void messageBoxOrAnotherWindowIsNoLeaving();

private:
    void chooseRow(int row);
    QStringList ledgerRows() const;

    std::unique_ptr<LedgerFixture> f_;
    std::unique_ptr<ScriptedInteraction> ui_;
    ledger::EntryScreen* s_ = nullptr;
};

void TestEntryFocus::init()
{
    f_ = std::make_unique<LedgerFixture>();
    ui_ = std::make_unique<ScriptedInteraction>();
    s_ = testing::startOnLedger(*f_, kFixture);
    QVERIFY(s_);
}

void TestEntryFocus::cleanup()
{
    ui::UnloadScreen<ledger::EntryScreen>();
    s_ = nullptr;
    ui_.reset();
    f_.reset();
}

void TestEntryFocus::chooseRow(int row) { testing::chooseRow(s_->DBGrid1, row); }

QStringList TestEntryFocus::ledgerRows() const
{
    return f_->column("SELECT 日付||'|'||支出||'|'||単価||'|'||個数||'|'||金額||'|'||適用 FROM ルバノ3 ORDER BY rowid");
}

void TestEntryFocus::clickOnTheActionRightAfterTheQuantity()
{
    s_->Text5->setText("ﾀﾞｲｺﾝ");
    s_->Text6->setText("ｼｮｸﾋ");
    clickAndType(s_->Text2, "300");
    clickAndType(s_->Text3, "3");
    // No event loop between the typing and the click.
    click(s_->Command2);
    QCOMPARE(ui_->shown, QStringList());
    QCOMPARE(s_->Label1->text(), QString("900"));
    QVERIFY2(ledgerRows().contains("20261220|ﾀﾞｲｺﾝ|300.0|3.0|900.0|ｼｮｸﾋ"), qPrintable(ledgerRows().join('\n')));
}

void TestEntryFocus::rowChosenWhileThePriceHasTheFocus()
{
    click(s_->Option1[1]);  // 変更
    clickAndType(s_->Text2, "7");
    chooseRow(0);  // 20260302 ﾆﾝｼﾞﾝ 150 x 1, stored amount 200
    QCoreApplication::processEvents();
    QCOMPARE(s_->Text2->text(), QString("150"));
    QCOMPARE(s_->Label1->text(), QString("200"));
    QCOMPARE(ui_->shown, QStringList());

    // A change of the description keeps the row's stored amount.
    clickAndType(s_->Text6, "ｵﾔﾂ");
    click(s_->Command2);
    QCOMPARE(ui_->shown, QStringList({"変更してよろしいですか?"}));
    QVERIFY2(ledgerRows().contains("20260302|ﾆﾝｼﾞﾝ|150.0|1.0|200.0|ｵﾔﾂ"), qPrintable(ledgerRows().join('\n')));
}

void TestEntryFocus::badNumberThenARowClick()
{
    clickAndType(s_->Text2, "abc");
    chooseRow(0);
    QCoreApplication::processEvents();
    QCOMPARE(ui_->shown, QStringList({kNumbersOnly}));
    QCOMPARE(s_->Text2->text(), QString("abc"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s_->Text2));
    // The row was not chosen: nothing copied, nothing selected.
    QCOMPARE(s_->Text5->text(), QString());
    QCOMPARE(ledger::Shared().SelectedEntry, (std::array<QString, 8>{}));

    // Once the number is good the same click chooses the row.
    ui_->shown.clear();
    s_->Text2->selectAll();
    QTest::keyClicks(s_->Text2, "12");
    chooseRow(0);
    QCoreApplication::processEvents();
    QCOMPARE(ui_->shown, QStringList());
    QCOMPARE(s_->Text5->text(), QString("ﾆﾝｼﾞﾝ"));
    QCOMPARE(s_->Label1->text(), QString("200"));
}

void TestEntryFocus::badNumberThenTab()
{
    clickAndType(s_->Text3, "1,00");
    QTest::keyClick(s_->Text3, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(ui_->shown, QStringList({kNumbersOnly}));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s_->Text3));
    QCOMPARE(s_->Text3->text(), QString("1,00"));

    // A good number is tidied and the focus moves on.
    ui_->shown.clear();
    s_->Text3->selectAll();
    QTest::keyClicks(s_->Text3, "1,000");
    QTest::keyClick(s_->Text3, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(ui_->shown, QStringList());
    QCOMPARE(s_->Text3->text(), QString("1000"));
    QVERIFY(QApplication::focusWidget() != s_->Text3);
}

void TestEntryFocus::badNumberWithTheRealMessageBox()
{
    // The message box opens while the focus is on its way to the grid; once
    // it is closed the focus is back in the field and the row not chosen.
    ui::WidgetInteraction real;
    ui::setInteraction(&real);
    QString seen;
    QTimer::singleShot(50, [&seen] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen = box->text();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    clickAndType(s_->Text2, "abc");
    chooseRow(0);
    QCoreApplication::processEvents();
    ui::setInteraction(ui_.get());
    QCOMPARE(seen, kNumbersOnly);
    QCOMPARE(s_->Text2->text(), QString("abc"));
    QCOMPARE(s_->Text5->text(), QString());
    // The focus the screen gives back when it is active again.
    QCOMPARE(s_->focusWidget(), static_cast<QWidget*>(s_->Text2));
}

void TestEntryFocus::secondClickOnTheChosenRowKeepsWhatWasTyped()
{
    chooseRow(0);
    QCOMPARE(s_->Text6->text(), QString("ｼｮｸﾋ"));
    clickAndType(s_->Text6, "ｶﾞｲｼｮｸ");
    chooseRow(0);
    QCOMPARE(s_->Text6->text(), QString("ｶﾞｲｼｮｸ"));
    // Another row, then back: that is a new choice.
    chooseRow(1);
    QCOMPARE(s_->Text5->text(), QString("ﾀﾞｲｺﾝ"));
    chooseRow(0);
    QCOMPARE(s_->Text6->text(), QString("ｼｮｸﾋ"));
}

void TestEntryFocus::messageBoxOrAnotherWindowIsNoLeaving()
{
    // The first focus of the screen that opens is a focus like any other:
    // the date field's text is selected.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s_->Text1));
    QTRY_COMPARE(s_->Text1->selectedText(), s_->Text1->text());

    // A bad number while the user switches to another window and back.
    clickAndType(s_->Text2, "abc");
    QTest::keyClick(s_->Text2, Qt::Key_A, Qt::ControlModifier);
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    s_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s_));
    QCoreApplication::processEvents();
    QCOMPARE(ui_->shown, QStringList());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s_->Text2));
    // What was selected before is still selected.
    QCOMPARE(s_->Text2->selectedText(), QString("abc"));
    s_->Text2->clear();

    // A message box opening over the quantity field recomputes nothing.
    chooseRow(0);  // stored amount 200 against 150 x 1
    click(s_->Text3);
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s_->Text3));
    QTimer::singleShot(50, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            QTest::keyClick(box, Qt::Key_Return);
    });
    ui::WidgetInteraction real;
    real.message(QStringLiteral("開始日が誤っています"));
    QCoreApplication::processEvents();
    QCOMPARE(s_->Label1->text(), QString("200"));
    QCOMPARE(ui_->shown, QStringList());
}

QTEST_MAIN(TestEntryFocus)
#include "test_entryfocus.moc"
