#pragma once
// The backup copies as the restore's list shows them, newest first: when
// each was taken, its number of entries, its period (first and last 日付)
// and its size; a copy that cannot be read says so in place of its
// figures.
#include "LedgerBackups.h"

#include <QAbstractTableModel>

#include <vector>

namespace ledger {

class BackupRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    enum Column { Taken, Entries, Period, Size, kColumns };

    // Shows `copies` afresh.
    void show(std::vector<ListedBackup> copies);
    const std::vector<ListedBackup>& copies() const { return copies_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text of a cell as shown.
    QString text(int row, int column) const;

private:
    std::vector<ListedBackup> copies_;
};

}  // namespace ledger
