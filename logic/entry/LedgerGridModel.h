#pragma once
// The rows of a listing as the grid shows them: every cell as text, the
// numbers in the decimal form that reads back as the stored value exactly,
// without digit grouping. The record selectors at the left carry no text.
// Rows come into the grid a batch at a time as it scrolls down to them
// (canFetchMore, fetchMore), and only the rows on screen are read whole
// (data::ListingRows).
//
// A read that fails (a damaged page of the file) goes to the failure
// policy: the listing would otherwise just end early, and the rows missing
// from it would look as if they were not in the ledger. The listing then
// reads no further.
#include "data/ListingRows.h"

#include <QAbstractTableModel>

#include <functional>
#include <memory>

namespace ledger {

class LedgerGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    ~LedgerGridModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex& parent = QModelIndex()) override;

    // Lets go of the listing shown (and its snapshot), then shows the one
    // `open` makes, or none when `open` is empty, with its first rows read.
    // A failure to open it is thrown on; a failure among its first rows is
    // reported once the grid has taken the listing in.
    void setListing(const std::function<std::unique_ptr<data::ListingRows>()>& open);
    data::ListingRows* listing() { return rows_.get(); }

    // The display text of column `column` of row `row`, as the grid shows it.
    QString displayText(int row, int column) const;

    // Rows the first screen of a listing reads, and rows of each later batch.
    static constexpr int kFirstRows = 256;
    static constexpr int kBatchRows = 1024;

private:
    // Shows up to `n` rows more, read now or read ahead before; returns
    // the failure met, if any.
    std::optional<store::DbError> showMore(int n);
    void report(const std::optional<store::DbError>& failure) const;

    std::unique_ptr<data::ListingRows> rows_;
    int shown_ = 0;
    mutable bool failed_ = false;
};

}  // namespace ledger
