#include "WidgetFields.h"

#include "Colours.h"
#include "CommandMenu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace ui {
namespace {

// Whether a focus change of this reason moves the focus between controls,
// rather than to another window or a popup and back.
bool isMoveBetweenControls(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// Set when a press moved the focus out of a text box that may not be left:
// the handler has put the focus back, and the press itself must not reach
// the control it was meant for.
bool dropThisPress = false;

// The toolkit moves the focus for a press before the press is delivered;
// this filter, which sees the press between the two, drops it after a
// refused leave. One filter for the whole application.
class DropRefusedPress : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return false;
        if (!dropThisPress)
            return false;
        dropThisPress = false;
        return true;
    }
};

void installDropRefusedPress()
{
    static DropRefusedPress* filter = [] {
        auto* f = new DropRefusedPress;
        f->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(f);
        return f;
    }();
    Q_UNUSED(filter);
}

}  // namespace

TextBox::TextBox(QWidget* parent) : QLineEdit(parent)
{
    installDropRefusedPress();
    // The border is drawn by paintEvent, in the same shades whatever the
    // colours of the box and the screen.
    setFrame(false);
    setTextMargins(3, 2, 3, 2);
    // Only the user's edits (typing, pasting, the box's own undo) count.
    connect(this, &QLineEdit::textEdited, this, [this] { typedSinceFocus_ = true; });
}

void TextBox::select(int start, int length)
{
    const int size = static_cast<int>(QLineEdit::text().size());
    start = std::clamp(start, 0, size);
    length = std::clamp(length, 0, size - start);
    setSelection(start, length);
}

bool TextBox::leave()
{
    if (left_ || !leaveHandler_)
        return true;
    left_ = leaveHandler_();
    return left_;
}

namespace {

// Which of its own edits the box would take back or make again for the
// key, if any: 1 undo, 2 redo, 0 none (the key is not the box's).
int ownEditFor(const QLineEdit& box, bool typedSinceFocus, const QKeyEvent& key)
{
    if (box.isReadOnly() || !typedSinceFocus)
        return 0;
    if (isUndoChord(key.key(), key.modifiers()))
        return box.isUndoAvailable() ? 1 : 0;
    if (isRedoChord(key.key(), key.modifiers()))
        return box.isRedoAvailable() ? 2 : 0;
    return 0;
}

}  // namespace

bool TextBox::event(QEvent* event)
{
    // The toolkit asks the focused control first whether it takes a key
    // that is also a shortcut; the box takes the keys of undo and redo only
    // while it has edits of its own for them.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isUndoChord(key->key(), key->modifiers()) || isRedoChord(key->key(), key->modifiers())) {
            key->setAccepted(ownEditFor(*this, typedSinceFocus_, *key) != 0);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void TextBox::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+Y is not redo in every desktop's key bindings; here it always is.
    switch (ownEditFor(*this, typedSinceFocus_, *event)) {
    case 1:
        undo();
        event->accept();
        return;
    case 2:
        redo();
        event->accept();
        return;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void TextBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // The toolkit selects the whole text when Tab or a shortcut brings the
    // focus; what a box selects on focus is its screen's choice (gotFocus),
    // so that selection is undone. Any other selection stays, such as the
    // one a box had when another window took the focus.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
        deselect();
    // Coming back from another window or a popup is no new focus; the
    // first focus of a window that opens is.
    const bool comingBack = !isMoveBetweenControls(event->reason()) && setAside_;
    setAside_ = false;
    if (comingBack)
        return;
    left_ = false;
    typedSinceFocus_ = false;
    if (event->reason() == Qt::MouseFocusReason) {
        // The press that gave the focus places the cursor after this event;
        // let it, then run the focus handling.
        QTimer::singleShot(0, this, [this] {
            if (hasFocus())
                emit gotFocus();
        });
    } else {
        emit gotFocus();
    }
}

void TextBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    const QWidget* next = QApplication::focusWidget();
    if (!isMoveBetweenControls(event->reason()) || !next || next->window() != window()) {
        setAside_ = true;
        return;
    }
    // The focus has gone to another control, which has not acted yet: a
    // press that moved it is delivered after this. The handler runs now and
    // puts the focus back if the box may not be left.
    if (!leave() && event->reason() == Qt::MouseFocusReason)
        dropThisPress = true;
}

bool TextBox::focusNextPrevChild(bool next)
{
    if (!leave())
        return true;
    return QLineEdit::focusNextPrevChild(next);
}

void TextBox::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    // A sunken border two pixels wide: grey and black above and to the
    // left, white and light grey below and to the right, so that a box
    // shows where it is on any background.
    QPainter p(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    const QColor outerDark(128, 128, 128), innerDark(0, 0, 0), outerLight(255, 255, 255), innerLight(192, 192, 192);
    auto frame = [&p](const QRect& box, const QColor& topLeft, const QColor& bottomRight) {
        p.setPen(topLeft);
        p.drawLine(box.topLeft(), box.topRight());
        p.drawLine(box.topLeft(), box.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(box.bottomLeft(), box.bottomRight());
        p.drawLine(box.topRight(), box.bottomRight());
    };
    frame(r, outerDark, outerLight);
    frame(r.adjusted(1, 1, -1, -1), innerDark, innerLight);
}

Label::Label(QWidget* parent, bool bordered) : QLabel(parent)
{
    if (bordered)
        setFrameStyle(QFrame::Box | QFrame::Plain);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

void Label::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

SwatchLabel::SwatchLabel(QWidget* parent) : Label(parent)
{
    // A sunken panel's frame is drawn in the toolkit's light and dark
    // shades, which the colour roles never change.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
}

long long SwatchLabel::colour() const
{
    const QColor c = palette().color(backgroundRole());
    return c.red() + 256LL * c.green() + 65536LL * c.blue();
}

void SwatchLabel::setColour(long long value)
{
    const auto rgb = static_cast<unsigned long long>(value);
    setBackground(this, QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                               static_cast<int>((rgb >> 16) & 0xFF)));
}

void SwatchLabel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            event->accept();
            emit clicked();
            return;
        }
        break;
    default:
        break;
    }
    Label::keyPressEvent(event);
}

void SwatchLabel::paintEvent(QPaintEvent* event)
{
    Label::paintEvent(event);
    if (!hasFocus())
        return;
    // Two rings inside the frame, white around black, so that the mark
    // shows on a square of any colour; the colour still fills the middle.
    QPainter p(this);
    const QRect inside = contentsRect();
    p.setPen(QPen(Qt::white, 1));
    p.drawRect(inside.adjusted(0, 0, -1, -1));
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(inside.adjusted(1, 1, -2, -2));
}

int ButtonGroupChoice::current() const { return group_->checkedId(); }

void ButtonGroupChoice::setCurrent(int index)
{
    if (QAbstractButton* b = group_->button(index))
        b->setChecked(true);
}

}  // namespace ui
