#pragma once
// A command button that Enter (Return or the keypad's Enter) presses when it
// has the focus, as Space does. The button goes down when the key goes down
// and is pressed when the key comes up again, so the key never reaches what
// the button opens or focuses: neither the key's release nor the repeats of
// a held key, which come to the button while it is down.
#include <QPushButton>

namespace ui {

class CommandButton : public QPushButton {
    Q_OBJECT
public:
    CommandButton(const QString& caption, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Set from the Enter key going down on this button until it comes up.
    bool enterDown_ = false;
};

}  // namespace ui
