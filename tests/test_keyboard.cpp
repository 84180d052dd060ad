// Every screen used with the keyboard alone, on the real screens offscreen:
// Tab walks each screen in the order its panel reads and passes over the
// entry screen's grid as one stop, whose rows the arrow and Page keys,
// Home and End choose; Enter and Space press the focused button, and the
// key that pressed it reaches nothing it opened; Escape is 戻る on every
// screen but the entry screen, and stays Cancel in a message box.
#include "LedgerFixture.h"
#include "ScreenTest.h"
#include "ScriptedInteraction.h"
#include "app/LedgerApp.h"
#include "screens/analysis/AnalysisScreen.h"
#include "screens/colours/ColourScreen.h"
#include "screens/masters/MasterEditScreen.h"
#include "screens/masters/MasterListScreen.h"
#include "screens/masters/PickListScreen.h"
#include "ui/Fonts.h"
#include "ui/ScreenSlot.h"
#include "ui/WidgetInteraction.h"

#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>

using ledger::AnalysisScreen;
using ledger::ColourScreen;
using ledger::EntryScreen;
using ledger::MasterEditScreen;
using ledger::MasterListScreen;
using ledger::PickListScreen;
using testing::Entry;
using testing::LedgerFixture;
using testing::ScriptedInteraction;
using testing::settle;
using testing::pressKey;

namespace {

// Enough entries for the grid to scroll by pages, each with an expense
// name of its own so that the fields tell which row was chosen.
std::vector<Entry> manyEntries()
{
    std::vector<Entry> out;
    for (int i = 1; i <= 60; ++i) {
        const QString n = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        out.push_back({QStringLiteral("202611") + QStringLiteral("%1").arg((i - 1) % 28 + 1, 2, 10, QLatin1Char('0')),
                       "", QStringLiteral("ｼｼｭﾂ") + n, 100, 1, 100, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"});
    }
    return out;
}

void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

// Lets the screens unloaded by the last action go.
QString focusName()
{
    const QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("(none)");
}

// The screen that takes input: the active window, once the window system
// has made it so.
QString activeScreen()
{
    QCoreApplication::processEvents();
    const QWidget* w = QApplication::activeWindow();
    return w ? w->objectName() : QStringLiteral("(none)");
}

// The names of the controls Tab visits, starting from the one after the
// focus, until it comes back round (at most `limit` presses).
QStringList walk(Qt::KeyboardModifiers modifiers, int limit)
{
    const QWidget* start = QApplication::focusWidget();
    QStringList seen;
    for (int i = 0; i < limit; ++i) {
        pressKey(Qt::Key_Tab, modifiers);
        seen << focusName();
        if (QApplication::focusWidget() == start)
            break;
    }
    return seen;
}

// A cycle written from its first element `first` on.
QStringList fromFirst(const QStringList& cycle, const QString& first)
{
    const qsizetype at = cycle.indexOf(first);
    if (at < 0)
        return cycle;
    return cycle.mid(at) + cycle.mid(0, at);
}

QStringList reversed(QStringList list)
{
    std::reverse(list.begin(), list.end());
    return list;
}

}  // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::installFontSubstitutes(); }
    void init();
    void cleanup();

    void tabLeavesTheGrid_data();
    void tabLeavesTheGrid();
    void moveKeysChooseRows_data();
    void moveKeysChooseRows();
    void keyPressesTheFocusedButton_data();
    void keyPressesTheFocusedButton();
    void heldEnterOpensThePickListOnly();
    void enterThatPicksPressesNothingBehind();
    void tabFollowsTheReadingOrder_data();
    void tabFollowsTheReadingOrder();
    void escapeGoesBack_data();
    void escapeGoesBack();
    void escapeDoesNothingOnTheEntryScreen();
    void heldEscapeGoesBackOneScreen();
    void escapeInAMessageBoxIsCancel();

private:
    // Opens the screen named as the tests' tables name it, as the user
    // does, and returns it once it is the active window.
    QWidget* open(const QString& screen);
    int currentRow() const { return s_->DBGrid1->currentIndex().row(); }

    std::unique_ptr<LedgerFixture> f_;
    std::unique_ptr<ScriptedInteraction> ui_;
    EntryScreen* s_ = nullptr;
};

void TestKeyboard::init()
{
    f_ = std::make_unique<LedgerFixture>();
    ui_ = std::make_unique<ScriptedInteraction>();
    s_ = testing::startOnLedger(*f_, manyEntries());
    QVERIFY(s_);
}

void TestKeyboard::cleanup()
{
    testing::unloadEveryScreen();
    s_ = nullptr;
    ui_.reset();
    f_.reset();
}

QWidget* TestKeyboard::open(const QString& screen)
{
    QWidget* w = nullptr;
    if (screen == "RBN_ENTR") {
        w = s_;
    } else if (screen == "RBN_LIST" || screen == "RBN_MENT") {
        click(s_->Command3[ledger::Expense]);
        w = ui::LoadedScreen<MasterListScreen>();
        if (w && screen == "RBN_MENT") {
            click(ui::LoadedScreen<MasterListScreen>()->Command2);
            w = ui::LoadedScreen<MasterEditScreen>();
        }
    } else if (screen == "RBN_LIS2") {
        click(s_->Command5[ledger::Expense]);
        w = ui::LoadedScreen<PickListScreen>();
    } else if (screen == "RBN_CALF") {
        click(s_->Command4);
        w = ui::LoadedScreen<AnalysisScreen>();
    } else if (screen == "RBN_COLR") {
        click(s_->Command7);
        w = ui::LoadedScreen<ColourScreen>();
    }
    return w && QTest::qWaitForWindowActive(w) ? w : nullptr;
}

void TestKeyboard::tabLeavesTheGrid_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("focus");
    // Tab from the grid, the last stop, comes round to the date field.
    QTest::newRow("Tab") << int(Qt::NoModifier) << "Text1";
    QTest::newRow("Shift+Tab") << int(Qt::ShiftModifier) << "Option2_0";
    QTest::newRow("Ctrl+Tab") << int(Qt::ControlModifier) << "Text1";
    QTest::newRow("Ctrl+Shift+Tab") << int(Qt::ControlModifier | Qt::ShiftModifier) << "Option2_0";
}

void TestKeyboard::tabLeavesTheGrid()
{
    QFETCH(int, modifiers);
    QFETCH(QString, focus);
    // Into the grid with Tab, a row chosen with Down.
    for (int i = 0; i < 60 && focusName() != "DBGrid1"; ++i)
        pressKey(Qt::Key_Tab);
    QCOMPARE(focusName(), QString("DBGrid1"));
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Down);
    const QString chosen = s_->Text5->text();
    QCOMPARE(chosen, testing::gridRow(s_->DBGrid1, 2)[2]);

    pressKey(Qt::Key_Tab, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(focusName(), focus);
    // Leaving chose no other row.
    QCOMPARE(s_->Text5->text(), chosen);
    QCOMPARE(currentRow(), 2);
    QCOMPARE(ui_->shown, QStringList());
}

void TestKeyboard::moveKeysChooseRows_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("row");  // -1: a row further down than the first
    QTest::newRow("Down") << QList<int>{Qt::Key_Down} << 1;
    QTest::newRow("Down, Down, Up") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << 1;
    QTest::newRow("End") << QList<int>{Qt::Key_End} << 59;
    QTest::newRow("End, Home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 0;
    QTest::newRow("Page Down") << QList<int>{Qt::Key_PageDown} << -1;
    QTest::newRow("Page Down, Page Up") << QList<int>{Qt::Key_PageDown, Qt::Key_PageUp} << 0;
}

void TestKeyboard::moveKeysChooseRows()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, row);
    testing::chooseRow(s_->DBGrid1, 0);
    for (int key : keys)
        pressKey(key);
    if (row < 0)
        QVERIFY2(currentRow() > 1, qPrintable(QString::number(currentRow())));
    else
        QCOMPARE(currentRow(), row);
    // The current row is the chosen one: its expense name (each row's own)
    // is in the field.
    QCOMPARE(s_->Text5->text(), testing::gridRow(s_->DBGrid1, currentRow())[2]);
    QCOMPARE(focusName(), QString("DBGrid1"));
}

void TestKeyboard::keyPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("opened");
    const struct {
        const char* name;
        const char* button;
        const char* opened;
    } buttons[] = {{"分析", "Command4", "RBN_CALF"}, {"◎", "Command5_2", "RBN_LIS2"}};
    for (const auto& b : buttons) {
        QTest::addRow("%s Return", b.name) << b.button << int(Qt::Key_Return) << int(Qt::NoModifier) << b.opened;
        QTest::addRow("%s keypad Enter", b.name)
            << b.button << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << b.opened;
        QTest::addRow("%s Space", b.name) << b.button << int(Qt::Key_Space) << int(Qt::NoModifier) << b.opened;
    }
}

void TestKeyboard::keyPressesTheFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, opened);
    // Reached with Tab from the date field, as the user does.
    QCOMPARE(focusName(), QString("Text1"));
    for (int i = 0; i < 60 && focusName() != button; ++i)
        pressKey(Qt::Key_Tab);
    QCOMPARE(focusName(), button);

    pressKey(key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(activeScreen(), opened);
    // The key did nothing on the screen it opened: the pick list is still
    // open and wrote no name into the field.
    QCOMPARE(s_->Text5->text(), QString());
    QCOMPARE(ui_->shown, QStringList());
}

void TestKeyboard::heldEnterOpensThePickListOnly()
{
    QCOMPARE(focusName(), QString("Text1"));
    pressKey(Qt::Key_Tab);
    pressKey(Qt::Key_Tab);
    QCOMPARE(focusName(), QString("Command5_1"));
    pressKey(Qt::Key_Return, Qt::NoModifier, 5);
    auto* pick = ui::LoadedScreen<PickListScreen>();
    QVERIFY(pick);
    QCOMPARE(activeScreen(), QString("RBN_LIS2"));
    QCOMPARE(focusName(), QString("List1"));
    QCOMPARE(s_->Text4->text(), QString());
}

void TestKeyboard::enterThatPicksPressesNothingBehind()
{
    // Into the pick list by Enter on "◎" beside the expense, then a name
    // picked with Down and Enter: the Enter's release lands on "◎" again,
    // which must not open the list anew.
    for (int i = 0; i < 60 && focusName() != "Command5_2"; ++i)
        pressKey(Qt::Key_Tab);
    pressKey(Qt::Key_Return);
    QCOMPARE(activeScreen(), QString("RBN_LIS2"));
    const ui::ListBoxWidget* list = ui::LoadedScreen<PickListScreen>()->List1;
    pressKey(Qt::Key_Down);
    QVERIFY(list->selectedIndex() >= 0);
    const QString picked = list->item(list->selectedIndex());
    QVERIFY(!picked.isEmpty());
    pressKey(Qt::Key_Return);
    settle();
    QVERIFY(!ui::LoadedScreen<PickListScreen>());
    QCOMPARE(activeScreen(), QString("RBN_ENTR"));
    QCOMPARE(s_->Text5->text(), picked);
    QCOMPARE(focusName(), QString("Command5_2"));
}

void TestKeyboard::tabFollowsTheReadingOrder_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QStringList>("order");
    // A group of option buttons is one stop, at the option that is on
    // (the first at load); the arrow keys move within the group.
    QTest::newRow("RBN_ENTR") << "RBN_ENTR"
                              << QStringList{"Text1",      "Text4",      "Command5_1", "Text5",      "Command5_2",
                                             "Text2",      "Text3",      "Text6",      "Command5_0", "Text7",
                                             "Command5_3", "Option1_0",  "Command2",
                                             "Command9_0", "Command9_1", "Command9_2", "Command9_3", "Command1",
                                             "Text9",      "Text8",      "Text10",     "Command10_1", "Text11",
                                             "Command10_2", "Text12",    "Command10_0", "Text13",    "Command10_3",
                                             "Command7",   "Command3_0", "Command3_1", "Command3_2", "Command3_3",
                                             "Command4",   "Command8",   "Option2_0",  "DBGrid1"};
    QTest::newRow("RBN_LIST") << "RBN_LIST" << QStringList{"Command2", "Command1", "List1"};
    QTest::newRow("RBN_MENT") << "RBN_MENT"
                              << QStringList{"Text1", "Text2", "Text3", "Command2", "Command4", "Command3", "Command1"};
    QTest::newRow("RBN_LIS2") << "RBN_LIS2" << QStringList{"Command2", "Command1", "List1"};
    QTest::newRow("RBN_CALF") << "RBN_CALF"
                              << QStringList{"Text1",       "Text2",       "Text10",  "Command10_1", "Text12",
                                             "Command10_2", "Text11",      "Command10_0", "Text13", "Command10_3",
                                             "Command2",    "Command1",    "List3",   "Command3_1", "Command3_0",
                                             "List1",       "List2"};
    QTest::newRow("RBN_COLR") << "RBN_COLR"
                              << QStringList{"Command1", "Option1_0", "Label1_2", "Command2"};
}

void TestKeyboard::tabFollowsTheReadingOrder()
{
    QFETCH(QString, screen);
    QFETCH(QStringList, order);
    QVERIFY(open(screen));
    QVERIFY(QApplication::focusWidget());
    const int limit = int(order.size()) + 5;
    QCOMPARE(fromFirst(walk(Qt::NoModifier, limit), order.first()), order);
    QCOMPARE(fromFirst(reversed(walk(Qt::ShiftModifier, limit)), order.first()), order);
    // Walking left every field as it was: no message on the way.
    QCOMPARE(ui_->shown, QStringList());
    QCOMPARE(activeScreen(), screen);
}

void TestKeyboard::escapeGoesBack_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("below");
    QTest::addColumn<bool>("fromButton");  // the focus on a button, else where the screen puts it
    for (bool fromButton : {false, true}) {
        const char* where = fromButton ? "from a button" : "from its first focus";
        QTest::addRow("RBN_LIST %s", where) << "RBN_LIST" << "RBN_ENTR" << fromButton;
        QTest::addRow("RBN_MENT %s", where) << "RBN_MENT" << "RBN_LIST" << fromButton;
        QTest::addRow("RBN_LIS2 %s", where) << "RBN_LIS2" << "RBN_ENTR" << fromButton;
        QTest::addRow("RBN_CALF %s", where) << "RBN_CALF" << "RBN_ENTR" << fromButton;
        QTest::addRow("RBN_COLR %s", where) << "RBN_COLR" << "RBN_ENTR" << fromButton;
    }
}

void TestKeyboard::escapeGoesBack()
{
    QFETCH(QString, screen);
    QFETCH(QString, below);
    QFETCH(bool, fromButton);
    const QPointer<QWidget> w = open(screen);
    QVERIFY(w);
    if (fromButton) {
        for (int i = 0; i < 20 && !qobject_cast<QPushButton*>(QApplication::focusWidget()); ++i)
            pressKey(Qt::Key_Tab);
        QVERIFY(qobject_cast<QPushButton*>(QApplication::focusWidget()));
    }
    const QString focused = focusName();
    pressKey(Qt::Key_Escape);
    settle();
    QVERIFY2(!w || !w->isVisible(), qPrintable(focused));
    QCOMPARE(activeScreen(), below);
    QCOMPARE(ui_->shown, QStringList());
    // 戻る writes nothing: the entry screen kept its fields.
    QCOMPARE(s_->Text5->text(), QString());
}

void TestKeyboard::escapeDoesNothingOnTheEntryScreen()
{
    testing::chooseRow(s_->DBGrid1, 1);
    const QString chosen = s_->Text5->text();
    for (const char* name : {"DBGrid1", "Text1", "Command8"}) {
        // The focus brought there with Tab.
        for (int i = 0; i < 60 && focusName() != name; ++i)
            pressKey(Qt::Key_Tab);
        QCOMPARE(focusName(), QString(name));
        pressKey(Qt::Key_Escape);
        QCOMPARE(focusName(), QString(name));
    }
    QVERIFY(s_->isVisible());
    QCOMPARE(activeScreen(), QString("RBN_ENTR"));
    QCOMPARE(ui_->endStatus, std::nullopt);
    QCOMPARE(s_->Text5->text(), chosen);
    QCOMPARE(currentRow(), 1);
}

void TestKeyboard::heldEscapeGoesBackOneScreen()
{
    QVERIFY(open("RBN_MENT"));
    pressKey(Qt::Key_Escape, Qt::NoModifier, 5);
    settle();
    QVERIFY(!ui::LoadedScreen<MasterEditScreen>());
    QVERIFY(ui::LoadedScreen<MasterListScreen>());
    QCOMPARE(activeScreen(), QString("RBN_LIST"));
}

void TestKeyboard::escapeInAMessageBoxIsCancel()
{
    auto* edit = static_cast<MasterEditScreen*>(open("RBN_MENT"));
    QVERIFY(edit);
    const QStringList before = f_->column("SELECT 支出名 FROM 支出 ORDER BY 支出名");
    QVERIFY(!before.isEmpty());
    testing::typeOver(edit->Text1, before.first());

    // The real message box: Escape in it is Cancel, and nothing more.
    ui::WidgetInteraction real;
    ui::setInteraction(&real);
    QString asked;
    QTimer answering;
    answering.setInterval(0);
    QObject::connect(&answering, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            answering.stop();
            asked = box->text();
            QTest::keyClick(box, Qt::Key_Escape);
        }
    });
    answering.start();
    click(edit->Command3);  // 削除
    answering.stop();
    settle();
    ui::setInteraction(ui_.get());
    QCOMPARE(asked, QString("削除してよろしいですか?"));
    QCOMPARE(f_->column("SELECT 支出名 FROM 支出 ORDER BY 支出名"), before);
    QCOMPARE(ui::LoadedScreen<MasterEditScreen>(), edit);
    QVERIFY(edit->isVisible());
}

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
