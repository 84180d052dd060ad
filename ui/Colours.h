#pragma once
// Setting a control's background and text colour, the one way every screen
// applies its colour roles.
#include <QColor>

class QWidget;

namespace ui {

void setBackground(QWidget* widget, const QColor& colour);
void setTextColour(QWidget* widget, const QColor& colour);

}  // namespace ui
