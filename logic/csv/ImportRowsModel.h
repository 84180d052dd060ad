#pragma once
// The rows of an import's plan as the preview's table shows them: the
// file's line, the row's fate in Japanese, the entry it gives (numbers in
// the exact decimal form the ledger grid uses) and why a row is not added.
// It reads the plan in place, so a file of many rows costs no copy.
#include "data/ImportPlan.h"

#include <QAbstractTableModel>

namespace ledger {

class ImportRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    enum Column { Line, Status, Date, Income, Expense, UnitPrice, Quantity, Amount, Description, Payment, Note, kColumns };

    // Shows `plan` (held by the caller, nullptr for none) afresh.
    void show(const data::ImportPlan* plan);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text of a cell as shown.
    QString text(int row, int column) const;

private:
    const data::ImportPlan* plan_ = nullptr;
};

// A row's fate as the preview names it ("追加", "不可", "登録済", "重複", "統合").
QString ImportStatusText(data::ImportStatus status);

}  // namespace ledger
