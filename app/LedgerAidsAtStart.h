#pragma once
// The aids beside the ledger (store/LedgerAids.h) brought up to date at
// start-up, with the user told when that fails.
#include "data/Opening.h"

namespace ledger {

// Makes what is missing of the aids; returns whether they are all in place.
// A file held by another program is left quietly (the next start tries
// again). A damaged file is a DbError, as everywhere. Any other failure is
// shown, and the program goes on without the aids: nothing of the ledger
// depends on them, the figures then come from the ledger itself.
bool KeepLedgerAidsAtStart(data::Opening& file);

}  // namespace ledger
