/*
 * Keeps one listing as two growing arrays of rowids, rowids_ from its start and tail_ from its
 * end, and turns them into texts a block at a time. texts() asks block(), which has reach() bring
 * in the missing rowids through fetch() or fetchFromTheEnd() before row_ looks up each row. A row
 * is placed in tail_ by way of counted_, so a count that proves wrong takes tail_ and blocks_ with
 * it.
 */
#include "ListingRows.h"

#include "core/NumberText.h"
#include "store/LogUpkeep.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace data {
namespace {
// 単価, 個数, 金額
bool isNumberColumn(int column) { return column >= 3 && column <= 5; }
}  // namespace

QString DisplayText(const QVariant& v, int column)
{
    if (v.isNull())
        return QString();
    if (isNumberColumn(column)) {
        bool ok = false;
        const double number = v.toDouble(&ok);
        // Text in a number column that does not convert falls through and shows as stored, not as
        // 0.
        if (ok)
            return ledger::ExactDecimal(number);
    }
    return v.toString();
}

ListingRows::ListingRows(store::Connection& connection, const QString& listingSql, const QVariantList& values,
                         const QString& rowSql, const ListingCounter& counter, Counting counting,
                         const QString& reversedSql)
    : connection_(connection), readsEndEachCall_(store::readersBlockWriters(connection)),
      snapshot_(std::in_place, connection), version_(store::dataVersion(connection)),
      listing_(connection, listingSql), row_(connection, rowSql), values_(values)
{
    // Without a counter, or when reads end in each call, reversedSql_ stays empty, and reach()
    // then never reads from the end.
    if (counter && !readsEndEachCall_) {
        reversedSql_ = reversedSql;
        if (counting == Counting::WhenAsked)
            owedCounter_ = counter;
        else
            takeCount(counter);
    }
    listing_.start(values);
}

void ListingRows::takeCount(const ListingCounter& counter)
{
    counted_ = counter(connection_);
    if (counted_)
        rowids_.reserve(static_cast<size_t>(*counted_));
    else
        reversedSql_.clear();  // the end is read from the start on
}

void ListingRows::countNow()
{
    // The counter is taken out before it runs, so a count that throws is not owed a second time.
    const ListingCounter counter = std::exchange(owedCounter_, {});
    if (counter && snapshot_ && !complete_)
        takeCount(counter);
}

int ListingRows::count() const
{
    return complete_ ? read() : std::max(read() + readFromTheEnd(), counted_.value_or(0));
}

void ListingRows::failed()
{
    // Set before finishReading(), which lets go of nothing until the listing is complete; from
    // here count() is just the rowids read from the start.
    complete_ = true;
    tail_.clear();
    reversed_.reset();
    finishReading();
}

int ListingRows::fetch(int n)
{
    if (readsEndEachCall_)
        n = std::numeric_limits<int>::max();
    int added = 0;
    try {
        for (; added < n && !complete_; ++added) {
            // Tested before the next step of the statement: reading on would add rows that tail_
            // already holds.
            if (!tail_.empty() && read() == tailStart()) {
                joinAtMeeting();
                break;
            }
            if (!listing_.next()) {
                complete_ = true;
                break;
            }
            rowids_.push_back(listing_.value(0).variant().toLongLong());
        }
    } catch (const store::DbError&) {
        failed();
        throw;
    }
    finishReading();
    return added;
}

void ListingRows::fetchFromTheEnd(int n)
{
    try {
        // The reversed statement stays open between calls, so each call goes on where the last one
        // stopped.
        if (!reversed_) {
            reversed_.emplace(connection_, reversedSql_);
            reversed_->start(values_);
        }
        for (int added = 0; added < n && tailStart() > read(); ++added) {
            if (!reversed_->next())
                break;
            tail_.push_back(reversed_->value(0).variant().toLongLong());
        }
        if (tailStart() <= read())
            joinAtMeeting();
    } catch (const store::DbError&) {
        failed();
        throw;
    }
}

void ListingRows::joinAtMeeting()
{
    const bool next = listing_.next();
    if (next && listing_.value(0).variant().toLongLong() == tail_.back()) {
        // tail_ runs from the last row back, so it is appended in reverse. With 10 rows counted, 6
        // read and 4 in tail_, the next row from the start is row 6 and must equal tail_.back().
        rowids_.insert(rowids_.end(), tail_.rbegin(), tail_.rend());
        complete_ = true;
    } else {
        // The count was not that of the listing: what came from the end
        // stands at the wrong rows.
        if (next)
            rowids_.push_back(listing_.value(0).variant().toLongLong());
        complete_ = !next;
        counted_.reset();
        blocks_.clear();
    }
    tail_.clear();
    tail_.shrink_to_fit();
    reversed_.reset();
}

void ListingRows::reach(int first, int end)
{
    if (complete_ || end <= read())
        return;
    if (!reversedSql_.isEmpty() && counted_) {
        if (first >= tailStart())
            return;
        // With 1000 rows counted, 100 read and none from the end, rows 896 to 959 cost 104 rowids
        // from the end against 860 from the start.
        if (tailStart() - first < end - read()) {
            fetchFromTheEnd(tailStart() - first);
            return;
        }
    }
    fetch(end - read());
}

qint64 ListingRows::rowidAt(int row) const
{
    // With 1000 counted, row 999 is tail_[0] and row 900 is tail_[99]; reach() must have read the
    // row first.
    return row < read() ? rowids_[static_cast<size_t>(row)]
                        : tail_[static_cast<size_t>(counted_.value_or(0) - 1 - row)];
}

void ListingRows::finishReading()
{
    if (!readsEndEachCall_ || !complete_ || !snapshot_)
        return;
    // The statement stops first, since an open one would hold its read lock past the end of the
    // transaction.
    listing_.stop();
    snapshot_.reset();
}

const ListingRows::Block& ListingRows::block(int first)
{
    // Without a count the rowids are read on past the rows counted so far.
    reach(first, counted_ ? std::min(first + kBlockRows, *counted_) : first + kBlockRows);
    // Never below `first`, so a block past the end of the listing is empty and not of negative
    // size.
    const int end = std::max(first, std::min(count(), first + kBlockRows));
    for (auto it = blocks_.begin(); it != blocks_.end(); ++it) {
        if (it->first != first)
            continue;
        // A block read before the rows after it came is read again whole.
        if (static_cast<int>(it->rows.size()) < end - first) {
            blocks_.erase(it);
            break;
        }
        blocks_.splice(blocks_.begin(), blocks_, it);
        return blocks_.front();
    }
    Block b{first, {}};
    b.rows.reserve(static_cast<size_t>(end - first));
    // Without the listing's snapshot, the block's rows are read in one of
    // their own, ended before the grid goes on.
    std::optional<store::ReadTransaction> blockSnapshot;
    if (!snapshot_)
        blockSnapshot.emplace(connection_);
    for (int r = first; r < end; ++r) {
        row_.start({rowidAt(r)});
        RowTexts texts;
        if (row_.next()) {
            for (int c = 0; c < kGridColumnCount; ++c)
                texts[static_cast<size_t>(c)] = DisplayText(row_.value(c).variant(), c);
        }
        row_.stop();
        // A row no longer found is still added, with empty texts, so that the rows after it keep
        // their places in the block.
        b.rows.push_back(std::move(texts));
    }
    if (blocks_.size() >= kKeptBlocks)
        blocks_.pop_back();
    blocks_.push_front(std::move(b));
    return blocks_.front();
}

const RowTexts& ListingRows::texts(int row)
{
    static const RowTexts none;
    // Row 200 lies in the block from 192, at place 8. The reference returned holds only until its
    // block is dropped.
    const Block& b = block(row - row % kBlockRows);
    const auto at = static_cast<size_t>(row - b.first);
    return at < b.rows.size() ? b.rows[at] : none;
}

bool ListingRows::renewSnapshot()
{
    if (readsEndEachCall_)
        return store::dataVersion(connection_) == version_;
    // A reader's own snapshot can keep the log from being copied whole, so it goes first. The
    // listing statement is not started again, hence the need for every rowid to be read.
    listing_.stop();
    snapshot_.reset();
    store::copyLogIntoFile(connection_);
    snapshot_.emplace(connection_);
    return store::dataVersion(connection_) == version_;
}

}  // namespace data
