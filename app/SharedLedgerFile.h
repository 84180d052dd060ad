#pragma once
// The ledger file of this run, as the data layer takes it.
#include "data/LedgerFile.h"

namespace ledger {

// The file and table names of the shared state (set at start-up).
data::LedgerFile SharedLedgerFile();

}  // namespace ledger
