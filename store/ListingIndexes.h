#pragma once
// The indexes of the ledger that the listings read in their sort orders.
//
// A listing in a category order wants its first rows at once, however
// many rows share the first name. Each of these indexes leads with the
// category column of one order and goes on with that order's next keys,
// so the engine reads the rows in order from the index and sorts only the
// few rows that agree in every indexed key. They take the place of the
// single-column indexes of the same leading column (and their names), so
// that a filter on the column still finds its rows through them. The
// category columns keep the collation of their column, the Japanese order.
#include "Connection.h"

#include <QString>

#include <vector>

namespace store {

struct IndexDefinition {
    QString name;
    QString sql;  // as the engine keeps it in sqlite_master
};

// The listing indexes of `ledgerTable`, in their current form.
std::vector<IndexDefinition> listingIndexDefinitions(const QString& ledgerTable);

// Whether every listing index is in the file in its current form: the
// definitions the engine keeps compared with the current ones, one read
// of sqlite_master.
bool listingIndexesInPlace(Connection& connection, const QString& ledgerTable);

// The listing indexes that are missing or in another form (a single
// column, as earlier versions made them), in the order they are made.
std::vector<IndexDefinition> missingListingIndexes(Connection& connection, const QString& ledgerTable);

// Makes `index` afresh in place of what the file holds under its name;
// inside the caller's transaction.
void buildListingIndex(Connection& connection, const IndexDefinition& index);

// Makes every missing listing index; inside the caller's transaction.
void buildListingIndexes(Connection& connection, const QString& ledgerTable);

}  // namespace store
