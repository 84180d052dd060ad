#pragma once
// The toolkit's own text boxes and labels, seen by the logic as ui::Field
// and ui::Caption.
//
// A text box reports when it gets the focus, and may have a handler for
// being left that runs before the control taking the focus acts: before
// the press on a button or a grid row that took the focus is delivered,
// before Tab moves on. The handler answers whether the box may be left;
// when it may not (it has said why and put the focus back), the press or
// key is dropped. Only a real move to another control of the same window
// counts as leaving: a message box opening, another window activated or a
// popup menu does not.
//
// The keys of undo and redo (Ctrl+Z; Ctrl+Y and Ctrl+Shift+Z) are the
// box's own while it is being typed in: the user has edited its text since
// the focus last came into it, and it has an edit to take back or make
// again (the toolkit's isUndoAvailable() and isRedoAvailable()). Otherwise
// the box lets the keys go to its screen's commands, which undo and redo
// the ledger's steps: a box the focus was put into after an action (the
// entry row's name field after a register) does not take the action's
// undo for its earlier typing. A text the program puts into a box (a new
// load, a row chosen) starts its text undo afresh.
#include "interaction/Fields.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>

#include <functional>

namespace ui {

class TextBox : public QLineEdit, public Field {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);
    QString text() const override { return QLineEdit::text(); }
    void setText(const QString& text) override { QLineEdit::setText(text); }
    void setFocus() override { QLineEdit::setFocus(Qt::OtherFocusReason); }
    void select(int start, int length) override;

    // The handler run when the box is left; true lets the focus go.
    void setLeaveHandler(std::function<bool()> handler) { leaveHandler_ = std::move(handler); }
    // Runs the leave handler unless it has already let this focus go.
    bool leave();

signals:
    void gotFocus();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<bool()> leaveHandler_;
    bool left_ = false;       // the handler has let the current focus go
    bool setAside_ = false;   // the focus went to another window or a popup
    bool typedSinceFocus_ = false;  // the user edited the text in this focus
};

class Label : public QLabel, public Caption {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr, bool bordered = false);
    QString text() const override { return QLabel::text(); }
    void setText(const QString& text) override { QLabel::setText(text); }

signals:
    // A click with the left button, released over the label.
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A label whose background is the colour it shows, framed so that it
// stands out from a panel of the same colour. One that is given a focus
// policy (see SwatchGrid) draws a mark while it has the focus, and Space
// or Enter presses it as a click does.
class SwatchLabel : public Label, public Swatch {
    Q_OBJECT
public:
    explicit SwatchLabel(QWidget* parent = nullptr);
    long long colour() const override;
    void setColour(long long value) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// A group of the toolkit's option buttons, each added with its index.
class ButtonGroupChoice : public OptionGroup {
public:
    explicit ButtonGroupChoice(QButtonGroup* group) : group_(group) {}
    int current() const override;
    void setCurrent(int index) override;

private:
    QButtonGroup* group_;
};

}  // namespace ui
