/*
 * Builds the master list's import line, whose subject and action each ask for the master when they
 * run, not when built.
 */
#include "MasterImportCommands.h"

#include "app/Failure.h"
#include "app/LedgerApp.h"
#include "logic/csv/MasterImportCommand.h"

namespace ledger {

std::vector<ui::Command> MasterImportCommands()
{
    return {
        {QStringLiteral("CSV から取り込む…"), {}, [] { return std::optional<QString>(MasterTable(RequestedMaster())); },
         [] { RunHandler([] { ImportMasterCsv(RequestedMaster()); }); }},
    };
}

}  // namespace ledger
