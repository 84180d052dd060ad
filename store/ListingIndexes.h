#pragma once
// The indexes of the ledger that the listings read in their sort orders.
#include "Connection.h"

#include <QString>

namespace store {

bool ListingIndexesInPlace(Connection& connection, const QString& ledgerTable);
// Inside the caller's transaction.
void BuildListingIndexes(Connection& connection, const QString& ledgerTable);

}  // namespace store
