#pragma once

#include "data/LedgerFile.h"

#include <optional>

namespace ledger {

// Makes sure the ledger file exists in the current format before any screen
// touches it. Only when nothing lies under the file's name is the user asked
// whether a new one is to be created. A file that opens is looked at for
// damage once a day, then converted when it still holds the
// previous-version ledger. Everything else is refused before anything in
// the file changes, with a message saying what is wrong and what to do, and
// false is returned, and start-up ends: a folder, an empty file or a log
// beside it that is a link under the file's name, a file that cannot be
// written or does not open (damaged, held by another program), one that
// is no ledger of this program, one whose look finds damage, one in a
// network folder still in the write-ahead log that another program holds
// open (store/JournalMode.h). Leaves the file closed. Failures after the
// file is known to be a sound ledger raise store::DbError.
//
// The aids beside the ledger are made there and then (AidsAtOpen::Make), or
// only looked at (Later), for KeepLedgerAidsInView to make once the first
// screen shows; Shared().LedgerAidsKept tells whether they are in place.
enum class AidsAtOpen { Make, Later };
bool OpenLedgerDatabase(AidsAtOpen aids = AidsAtOpen::Make);

// The same for the ledger file `file` (a copy about to take the ledger's
// place, say), leaving the program's own file and state alone: `opened`
// is what OpenLedgerDatabase returns, `aidsKept` whether the aids are in
// place, when the opening got that far.
struct LedgerOpening {
    bool opened = false;
    std::optional<bool> aidsKept;
};
LedgerOpening OpenLedgerFile(const data::LedgerFile& file, AidsAtOpen aids);

}  // namespace ledger
