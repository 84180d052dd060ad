#include "RecordGrid.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace ui {

RecordGrid::RecordGrid(QWidget* parent) : QTableView(parent)
{
    connect(this, &QTableView::pressed, this, [this](const QModelIndex& index) { emit rowChosen(index.row()); });
    connect(verticalHeader(), &QHeaderView::sectionPressed, this, [this](int row) { emit rowChosen(row); });
}

void RecordGrid::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    if (!model)
        return;
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (keyboardMove_ && current.isValid())
                    emit rowChosen(current.row());
            });
}

void RecordGrid::keyPressEvent(QKeyEvent* event)
{
    keyboardMove_ = true;
    QTableView::keyPressEvent(event);
    keyboardMove_ = false;
}

}  // namespace ui
