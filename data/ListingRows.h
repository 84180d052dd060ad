#pragma once
// The rows of one listing of the ledger as the grid reads them, holding
// little for each row however long the listing is.
//
// The listing statement yields the rowids of the rows in the listing's
// order; only the rowids are kept (8 bytes a row). The rows are counted
// before the first is read (ListingCount.h), so that the grid spans the
// whole listing at once; the rowids are then read to the end a slice at a
// time while the program is idle. A row asked for before its rowid came
// reads the rowids up to it at once, from whichever end of the listing is
// nearer: its end is read by the same statement with every key reversed
// (ReversedListingQuery), whose rows are exactly the listing's backwards,
// so that the last rows are there at once, and the two reads meet where
// the count says. The texts of the rows on screen
// are read by rowid, a block of neighbouring rows at a time, and the
// blocks read last are kept. Under the write-ahead log every read happens
// in one snapshot of the file, taken when the listing begins: whatever
// other connections write meanwhile, the rows are those of one moment,
// none twice and none missing, until the next listing.
//
// Under the rollback journal (a file in a network folder) a reader keeps
// every other connection from committing for as long as it reads, so no
// read is left unfinished between two calls: the first fetch reads the
// listing's rowids to its end in one snapshot, which counts them too, and
// each block of texts is read in a snapshot of its own. The rows are still
// those of one moment; a row that another program changed or removed after
// the listing began shows its new texts, or none, until the next listing.
#include "store/Connection.h"

#include <QString>
#include <QVariantList>

#include <array>
#include <functional>
#include <list>
#include <optional>
#include <utility>
#include <vector>

namespace data {

// The grid's columns and their widths in twips, in the order listed.
struct GridColumn {
    const char16_t* name;
    int width;
};
inline constexpr std::array<GridColumn, 8> kGridColumns = {{{u"日付", 950},
                                                            {u"収入", 1300},
                                                            {u"支出", 1300},
                                                            {u"単価", 1500},
                                                            {u"個数", 500},
                                                            {u"金額", 900},
                                                            {u"適用", 1300},
                                                            {u"支払", 1300}}};
inline constexpr int kGridColumnCount = static_cast<int>(kGridColumns.size());

// The display texts of one row, in the grid's column order.
using RowTexts = std::array<QString, kGridColumns.size()>;

// The text the grid shows for a value of column `column` as the engine's
// driver gives it: the numbers of 単価, 個数 and 金額 in the decimal form
// that reads back as the stored value exactly, a null as the empty text.
QString DisplayText(const QVariant& value, int column);

// Counts the rows of a listing on its connection, inside its snapshot;
// none when it cannot count them quickly.
using ListingCounter = std::function<std::optional<int>(store::Connection&)>;

// When a listing's rows are counted: before its first row is read, or only
// when asked (countNow), so that a listing shown first in a window not yet
// drawn shows its first rows without waiting for a count over the whole
// ledger; the count is then taken in the same snapshot.
enum class Counting { BeforeRows, WhenAsked };

class ListingRows {
public:
    // Takes a snapshot of the file on `connection`, which must be in no
    // transaction, and runs `listingSql` (bound `values`), whose one column
    // is the rowid of each row in order; under the write-ahead log the rows
    // are counted by `counter` (when given) first or when asked, as
    // `counting` says, under the rollback journal the first fetch is to
    // follow at once. `rowSql` selects the grid's columns of the row whose
    // rowid is bound; `reversedSql` is the listing statement with every key
    // reversed, which reads the end of a counted listing (none: the end is
    // read from the start on). Made by ListingSource, which owns the
    // connection.
    ListingRows(store::Connection& connection, const QString& listingSql, const QVariantList& values,
                const QString& rowSql, const ListingCounter& counter = {},
                Counting counting = Counting::BeforeRows, const QString& reversedSql = {});

    // The rows of the listing: as counted while its rowids are being read
    // (or those read so far, when nothing counted them), then those read.
    int count() const;
    // Whether a count is still to be taken when asked, and taking it (in
    // the listing's snapshot; nothing once every rowid is read, which
    // counts them too). A failed count is a DbError.
    bool countOwed() const { return static_cast<bool>(owedCounter_); }
    void countNow();
    // The rowids read so far from the listing's first row on, those read
    // from its last row back, and whether every rowid is read.
    int read() const { return static_cast<int>(rowids_.size()); }
    int readFromTheEnd() const { return static_cast<int>(tail_.size()); }
    bool complete() const { return complete_; }
    // Reads up to `n` more rowids of the listing from the first row on
    // (under the rollback journal every one, the first time); returns how
    // many came. A failed read (a damaged page) is a DbError, after which
    // the listing counts as complete.
    int fetch(int n);
    // The texts of row `row` (< count()), read with its block when not
    // kept, the rowids up to the block's end first when not read yet; no
    // texts when the listing ends before it.
    const RowTexts& texts(int row);

    // Lets go of the snapshot and takes a new one, once every row is read,
    // first copying the write-ahead log back into the file: a snapshot
    // taken of a fully copied log reads the file alone, and the log can
    // start over at the next commit. Returns false when another connection
    // changed the file since the listing began, so that the rows read are
    // no longer those of the file: the listing is then to be made again.
    // Under the rollback journal there is no snapshot left to renew: it
    // only tells whether the file changed.
    bool renewSnapshot();

private:
    // Rows per block read by rowid, and blocks kept.
    static constexpr int kBlockRows = 64;
    static constexpr size_t kKeptBlocks = 16;
    struct Block {
        int first;
        std::vector<RowTexts> rows;
    };
    const Block& block(int first);
    void takeCount(const ListingCounter& counter);
    // Reads the rowids of the rows from `first` to before `end` (< count())
    // that are not read yet, from the nearer end of the listing.
    void reach(int first, int end);
    // Reads up to `n` more rowids from the listing's last row back.
    void fetchFromTheEnd(int n);
    // The first row whose rowid came from the end (the count when none).
    int tailStart() const { return counted_.value_or(read()) - readFromTheEnd(); }
    // Joins the rowids read from the end to those read from the start once
    // they meet, checking that the next row from the start is the first of
    // those from the end; otherwise the count was not the listing's, and
    // the rows from the end are dropped and the listing read from the start.
    void joinAtMeeting();
    qint64 rowidAt(int row) const;
    void failed();
    // Lets go of the listing's statement and snapshot once every row is read,
    // when a reader would block other connections' writes.
    void finishReading();

    store::Connection& connection_;
    // Whether the reads end in each call (the rollback journal) rather than
    // in one snapshot kept for the whole listing (the write-ahead log).
    bool readsEndEachCall_;
    std::optional<store::ReadTransaction> snapshot_;
    long long version_ = 0;
    store::Cursor listing_;
    store::Cursor row_;
    // The reversed statement (when the listing is counted) and its values,
    // run when the end is first asked for.
    QString reversedSql_;
    QVariantList values_;
    std::optional<store::Cursor> reversed_;
    std::vector<qint64> rowids_;
    std::vector<qint64> tail_;  // from the last row back
    std::optional<int> counted_;
    ListingCounter owedCounter_;
    bool complete_ = false;
    std::list<Block> blocks_;  // the block used last first
};

}  // namespace data
