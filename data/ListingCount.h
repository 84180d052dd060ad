#pragma once
// How many rows a listing has, read before its first row so that the grid
// can span the whole listing at once, on the listing's own connection and
// inside its snapshot, so that the count is that of the rows it lists.
#include "LedgerFile.h"
#include "core/Categories.h"
#include "store/Connection.h"

#include <QString>

#include <optional>

namespace data {

// The rows of the listing of the period from `start` to `end` and
// `filters`, counted on `db`; none when no count is
// quick, and the listing is then counted as its rowids are read.
//
// The sums the file keeps count the expense rows (支出 not empty) and the
// income rows (収入 not empty); a row may be both or neither. For a filter
// on 支出 or 収入 alone the count is the kept count of its name. With no
// filter, or a description filter alone, it is the kept count of the
// expense rows (of the description) and the rows without an expense read
// through the index that leads with 支出 (or 適用 and 支出): a few in a
// hundred, the income rows. A payment filter alone, or two filters or
// more, are counted through the index of the filters that name the fewest
// rows (by the kept counts), when that count is quick: the index holds
// every filtered column and its run is not long, or the rows it gives to
// be looked up in the ledger are few. Without kept sums only a listing
// without filters is counted, through the date index, when the period
// holds few enough entries.
std::optional<int> CountListing(store::Connection& db, const LedgerFile& file, const QString& start,
                                const QString& end, const ledger::CategoryNames& filters);

}  // namespace data
