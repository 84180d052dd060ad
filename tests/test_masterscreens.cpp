// The master list, the maintenance screen and the pick list, opened from the
// real entry screen offscreen and used as a person does: clicks on buttons
// and list items, double clicks, keys, typing.
#include "LedgerFixture.h"
#include "ScreenTest.h"
#include "ScriptedInteraction.h"
#include "app/LedgerApp.h"
#include "screens/masters/MasterEditScreen.h"
#include "screens/masters/MasterListScreen.h"
#include "logic/masters/MasterLists.h"
#include "screens/masters/PickListScreen.h"
#include "store/Connection.h"
#include "store/TestHooks.h"
#include "ui/Fonts.h"
#include "ui/ScreenSlot.h"

#include <QAccessible>
#include <QtTest>

using ledger::EntryScreen;
using ledger::MasterEditScreen;
using ledger::MasterListScreen;
using ledger::PickListScreen;
using testing::Entry;
using testing::LedgerFixture;
using testing::ScriptedInteraction;
using testing::settle;
using testing::clickItem;
using testing::itemCentre;
using testing::listItems;

namespace {

// The masters the tests expect hold each name of these entries once: ｼｮｸﾋ is used twice and gives
// one row, and the empty fields give none. That makes two names each for 適用, 支出 and 支払 and one for
// 収入, which the expected lists and counts below rely on.
const std::vector<Entry> kFixture = {
    {"20261201", "", "ﾀﾞｲｺﾝ", 100, 2, 200, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"},
    {"20261202", "ｷｭｳﾘｮｳ", "", 300000, 1, 300000, "ｼｭｳﾆｭｳ", ""},
    {"20261203", "", "ﾆﾝｼﾞﾝ", 50, 3, 150, "ｼｮｸﾋ", "VISAｶｰﾄﾞ"},
};

// Names whose Japanese order (by reading, kana of any kind alike) differs
// from the order of their code points.
const QStringList kJapaneseOrder = {"あんず", "ｲﾁｺﾞ", "ウメ", "えだまめ"};

void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }




// Lets the screens unloaded by the last action go.
// The loaded screen of type S once it is the active window, or nullptr.
template <class S>
S* active()
{
    // A screen that is not loaded ends the test of the condition before the wait, so the wait is
    // given no null pointer. Waiting matters because focus and keys go to the active window only.
    S* s = ui::LoadedScreen<S>();
    return s && QTest::qWaitForWindowActive(s) ? s : nullptr;
}

}  // namespace

class TestMasterScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::installFontSubstitutes(); }
    void init();
    void cleanup();

    void masterListShowsEveryNameWithItsRemark_data();
    void masterListShowsEveryNameWithItsRemark();
    void bothListsFollowTheJapaneseOrder();
    void pickWritesTheNameIntoItsField_data();
    void pickWritesTheNameIntoItsField();
    void pickWithNothingToPickEmptiesTheField_data();
    void pickWithNothingToPickEmptiesTheField();
    void strayEnterInThePickListKeepsTheField_data();
    void strayEnterInThePickListKeepsTheField();
    void longNamesInThePickListAreToldApart();
    void backAndTheWindowCloseWriteNothing();
    void listThatCannotBeReadOpensNextTime();
    void onlyTheTopScreenTakesInput();
    void renameReloadsTheEntryScreenAndTheList();
    void registerFromAnEmptyChoiceReloadsTheListOnly();
    void refusalsKeepTheMaintenanceScreen();
    void longNameArrivesCutAt30Bytes();

private:
    // Clicks a list button of the entry screen and waits for its screen.
    template <class S>
    S* open(QAbstractButton* button)
    {
        // The type asked for must be the one this button opens. If another screen comes up, or
        // none, the result is nullptr, which callers check before using it.
        click(button);
        return active<S>();
    }

    std::unique_ptr<LedgerFixture> f_;
    std::unique_ptr<ScriptedInteraction> ui_;
    // Not owned here. Renaming a name in use makes the program load a new entry screen, so a test
    // that does so must set this pointer again before using it.
    EntryScreen* s_ = nullptr;
};

void TestMasterScreens::init()
{
    // The file and the scripted answers are in place before the entry screen starts, so that
    // anything it reads or asks while starting already meets them.
    f_ = std::make_unique<LedgerFixture>();
    ui_ = std::make_unique<ScriptedInteraction>();
    s_ = testing::startOnLedger(*f_, kFixture);
    QVERIFY(s_);
}

void TestMasterScreens::cleanup()
{
    // The reverse of init: the screens go while the file and the scripted answers they use still
    // exist, and s_ is cleared because its screen is gone.
    testing::unloadEveryScreen();
    s_ = nullptr;
    ui_.reset();
    f_.reset();
}

void TestMasterScreens::masterListShowsEveryNameWithItsRemark_data()
{
    // The index chooses the button and is also the number the button leaves in ListRequest: 0 適用,
    // 1 収入, 2 支出, 3 支払. The rows are in the order of the list, not of entry: ｼｭｳﾆｭｳ comes before
    // ｼｮｸﾋ, and VISAｶｰﾄﾞ before the kana.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QStringList>("rows");
    const auto row = [](const QString& name, const QString& remark) { return ledger::FormatMasterRow(name, remark); };
    QTest::newRow("適用") << 0 << "適用一覧選択" << "適用名                 　　　　備考"
                        << QStringList{row("ｼｭｳﾆｭｳ", "収入"), row("ｼｮｸﾋ", "食費")};
    QTest::newRow("収入") << 1 << "収入一覧選択" << "収入名                 　　　　備考"
                        << QStringList{row("ｷｭｳﾘｮｳ", "給料")};
    QTest::newRow("支出") << 2 << "支出一覧選択" << "支出名                 　　　　備考"
                        << QStringList{row("ﾀﾞｲｺﾝ", "大根"), row("ﾆﾝｼﾞﾝ", "人参")};
    QTest::newRow("支払") << 3 << "支払一覧選択" << "支払名                 　　　　備考"
                        << QStringList{row("VISAｶｰﾄﾞ", "VISA"), row("ｹﾞﾝｷﾝ", "現金")};
}

void TestMasterScreens::masterListShowsEveryNameWithItsRemark()
{
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(QString, heading);
    QFETCH(QStringList, rows);
    MasterListScreen* list = open<MasterListScreen>(s_->Command3[index]);
    QVERIFY(list);
    QCOMPARE(ledger::Shared().ListRequest, index);
    QCOMPARE(list->windowTitle(), caption);
    QCOMPARE(list->Label1->text(), heading);
    QCOMPARE(listItems(list->List1), rows);
    // Nothing is selected when the list opens. registerFromAnEmptyChoiceReloadsTheListOnly depends
    // on this to reach an empty maintenance screen.
    QCOMPARE(list->List1->selectedIndex(), -1);
    // The rows are padded by counting bytes, so the remarks stand in line only in a face where a
    // full-width character is as wide as two half-width ones.
    QCOMPARE(list->List1->font().family(), ui::kGothicFace);
    testing::saveShot(list, QString("masterlist-%1").arg(index));
}

void TestMasterScreens::bothListsFollowTheJapaneseOrder()
{
    // Inserted as えだまめ, ｲﾁｺﾞ, あんず, ウメ, so the order of insertion is not the expected one. Code
    // points would give あんず, えだまめ, ウメ, ｲﾁｺﾞ, which is not the expected order either.
    for (const QString& name : {kJapaneseOrder[3], kJapaneseOrder[1], kJapaneseOrder[0], kJapaneseOrder[2]})
        f_->exec("INSERT INTO 適用 ( 適用名,備考 ) VALUES ( ?,'' )", {name});
    const QStringList expected = kJapaneseOrder + QStringList{"ｼｭｳﾆｭｳ", "ｼｮｸﾋ"};

    PickListScreen* pick = open<PickListScreen>(s_->Command5[0]);
    QVERIFY(pick);
    QCOMPARE(pick->windowTitle(), "適用一覧選択");
    QCOMPARE(pick->Label1->text(), "適用名");
    QCOMPARE(listItems(pick->List1), expected);
    testing::saveShot(pick, "picklist");
    // The pick list has to be closed first: while it is on top, the entry screen below takes no
    // clicks and the master list could not be opened.
    click(pick->Command1);

    MasterListScreen* list = open<MasterListScreen>(s_->Command3[0]);
    QVERIFY(list);
    QStringList names;
    for (const QString& row : listItems(list->List1))
        names << ledger::PickedNameOf(row);
    QCOMPARE(names, expected);
}

void TestMasterScreens::pickWritesTheNameIntoItsField_data()
{
    QTest::addColumn<QString>("button");  // object name of the entry screen's button
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("picked");
    // The number of the button is added to 10 for the entry fields and to 100 for the filters:
    // Command5_2 gives 12, Command10_2 gives 102. The fields do not follow the same order, as 適用
    // goes to Text6 but 収入 to Text4. The four ways of picking are spread over both groups.
    QTest::newRow("description by 選択") << "Command5_0" << 10 << "Text6" << "button" << "ｼｮｸﾋ";
    QTest::newRow("income by double click") << "Command5_1" << 11 << "Text4" << "double click" << "ｷｭｳﾘｮｳ";
    QTest::newRow("expense by Enter") << "Command5_2" << 12 << "Text5" << "enter" << "ﾆﾝｼﾞﾝ";
    QTest::newRow("payment by the keyboard") << "Command5_3" << 13 << "Text7" << "keys" << "VISAｶｰﾄﾞ";
    QTest::newRow("description filter") << "Command10_0" << 100 << "Text12" << "button" << "ｼｮｸﾋ";
    QTest::newRow("income filter") << "Command10_1" << 101 << "Text10" << "double click" << "ｷｭｳﾘｮｳ";
    QTest::newRow("expense filter") << "Command10_2" << 102 << "Text11" << "enter" << "ﾆﾝｼﾞﾝ";
    QTest::newRow("payment filter") << "Command10_3" << 103 << "Text13" << "keys" << "VISAｶｰﾄﾞ";
}

void TestMasterScreens::pickWritesTheNameIntoItsField()
{
    QFETCH(QString, button);
    QFETCH(int, code);
    QFETCH(QString, field);
    QFETCH(QString, how);
    QFETCH(QString, picked);
    // Each text box gets a known text first, so that a name written into the wrong field shows.
    // Text1 gets a date and the others \"typed\"; afterwards just the one expected field may
    // differ.
    const QList<ui::TextBox*> boxes = s_->findChildren<ui::TextBox*>();
    for (ui::TextBox* box : boxes)
        box->setText(box->objectName() == "Text1" ? "20261201" : "typed");
    // Taken after the boxes are filled, so a later difference could only come from the pick
    // itself.
    const auto totals = testing::totals(*s_);
    const auto listing = testing::gridRows(s_->DBGrid1);

    PickListScreen* pick = open<PickListScreen>(s_->findChild<QAbstractButton*>(button));
    QVERIFY(pick);
    QCOMPARE(ledger::Shared().ListRequest, code);
    // indexOf gives -1 for a name that is not listed. The check below stops there, before a click
    // is aimed at an item that does not exist.
    const int row = static_cast<int>(listItems(pick->List1).indexOf(picked));
    QVERIFY(row >= 0);
    if (how == "button") {
        clickItem(pick->List1, row);
        click(pick->Command2);
    } else if (how == "double click") {
        // The double click goes to the viewport, since that is the widget inside a scrolling list
        // that receives the mouse, with the point at the middle of the item.
        QTest::mouseDClick(pick->List1->viewport(), Qt::LeftButton, {}, itemCentre(pick->List1, row));
    } else if (how == "enter") {
        clickItem(pick->List1, row);
        QTest::keyClick(pick->List1, Qt::Key_Return);
    } else {
        // The first arrow selects the first name.
        QCOMPARE(row, 0);
        QTest::keyClick(pick->List1, Qt::Key_Down);
        QTest::keyClick(pick->List1, Qt::Key_Enter);
    }
    QVERIFY(!ui::LoadedScreen<PickListScreen>());
    QCOMPARE(ledger::Shared().PickedName, picked);
    // The field chosen by the data row must hold the picked name, Text1 its date and each other
    // box its \"typed\". This finds a missing write as well as one too many.
    for (ui::TextBox* box : boxes)
        QCOMPARE(box->text(), box->objectName() == field ? picked : box->objectName() == "Text1" ? "20261201" : "typed");
    // The listing and totals wait for the next "計算".
    QCOMPARE(testing::totals(*s_), totals);
    QCOMPARE(testing::gridRows(s_->DBGrid1), listing);
    QVERIFY(QTest::qWaitForWindowActive(s_));
    QVERIFY(ui_->shown.isEmpty());
}

void TestMasterScreens::pickWithNothingToPickEmptiesTheField_data()
{
    QTest::addColumn<bool>("emptyMaster");
    QTest::addColumn<bool>("enterFirst");  // Enter in the list before "選択"
    QTest::newRow("no name selected") << false << false;
    QTest::newRow("empty master") << true << false;
    QTest::newRow("no name selected, after Enter") << false << true;
    QTest::newRow("empty master, after Enter") << true << true;
}

void TestMasterScreens::pickWithNothingToPickEmptiesTheField()
{
    QFETCH(bool, emptyMaster);
    QFETCH(bool, enterFirst);
    if (emptyMaster)
        f_->exec("DELETE FROM 支払");
    s_->Text13->setText("ｹﾞﾝｷﾝ");
    PickListScreen* pick = open<PickListScreen>(s_->Command10[3]);
    QVERIFY(pick);
    QCOMPARE(pick->List1->count(), emptyMaster ? 0 : 2);
    // Enter with nothing selected must do nothing at all: the same screen stays loaded and the
    // field keeps its text. Only the press of the button that follows may empty the field, with
    // the list empty or not.
    if (enterFirst) {
        QTest::keyClick(pick->List1, Qt::Key_Return);
        QCOMPARE(ui::LoadedScreen<PickListScreen>(), pick);
        QCOMPARE(s_->Text13->text(), "ｹﾞﾝｷﾝ");
    }
    // "選択" pressed with nothing selected is meant: it empties the field.
    click(pick->Command2);
    QVERIFY(!ui::LoadedScreen<PickListScreen>());
    QCOMPARE(s_->Text13->text(), QString());
}

void TestMasterScreens::strayEnterInThePickListKeepsTheField_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("repeated");    // an auto-repeated press
    QTest::addColumn<bool>("tabbedBack");  // Tab to "選択" and Shift+Tab back first
    QTest::newRow("Return") << int(Qt::Key_Return) << false << false;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << false << false;
    QTest::newRow("repeated Return") << int(Qt::Key_Return) << true << false;
    QTest::newRow("Return after Tab and back") << int(Qt::Key_Return) << false << true;
}

void TestMasterScreens::strayEnterInThePickListKeepsTheField()
{
    QFETCH(int, key);
    QFETCH(bool, repeated);
    QFETCH(bool, tabbedBack);
    testing::typeOver(s_->Text5, "ｷｬﾍﾞﾂ");
    // PickedName is shared between the screens and is set by a pick. Comparing it later shows that
    // the stray key left no name behind, even if the field itself looks untouched.
    const QString pickedBefore = ledger::Shared().PickedName;
    PickListScreen* pick = open<PickListScreen>(s_->Command5[2]);
    QVERIFY(pick);
    QVERIFY(pick->List1->hasFocus());
    // Moving the focus away and back is tried as its own case because a list can take up a current
    // item when it gains the focus. Enter must go by the selection, which still has to be empty
    // here.
    if (tabbedBack) {
        QTest::keyClick(pick->List1, Qt::Key_Tab);
        QVERIFY(pick->Command2->hasFocus());
        QTest::keyClick(pick->Command2, Qt::Key_Backtab);
        QVERIFY(pick->List1->hasFocus());
    }
    // An item may be current under the focus, but none is shown selected.
    QCOMPARE(pick->List1->selectedIndex(), -1);
    if (repeated) {
        // Built by hand because keyClick sends an ordinary press and release; the last argument
        // marks this press as an auto-repeated one, as when Enter is still held down from opening
        // the list. sendEvent delivers it before returning, so the event may live on the stack.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(pick->List1, &press);
    } else {
        QTest::keyClick(pick->List1, Qt::Key(key));
    }
    QCOMPARE(ui::LoadedScreen<PickListScreen>(), pick);
    QCOMPARE(QApplication::activeWindow(), pick);
    QCOMPARE(s_->Text5->text(), "ｷｬﾍﾞﾂ");
    QCOMPARE(ledger::Shared().PickedName, pickedBefore);

    // The first arrow selects the first name, and Enter picks it.
    QTest::keyClick(pick->List1, Qt::Key_Down);
    QCOMPARE(pick->List1->selectedIndex(), 0);
    // The same key that did nothing before now picks, so what held it back was the empty selection
    // and not the key or a list that had stopped listening.
    QTest::keyClick(pick->List1, Qt::Key(key));
    QVERIFY(!ui::LoadedScreen<PickListScreen>());
    QCOMPARE(s_->Text5->text(), "ﾀﾞｲｺﾝ");
    QVERIFY(ui_->shown.isEmpty());
}

void TestMasterScreens::longNamesInThePickListAreToldApart()
{
    // Too long for a column of the ten, and alike in their first
    // characters; the first name of all stands before them.
    const QStringList alike = {"コーヒー牛乳", "コーヒー豆"};
    for (const QString& name : QStringList{"あずき", alike[0], alike[1]})
        f_->exec("INSERT INTO 支出 ( 支出名,備考 ) VALUES ( ?,'' )", {name});
    PickListScreen* pick = open<PickListScreen>(s_->Command5[2]);
    QVERIFY(pick);
    testing::saveShot(pick, "picklist-long");
    QAccessibleInterface* items = QAccessible::queryAccessibleInterface(pick->List1);
    QVERIFY(items);
    QList<int> rows;
    for (const QString& name : alike) {
        const int row = static_cast<int>(listItems(pick->List1).indexOf(name));
        // Above 0, not just found: あずき must stand first, so that neither of the two long names is
        // the first item. A missing name, with its -1, fails here too.
        QVERIFY(row > 0);
        rows << row;
        QCOMPARE(testing::tooltipOver(pick->List1, row), name);
        QCOMPARE(items->child(row)->text(QAccessible::Name), name);
    }
    const QImage first = testing::itemPicture(pick->List1, rows[0]);
    const QImage second = testing::itemPicture(pick->List1, rows[1]);
    // Pictures of different sizes would be unequal whatever they show. With the sizes equal, the
    // difference below has to be in what is drawn.
    QCOMPARE(first.size(), second.size());
    QVERIFY(first != second);
}

void TestMasterScreens::backAndTheWindowCloseWriteNothing()
{
    s_->Text6->setText("ﾒﾓ");
    PickListScreen* pick = open<PickListScreen>(s_->Command5[0]);
    QVERIFY(pick);
    // A row is selected before each way out, so there is a name that could be written by mistake.
    // Without the selection the test would pass even if leaving picked the selected name.
    clickItem(pick->List1, 1);
    click(pick->Command1);
    QVERIFY(!ui::LoadedScreen<PickListScreen>());

    pick = open<PickListScreen>(s_->Command5[0]);
    QVERIFY(pick);
    clickItem(pick->List1, 1);
    pick->close();  // as the window manager's close
    // Tried repeatedly, because after close() the screen may be unloaded only once the event loop
    // has run.
    QTRY_VERIFY(!ui::LoadedScreen<PickListScreen>());
    QCOMPARE(s_->Text6->text(), "ﾒﾓ");
    QVERIFY(QTest::qWaitForWindowActive(s_));
}

void TestMasterScreens::listThatCannotBeReadOpensNextTime()
{
    // Another program holds the file while the list would be read.
    store::testing::failAtStatement(1, store::DbFailure::Busy);
    click(s_->Command3[1]);
    store::testing::failAtStatement(0);
    QCOMPARE(ui_->shown.size(), 1);
    QCOMPARE(ui_->endStatus, std::nullopt);
    auto* list = ui::LoadedScreen<MasterListScreen>();
    QVERIFY(!list || !list->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(s_));

    list = open<MasterListScreen>(s_->Command3[1]);
    QVERIFY(list);
    QCOMPARE(listItems(list->List1), QStringList{ledger::FormatMasterRow("ｷｭｳﾘｮｳ", "給料")});
}

void TestMasterScreens::onlyTheTopScreenTakesInput()
{
    PickListScreen* pick = open<PickListScreen>(s_->Command5[2]);
    QVERIFY(pick);
    // A click through the window system on the entry screen below.
    QAbstractButton* masters = s_->Command3[1];
    QTest::mouseClick(s_->windowHandle(), Qt::LeftButton, {}, masters->mapTo(s_, masters->rect().center()));
    // Delivers what the click has queued, so that finding no master list is not merely a matter of
    // looking too early. ListRequest must still be the 12 of the pick list; the button below would
    // have set it to 1.
    QCoreApplication::processEvents();
    QVERIFY(!ui::LoadedScreen<MasterListScreen>());
    QCOMPARE(ledger::Shared().ListRequest, 12);
    QCOMPARE(QApplication::activeWindow(), pick);
}

void TestMasterScreens::renameReloadsTheEntryScreenAndTheList()
{
    MasterListScreen* list = open<MasterListScreen>(s_->Command3[2]);
    QVERIFY(list);
    clickItem(list->List1, 0);  // ﾀﾞｲｺﾝ
    click(list->Command2);
    MasterEditScreen* edit = active<MasterEditScreen>();
    QVERIFY(edit);
    QCOMPARE(edit->windowTitle(), "支出設定");
    QCOMPARE(edit->Label1->text(), "支出名");
    QCOMPARE(edit->Label2->text(), "備考");
    QCOMPARE(edit->Label3->text(), "変更支出名");
    QCOMPARE(edit->Text1->text(), "ﾀﾞｲｺﾝ");
    QCOMPARE(edit->Text2->text(), "大根");
    QCOMPARE(edit->Text3->text(), QString());
    testing::saveShot(edit, "masteredit");

    // Tab into the remark selects nothing of it.
    edit->Text1->setFocus();
    QTest::keyClick(edit->Text1, Qt::Key_Tab);
    QVERIFY(edit->Text2->hasFocus());
    QVERIFY(!edit->Text2->hasSelectedText());
    QTest::keyClick(edit->Text2, Qt::Key_Tab);
    // The new name goes into Text3, while Text1 still holds the old one and Text2 its remark.
    // Command4 needs both names: the one to be changed and the one to change it to.
    testing::typeInto(edit->Text3, "ｶﾌﾞ");
    click(edit->Command4);
    settle();

    QVERIFY(ui_->shown.isEmpty());
    QVERIFY(!ui::LoadedScreen<MasterEditScreen>());
    EntryScreen* entry = ui::LoadedScreen<EntryScreen>();
    QVERIFY(entry);
    QVERIFY(entry != s_);  // loaded anew
    s_ = entry;
    // Each entry as its date and its expense, sorted so that the order of the grid does not
    // matter. The income entry has no expense and reads \"20261202 \" with the blank left at its
    // end; only the entry that held ﾀﾞｲｺﾝ has changed.
    QStringList expenses;
    for (const QStringList& row : testing::gridRows(entry->DBGrid1))
        expenses << row[0] + ' ' + row[2];
    expenses.sort();
    QCOMPARE(expenses, (QStringList{"20261201 ｶﾌﾞ", "20261202 ", "20261203 ﾆﾝｼﾞﾝ"}));
    // The list, loaded anew, lies on top.
    MasterListScreen* again = active<MasterListScreen>();
    QVERIFY(again);
    QVERIFY(again != list);
    // Renaming changes the entries and registers the new name with the remark on the screen, but
    // the old name stays in the master. The list therefore grows from two rows to three.
    QCOMPARE(listItems(again->List1), (QStringList{ledger::FormatMasterRow("ｶﾌﾞ", "大根"),
                                                ledger::FormatMasterRow("ﾀﾞｲｺﾝ", "大根"),
                                                ledger::FormatMasterRow("ﾆﾝｼﾞﾝ", "人参")}));
    click(again->Command1);
    QVERIFY(QTest::qWaitForWindowActive(entry));
}

void TestMasterScreens::registerFromAnEmptyChoiceReloadsTheListOnly()
{
    MasterListScreen* list = open<MasterListScreen>(s_->Command3[1]);
    QVERIFY(list);
    click(list->Command2);  // no row selected
    MasterEditScreen* edit = active<MasterEditScreen>();
    QVERIFY(edit);
    QCOMPARE(edit->Text1->text(), QString());
    QCOMPARE(edit->Text2->text(), QString());
    QTest::mouseClick(edit->Text1, Qt::LeftButton);
    // The blanks typed around the name and the remark are not stored: the query below finds the
    // name without them and its remark reads 夏と冬.
    testing::typeInto(edit->Text1, " ﾎﾞｰﾅｽ ");
    QTest::mouseClick(edit->Text2, Qt::LeftButton);
    testing::typeInto(edit->Text2, " 夏と冬 ");
    click(edit->Command2);
    settle();
    QVERIFY(!ui::LoadedScreen<MasterEditScreen>());
    // The very same entry screen is still loaded. Registering a name changes no entry, so unlike
    // after a rename there is nothing for it to read again.
    QCOMPARE(ui::LoadedScreen<EntryScreen>(), s_);
    MasterListScreen* again = active<MasterListScreen>();
    QVERIFY(again);
    QCOMPARE(listItems(again->List1),
             (QStringList{ledger::FormatMasterRow("ｷｭｳﾘｮｳ", "給料"), ledger::FormatMasterRow("ﾎﾞｰﾅｽ", "夏と冬")}));
    QCOMPARE(f_->column("SELECT 備考 FROM 収入 WHERE 収入名='ﾎﾞｰﾅｽ'"), QStringList{"夏と冬"});
}

void TestMasterScreens::refusalsKeepTheMaintenanceScreen()
{
    MasterListScreen* list = open<MasterListScreen>(s_->Command3[3]);
    QVERIFY(list);
    clickItem(list->List1, 0);
    click(list->Command2);
    MasterEditScreen* edit = active<MasterEditScreen>();
    QVERIFY(edit);
    edit->Text1->clear();
    click(edit->Command2);
    click(edit->Command4);
    // Queued just before the one click that asks something. The two refusals before it are plain
    // messages and use no answer. With the answer No, the deletion is given up and the screen
    // stays with its remark.
    ui_->answer(false);
    click(edit->Command3);
    QCOMPARE(ui_->shown, (QStringList{"支払名を入力してください", "変更支払名を入力してください", "削除してよろしいですか?"}));
    QCOMPARE(ui::LoadedScreen<MasterEditScreen>(), edit);
    QCOMPARE(edit->Text2->text(), "VISA");

    // "戻る" goes back to the list as it was, without loading it again.
    click(edit->Command1);
    settle();
    QVERIFY(!ui::LoadedScreen<MasterEditScreen>());
    // The same object as before and its row still selected: after changing nothing, the user is
    // back at the place in the list where they left off.
    QCOMPARE(active<MasterListScreen>(), list);
    QCOMPARE(list->List1->selectedIndex(), 0);
}

void TestMasterScreens::longNameArrivesCutAt30Bytes()
{
    const QString name = "とても長い名前の支払方法ですよね";  // 16 full-width characters, 32 bytes
    f_->exec("INSERT INTO 支払 ( 支払名,備考 ) VALUES ( ?,'長い' )", {name});
    MasterListScreen* list = open<MasterListScreen>(s_->Command3[3]);
    QVERIFY(list);
    const int row = static_cast<int>(listItems(list->List1).indexOf(ledger::FormatMasterRow(name, "長い")));
    QVERIFY(row >= 0);
    clickItem(list->List1, row);
    click(list->Command2);
    MasterEditScreen* edit = active<MasterEditScreen>();
    QVERIFY(edit);
    // 15 characters of 2 bytes fill the 30 bytes, so the last one, ね, is lost. The shortened name
    // is not in the master, and the remark box stays empty instead of showing 長い.
    QCOMPARE(edit->Text1->text(), "とても長い名前の支払方法ですよ");
    QCOMPARE(edit->Text2->text(), QString());

    // The pick list shows it whole and writes it cut.
    click(edit->Command1);
    click(list->Command1);
    settle();
    PickListScreen* pick = open<PickListScreen>(s_->Command5[3]);
    QVERIFY(pick);
    // Searched by the full name: the pick list holds names as they are stored and not padded rows,
    // so all 16 characters are there. Only the entry screen's field ends up with 15.
    const int item = static_cast<int>(listItems(pick->List1).indexOf(name));
    QVERIFY(item >= 0);
    clickItem(pick->List1, item);
    click(pick->Command2);
    QCOMPARE(s_->Text7->text(), "とても長い名前の支払方法ですよ");
}

QTEST_MAIN(TestMasterScreens)
#include "test_masterscreens.moc"
