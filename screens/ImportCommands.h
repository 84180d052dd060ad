#pragma once
// The CSV imports in the screens' menus: the entry screen's entries and
// the master list's master.
#include "logic/csv/CsvImportFlow.h"
#include "ui/CommandMenu.h"

#include <functional>
#include <vector>

namespace ledger {

// How the screen that offers the import stores its rows: true once they
// are written, false when nothing was (cancelled).
using ImportStoring = std::function<bool(const CsvImport&)>;

// "CSV から取り込む…": the open dialog, then the preview of the file,
// whose "取込" runs `store`.
std::vector<ui::Command> LedgerImportCommands(ImportStoring store);

// "CSV から取り込む…", naming the master the list shows.
std::vector<ui::Command> MasterImportCommands();

}  // namespace ledger
