#pragma once
// The controls as the logic sees them: a caption that can be read and
// written (a label), and an input field that can also take the focus and
// select part of its text (a text box). The screens hand their widgets over
// through adaptors; logic tested without a screen uses plain ones.
#include <QString>
#include <QStringList>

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
    // Turns option `index` on (and the others off), as the program does:
    // no handler of the options runs for it.
    virtual void setCurrent(int index) = 0;
};

// A control that shows a colour, as its background: an RGB value with red
// in the low byte (255 red, 65280 green, 16711680 blue).
class Swatch {
public:
    virtual ~Swatch() = default;
    virtual long long colour() const = 0;
    virtual void setColour(long long value) = 0;
};

}  // namespace ui

namespace ui {

// A list of text items of which the user selects at most one.
class ListBox {
public:
    virtual ~ListBox() = default;
    virtual void clear() = 0;
    // Adds an item at the end.
    virtual void addItem(const QString& text) = 0;
    // Replaces every item by `texts`, none selected: a long list in one
    // step rather than item by item.
    virtual void setItems(const QStringList& texts)
    {
        clear();
        for (const QString& text : texts)
            addItem(text);
    }
    virtual int count() const = 0;
    // The text of item `index` (0-based); the empty text outside the list.
    virtual QString item(int index) const = 0;
    // The selected item, -1 for none.
    virtual int selectedIndex() const = 0;
    // Selects item `index` (-1: none) as the program does. The screen's
    // logic runs what follows such a selection itself; the widget reports
    // only the selections the user makes.
    virtual void setSelectedIndex(int index) = 0;
};

}  // namespace ui
