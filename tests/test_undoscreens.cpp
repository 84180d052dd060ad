// Undo and redo on the real screens offscreen, on a real file: each kind of
// step taken back and made again by the keys and by the screen's menu, the
// menu opened by a right click, the Menu key and Shift+F10, its items named
// after their steps, a text box keeping its own typing undo, and an undo
// refused after the file was changed behind the program's back.
#include "LedgerFixture.h"
#include "ScreenTest.h"
#include "ScriptedInteraction.h"
#include "app/LedgerApp.h"
#include "app/SharedLedgerFile.h"
#include "data/History.h"
#include "logic/colours/ColourScheme.h"
#include "logic/masters/MasterLists.h"
#include "store/Connection.h"
#include "store/LedgerSummary.h"
#include "store/Transaction.h"
#include "ui/Fonts.h"
#include "ui/ScreenSlot.h"

#include <QtTest>

#include <functional>

using ledger::EntryScreen;
using ledger::MasterEditScreen;
using ledger::MasterListScreen;
using testing::Entry;
using testing::LedgerFixture;
using testing::ScriptedInteraction;
using testing::chooseMenuItem;
using testing::clickItem;
using testing::listItems;
using testing::menuItems;
using testing::menuItemsRead;
using testing::openMenu;
using testing::pressChord;
using testing::settle;
using testing::tooltipOverItem;

namespace {

const std::vector<Entry> kFixture = {
    {"20261201", "", "ﾀﾞｲｺﾝ", 100, 2, 200, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"},
    {"20261202", "ｷｭｳﾘｮｳ", "", 300000, 1, 300000, "ｼｭｳﾆｭｳ", ""},
    {"20261203", "", "ﾆﾝｼﾞﾝ", 50, 3, 150, "ｼｮｸﾋ", "VISAｶｰﾄﾞ"},
};

const QStringList kEmptyMenu = {"元に戻す (greyed)", "やり直し (greyed)"};

// The commands a screen offers after every screen's, by the test's name of it.
QStringList ownCommands(const QString& screen)
{
    if (screen == "entry")
        return {"CSV に書き出す (一覧)…", "CSV に書き出す (全件)…", "CSV から取り込む…", "バックアップから戻す…",
                "ファイルのコピーを保存…"};
    if (screen == "master list")
        return {"CSV に書き出す…: 支出", "CSV から取り込む…: 支出"};
    return {};
}
const QStringList kNoTotals(6, QString());

void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

// The loaded screen of type S once it is the active window, or nullptr.
template <class S>
S* active()
{
    S* s = ui::LoadedScreen<S>();
    return s && QTest::qWaitForWindowActive(s) ? s : nullptr;
}

// How a test takes a step back or makes it again.
enum class Way { CtrlZ, CtrlY, CtrlShiftZ, Menu };

// Opens the active screen's menu by Shift+F10.
QMenu* menuByKey()
{
    pressChord(Qt::Key_F10, Qt::ShiftModifier);
    return openMenu();
}

// Undoes (or redoes) on the active screen the way asked; false when the
// menu did not offer the item.
bool stepBy(Way way, bool undo)
{
    switch (way) {
    case Way::CtrlZ:
        pressChord(Qt::Key_Z, Qt::ControlModifier);
        break;
    case Way::CtrlY:
        pressChord(Qt::Key_Y, Qt::ControlModifier);
        break;
    case Way::CtrlShiftZ:
        pressChord(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        break;
    case Way::Menu: {
        QMenu* menu = menuByKey();
        if (!menu || !chooseMenuItem(menu, undo ? QStringLiteral("元に戻す") : QStringLiteral("やり直し")))
            return false;
        break;
    }
    }
    settle();
    return true;
}

// The kept sums as they are, and as a fresh making from the ledger gives
// them (made inside a transaction that is then undone).
std::pair<QStringList, QStringList> keptAndMadeAfresh()
{
    const auto sumRows = [](store::Connection& db) {
        QStringList out;
        for (store::Query q = db.select("SELECT 区分||'|'||段||'|'||期間||'|'||名前||'|'||件数||'|'||quote(個数)||'|'||"
                                        "quote(金額) FROM ルバノ3_集計 ORDER BY 区分,段,期間,名前");
             !q.atEnd(); q.next())
            out << q.value(0).toString();
        return out;
    };
    store::Connection db(ledger::Shared().DbFileName);
    const QStringList kept = sumRows(db);
    store::Transaction t(db);
    store::buildLedgerSummary(db, ledger::Shared().LedgerTable);
    return {kept, sumRows(db)};
}

}  // namespace

Q_DECLARE_METATYPE(Way)

class TestUndoScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::installFontSubstitutes(); }
    void init();
    void cleanup();

    void menuOpensOnEveryScreen_data();
    void menuOpensOnEveryScreen();
    void rightClickChoosesNoRow();
    void keyOpensTheMenuAtTheCurrentRow_data();
    void keyOpensTheMenuAtTheCurrentRow();
    void entryStepTakenBackAndMadeAgain_data();
    void entryStepTakenBackAndMadeAgain();
    void entryStepUndoneUnderAnotherScreen_data();
    void entryStepUndoneUnderAnotherScreen();
    void masterStepTakenBackAndMadeAgain_data();
    void masterStepTakenBackAndMadeAgain();
    void colourStoreTakenBackAndMadeAgain_data();
    void colourStoreTakenBackAndMadeAgain();
    void textBoxKeepsItsOwnTypingUndo_data();
    void textBoxKeepsItsOwnTypingUndo();
    void undoOfAChangedRowIsRefused_data();
    void undoOfAChangedRowIsRefused();
    void newActionAfterAnUndoGreysTheRedo();
    void keysOfAnItemRunItWhileTheMenuIsOpen_data();
    void keysOfAnItemRunItWhileTheMenuIsOpen();
    void menuShowsAStepNameAsItStands_data();
    void menuShowsAStepNameAsItStands();

private:
    // Every ledger row as one text, sorted.
    QStringList ledgerRows() const;
    // The expense master's rows as the list shows them, sorted.
    QStringList expenseMaster() const;
    // The entry screen as loaded now, when its grid lists the file's
    // entries.
    EntryScreen* entryShowsTheFile();
    void registerAnEntry();
    // The entry row's and the period row's texts, in the order of the tabs.
    QStringList entryRowTexts() const;

    std::unique_ptr<LedgerFixture> f_;
    std::unique_ptr<ScriptedInteraction> ui_;
    EntryScreen* s_ = nullptr;
};

void TestUndoScreens::init()
{
    f_ = std::make_unique<LedgerFixture>();
    ui_ = std::make_unique<ScriptedInteraction>();
    s_ = testing::startOnLedger(*f_, kFixture);
    QVERIFY(s_);
}

void TestUndoScreens::cleanup()
{
    if (QMenu* menu = openMenu())
        menu->close();
    testing::unloadEveryScreen();
    s_ = nullptr;
    ui_.reset();
    f_.reset();
}

QStringList TestUndoScreens::ledgerRows() const
{
    QStringList rows = f_->column(
        "SELECT 日付||'|'||収入||'|'||支出||'|'||単価||'|'||個数||'|'||金額||'|'||適用||'|'||支払 FROM ルバノ3");
    rows.sort();
    return rows;
}

QStringList TestUndoScreens::expenseMaster() const
{
    QStringList rows;
    for (const QVariantList& r : f_->rows("SELECT 支出名, 備考 FROM 支出"))
        rows << ledger::FormatMasterRow(r[0].toString(), r[1].toString());
    rows.sort();
    return rows;
}

EntryScreen* TestUndoScreens::entryShowsTheFile()
{
    EntryScreen* s = ui::LoadedScreen<EntryScreen>();
    if (!s)
        return nullptr;
    QStringList listed;
    for (const QStringList& row : testing::gridRows(s->DBGrid1))
        listed << row[0] + '|' + row[2] + '|' + row[6];
    listed.sort();
    QStringList stored = f_->column("SELECT 日付||'|'||支出||'|'||適用 FROM ルバノ3");
    stored.sort();
    if (listed != stored) {
        qWarning() << "listed" << listed << "stored" << stored;
        return nullptr;
    }
    return s;
}

QStringList TestUndoScreens::entryRowTexts() const
{
    QStringList texts;
    for (const ui::TextBox* t : {s_->Text1, s_->Text4, s_->Text5, s_->Text2, s_->Text3, s_->Text6, s_->Text7,
                                 s_->Text9, s_->Text8, s_->Text10, s_->Text11, s_->Text12, s_->Text13})
        texts << t->text();
    return texts << s_->Label1->text();
}

void TestUndoScreens::registerAnEntry()
{
    testing::fillEntry(*s_, {.income = "", .expense = "ｸﾙﾏ", .price = "5055", .quantity = "1",
                             .description = "ｶﾞｿﾘﾝ", .payment = "ｹﾞﾝｷﾝ"});
    click(s_->Command2);
    settle();
}

void TestUndoScreens::menuOpensOnEveryScreen_data()
{
    // How the screen is reached from the entry screen, and how the menu is
    // opened on it.
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("how");
    for (const char* screen : {"entry", "master list", "maintenance", "pick list", "analysis", "colours"}) {
        for (const char* how : {"right click on the panel", "Menu key", "Shift+F10"})
            QTest::addRow("%s, %s", screen, how) << QString::fromUtf8(screen) << QString::fromUtf8(how);
    }
    QTest::addRow("entry, right click on the grid") << "entry" << "right click on the grid";
    QTest::addRow("master list, right click on the list") << "master list" << "right click on the list";
    QTest::addRow("pick list, right click on the list") << "pick list" << "right click on the list";
}

void TestUndoScreens::menuOpensOnEveryScreen()
{
    QFETCH(QString, screen);
    QFETCH(QString, how);
    ui::Screen* on = s_;
    ui::ListBoxWidget* list = nullptr;
    if (screen == "master list" || screen == "maintenance") {
        click(s_->Command3[2]);
        auto* masters = active<MasterListScreen>();
        QVERIFY(masters);
        on = masters;
        list = masters->List1;
        if (screen == "maintenance") {
            click(masters->Command2);
            on = active<MasterEditScreen>();
        }
    } else if (screen == "pick list") {
        click(s_->Command5[2]);
        auto* pick = active<ledger::PickListScreen>();
        on = pick;
        list = pick ? pick->List1 : nullptr;
    } else if (screen == "analysis") {
        click(s_->Command4);
        on = active<ledger::AnalysisScreen>();
    } else if (screen == "colours") {
        click(s_->Command7);
        on = active<ledger::ColourScreen>();
    }
    QVERIFY(on);
    QVERIFY(QTest::qWaitForWindowActive(on));

    QPoint expectedAt;
    QWidget* focused = QApplication::focusWidget();
    if (how == "right click on the panel") {
        const QPoint at(5, on->Picture1->height() - 5);
        testing::rightClick(on->Picture1, at);
        expectedAt = on->Picture1->mapToGlobal(at);
    } else if (how == "right click on the grid") {
        const QRect cell = s_->DBGrid1->visualRect(s_->DBGrid1->model()->index(1, 1));
        testing::rightClick(s_->DBGrid1->viewport(), cell.center());
        expectedAt = s_->DBGrid1->viewport()->mapToGlobal(cell.center());
    } else if (how == "right click on the list") {
        QVERIFY(list && list->count() > 0);
        const QPoint at = testing::itemCentre(list, 0);
        testing::rightClick(list->viewport(), at);
        expectedAt = list->viewport()->mapToGlobal(at);
    } else if (how == "Menu key") {
        pressChord(Qt::Key_Menu);
    } else {
        pressChord(Qt::Key_F10, Qt::ShiftModifier);
    }
    QMenu* menu = openMenu();
    QVERIFY(menu);
    QCOMPARE(menu->parentWidget(), on);
    QCOMPARE(menu->accessibleName(), "操作");
    // A fresh file has no step to take back or make again.
    QCOMPARE(menuItems(menu), kEmptyMenu + ownCommands(screen));
    if (!expectedAt.isNull()) {
        QCOMPARE(menu->pos(), expectedAt);
    } else {
        // Opened by a key: over the focused control (moved aside only as
        // far as the display's edge asks).
        QVERIFY(focused);
        QVERIFY(menu->geometry().intersects(QRect(focused->mapToGlobal(QPoint(0, 0)), focused->size())));
    }
    QTest::keyClick(menu, Qt::Key_Escape);
    QVERIFY(!openMenu());
    QVERIFY(on->isVisible());
    QVERIFY(ui_->shown.isEmpty());
}

void TestUndoScreens::rightClickChoosesNoRow()
{
    // The grid: the fields stay empty and the row clicked is not made current.
    const QRect cell = s_->DBGrid1->visualRect(s_->DBGrid1->model()->index(2, 1));
    testing::rightClick(s_->DBGrid1->viewport(), cell.center());
    QVERIFY(openMenu());
    QTest::keyClick(openMenu(), Qt::Key_Escape);
    QCOMPARE(s_->Text5->text(), QString());
    QCOMPARE(s_->Text6->text(), QString());
    QVERIFY(s_->DBGrid1->currentIndex().row() != 2);
    // A left click after it still chooses the row.
    testing::chooseRow(s_->DBGrid1, 2);
    QVERIFY(!s_->Text6->text().isEmpty());

    // A list: nothing becomes selected.
    click(s_->Command3[2]);
    MasterListScreen* masters = active<MasterListScreen>();
    QVERIFY(masters);
    testing::rightClick(masters->List1->viewport(), testing::itemCentre(masters->List1, 1));
    QVERIFY(openMenu());
    QTest::keyClick(openMenu(), Qt::Key_Escape);
    QCOMPARE(masters->List1->selectedIndex(), -1);
}

void TestUndoScreens::keyOpensTheMenuAtTheCurrentRow_data()
{
    QTest::addColumn<QString>("on");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("row");
    QTest::addRow("grid, Menu key, last row") << "grid" << int(Qt::Key_Menu) << 2;
    QTest::addRow("grid, Shift+F10, first row") << "grid" << int(Qt::Key_F10) << 0;
    QTest::addRow("master list, Menu key, last row") << "list" << int(Qt::Key_Menu) << 1;
    QTest::addRow("master list, Shift+F10, first row") << "list" << int(Qt::Key_F10) << 0;
}

void TestUndoScreens::keyOpensTheMenuAtTheCurrentRow()
{
    // Opened by a key on a grid or a list, the menu is over the row the
    // keys act on, not somewhere in the middle of the control.
    QFETCH(QString, on);
    QFETCH(int, key);
    QFETCH(int, row);
    QRect rowOnDisplay;
    if (on == "grid") {
        testing::chooseRow(s_->DBGrid1, row);
        QVERIFY(s_->DBGrid1->hasFocus());
        QCOMPARE(s_->DBGrid1->currentIndex().row(), row);
        const QRect cell = s_->DBGrid1->visualRect(s_->DBGrid1->currentIndex());
        rowOnDisplay = QRect(s_->DBGrid1->viewport()->mapToGlobal(QPoint(0, cell.top())),
                             QSize(s_->DBGrid1->viewport()->width(), cell.height()));
    } else {
        click(s_->Command3[2]);
        MasterListScreen* list = active<MasterListScreen>();
        QVERIFY(list);
        QVERIFY(row < list->List1->count());
        clickItem(list->List1, row);
        QVERIFY(list->List1->hasFocus());
        const QRect item = list->List1->visualRect(list->List1->model()->index(row, 0));
        rowOnDisplay = QRect(list->List1->viewport()->mapToGlobal(item.topLeft()), item.size());
    }
    pressChord(key, key == Qt::Key_F10 ? Qt::ShiftModifier : Qt::NoModifier);
    QMenu* menu = openMenu();
    QVERIFY(menu);
    QVERIFY2(rowOnDisplay.contains(menu->pos()),
             qPrintable(QStringLiteral("menu at %1,%2, row at %3,%4 %5x%6")
                           .arg(menu->pos().x())
                           .arg(menu->pos().y())
                           .arg(rowOnDisplay.x())
                           .arg(rowOnDisplay.y())
                           .arg(rowOnDisplay.width())
                           .arg(rowOnDisplay.height())));
    QTest::keyClick(menu, Qt::Key_Escape);
    QVERIFY(!openMenu());
}

void TestUndoScreens::entryStepTakenBackAndMadeAgain_data()
{
    QTest::addColumn<int>("mode");  // 0 登録, 1 変更, 2 削除
    QTest::addColumn<Way>("undoBy");
    QTest::addColumn<Way>("redoBy");
    QTest::addRow("register, Ctrl+Z, Ctrl+Y") << 0 << Way::CtrlZ << Way::CtrlY;
    QTest::addRow("register, menu, menu") << 0 << Way::Menu << Way::Menu;
    QTest::addRow("change, Ctrl+Z, Ctrl+Shift+Z") << 1 << Way::CtrlZ << Way::CtrlShiftZ;
    QTest::addRow("change, menu, Ctrl+Y") << 1 << Way::Menu << Way::CtrlY;
    QTest::addRow("delete, Ctrl+Z, menu") << 2 << Way::CtrlZ << Way::Menu;
    QTest::addRow("delete, menu, Ctrl+Shift+Z") << 2 << Way::Menu << Way::CtrlShiftZ;
}

void TestUndoScreens::entryStepTakenBackAndMadeAgain()
{
    QFETCH(int, mode);
    QFETCH(Way, undoBy);
    QFETCH(Way, redoBy);
    const QStringList before = ledgerRows();
    const QStringList totalsBefore = testing::totals(*s_);
    QVERIFY(!totalsBefore.first().isEmpty());
    if (mode == 0) {
        registerAnEntry();
    } else {
        click(s_->Option1[mode]);
        testing::chooseRow(s_->DBGrid1, 0);
        if (mode == 1)
            testing::typeOver(s_->Text6, "ﾀﾍﾞﾓﾉ");
        click(s_->Command2);
        settle();
    }
    const QStringList after = ledgerRows();
    QVERIFY2(after != before, qPrintable(ui_->shown.join('/')));
    QVERIFY(ui::LoadedScreen<EntryScreen>() == s_);
    // The action itself leaves the totals emptied.
    QCOMPARE(testing::totals(*s_), kNoTotals);
    const QStringList fields = entryRowTexts();

    // The menu names the step.
    const std::optional<QString> step = data::UndoStepName(ledger::SharedLedgerFile());
    QVERIFY(step);
    const char16_t* captions[] = {u"登録 ", u"変更 ", u"削除 "};
    QVERIFY2(step->startsWith(QString::fromUtf16(captions[mode])), qPrintable(*step));
    if (mode == 0)
        QCOMPARE(*step, "登録 20261220 ｶﾞｿﾘﾝ 5055");
    QMenu* menu = menuByKey();
    QVERIFY(menu);
    QCOMPARE(menuItems(menu), (QStringList{"元に戻す: " + *step, "やり直し (greyed)"} + ownCommands("entry")));
    QTest::keyClick(menu, Qt::Key_Escape);

    // Totals made before the undo, so that the undo has them to empty.
    click(s_->Command8);
    const QStringList totalsAfter = testing::totals(*s_);
    QVERIFY(!totalsAfter.first().isEmpty());
    QVERIFY(stepBy(undoBy, true));
    QCOMPARE(ledgerRows(), before);
    // The same screen relisted, as after the action: the totals emptied,
    // the fields as they were.
    QVERIFY2(entryShowsTheFile() == s_, "the entry screen was not relisted in place");
    QCOMPARE(testing::totals(*s_), kNoTotals);
    QCOMPARE(entryRowTexts(), fields);
    // 計算 totals the file as it was at the start (the sums: a register
    // widened the period to its day, which the undo leaves as a delete
    // does, so the averages per day may differ).
    click(s_->Command8);
    QCOMPARE(testing::totals(*s_).mid(2), totalsBefore.mid(2));
    QVERIFY(QTest::qWaitForWindowActive(s_));
    menu = menuByKey();
    QVERIFY(menu);
    const QStringList items = menuItems(menu);
    QCOMPARE(items.at(1), "やり直し: " + *step);
    QTest::keyClick(menu, Qt::Key_Escape);

    QVERIFY(stepBy(redoBy, false));
    QCOMPARE(ledgerRows(), after);
    QVERIFY2(entryShowsTheFile() == s_, "the entry screen was not relisted in place");
    QCOMPARE(testing::totals(*s_), kNoTotals);
    QCOMPARE(entryRowTexts(), fields);
    click(s_->Command8);
    QCOMPARE(testing::totals(*s_), totalsAfter);
    QCOMPARE(data::UndoStepName(ledger::SharedLedgerFile()), step);
    QCOMPARE(data::RedoStepName(ledger::SharedLedgerFile()), std::nullopt);
    QVERIFY(ui_->shown.size() <= 1);  // the question before a change or delete
}

void TestUndoScreens::entryStepUndoneUnderAnotherScreen_data()
{
    QTest::addColumn<Way>("undoBy");
    QTest::addRow("Ctrl+Z") << Way::CtrlZ;
    QTest::addRow("menu") << Way::Menu;
}

void TestUndoScreens::entryStepUndoneUnderAnotherScreen()
{
    // A register taken back on the master list shown over the entry
    // screen: the list stays on top, the entry screen below is relisted
    // with its totals emptied and its fields kept, as after its own action.
    QFETCH(Way, undoBy);
    const QStringList before = ledgerRows();
    registerAnEntry();
    QVERIFY(ledgerRows() != before);
    click(s_->Command8);
    QVERIFY(!testing::totals(*s_).first().isEmpty());
    const QStringList fields = entryRowTexts();
    click(s_->Command3[2]);
    MasterListScreen* list = active<MasterListScreen>();
    QVERIFY(list);

    QVERIFY(stepBy(undoBy, true));
    QCOMPARE(ledgerRows(), before);
    // The list, reloaded without the name the register added, stays on top.
    list = active<MasterListScreen>();
    QVERIFY(list);
    QCOMPARE(QApplication::activeWindow(), list);
    QStringList shown = listItems(list->List1);
    shown.sort();
    QCOMPARE(shown, expenseMaster());
    QVERIFY2(entryShowsTheFile() == s_, "the entry screen was not relisted in place");
    QCOMPARE(testing::totals(*s_), kNoTotals);
    QCOMPARE(entryRowTexts(), fields);
}

void TestUndoScreens::masterStepTakenBackAndMadeAgain_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<Way>("undoBy");
    QTest::addColumn<Way>("redoBy");
    QTest::addRow("register, Ctrl+Z, Ctrl+Y") << "register" << Way::CtrlZ << Way::CtrlY;
    QTest::addRow("rename, Ctrl+Z, Ctrl+Shift+Z") << "rename" << Way::CtrlZ << Way::CtrlShiftZ;
    QTest::addRow("rename, menu, menu") << "rename" << Way::Menu << Way::Menu;
    QTest::addRow("delete, menu, Ctrl+Y") << "delete" << Way::Menu << Way::CtrlY;
}

void TestUndoScreens::masterStepTakenBackAndMadeAgain()
{
    QFETCH(QString, action);
    QFETCH(Way, undoBy);
    QFETCH(Way, redoBy);
    const QStringList rowsBefore = ledgerRows();
    const QStringList namesBefore = expenseMaster();
    const QStringList totalsBefore = testing::totals(*s_);

    click(s_->Command3[2]);
    MasterListScreen* list = active<MasterListScreen>();
    QVERIFY(list);
    if (action != "register")
        clickItem(list->List1, 0);  // ﾀﾞｲｺﾝ
    click(list->Command2);
    MasterEditScreen* edit = active<MasterEditScreen>();
    QVERIFY(edit);
    if (action == "register") {
        QTest::mouseClick(edit->Text1, Qt::LeftButton);
        testing::typeInto(edit->Text1, "ｶﾌﾞ");
        QTest::mouseClick(edit->Text2, Qt::LeftButton);
        testing::typeInto(edit->Text2, "蕪");
        click(edit->Command2);
    } else if (action == "rename") {
        QTest::mouseClick(edit->Text3, Qt::LeftButton);
        testing::typeInto(edit->Text3, "ｶﾌﾞ");
        click(edit->Command4);
    } else {
        click(edit->Command3);
    }
    settle();
    QVERIFY(!ui::LoadedScreen<MasterEditScreen>());
    const QStringList rowsAfter = ledgerRows();
    const QStringList namesAfter = expenseMaster();
    QVERIFY(namesAfter != namesBefore);
    QCOMPARE(rowsAfter != rowsBefore, action == "rename");

    // The list, shown over the entry screen, takes the keys and has the menu.
    list = active<MasterListScreen>();
    QVERIFY(list);
    QCOMPARE(QApplication::activeWindow(), list);
    QVERIFY(stepBy(undoBy, true));
    QCOMPARE(expenseMaster(), namesBefore);
    QCOMPARE(ledgerRows(), rowsBefore);
    list = active<MasterListScreen>();
    QVERIFY(list);
    QStringList shown = listItems(list->List1);
    shown.sort();
    QCOMPARE(shown, namesBefore);
    QVERIFY(entryShowsTheFile());
    QCOMPARE(testing::totals(*ui::LoadedScreen<EntryScreen>()), totalsBefore);
    {
        const auto [kept, afresh] = keptAndMadeAfresh();
        QVERIFY(!afresh.isEmpty());
        QCOMPARE(kept, afresh);
    }

    QVERIFY(stepBy(redoBy, false));
    QCOMPARE(expenseMaster(), namesAfter);
    QCOMPARE(ledgerRows(), rowsAfter);
    list = active<MasterListScreen>();
    QVERIFY(list);
    shown = listItems(list->List1);
    shown.sort();
    QCOMPARE(shown, namesAfter);
    QVERIFY(entryShowsTheFile());
    const auto [kept, afresh] = keptAndMadeAfresh();
    QCOMPARE(kept, afresh);
}

void TestUndoScreens::colourStoreTakenBackAndMadeAgain_data()
{
    QTest::addColumn<Way>("undoBy");
    QTest::addColumn<Way>("redoBy");
    QTest::addColumn<bool>("fromTheList");  // undone on the master list shown over the entry screen
    QTest::addRow("entry screen, Ctrl+Z, Ctrl+Y") << Way::CtrlZ << Way::CtrlY << false;
    QTest::addRow("entry screen, menu, menu") << Way::Menu << Way::Menu << false;
    QTest::addRow("master list, Ctrl+Z, menu") << Way::CtrlZ << Way::Menu << true;
}

void TestUndoScreens::colourStoreTakenBackAndMadeAgain()
{
    QFETCH(Way, undoBy);
    QFETCH(Way, redoBy);
    QFETCH(bool, fromTheList);
    const auto stored = [this] { return f_->column("SELECT ﾘｽﾄ背景 FROM 設定"); };
    const auto base = [](const QWidget* w) { return w ? w->palette().color(QPalette::Base) : QColor(); };
    const auto gridBase = [&] {
        EntryScreen* s = ui::LoadedScreen<EntryScreen>();
        return base(s ? s->DBGrid1 : nullptr);
    };
    const QStringList storedBefore = stored();
    const QColor before = gridBase();

    click(s_->Command7);
    auto* colours = active<ledger::ColourScreen>();
    QVERIFY(colours);
    click(colours->Option1[ledger::ListBackground]);
    QTest::mouseClick(colours->Label1[8], Qt::LeftButton);  // red
    click(colours->Command2);
    settle();
    QVERIFY(!ui::LoadedScreen<ledger::ColourScreen>());
    const QStringList storedAfter = stored();
    const QColor after = gridBase();
    QVERIFY(storedAfter != storedBefore);
    QVERIFY(after != before);
    s_ = active<EntryScreen>();
    QVERIFY(s_);
    MasterListScreen* list = nullptr;
    if (fromTheList) {
        click(s_->Command3[2]);
        list = active<MasterListScreen>();
        QVERIFY(list);
        QCOMPARE(base(list->List1), after);
    }

    QVERIFY(stepBy(undoBy, true));
    QCOMPARE(stored(), storedBefore);
    QCOMPARE(ledger::RoleColour(ledger::ListBackground), before);
    QCOMPARE(gridBase(), before);
    if (fromTheList) {
        // The list stays open, as it was, in the colours as stored now.
        QCOMPARE(active<MasterListScreen>(), list);
        QCOMPARE(base(list->List1), before);
    } else {
        QVERIFY(active<EntryScreen>());
    }

    QVERIFY(stepBy(redoBy, false));
    QCOMPARE(stored(), storedAfter);
    QCOMPARE(gridBase(), after);
    if (fromTheList)
        QCOMPARE(base(list->List1), after);
}

void TestUndoScreens::textBoxKeepsItsOwnTypingUndo_data()
{
    QTest::addColumn<Way>("redoBy");
    QTest::addRow("Ctrl+Y") << Way::CtrlY;
    QTest::addRow("Ctrl+Shift+Z") << Way::CtrlShiftZ;
}

void TestUndoScreens::textBoxKeepsItsOwnTypingUndo()
{
    QFETCH(Way, redoBy);
    registerAnEntry();
    const QStringList registered = ledgerRows();
    const std::optional<QString> step = data::UndoStepName(ledger::SharedLedgerFile());
    QVERIFY(step);

    // Typing into the description: Ctrl+Z takes the typing back, not the
    // register; the redo keys make it again.
    QTest::mouseClick(s_->Text6, Qt::LeftButton);
    QCoreApplication::processEvents();
    const QString held = s_->Text6->text();
    QTest::keyClick(s_->Text6, Qt::Key_End);
    testing::typeInto(s_->Text6, "XY");
    QCOMPARE(s_->Text6->text(), held + "XY");
    pressChord(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(s_->Text6->text() != held + "XY");
    QVERIFY(s_->Text6->hasFocus());
    QCOMPARE(ledgerRows(), registered);
    QCOMPARE(data::UndoStepName(ledger::SharedLedgerFile()), step);
    QVERIFY(s_->Text6->isRedoAvailable());
    QVERIFY(stepBy(redoBy, false));
    QCOMPARE(s_->Text6->text(), held + "XY");
    QCOMPARE(ledgerRows(), registered);

    // Once the box has no typing of its own left, Ctrl+Z is the ledger's.
    for (int i = 0; i < 10 && s_->Text6->isUndoAvailable(); ++i)
        pressChord(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!s_->Text6->isUndoAvailable());
    QCOMPARE(ledgerRows(), registered);
    pressChord(Qt::Key_Z, Qt::ControlModifier);
    settle();
    QVERIFY(ledgerRows() != registered);
    QCOMPARE(data::RedoStepName(ledger::SharedLedgerFile()), step);

    // The menu's item is the ledger's even while a box has typing to undo.
    s_ = ui::LoadedScreen<EntryScreen>();
    QVERIFY(s_);
    QVERIFY(QTest::qWaitForWindowActive(s_));
    QTest::mouseClick(s_->Text6, Qt::LeftButton);
    testing::typeInto(s_->Text6, "Q");
    QVERIFY(s_->Text6->isUndoAvailable());
    QMenu* menu = menuByKey();
    QVERIFY(menu);
    QVERIFY(chooseMenuItem(menu, "やり直し"));
    settle();
    QCOMPARE(ledgerRows(), registered);
}

void TestUndoScreens::undoOfAChangedRowIsRefused_data()
{
    QTest::addColumn<Way>("undoBy");
    QTest::addRow("Ctrl+Z") << Way::CtrlZ;
    QTest::addRow("menu") << Way::Menu;
}

void TestUndoScreens::undoOfAChangedRowIsRefused()
{
    QFETCH(Way, undoBy);
    registerAnEntry();
    const std::optional<QString> step = data::UndoStepName(ledger::SharedLedgerFile());
    QVERIFY(step);
    // Another tool changes the registered entry behind the program's back.
    f_->exec("UPDATE ルバノ3 SET 適用='ﾍﾞﾂ' WHERE 金額=5055");
    const QStringList changed = ledgerRows();
    ui_->shown.clear();

    s_ = ui::LoadedScreen<EntryScreen>();
    QVERIFY(s_);
    QVERIFY(QTest::qWaitForWindowActive(s_));
    s_->Command8->setFocus();
    QVERIFY(stepBy(undoBy, true));
    QCOMPARE(ui_->shown.size(), 1);
    // The message names the entry that was changed since.
    QVERIFY2(ui_->shown.first().startsWith("元に戻せません") && ui_->shown.first().contains("20261220"),
             qPrintable(ui_->shown.first()));
    QCOMPARE(ledgerRows(), changed);
    QCOMPARE(data::UndoStepName(ledger::SharedLedgerFile()), step);
    QCOMPARE(data::RedoStepName(ledger::SharedLedgerFile()), std::nullopt);
}

void TestUndoScreens::newActionAfterAnUndoGreysTheRedo()
{
    registerAnEntry();
    pressChord(Qt::Key_Z, Qt::ControlModifier);
    settle();
    s_ = ui::LoadedScreen<EntryScreen>();
    QVERIFY(s_);
    QVERIFY(QTest::qWaitForWindowActive(s_));
    QVERIFY(data::RedoStepName(ledger::SharedLedgerFile()));

    testing::fillEntry(*s_, {.income = "", .expense = "ﾄﾏﾄ", .price = "300", .quantity = "2",
                             .description = "ｼｮｸﾋ", .payment = "ｹﾞﾝｷﾝ"});
    click(s_->Command2);
    settle();
    const std::optional<QString> step = data::UndoStepName(ledger::SharedLedgerFile());
    QVERIFY(step);
    QVERIFY2(step->contains("ｼｮｸﾋ"), qPrintable(*step));
    QMenu* menu = menuByKey();
    QVERIFY(menu);
    QCOMPARE(menuItems(menu), (QStringList{"元に戻す: " + *step, "やり直し (greyed)"} + ownCommands("entry")));
    // A greyed item cannot be chosen, and the redo keys do nothing.
    QVERIFY(!chooseMenuItem(menu, "やり直し"));
    QTest::keyClick(menu, Qt::Key_Escape);
    const QStringList rows = ledgerRows();
    pressChord(Qt::Key_Y, Qt::ControlModifier);
    settle();
    QCOMPARE(ledgerRows(), rows);
    QVERIFY(ui_->shown.isEmpty());
}

void TestUndoScreens::keysOfAnItemRunItWhileTheMenuIsOpen_data()
{
    QTest::addColumn<bool>("byMenuKey");  // else Shift+F10
    QTest::addRow("Menu key") << true;
    QTest::addRow("Shift+F10") << false;
}

void TestUndoScreens::keysOfAnItemRunItWhileTheMenuIsOpen()
{
    // The menu shows each item's keys beside it: pressed while it is open
    // (the menu has the keyboard then), they close it and run the item.
    QFETCH(bool, byMenuKey);
    const QStringList before = ledgerRows();
    registerAnEntry();
    const QStringList registered = ledgerRows();
    QVERIFY(registered != before);
    const auto openByKey = [&] {
        if (byMenuKey)
            pressChord(Qt::Key_Menu);
        else
            pressChord(Qt::Key_F10, Qt::ShiftModifier);
        return openMenu();
    };

    QMenu* menu = openByKey();
    QVERIFY(menu);
    QTest::keyClick(menu, Qt::Key_Z, Qt::ControlModifier);
    settle();
    QVERIFY(!openMenu());
    QCOMPARE(ledgerRows(), before);

    s_ = active<EntryScreen>();
    QVERIFY(s_);
    menu = openByKey();
    QVERIFY(menu);
    QTest::keyClick(menu, Qt::Key_Y, Qt::ControlModifier);
    settle();
    QVERIFY(!openMenu());
    QCOMPARE(ledgerRows(), registered);

    // A greyed item's keys do nothing, and leave the menu open.
    s_ = active<EntryScreen>();
    QVERIFY(s_);
    menu = openByKey();
    QVERIFY(menu);
    QCOMPARE(menuItems(menu).at(1), "やり直し (greyed)");
    QTest::keyClick(menu, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    QCOMPARE(openMenu(), menu);
    QCOMPARE(ledgerRows(), registered);
    QTest::keyClick(menu, Qt::Key_Escape);
    QVERIFY(!openMenu());
}

void TestUndoScreens::menuShowsAStepNameAsItStands_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("elided");
    QTest::addRow("short") << "ｶﾞｿﾘﾝ" << false;
    QTest::addRow("an ampersand, no mnemonic") << "ｶﾞｿﾘﾝ&ｵｲﾙ" << false;
    QTest::addRow("wider than the display") << QString(400, QChar(u'ｱ')) << true;
    QTest::addRow("wider than the display, with an ampersand") << "&" + QString(400, QChar(u'ｲ')) << true;
}

void TestUndoScreens::menuShowsAStepNameAsItStands()
{
    QFETCH(QString, description);
    QFETCH(bool, elided);
    testing::fillEntry(*s_, {.income = "", .expense = "ｸﾙﾏ", .price = "5055", .quantity = "1",
                             .description = description, .payment = "ｹﾞﾝｷﾝ"});
    click(s_->Command2);
    settle();
    const std::optional<QString> step = data::UndoStepName(ledger::SharedLedgerFile());
    QVERIFY(step);
    QCOMPARE(*step, "登録 20261220 " + description + " 5055");
    const QString whole = "元に戻す: " + *step;

    QMenu* menu = menuByKey();
    QVERIFY(menu);
    QVERIFY(menu->isVisible());
    const QRect display = menu->screen()->availableGeometry();
    QVERIFY2(menu->width() <= display.width(), qPrintable(QString::number(menu->width())));
    QVERIFY(display.contains(menu->geometry()));
    const QString read = menuItemsRead(menu).at(0);
    if (!elided) {
        QCOMPARE(read, whole);
        QCOMPARE(tooltipOverItem(menu, 0), QString());
    } else {
        // The start (the command, the date) and the end (the amount) stay.
        QVERIFY2(read.startsWith("元に戻す: 登録 20261220 ") && read.endsWith(" 5055") && read.contains(u'…') &&
                     read.size() < whole.size(),
                 qPrintable(read));
        // The whole name where the pointer rests and under What's This.
        QCOMPARE(menu->actions().at(0)->whatsThis(), whole);
        QCOMPARE(tooltipOverItem(menu, 0), whole);
    }
    QTest::keyClick(menu, Qt::Key_Escape);
    QVERIFY(!openMenu());
}

QTEST_MAIN(TestUndoScreens)
#include "test_undoscreens.moc"
