#pragma once
// The rows of a listing as the grid shows them: every cell as text, the
// numbers in the decimal form that reads back as the stored value exactly,
// without digit grouping. The record selectors at the left carry no text.
// A read that fails while rows are fetched (a damaged page of the file) goes
// to the failure policy: the listing would otherwise just end early, and the
// rows missing from it would look as if they were not in the ledger.
#include <QSqlQueryModel>

namespace ledger {

class LedgerGridModel : public QSqlQueryModel {
    Q_OBJECT
public:
    using QSqlQueryModel::QSqlQueryModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void fetchMore(const QModelIndex& parent = QModelIndex()) override;
    // Gives the model a new listing (or none, for an empty query) and reads
    // its first rows; a failure among them is reported once the model has
    // taken the listing in.
    void setListing(QSqlQuery query);

    // The display text of column `column` of row `row`, as the grid shows it.
    QString displayText(int row, int column) const;

private:
    void reportReadFailure();
    bool settingListing_ = false;
};

}  // namespace ledger
