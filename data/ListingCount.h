#pragma once
// How many rows a listing has, read before its first row so that the grid
// can span the whole listing at once, on the listing's own connection and
// inside its snapshot, so that the count is that of the rows it lists.
#include "LedgerFile.h"
#include "Listing.h"
#include "core/Categories.h"
#include "store/Connection.h"

#include <QString>

namespace data {

// The rows of `listing` (made by BuildListingQuery for the period from
// `start` to `end` and `filters`), counted on `db`.
//
// The sums the file keeps count the expense rows (支出 not empty) and the
// income rows (収入 not empty); a row may be both or neither. With no
// filter or one, the count is the kept count of the expense rows (of the
// filter's name) and the rows without an expense counted through the index
// of 支出 (a few in a hundred), or for a filter on 支出 or 収入 the kept
// count of its name alone. Otherwise, or when the file keeps no sums for
// the period, the listing's own conditions are counted.
int CountListing(store::Connection& db, const LedgerFile& file, const QString& start, const QString& end,
                 const ledger::CategoryNames& filters, const ListingQuery& listing);

}  // namespace data
