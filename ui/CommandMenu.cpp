#include "CommandMenu.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QWidget>

namespace ui {
namespace {

// The modifiers that count for a chord; the keypad's flag does not.
Qt::KeyboardModifiers chordModifiers(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// The widest an item's text may be: a step's name can be as long as the
// names and remark typed into it, and a menu wider than the display would
// be cut off at its edge. Room is left for the shortcut shown beside it.
int widestItemText(const QWidget* screen)
{
    const QScreen* display = screen->screen();
    const int width = display ? display->availableGeometry().width() : 1024;
    return width / 2;
}

// A text as a menu item shows it as it stands: "&" marks no mnemonic.
QString literalItemText(const QString& text)
{
    QString literal = text;
    return literal.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

QKeySequence undoKeys() { return QKeySequence(Qt::CTRL | Qt::Key_Z); }

QList<QKeySequence> redoKeys()
{
    return {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
}

bool isUndoChord(int key, Qt::KeyboardModifiers modifiers)
{
    return key == Qt::Key_Z && chordModifiers(modifiers) == Qt::ControlModifier;
}

bool isRedoChord(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers m = chordModifiers(modifiers);
    return (key == Qt::Key_Y && m == Qt::ControlModifier) ||
           (key == Qt::Key_Z && m == (Qt::ControlModifier | Qt::ShiftModifier));
}

CommandMenu::CommandMenu(QWidget* screen, std::vector<Command> commands)
    : QObject(screen), screen_(screen), commands_(std::move(commands))
{
    // Each command's keys, for the whole window: a text box that has its
    // own undo to offer takes those keys first (it accepts the toolkit's
    // shortcut override), every other control lets them through.
    for (const Command& command : commands_) {
        for (const QKeySequence& keys : command.shortcuts) {
            auto* shortcut = new QShortcut(keys, screen_);
            shortcut->setContext(Qt::WindowShortcut);
            shortcut->setAutoRepeat(false);
            connect(shortcut, &QShortcut::activated, this, [run = command.run] { run(); });
            shortcuts_.push_back(shortcut);
        }
    }
    // The keys that open the menu where the focus is.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
        auto* shortcut = new QShortcut(keys, screen_);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(false);
        connect(shortcut, &QShortcut::activated, this, [this] { popupAtFocus(); });
        shortcuts_.push_back(shortcut);
    }
}

CommandMenu::~CommandMenu()
{
    // The menu being destroyed sends events of its own: the filter is
    // taken off first, so it never looks at a menu half gone.
    if (QMenu* menu = menu_.data()) {
        menu->removeEventFilter(this);
        delete menu;
    }
}

void CommandMenu::fill()
{
    if (!menu_) {
        menu_ = new QMenu(screen_);
        menu_->setObjectName(QStringLiteral("CommandMenu"));
        menu_->setAccessibleName(QString::fromUtf16(kCommandMenuName));
        menu_->setToolTipsVisible(true);
        // An open menu has the keyboard to itself, so the screen's
        // shortcuts do not see the keys shown beside the items.
        menu_->installEventFilter(this);
    }
    menu_->clear();
    for (const Command& command : commands_) {
        const std::optional<QString> subject = command.subject ? command.subject() : QString();
        const QString text =
            subject && !subject->isEmpty() ? QStringLiteral("%1: %2").arg(command.name, *subject) : command.name;
        // A name too long for the display keeps its start and its end (the
        // command and the amount); the whole of it is the item's tooltip,
        // status tip and What's This (the toolkit's menu items have no
        // accessible description of their own).
        const QString shown =
            QFontMetrics(menu_->font()).elidedText(text, Qt::ElideMiddle, widestItemText(screen_));
        QAction* item = menu_->addAction(literalItemText(shown));
        if (shown != text) {
            item->setToolTip(text);
            item->setStatusTip(text);
            item->setWhatsThis(text);
        }
        item->setEnabled(subject.has_value());
        // Shown beside the item; the screen's own shortcuts run it, and
        // while the menu is open its key filter (eventFilter) does.
        if (!command.shortcuts.isEmpty()) {
            item->setShortcut(command.shortcuts.first());
            item->setShortcutContext(Qt::WidgetShortcut);
            item->setShortcutVisibleInContextMenu(true);
        }
        // The toolkit hides the menu before it triggers the item, so a
        // command that loads its screen anew leaves no menu behind.
        connect(item, &QAction::triggered, this, [run = command.run] { run(); });
    }
}

bool CommandMenu::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: a menu that its screen's destruction takes with it
    // sends events while it is no longer a menu.
    if (event->type() != QEvent::KeyPress || watched != menu_.data())
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(QKeyCombination(chordModifiers(key->modifiers()), Qt::Key(key->key())));
    const QList<QAction*> items = menu_->actions();
    for (std::size_t i = 0; i < commands_.size() && i < static_cast<std::size_t>(items.size()); ++i) {
        if (!commands_[i].shortcuts.contains(pressed))
            continue;
        // A greyed item's keys do nothing; the menu stays as it is.
        if (items[static_cast<qsizetype>(i)]->isEnabled()) {
            menu_->hide();
            commands_[i].run();
        }
        return true;
    }
    return false;
}

void CommandMenu::popup(const QPoint& globalPos)
{
    fill();
    menu_->popup(globalPos);
}

void CommandMenu::popupAtFocus()
{
    QWidget* focused = screen_->focusWidget();
    if (!focused || !focused->isVisible())
        focused = screen_;
    // Below the control's top-left corner, inside it, as a keyboard's menu
    // opens over what it is about: in a grid or a list, its current row
    // when that is in sight.
    QWidget* over = focused;
    QRect box = focused->rect();
    if (const auto* view = qobject_cast<const QAbstractItemView*>(focused)) {
        const QRect current = view->visualRect(view->currentIndex());
        if (current.isValid() && view->viewport()->rect().intersects(current)) {
            over = view->viewport();
            box = current.intersected(view->viewport()->rect());
        }
    }
    popup(over->mapToGlobal(QPoint(box.left() + box.width() / 4, box.top() + box.height() / 2)));
}

}  // namespace ui
