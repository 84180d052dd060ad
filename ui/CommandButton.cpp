#include "CommandButton.h"

#include <QKeyEvent>

namespace ui {
namespace {

bool isEnter(const QKeyEvent* event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

CommandButton::CommandButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    // Enter presses the button that has the focus and no other: there is
    // no default button on a screen.
    setAutoDefault(false);
}

void CommandButton::keyPressEvent(QKeyEvent* event)
{
    if (!isEnter(event)) {
        QPushButton::keyPressEvent(event);
        return;
    }
    // The repeats of a held key are taken here and do nothing more.
    event->accept();
    if (event->isAutoRepeat() || !isEnabled())
        return;
    enterDown_ = true;
    setDown(true);
}

void CommandButton::keyReleaseEvent(QKeyEvent* event)
{
    if (!isEnter(event)) {
        QPushButton::keyReleaseEvent(event);
        return;
    }
    event->accept();
    // An Enter that went down elsewhere (in a list that closed and gave
    // the focus back to this button) presses nothing.
    if (event->isAutoRepeat() || !enterDown_)
        return;
    enterDown_ = false;
    setDown(false);
    click();
}

void CommandButton::focusOutEvent(QFocusEvent* event)
{
    if (enterDown_) {
        enterDown_ = false;
        setDown(false);
    }
    QPushButton::focusOutEvent(event);
}

}  // namespace ui
