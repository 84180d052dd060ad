// The names offered under a name field while it is typed in, on the real
// entry and analysis screens offscreen: typed keys and committed input
// method text open the list, typing on narrows it, the arrows move in it,
// Enter or a click writes the name as the master holds it, Escape and
// leaving keep what was typed, and the number fields and the handling of
// leaving a field are as they were.
#include "LedgerFixture.h"
#include "Peer.h"
#include "ScreenTest.h"
#include "ScriptedInteraction.h"
#include "app/LedgerApp.h"
#include "screens/analysis/AnalysisScreen.h"
#include "screens/entry/EntryScreen.h"
#include "ui/Fonts.h"
#include "ui/ScreenSlot.h"

#include <QListView>
#include <QtTest>

using testing::Entry;
using testing::LedgerFixture;
using testing::ScriptedInteraction;

namespace {

// Two entries, whose names reach the masters; the remarks are set apart.
const std::vector<Entry> kFixture = {
    {"20261201", "", "ﾀﾞｲｺﾝ", 100, 2, 200, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"},
    {"20261202", "", "ﾆﾝｼﾞﾝ", 150, 1, 150, "ｼｮｸﾋ", "VISAｶｰﾄﾞ"},
};

// Expense names besides those of the entries, each with its remark.
const std::pair<const char*, const char*> kExpenseNames[] = {
    {"ｼｮｳﾕ", "醤油"}, {"ｼｮｸﾊﾟﾝ", "食パン"}, {"ｼｵ", "塩"}, {"ﾀﾞｲｽﾞ", "大豆"}, {"ｼｮｳｶﾞ", "生姜"},
};

QListView* listOf(QWidget* field)
{
    return field->window()->findChild<QListView*>(field->objectName() + QStringLiteral("_候補"));
}

bool isOffering(QWidget* field)
{
    QListView* list = listOf(field);
    return list && list->isVisible();
}

// The names the list shows, in order, and the highlighted one's row.
QStringList offered(QWidget* field)
{
    QStringList out;
    QListView* list = listOf(field);
    if (!list || !list->isVisible())
        return out;
    for (int r = 0; r < list->model()->rowCount(); ++r)
        out << list->model()->index(r, 0).data().toString();
    return out;
}

int highlighted(QWidget* field) { return listOf(field)->currentIndex().row(); }

void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

// Clicks into the field, clears it from the keyboard and types.
void typeFresh(ui::TextBox* field, const QString& text) { testing::typeOver(field, text); }

// Sends an input method's text still being composed, with nothing committed.
void compose(QWidget* field, const QString& text)
{
    QInputMethodEvent composing(text, {});
    QCoreApplication::sendEvent(field, &composing);
}

}  // namespace

class TestNamePopup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::installFontSubstitutes(); }
    void init();
    void cleanup();

    void everyFormOfTheReadingOffersTheName_data();
    void everyFormOfTheReadingOffersTheName();
    void typingOnNarrowsAndNoMatchCloses();
    void arrowsMoveAndEnterWritesTheHighlighted();
    void clickWritesThatRow();
    void escapeAndLeavingKeepWhatWasTyped();
    void composingOpensNothingUntilCommitted();
    void textTheProgramPutsOpensNothing();
    void chosenNameIsRegisteredWithTheNumbers();
    void filterFieldsOffer();
    void analysisFilterAndItsEscape();
    void newMasterNameIsOffered();
    void nameAnotherProgramRegisteredIsOffered();

private:
    std::unique_ptr<LedgerFixture> f_;
    std::unique_ptr<ScriptedInteraction> ui_;
    ledger::EntryScreen* s_ = nullptr;
};

void TestNamePopup::init()
{
    f_ = std::make_unique<LedgerFixture>();
    ui_ = std::make_unique<ScriptedInteraction>();
    s_ = testing::startOnLedger(*f_, kFixture);
    QVERIFY(s_);
    // Written beside the program before any name field has had the focus.
    f_->exec("UPDATE 支出 SET 備考='大根' WHERE 支出名='ﾀﾞｲｺﾝ'");
    f_->exec("UPDATE 支出 SET 備考='人参' WHERE 支出名='ﾆﾝｼﾞﾝ'");
    f_->exec("UPDATE 適用 SET 備考='食費' WHERE 適用名='ｼｮｸﾋ'");
    for (const auto& [name, remark] : kExpenseNames)
        f_->exec("INSERT INTO 支出 (支出名, 備考) VALUES (?, ?)", {QString(name), QString(remark)});
}

void TestNamePopup::cleanup()
{
    testing::unloadEveryScreen();
    s_ = nullptr;
    ui_.reset();
    f_.reset();
}

void TestNamePopup::everyFormOfTheReadingOffersTheName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("hiragana") << "だいこん";
    QTest::newRow("katakana") << "ダイコン";
    QTest::newRow("half-width") << "ﾀﾞｲｺﾝ";
    QTest::newRow("latin") << "daikon";
    QTest::newRow("latin capitals") << "DAIKON";
    QTest::newRow("remark") << "大根";
}

// Whatever form the reading is typed in, the name comes first and Enter
// writes it as the master holds it.
void TestNamePopup::everyFormOfTheReadingOffersTheName()
{
    QFETCH(QString, typed);
    typeFresh(s_->Text5, typed);
    QVERIFY(isOffering(s_->Text5));
    QCOMPARE(offered(s_->Text5).value(0), QString("ﾀﾞｲｺﾝ"));
    QCOMPARE(highlighted(s_->Text5), 0);
    QTest::keyClick(s_->Text5, Qt::Key_Return);
    QCOMPARE(s_->Text5->text(), QString("ﾀﾞｲｺﾝ"));
    QVERIFY(!isOffering(s_->Text5));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s_->Text5));
    QCOMPARE(ui_->shown, QStringList());
}

void TestNamePopup::typingOnNarrowsAndNoMatchCloses()
{
    typeFresh(s_->Text5, "ｼ");
    // Beginning with ｼ, in the Japanese order; then those holding it.
    QCOMPARE(offered(s_->Text5), QStringList({"ｼｵ", "ｼｮｳｶﾞ", "ｼｮｳﾕ", "ｼｮｸﾊﾟﾝ"}));
    testing::typeInto(s_->Text5, "ｮｳ");
    QCOMPARE(offered(s_->Text5), QStringList({"ｼｮｳｶﾞ", "ｼｮｳﾕ"}));
    testing::typeInto(s_->Text5, "x");
    QVERIFY(!isOffering(s_->Text5));
    QCOMPARE(s_->Text5->text(), QString("ｼｮｳx"));
    // Taking the letter back offers again.
    QTest::keyClick(s_->Text5, Qt::Key_Backspace);
    QCOMPARE(offered(s_->Text5), QStringList({"ｼｮｳｶﾞ", "ｼｮｳﾕ"}));
}

void TestNamePopup::arrowsMoveAndEnterWritesTheHighlighted()
{
    typeFresh(s_->Text5, "sho");
    QCOMPARE(offered(s_->Text5), QStringList({"ｼｮｳｶﾞ", "ｼｮｳﾕ", "ｼｮｸﾊﾟﾝ"}));
    QTest::keyClick(s_->Text5, Qt::Key_Down);
    QTest::keyClick(s_->Text5, Qt::Key_Down);
    QTest::keyClick(s_->Text5, Qt::Key_Down);  // stays on the last
    QCOMPARE(highlighted(s_->Text5), 2);
    QTest::keyClick(s_->Text5, Qt::Key_Up);
    QCOMPARE(highlighted(s_->Text5), 1);
    // Moving writes nothing into the field.
    QCOMPARE(s_->Text5->text(), QString("sho"));
    QTest::keyClick(s_->Text5, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(s_->Text5->text(), QString("ｼｮｳﾕ"));
    QVERIFY(!isOffering(s_->Text5));
    // The choice is an edit of the field: its own undo takes it back.
    QTest::keyClick(s_->Text5, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(s_->Text5->text(), QString("sho"));
}

void TestNamePopup::clickWritesThatRow()
{
    typeFresh(s_->Text5, "ﾀﾞｲ");
    QCOMPARE(offered(s_->Text5), QStringList({"ﾀﾞｲｺﾝ", "ﾀﾞｲｽﾞ"}));
    QListView* list = listOf(s_->Text5);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    QCOMPARE(s_->Text5->text(), QString("ﾀﾞｲｽﾞ"));
    QVERIFY(!isOffering(s_->Text5));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s_->Text5));
}

void TestNamePopup::escapeAndLeavingKeepWhatWasTyped()
{
    typeFresh(s_->Text5, "ﾀﾞｲ");
    QVERIFY(isOffering(s_->Text5));
    QTest::keyClick(s_->Text5, Qt::Key_Escape);
    QVERIFY(!isOffering(s_->Text5));
    QCOMPARE(s_->Text5->text(), QString("ﾀﾞｲ"));
    QVERIFY(ui::LoadedScreen<ledger::EntryScreen>());

    // Tab leaves with the text as typed, the highlighted name unused.
    testing::typeInto(s_->Text5, "ｺ");
    QVERIFY(isOffering(s_->Text5));
    QTest::keyClick(s_->Text5, Qt::Key_Tab);
    QVERIFY(!isOffering(s_->Text5));
    QCOMPARE(s_->Text5->text(), QString("ﾀﾞｲｺ"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s_->Command5[ledger::Expense]));

    // So does a click into another field.
    typeFresh(s_->Text6, "ｼｮ");
    QVERIFY(isOffering(s_->Text6));
    click(s_->Text7);
    QVERIFY(!isOffering(s_->Text6));
    QCOMPARE(s_->Text6->text(), QString("ｼｮ"));
}

// A Japanese input method's text being composed is not yet typed: it
// opens nothing, and closes a list already shown; the committed text does.
void TestNamePopup::composingOpensNothingUntilCommitted()
{
    click(s_->Text5);
    compose(s_->Text5, "だいこ");
    QVERIFY(!isOffering(s_->Text5));
    QInputMethodEvent commit;
    commit.setCommitString("大根");
    QCoreApplication::sendEvent(s_->Text5, &commit);
    QCOMPARE(offered(s_->Text5), QStringList({"ﾀﾞｲｺﾝ"}));

    compose(s_->Text5, "に");
    QVERIFY(!isOffering(s_->Text5));
    QCOMPARE(s_->Text5->text(), QString("大根"));
    QInputMethodEvent done;
    done.setCommitString("");
    QCoreApplication::sendEvent(s_->Text5, &done);
    QVERIFY(!isOffering(s_->Text5));
}

// Names the program writes (a chosen row of the grid) offer nothing.
void TestNamePopup::textTheProgramPutsOpensNothing()
{
    testing::chooseRow(s_->DBGrid1, 0);
    QCoreApplication::processEvents();
    QVERIFY(!s_->Text5->text().isEmpty());
    for (ui::TextBox* t : {s_->Text4, s_->Text5, s_->Text6, s_->Text7})
        QVERIFY(!isOffering(t));
}

// A name taken from the list, then the numbers typed and the action clicked
// straight away: the number fields offer nothing and are tidied on leaving
// as always, and the entry is stored with the master's exact name.
void TestNamePopup::chosenNameIsRegisteredWithTheNumbers()
{
    typeFresh(s_->Text5, "ninjin");
    QTest::keyClick(s_->Text5, Qt::Key_Return);
    typeFresh(s_->Text6, "食費");
    QTest::keyClick(s_->Text6, Qt::Key_Return);
    QCOMPARE(s_->Text6->text(), QString("ｼｮｸﾋ"));
    typeFresh(s_->Text2, "1");
    QCOMPARE(listOf(s_->Text2), nullptr);
    QCOMPARE(s_->findChildren<QListView*>().size(), 8);
    for (QListView* list : s_->findChildren<QListView*>())
        QVERIFY2(!list->isVisible(), qPrintable(list->objectName()));
    typeFresh(s_->Text2, "120");
    typeFresh(s_->Text3, "3");
    click(s_->Command2);
    QCOMPARE(s_->Label1->text(), QString("360"));
    QVERIFY2(f_->ledgerRows().contains("20261220||ﾆﾝｼﾞﾝ|120|3|360|ｼｮｸﾋ|"), qPrintable(f_->ledgerRows().join('\n')));

    // A bad number is still refused on leaving, the list or not.
    typeFresh(s_->Text2, "abc");
    click(s_->Text5);
    QCOMPARE(ui_->shown.value(0), QString("数値のみ入力可能です"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s_->Text2));
}

void TestNamePopup::filterFieldsOffer()
{
    testing::typeOver(s_->Text9, "20261201");
    testing::typeOver(s_->Text8, "20261231");
    typeFresh(s_->Text11, "にんじん");
    QTest::keyClick(s_->Text11, Qt::Key_Return);
    QCOMPARE(s_->Text11->text(), QString("ﾆﾝｼﾞﾝ"));
    click(s_->Command8);  // 計算
    const std::vector<QStringList> rows = testing::gridRows(s_->DBGrid1);
    QCOMPARE(rows.size(), size_t(1));
    QVERIFY(rows[0].contains("ﾆﾝｼﾞﾝ"));

    typeFresh(s_->Text13, "visa");
    QCOMPARE(offered(s_->Text13), QStringList({"VISAｶｰﾄﾞ"}));
    typeFresh(s_->Text10, "ﾀﾞｲ");  // no income names
    QVERIFY(!isOffering(s_->Text10));
}

// On the analysis screen Escape first closes the list; the next one goes
// back to the entry screen as always.
void TestNamePopup::analysisFilterAndItsEscape()
{
    click(s_->Command4);  // 分析
    auto* a = ui::LoadedScreen<ledger::AnalysisScreen>();
    QVERIFY(a);
    QVERIFY(QTest::qWaitForWindowActive(a));
    typeFresh(a->Text12, "ﾀﾞｲｺ");  // 抽出支出
    QCOMPARE(offered(a->Text12), QStringList({"ﾀﾞｲｺﾝ"}));
    QTest::keyClick(a->Text12, Qt::Key_Escape);
    QVERIFY(!isOffering(a->Text12));
    QCOMPARE(a->Text12->text(), QString("ﾀﾞｲｺ"));
    QVERIFY(ui::LoadedScreen<ledger::AnalysisScreen>());
    testing::typeInto(a->Text12, "n");
    QTest::keyClick(a->Text12, Qt::Key_Return);
    QCOMPARE(a->Text12->text(), QString("ﾀﾞｲｺﾝ"));
    QTest::keyClick(a->Text12, Qt::Key_Escape);
    testing::settle();
    QVERIFY(!ui::LoadedScreen<ledger::AnalysisScreen>());
}

// A name registered by the entry row is offered at the next keystroke.
void TestNamePopup::newMasterNameIsOffered()
{
    typeFresh(s_->Text5, "ｺﾞﾎﾞ");
    QVERIFY(!isOffering(s_->Text5));
    typeFresh(s_->Text6, "ｼｮｸﾋ");
    typeFresh(s_->Text2, "180");
    typeFresh(s_->Text3, "1");
    click(s_->Command2);
    QVERIFY(f_->column("SELECT 支出名 FROM 支出").contains("ｺﾞﾎﾞ"));
    typeFresh(s_->Text5, "ごぼ");
    QCOMPARE(offered(s_->Text5), QStringList({"ｺﾞﾎﾞ"}));
}

// A name another program on the same file registers is offered once the
// focus comes into a field again.
void TestNamePopup::nameAnotherProgramRegisteredIsOffered()
{
    typeFresh(s_->Text5, "ｺﾞﾎﾞ");
    QVERIFY(!isOffering(s_->Text5));
    testing::Peer peer(f_->dir(), {"master", "ｺﾞﾎﾞｳ", "牛蒡"});
    QVERIFY(peer.waitReady());
    QCOMPARE(peer.finish(), 0);
    click(s_->Text6);
    typeFresh(s_->Text5, "ごぼ");
    QCOMPARE(offered(s_->Text5), QStringList({"ｺﾞﾎﾞｳ"}));
}

QTEST_MAIN(TestNamePopup)
#include "test_namepopup.moc"
