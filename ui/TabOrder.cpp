#include "TabOrder.h"

namespace ui {

void setTabOrder(std::span<QWidget* const> controls)
{
    // Each control is moved right behind the one before it in the window's
    // focus chain, so the listed ones end up in a row in the listed order.
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

void setTabOrder(std::initializer_list<QWidget*> controls)
{
    setTabOrder(std::span<QWidget* const>(controls.begin(), controls.size()));
}

}  // namespace ui
