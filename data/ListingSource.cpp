/*
 * Keeps one connection open and hands it to each listing made here, with the reversed statement
 * when the query has one.
 */
#include "ListingSource.h"

#include "store/Connection.h"
#include "store/LogUpkeep.h"

namespace data {

// The row statement depends on the file alone, so it is built once for every listing.
ListingSource::ListingSource(const LedgerFile& file)
    : file_(file), rowSql_(ListingRowSql(file)), connection_(std::make_unique<store::Connection>(file.fileName))
{
}

ListingSource::~ListingSource() = default;

std::unique_ptr<ListingRows> ListingSource::open(const ListingQuery& query, const ListingCounter& counter,
                                                 Counting counting)
{
    const std::optional<ListingQuery> reversed = ReversedListingQuery(query);
    // An empty reversed statement leaves the listing to be read from its start only.
    return std::make_unique<ListingRows>(*connection_, query.sql, query.values, rowSql_, counter, counting,
                                         reversed ? reversed->sql : QString());
}

bool ListingSource::logWantsCopy() const
{
    return store::logIsLarge(connection_->fileName()) || store::logCopyOwed(connection_->fileName());
}

}  // namespace data
