#include "LedgerAids.h"

#include "JapaneseIndexes.h"
#include "LedgerSummary.h"
#include "ListingIndexes.h"

namespace store {

bool LedgerAidsInPlace(Connection& c, const QString& ledgerTable)
{
    return JapaneseIndexesSound(c) && ListingIndexesInPlace(c, ledgerTable) && LedgerSummaryInPlace(c, ledgerTable);
}

namespace {

void buildMissingParts(Connection& c, const QString& ledgerTable)
{
    if (!ListingIndexesInPlace(c, ledgerTable))
        BuildListingIndexes(c, ledgerTable);
    if (!LedgerSummaryInPlace(c, ledgerTable))
        BuildLedgerSummary(c, ledgerTable);
}

}  // namespace

void BuildLedgerAids(Connection& c, const QString& ledgerTable)
{
    buildMissingParts(c, ledgerTable);
    MarkJapaneseIndexesSound(c);
}

bool KeepLedgerAids(Connection& c, const QString& ledgerTable)
{
    try {
        if (LedgerAidsInPlace(c, ledgerTable))
            return true;
        Transaction transaction(c);
        // Indexes an earlier version may have misplaced entries in are
        // mended first, so that none just made is walked or rebuilt.
        if (!JapaneseIndexesSound(c))
            MendJapaneseIndexes(c);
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
