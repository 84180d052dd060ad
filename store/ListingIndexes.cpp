#include "ListingIndexes.h"

namespace store {

bool ListingIndexesInPlace(Connection&, const QString&) { return true; }

void BuildListingIndexes(Connection&, const QString&) {}

}  // namespace store
