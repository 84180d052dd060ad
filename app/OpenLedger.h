#pragma once
#include "store/Schema.h"

namespace ledger {

// The ledger table names of the shared state, as the store takes them.
store::LedgerTables LedgerTableNames();

// Makes sure the ledger file exists in the current format before any screen
// touches it: a file that opens is converted when it still holds the
// previous-version ledger; a file that does not open (missing, empty,
// damaged, locked) leads to the question whether a new one is to be created.
// A file that cannot be written, or one that is no ledger of this program,
// is refused before anything in it changes: the user is told why and false
// is returned, and start-up ends. Leaves the file closed. Failures other
// than the file not opening and the old ledger being absent raise
// store::DbError.
bool OpenLedgerDatabase();

}  // namespace ledger
