#pragma once
// A read-only grid whose rows the user chooses: a click on a row or on its
// record selector, or moving the current row with the keyboard, reports the
// row when it is another than the one chosen last. Rows made current by the
// program (a new listing, the focus coming in) are not reported, and a
// second click on the chosen row reports nothing.
//
// The grid is one stop for Tab: Tab and Shift+Tab (with Ctrl or without)
// go on to the next and previous control, while the arrow keys, Page Up,
// Page Down, Home and End (the first and the last row) move the current
// row within it.
//
// A right click chooses no row and moves nothing: it only opens the
// screen's menu. The record selectors at the left carry no text.
//
// Rows a model still has to give (canFetchMore: a listing not yet counted)
// are taken before a key, a click or the wheel acts on the grid or on its
// scroll bar, so that each acts on the whole listing.
#include <QTableView>

namespace ui {

class RecordGrid : public QTableView {
    Q_OBJECT
public:
    explicit RecordGrid(QWidget* parent = nullptr);

signals:
    void rowChosen(int row);

public:
    void setModel(QAbstractItemModel* model) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void choose(int row);
    void takeRowsToCome();

    bool keyboardMove_ = false;
    int chosenRow_ = -1;
};

}  // namespace ui
