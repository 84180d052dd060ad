#pragma once
// The ledger file of this run, as the data layer takes it.
#include "data/LedgerFile.h"

namespace ledger {

// The file and table names of the shared state (set at start-up).
data::LedgerFile SharedLedgerFile();

// Marks the ledger file as open by this program for the rest of its run
// (store/LedgerHold.h), so that another program's restore of a backup is
// refused meanwhile. Taken once the file is open (not when none was made);
// a folder where the mark cannot be made leaves the program without it.
void HoldLedgerFile();

}  // namespace ledger
