#pragma once
// The order in which Tab walks a screen's controls, set in one list per
// screen: the reading order of its panel, left to right and row by row.
// Shift+Tab walks it backwards; from the last control Tab comes round to
// the first.
#include <QWidget>

#include <initializer_list>
#include <span>

namespace ui {

void setTabOrder(std::span<QWidget* const> controls);
void setTabOrder(std::initializer_list<QWidget*> controls);

}  // namespace ui
