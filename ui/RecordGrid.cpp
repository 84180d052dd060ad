#include "RecordGrid.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace ui {

RecordGrid::RecordGrid(QWidget* parent) : QTableView(parent)
{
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
    keyboardMove_ = true;
    QTableView::keyPressEvent(event);
    keyboardMove_ = false;
}

}  // namespace ui
