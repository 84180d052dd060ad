#pragma once
// Helpers for driving the real screens offscreen.
#include "LedgerFixture.h"
#include "program/Startup.h"
#include "screens/analysis/AnalysisScreen.h"
#include "screens/colours/ColourScreen.h"
#include "screens/entry/BackupListScreen.h"
#include "screens/entry/EntryScreen.h"
#include "screens/entry/ImportPreviewScreen.h"
#include "screens/masters/MasterEditScreen.h"
#include "screens/masters/MasterListScreen.h"
#include "screens/masters/PickListScreen.h"
#include "ui/ScreenSlot.h"
#include "ui/ListBox.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QStringList>
#include <QTableView>
#include <QToolTip>
#include <QtTest>

namespace testing {

// Deletes what unloaded screens left for the toolkit to delete later.
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Unloads every screen still open, those shown over others first, so that
// the next case starts from none.
inline void unloadEveryScreen()
{
    ui::UnloadScreen<ledger::BackupListScreen>();
    ui::UnloadScreen<ledger::ImportPreviewScreen>();
    ui::UnloadScreen<ledger::PickListScreen>();
    ui::UnloadScreen<ledger::MasterEditScreen>();
    ui::UnloadScreen<ledger::MasterListScreen>();
    ui::UnloadScreen<ledger::AnalysisScreen>();
    ui::UnloadScreen<ledger::ColourScreen>();
    ui::UnloadScreen<ledger::EntryScreen>();
    settle();
}

// Types a text as the user would: ASCII key by key, anything else committed
// through the input method, as a Japanese input method hands it over.
inline void typeInto(QWidget* field, const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(field, c.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(c);
            QCoreApplication::sendEvent(field, &commit);
        }
    }
}

// The display texts of one grid row.
inline QStringList gridRow(const QTableView* grid, int row)
{
    QStringList out;
    const QAbstractItemModel* m = grid->model();
    for (int c = 0; c < m->columnCount(); ++c)
        out << m->index(row, c).data().toString();
    return out;
}

// Every row the grid holds, once the idle moments have read the entry
// screen's listing to its end.
inline std::vector<QStringList> gridRows(QTableView* grid)
{
    QAbstractItemModel* m = grid->model();
    if (auto* listing = qobject_cast<ledger::LedgerGridModel*>(m))
        while (listing->listing() && !listing->listing()->complete())
            listing->readAhead(ledger::LedgerGridModel::kFirstRows);
    std::vector<QStringList> out;
    for (int r = 0; r < m->rowCount(); ++r)
        out.push_back(gridRow(grid, r));
    return out;
}

// Makes the ledger hold just `entries`, starts the program on it (an
// interaction must be installed) and waits until the entry screen is the
// active window; nullptr when start-up stopped.
inline ledger::EntryScreen* startOnLedger(LedgerFixture& f, const std::vector<Entry>& entries)
{
    f.createEmptyLedger();
    f.insert(entries);
    if (ledger::Main(kLocale))
        return nullptr;
    ledger::EntryScreen* s = ui::LoadedScreen<ledger::EntryScreen>();
    if (!s)
        return nullptr;
    s->activateWindow();
    return QTest::qWaitForWindowActive(s) ? s : nullptr;
}

// Clicks a row of the grid as the user does, in its second column.
inline void chooseRow(QTableView* grid, int row)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

inline QStringList totals(const ledger::EntryScreen& s)
{
    return {s.Label10->text(), s.Label9->text(), s.Label8->text(), s.Label11->text(), s.Label6->text(), s.Label7->text()};
}

// Clicks into a field, selects what it holds with the keyboard and types
// over it.
inline void typeOver(ui::TextBox* field, const QString& text)
{
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    typeInto(field, text);
}

// Types over a number field of the entry row and leaves it with Tab, as
// the user does: the screen tidies the number and computes the amount
// itself, or says why the field may not be left and keeps the focus there.
inline void typeNumber(ui::TextBox* field, const QString& text)
{
    typeOver(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
}

// What the user types into the entry row.
struct EntryInput {
    QString income, expense, price, quantity, description, payment;
};

// Types the entry row as the user does: the names, then the quantity and
// the unit price, each number field left with Tab so that the screen
// computes the amount. The price comes last: when the screen refuses it
// (or the amount it gives), the focus stays there with nothing left to
// type.
inline void fillEntry(ledger::EntryScreen& s, const EntryInput& input)
{
    typeOver(s.Text4, input.income);
    typeOver(s.Text5, input.expense);
    typeOver(s.Text6, input.description);
    typeOver(s.Text7, input.payment);
    typeNumber(s.Text3, input.quantity);
    typeNumber(s.Text2, input.price);
}

// Every item of a list box, in order.
inline QStringList listItems(const ui::ListBoxWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i);
    return out;
}

inline QPoint itemCentre(const ui::ListBoxWidget* list, int row)
{
    return list->visualRect(list->model()->index(row, 0)).center();
}

// Clicks or double-clicks an item of a list box as the user does.
inline void clickItem(ui::ListBoxWidget* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, itemCentre(list, row));
}

inline void doubleClickItem(ui::ListBoxWidget* list, int row)
{
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, itemCentre(list, row));
}

// Presses a key and lets it go as the keyboard does: the press goes to the
// control that has the focus, and the release to the one that has it once
// the press has been handled (a button that opened a screen, a list that
// closed and gave the focus back). `repeats` auto-repeated presses, each
// after an auto-repeated release, come between them as a held key sends.
inline void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int repeats = 0)
{
    const QString text = key == Qt::Key_Return || key == Qt::Key_Enter ? QStringLiteral("\r")
                         : key == Qt::Key_Space                         ? QStringLiteral(" ")
                         : key == Qt::Key_Escape                        ? QStringLiteral("\x1b")
                                                                        : QString();
    auto send = [&](QEvent::Type type, bool autoRepeat) {
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow();
        if (!target)
            return;
        QKeyEvent event(type, key, modifiers, text, autoRepeat);
        QApplication::sendEvent(target, &event);
        QCoreApplication::processEvents();
    };
    send(QEvent::KeyPress, false);
    for (int i = 0; i < repeats; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    send(QEvent::KeyRelease, false);
}

// Presses a key chord as the keyboard does, through the toolkit's
// shortcuts: the focused control (or the active window) is asked first
// whether it takes the key, and a shortcut of its window runs when it
// does not.
inline void pressChord(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (!target)
        return;
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    QCoreApplication::processEvents();
}

// Right-clicks a control at `at` as the window system does: the press, the
// context menu event it gives, the release.
inline void rightClick(QWidget* control, const QPoint& at)
{
    QTest::mousePress(control, Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, control->mapToGlobal(at));
    QApplication::sendEvent(control, &event);
    QTest::mouseRelease(control, Qt::RightButton, {}, at);
    QCoreApplication::processEvents();
}

// The context menu that is open, or nullptr.
inline QMenu* openMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Each item of a menu as its text, followed by " (greyed)" when disabled.
inline QStringList menuItems(const QMenu* menu)
{
    QStringList out;
    for (const QAction* a : menu->actions())
        out << (a->isEnabled() ? a->text() : a->text() + QStringLiteral(" (greyed)"));
    return out;
}

// Each item of a menu as a screen reader reads it: its accessible name.
inline QStringList menuItemsRead(QMenu* menu)
{
    QStringList out;
    QAccessibleInterface* items = QAccessible::queryAccessibleInterface(menu);
    for (int i = 0; items && i < items->childCount(); ++i)
        out << items->child(i)->text(QAccessible::Name);
    return out;
}

// What a menu's tooltip says over its item, asked as the window system asks
// when the pointer rests there; empty when no tooltip is up.
inline QString tooltipOverItem(QMenu* menu, int item)
{
    const QPoint at = menu->actionGeometry(menu->actions().at(item)).center();
    QHelpEvent help(QEvent::ToolTip, at, menu->mapToGlobal(at));
    QApplication::sendEvent(menu, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// Chooses the item of the open menu whose text starts with `prefix` as a
// user does: Down until it is the active one, then Return. False when it
// cannot be reached.
inline bool chooseMenuItem(QMenu* menu, const QString& prefix)
{
    for (qsizetype i = 0; i <= menu->actions().size(); ++i) {
        if (menu->activeAction() && menu->activeAction()->text().startsWith(prefix)) {
            QTest::keyClick(menu, Qt::Key_Return);
            QCoreApplication::processEvents();
            return true;
        }
        QTest::keyClick(menu, Qt::Key_Down);
    }
    return false;
}

// What a list box's tooltip says over an item, asked as the window system
// asks when the pointer rests there; empty when no tooltip is up.
inline QString tooltipOver(ui::ListBoxWidget* list, int row)
{
    const QPoint at = itemCentre(list, row);
    QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// How an item of a list box is drawn, as a picture of its place.
inline QImage itemPicture(ui::ListBoxWidget* list, int row)
{
    return list->viewport()->grab(list->visualRect(list->model()->index(row, 0))).toImage();
}

// Saves a picture of the screen for review when LEDGER_SHOTS names a folder.
inline void saveShot(QWidget* screen, const QString& name)
{
    if (qEnvironmentVariableIsSet("LEDGER_SHOTS"))
        screen->grab().save(QStringLiteral("%1/%2.png").arg(qEnvironmentVariable("LEDGER_SHOTS"), name));
}

}  // namespace testing
