#pragma once
// The master list's CSV import in its menu.
#include "ui/CommandMenu.h"

#include <vector>

namespace ledger {

// "CSV から取り込む…", naming the master the list shows.
std::vector<ui::Command> MasterImportCommands();

}  // namespace ledger
