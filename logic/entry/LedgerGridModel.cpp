/*
 * Presents a listing to a table view and keeps the view's row count in step with the listing's
 * own. The view is told of shown_ rows; counting or reading can change what rows_ reports, and
 * takeCount then closes the gap with the proper insert or remove signals. Cell texts are read
 * during painting, so row changes and failure reports that arise there are queued for the event
 * loop. Once failed_ is set, reading ahead and fetching stop until setListing starts afresh.
 */
#include "LedgerGridModel.h"

#include "app/Failure.h"

namespace ledger {

LedgerGridModel::~LedgerGridModel() = default;

// Gives the rows announced to the view, not rows_->count(), which may already differ while a
// takeCount is pending.
int LedgerGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_; }

int LedgerGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !rows_ ? 0 : data::kGridColumnCount;
}

QVariant LedgerGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= shown_ || index.column() >= data::kGridColumnCount)
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return displayText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && index.column() >= 3 && index.column() <= 5)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant LedgerGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole) {
        // The base class would number the rows here; the empty text keeps the record selectors
        // blank.
        if (orientation == Qt::Vertical)
            return QString();
        if (section >= 0 && section < columnCount())
            return QString::fromUtf16(data::kGridColumns[static_cast<size_t>(section)].name);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool LedgerGridModel::canFetchMore(const QModelIndex& parent) const
{
    // The test of failed_ keeps the view from asking again and again for a count that has already
    // thrown.
    return !parent.isValid() && rows_ && !failed_ && rows_->countOwed();
}

void LedgerGridModel::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        takeOwedCount();
}

void LedgerGridModel::takeOwedCount()
{
    // A queued call can arrive after fetchMore took the count or after another listing came in, so
    // the debt is checked again here.
    if (!rows_ || !rows_->countOwed())
        return;
    std::optional<store::DbError> failure;
    try {
        rows_->countNow();
    } catch (const store::DbError& error) {
        // Held back until the rows are adjusted and countTaken is emitted, which happens after a
        // failed count too.
        failure = error;
        failed_ = true;
    }
    takeCount();
    emit countTaken();
    report(failure);
}

void LedgerGridModel::readAhead(int n)
{
    if (!rows_ || failed_ || rows_->complete())
        return;
    std::optional<store::DbError> failure;
    try {
        rows_->fetch(n);
    } catch (const store::DbError& error) {
        failure = error;
        failed_ = true;
    }
    takeCount();
    report(failure);
}

void LedgerGridModel::takeCount()
{
    // From 256 shown to a count of 1000, rows 256 to 999 are inserted; if the count then drops to
    // 990, rows 990 to 999 are removed. The end index is inclusive, hence the - 1.
    const int count = rows_ ? rows_->count() : 0;
    if (count > shown_) {
        beginInsertRows(QModelIndex(), shown_, count - 1);
        shown_ = count;
        endInsertRows();
    } else if (count < shown_) {
        beginRemoveRows(QModelIndex(), count, shown_ - 1);
        shown_ = count;
        endRemoveRows();
    }
}

void LedgerGridModel::setListing(const std::function<std::unique_ptr<data::ListingRows>()>& open)
{
    std::optional<store::DbError> failure;
    beginResetModel();
    // The old listing is let go before open runs, so the two are not held at once. Clearing the
    // flags below lets the new listing read and queue its own count.
    rows_.reset();
    shown_ = 0;
    failed_ = false;
    countQueued_ = false;
    try {
        if (open)
            rows_ = open();
        if (rows_) {
            rows_->fetch(kFirstRows);
            shown_ = rows_->count();
        }
    } catch (const store::DbError& error) {
        // Without a listing the opening itself failed: the reset is closed before the throw, or
        // the view would be left in the middle of it. With one, a later read failed, and the rows
        // it still counts stay shown.
        if (!rows_) {
            endResetModel();
            throw;
        }
        failure = error;
        failed_ = true;
        shown_ = rows_->count();
    }
    endResetModel();
    report(failure);
}

void LedgerGridModel::report(const std::optional<store::DbError>& failure) const
{
    // Thrown anew inside the handler, so that a failure stored earlier still reaches RunHandler as
    // an exception.
    if (failure)
        RunHandler([&] { throw *failure; });
}

QString LedgerGridModel::displayText(int row, int column) const
{
    if (!rows_ || row < 0 || row >= shown_ || column < 0 || column >= data::kGridColumnCount)
        return QString();
    try {
        const QString text = rows_->texts(row)[static_cast<size_t>(column)];
        // Texts are asked for while the grid is drawn: an owed count is
        // taken once that drawing is over.
        if (rows_->countOwed() && !countQueued_) {
            // One paint asks for many cells; the flag lets the first of them queue the count and
            // the rest pass by.
            countQueued_ = true;
            QMetaObject::invokeMethod(const_cast<LedgerGridModel*>(this), &LedgerGridModel::takeOwedCount,
                                      Qt::QueuedConnection);
        }
        // A listing that ended before its count is shown as long as it is,
        // once the paint is over.
        if (rows_->count() != shown_)
            QMetaObject::invokeMethod(const_cast<LedgerGridModel*>(this), &LedgerGridModel::takeCount,
                                      Qt::QueuedConnection);
        return text;
    } catch (const store::DbError& error) {
        // Texts are read while the grid paints: the failure is reported
        // once the paint is over, and only the first one.
        if (!failed_) {
            failed_ = true;
            QMetaObject::invokeMethod(
                const_cast<LedgerGridModel*>(this),
                [this, error] {
                    // The rows are settled before the report, as in readAhead. The error is
                    // captured by copy because the caught reference is gone by the time this runs.
                    const_cast<LedgerGridModel*>(this)->takeCount();
                    report(error);
                },
                Qt::QueuedConnection);
        }
        return QString();
    }
}

}  // namespace ledger
