#pragma once
// The controls as the logic sees them: a caption that can be read and
// written (a label), and an input field that can also take the focus and
// select part of its text (a text box). The screens hand their widgets over
// through adaptors; logic tested without a screen uses plain ones.
#include <QString>

namespace ui {

class Caption {
public:
    virtual ~Caption() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
};

class Field : public Caption {
public:
    // Moves the input focus into the field.
    virtual void setFocus() = 0;
    // Selects `length` characters from `start`; a length reaching past the
    // end selects to the end.
    virtual void select(int start, int length) = 0;
};

}  // namespace ui

namespace ui {

// A group of option buttons of which one is on.
class OptionGroup {
public:
    virtual ~OptionGroup() = default;
    virtual int current() const = 0;
};

}  // namespace ui
