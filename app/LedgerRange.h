#pragma once
namespace ledger {

// Reads the smallest and largest 日付 of the ledger (only dates between
// "00000000" and "99999999" as texts count) into LedgerMinDate and
// LedgerMaxDate, trimmed; a ledger without such a date leaves both as they
// were. The loads of the entry and analysis screens start from this range.
void LoadLedgerDateRange();

}  // namespace ledger
