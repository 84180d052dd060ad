#pragma once
// The import of entries from a CSV file in the entry screen's menu.
#include "ui/CommandMenu.h"

#include <vector>

namespace ledger {

// "CSV から取り込む…": the open dialog, then the preview of the file.
std::vector<ui::Command> LedgerImportCommands();

}  // namespace ledger
