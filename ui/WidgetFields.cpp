#include "WidgetFields.h"

#include <QFocusEvent>
#include <QTimer>

namespace ui {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {}

void TextBox::select(int start, int length)
{
    const int size = static_cast<int>(QLineEdit::text().size());
    start = std::clamp(start, 0, size);
    length = std::clamp(length, 0, size - start);
    setSelection(start, length);
}

void TextBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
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
    emit lostFocus();
}

Label::Label(QWidget* parent, bool bordered) : QLabel(parent)
{
    if (bordered)
        setFrameStyle(QFrame::Box | QFrame::Plain);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

}  // namespace ui
