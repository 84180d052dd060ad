#pragma once
// The rows of a listing as the grid shows them: every cell as text, the
// numbers in the decimal form that reads back as the stored value exactly,
// without digit grouping. The record selectors at the left carry no text.
// The grid holds every row of the listing from its first screen on, so its
// scroll bar spans the whole listing; the rowids come in while the program
// is idle (readAhead), and only the rows on screen are read whole
// (data::ListingRows). A listing counted only when asked (the first one of
// a window not yet drawn) holds its first rows until they have been drawn,
// and all of them from right after that: the count is taken then, or
// before when the view asks for more rows (fetchMore).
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
    // More rows come when a count is owed: fetchMore takes it.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Lets go of the listing shown (and its snapshot), then shows the one
    // `open` makes, or none when `open` is empty, with its first rows read
    // and every row counted.
    // A failure to open it is thrown on; a failure among its first rows is
    // reported once the grid has taken the listing in.
    void setListing(const std::function<std::unique_ptr<data::ListingRows>()>& open);
    data::ListingRows* listing() { return rows_.get(); }

    // The display text of column `column` of row `row`, as the grid shows it.
    QString displayText(int row, int column) const;

    // Reads up to `n` more rowids of the listing.
    void readAhead(int n);

    // Rows the first screen of a listing reads.
    static constexpr int kFirstRows = 256;

signals:
    // The count a listing owed has been taken.
    void countTaken();

private:
    void takeOwedCount();
    // Makes the rows the grid holds those the listing has, which differ
    // only when its count was not that of the rows it then read.
    void takeCount();
    void report(const std::optional<store::DbError>& failure) const;

    std::unique_ptr<data::ListingRows> rows_;
    int shown_ = 0;
    mutable bool failed_ = false;
    mutable bool countQueued_ = false;
};

}  // namespace ledger
