#include "LedgerAids.h"

#include "JapaneseIndexes.h"
#include "LedgerSummary.h"
#include "ListingIndexes.h"

namespace store {

bool ledgerAidsInPlace(Connection& c, const QString& ledgerTable)
{
    return japaneseIndexesSound(c) && listingIndexesInPlace(c, ledgerTable) && ledgerSummaryInPlace(c, ledgerTable);
}

namespace {

void buildMissingParts(Connection& c, const QString& ledgerTable)
{
    if (!listingIndexesInPlace(c, ledgerTable))
        buildListingIndexes(c, ledgerTable);
    if (!ledgerSummaryInPlace(c, ledgerTable))
        buildLedgerSummary(c, ledgerTable);
}

}  // namespace

void buildLedgerAids(Connection& c, const QString& ledgerTable)
{
    buildMissingParts(c, ledgerTable);
    markJapaneseIndexesSound(c);
}

bool keepLedgerAids(Connection& c, const QString& ledgerTable)
{
    try {
        if (ledgerAidsInPlace(c, ledgerTable))
            return true;
        Transaction transaction(c);
        // Indexes an earlier version may have misplaced entries in are
        // mended first, so that none just made is walked or rebuilt.
        if (!japaneseIndexesSound(c))
            mendJapaneseIndexes(c);
        buildMissingParts(c, ledgerTable);
        transaction.commit();
        return true;
    } catch (const DbError& error) {
        // Held by another program: tried again at the next start.
        if (error.kind() == DbFailure::Busy)
            return false;
        throw;
    }
}

}  // namespace store
