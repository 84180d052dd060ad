#include "RecordGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ui {

RecordGrid::RecordGrid(QWidget* parent) : QTableView(parent)
{
    setTabKeyNavigation(false);
    connect(this, &QTableView::pressed, this, [this](const QModelIndex& index) { choose(index.row()); });
    connect(verticalHeader(), &QHeaderView::sectionPressed, this, [this](int row) { choose(row); });
}

void RecordGrid::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    chosenRow_ = -1;
    if (!model)
        return;
    // A new listing: no row of it is chosen yet.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { chosenRow_ = -1; });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (keyboardMove_ && current.isValid())
                    choose(current.row());
            });
}

void RecordGrid::choose(int row)
{
    if (row < 0 || row == chosenRow_)
        return;
    chosenRow_ = row;
    emit rowChosen(row);
}

void RecordGrid::keyPressEvent(QKeyEvent* event)
{
    // Tab with Ctrl (the toolkit hands it to the view rather than moving
    // the focus) leaves the grid as plain Tab does.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        focusNextPrevChild(!back);
        event->accept();
        return;
    }
    keyboardMove_ = true;
    QTableView::keyPressEvent(event);
    keyboardMove_ = false;
}

void RecordGrid::mousePressEvent(QMouseEvent* event)
{
    // The right button asks for the screen's menu (the context menu event
    // that follows), not for a row: the press would make one current and
    // report it chosen.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

QModelIndex RecordGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // The grid chooses whole rows: Home and End go to the first and the
    // last row, not to the ends of the current one.
    if (action == MoveHome || action == MoveEnd)
        modifiers |= Qt::ControlModifier;
    return QTableView::moveCursor(action, modifiers);
}

}  // namespace ui
