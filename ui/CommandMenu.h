#pragma once
// The commands a screen offers beside the buttons of its panel (undo and
// redo, and whatever is added later), gathered in one context menu per
// screen. The panel itself stays as it is: the menu opens by a right click
// on the panel, the grid or a list (a text box keeps the toolkit's own menu
// of its text), by the Menu key and by Shift+F10 (at the focused control,
// in a grid or a list at its current row), and every command also runs by
// its shortcuts while its screen is the active one. A screen shown over
// others has its own menu and shortcuts; the screens below it take no keys
// while it is open.
//
// A text box being typed in keeps its own text undo: the keys of undo and
// redo are the box's while it has text edits of its own to take back or
// make again (TextBox, WidgetFields.h), and the screen's command's
// otherwise. The menu's items always run the screen's commands.
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QShortcut;
class QWidget;

namespace ui {

// One command of a screen's menu, one line in the screen's list of them.
struct Command {
    // The item's text ("元に戻す"), alone when the command names nothing.
    QString name;
    // The keys that run it on the screen; the first is shown in the menu.
    QList<QKeySequence> shortcuts;
    // What the command would act on now, asked each time the menu opens:
    // a text shown after the name ("元に戻す: 登録 20261220 ｶﾞｿﾘﾝ 5055"),
    // an empty text for a command that names nothing, and nothing at all
    // when it cannot run now (the item is shown greyed, its name alone).
    // Left unset, the command is always available and names nothing. The
    // text is shown as it stands ("&" marks no mnemonic); one too wide for
    // half the display is shortened in the middle, the whole of it in the
    // item's tooltip.
    std::function<std::optional<QString>()> subject;
    // What it does. A shortcut pressed when the command cannot run runs it
    // all the same: it has to do nothing then.
    std::function<void()> run;
};

// The accessible name of every screen's command menu.
inline constexpr char16_t kCommandMenuName[] = u"操作";

class CommandMenu : public QObject {
    Q_OBJECT
public:
    // Gives `screen` (a window) the commands: their shortcuts from now on,
    // the menu whenever it is opened.
    CommandMenu(QWidget* screen, std::vector<Command> commands);
    ~CommandMenu() override;

    // Opens the menu at a point of the display (where a click was).
    void popup(const QPoint& globalPos);
    // Opens the menu over the screen's focused control, as a key asks.
    void popupAtFocus();

    // The menu as last opened (nullptr before the first time).
    QMenu* menu() const { return menu_.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();

    QWidget* screen_;
    std::vector<Command> commands_;
    std::vector<QShortcut*> shortcuts_;
    QPointer<QMenu> menu_;
};

// The key chords of undo and redo, as the screens' commands and the text
// boxes tell them apart: Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo.
QKeySequence undoKeys();
QList<QKeySequence> redoKeys();
bool isUndoChord(int key, Qt::KeyboardModifiers modifiers);
bool isRedoChord(int key, Qt::KeyboardModifiers modifiers);

}  // namespace ui
