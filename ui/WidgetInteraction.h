#pragma once
// Message boxes, the busy pointer and the end of the program on the widget
// toolkit. A message box has OK, a question OK and Cancel; Enter answers OK
// and Escape Cancel.
#include "interaction/Interaction.h"

namespace ui {

class WidgetInteraction : public Interaction {
public:
    void message(const QString& text) override;
    bool question(const QString& text) override;
    void setBusy(bool busy) override;
    void closeProgram(int status) override;

    // True once the program has been asked to end: screens then let themselves be closed.
    static bool ending();

private:
    int busyDepth_ = 0;
};

}  // namespace ui
