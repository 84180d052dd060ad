#include "Colours.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace ui {
namespace {

// Each control fills its background with its own background role (a
// panel or label Window, an option button Button) and draws its text in
// its foreground role; text boxes and lists draw their contents on Base
// and Text. Only the control's own palette changes: the command buttons on
// a coloured panel keep the toolkit's colours.
bool drawsOnBase(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractItemView*>(w);
}

}  // namespace

void setBackground(QWidget* widget, const QColor& colour)
{
    QPalette p = widget->palette();
    p.setColor(widget->backgroundRole(), colour);
    if (drawsOnBase(widget))
        p.setColor(QPalette::Base, colour);
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette p = widget->palette();
    // An option button's caption is its window text; its indicator keeps
    // the toolkit's Base and Text, so the chosen one shows plainly whatever
    // the caption's colour.
    p.setColor(widget->foregroundRole(), colour);
    p.setColor(QPalette::WindowText, colour);
    if (drawsOnBase(widget))
        p.setColor(QPalette::Text, colour);
    widget->setPalette(p);
}

void useToolkitColours(QWidget* widget)
{
    // Every role of the application's palette counts as set on the control,
    // so none is taken over from its parent.
    QPalette p = QApplication::palette(widget);
    p.setResolveMask(~QPalette::ResolveMask(0));
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

}  // namespace ui
