/*
 * Copies the ledger's first and last date into the shared state, where the period checks and
 * totals find them.
 */
#include "LedgerRange.h"

#include "LedgerApp.h"
#include "SharedLedgerFile.h"
#include "data/LedgerDates.h"

namespace ledger {

void LoadLedgerDateRange()
{
    LedgerApp& s = Shared();
    const std::optional<data::LedgerDates> dates = data::ReadLedgerDates(SharedLedgerFile());
    // No result clears both dates; a result lacking one end keeps that end's former text.
    if (!dates) {
        s.LedgerMinDate.clear();
        s.LedgerMaxDate.clear();
        return;
    }
    if (dates->first)
        s.LedgerMinDate = *dates->first;
    if (dates->last)
        s.LedgerMaxDate = *dates->last;
}

}  // namespace ledger
