#pragma once
// Colour squares laid out in columns and rows, used from the keyboard as
// one stop of the tab chain, as a group of option buttons is: Tab comes to
// the square focused last (the first square at the start) and leaves the
// grid with the next Tab, the arrow keys move the focus to the neighbouring
// square in their direction (not beyond the edge), and Space or Enter
// presses the focused square as a click does. A click on a square gives it
// the focus as well, so that the keys go on from there. A screen reader
// finds each square as a button under its accessible name, which its
// press action presses.
#include "WidgetFields.h"

#include <QObject>

#include <vector>

namespace ui {

class SwatchGrid : public QObject {
    Q_OBJECT
public:
    SwatchGrid(QObject* parent, int columns, int rows);

    // Puts `square` at its place in the grid; every place takes one.
    void add(SwatchLabel* square, int column, int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SwatchLabel* at(int column, int row) const;
    // Makes `square` the grid's stop in the tab chain.
    void makeTabStop(SwatchLabel* square);
    // The square an arrow key leads to from `from`, or nullptr at the edge.
    SwatchLabel* neighbour(const SwatchLabel* from, int key) const;

    int columns_;
    int rows_;
    std::vector<SwatchLabel*> squares_;  // column by column, top to bottom
    SwatchLabel* tabStop_ = nullptr;
};

}  // namespace ui
