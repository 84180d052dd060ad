#pragma once
// The CSV exports in the screens' menus: the entry screen's listing and the
// whole ledger, and the master list's master.
#include "logic/entry/LedgerListing.h"
#include "ui/CommandMenu.h"

#include <vector>

namespace ledger {

// "CSV に書き出す (一覧)…" (the listing `grid` shows) and "CSV に書き出す (全件)…".
std::vector<ui::Command> LedgerExportCommands(const LedgerGrid& grid);

// "CSV に書き出す…", naming the master the list shows.
std::vector<ui::Command> MasterExportCommands();

}  // namespace ledger
