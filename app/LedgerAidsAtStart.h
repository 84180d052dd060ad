#pragma once
// The aids beside the ledger (store/LedgerAids.h) brought up to date at
// start-up, with the user told when that fails.
#include "data/Opening.h"

#include <functional>

namespace ledger {

// Makes what is missing of the aids; returns whether they are all in place.
// A file held by another program is left quietly (the next start tries
// again). A damaged file is a DbError, as everywhere. Any other failure is
// shown, and the program goes on without the aids: nothing of the ledger
// depends on them, the figures then come from the ledger itself.
bool KeepLedgerAidsAtStart(data::Opening& file);

// The same for the shared ledger file once the first screen is shown, and
// sets Shared().LedgerAidsKept: the steps are taken on a thread of their
// own on a connection of their own, each committed as it ends, while the
// screens go on (reading the figures from the ledger itself until the
// sums are in place). The progress names the step under way and how far
// the build is. Its cancel, or the end of the program asked meanwhile,
// stops the build, rolling back the step under way, and ends the program:
// what the earlier steps made stays, and the next start goes on from
// there.
void KeepLedgerAidsInView();

// Whether KeepLedgerAidsInView is yet to make the aids at this start (the
// file opened with them left for later, and not all in place), set as the
// file is opened; what waits for the build is let go.
void ExpectLedgerAidsBuild(bool coming);
bool LedgerAidsBuildComing();

// Runs `work` once the build to come has ended, whatever its outcome (the
// sums in place or not), or at once when none is coming. A first figure
// that wants the sums is thus worked out from them, not from the whole
// ledger while the window waits. Work still waiting when the program ends
// during the build is let go.
void AfterLedgerAidsBuild(std::function<void()> work);

}  // namespace ledger
