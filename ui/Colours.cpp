#include "Colours.h"

#include <QAbstractItemView>
#include <QPalette>
#include <QWidget>

namespace ui {

void setBackground(QWidget* widget, const QColor& colour)
{
    QPalette p = widget->palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        p.setColor(role, colour);
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
    if (auto* view = qobject_cast<QAbstractItemView*>(widget))
        view->viewport()->setAutoFillBackground(true);
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette p = widget->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, colour);
    widget->setPalette(p);
}

}  // namespace ui
