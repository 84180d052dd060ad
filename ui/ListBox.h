#pragma once
// The toolkit's list box, seen by the logic as ui::ListBox.
//
// The user selects at most one item, with the mouse or the keyboard, and
// chooses with a double click on an item or with Enter; choosing reports
// `chosen`, and the handler reads the selection (none when Enter came
// before any selection, unless the list is told that Enter needs one).
// An item the focus makes current is not selected until a key or a click
// selects it. A fresh list has no selection: the first move key
// selects the first item (End the last) rather than moving past it.
//
// With one column the items run downwards and the list scrolls up and
// down. With more, the items run down each column and on into the next,
// the columns share the visible width equally, and the list scrolls
// sideways. Every row is one line high; a text too wide for its column is
// drawn shortened with "…" (at its end with one column, in its middle with
// more, where each item is a name) but keeps its full text, which its
// tooltip shows and a screen reader reads.
//
// A right click selects nothing: it only opens the screen's menu.
#include "interaction/Fields.h"

#include <QListWidget>

namespace ui {

class ListBoxWidget : public QListWidget, public ListBox {
    Q_OBJECT
public:
    explicit ListBoxWidget(QWidget* parent = nullptr, int columns = 1);

    void clear() override;
    void addItem(const QString& text) override;
    void setItems(const QStringList& texts) override;
    int count() const override { return QListWidget::count(); }
    QString item(int index) const override;
    int selectedIndex() const override;
    void setSelectedIndex(int index) override;

    // When set, Enter chooses only a selected item: with none selected it
    // does nothing at all. A list that writes its choice over something
    // the user typed takes it, so that a stray Enter (the end of the one
    // that opened the list, or its repeat) cannot wipe that.
    void setEnterNeedsSelection(bool needs) { enterNeedsSelection_ = needs; }

    // How far right of the list's left edge its items' text begins: inside
    // the frame and the margin the items leave. A heading over the list
    // indented by it stands over the items' columns.
    int textLeft() const;

signals:
    // A double click on an item, or Enter or Return in the list (with an
    // item selected, when Enter needs a selection).
    void chosen();
    // The user selected another item, with the mouse or a key.
    void rowSelected(int row);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The height of every row, from the font.
    int rowHeight() const;
    // Gives the columns their share of the viewport's width.
    void layOutColumns();
    // How many items one column holds as laid out now.
    int itemsPerColumn() const;
    // Where a move key takes the current item when there are several
    // columns.
    int columnMove(CursorAction action, int from) const;

    int columns_;
    bool enterNeedsSelection_ = false;
    int lastSelected_ = -1;      // the selected item as last seen
    bool selectingByProgram_ = false;
};

}  // namespace ui
