#pragma once
// Setting a control's background and text colour, the one way every screen
// applies its colour roles.
#include <QColor>

class QWidget;

namespace ui {

void setBackground(QWidget* widget, const QColor& colour);
void setTextColour(QWidget* widget, const QColor& colour);
// Draws the control in the toolkit's own colours, whatever the colours of
// the panel it lies on.
void useToolkitColours(QWidget* widget);

}  // namespace ui
