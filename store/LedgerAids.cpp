#include "LedgerAids.h"

#include "LedgerSummary.h"
#include "ListingIndexes.h"

namespace store {

bool LedgerAidsInPlace(Connection& c, const QString& ledgerTable)
{
    return ListingIndexesInPlace(c, ledgerTable) && LedgerSummaryInPlace(c, ledgerTable);
}

void BuildLedgerAids(Connection& c, const QString& ledgerTable)
{
    if (!ListingIndexesInPlace(c, ledgerTable))
        BuildListingIndexes(c, ledgerTable);
    if (!LedgerSummaryInPlace(c, ledgerTable))
        BuildLedgerSummary(c, ledgerTable);
}

bool KeepLedgerAids(Connection& c, const QString& ledgerTable)
{
    try {
        if (LedgerAidsInPlace(c, ledgerTable))
            return true;
        Transaction transaction(c);
        BuildLedgerAids(c, ledgerTable);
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
