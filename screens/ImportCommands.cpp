/*
 * Builds the menu lines of the CSV imports: an action opens the file, and for entries a preview
 * then takes over with the caller's way of storing.
 */
#include "ImportCommands.h"

#include "app/Failure.h"
#include "app/LedgerApp.h"
#include "logic/csv/CsvImportFlow.h"
#include "logic/csv/MasterImportCommand.h"
#include "screens/entry/ImportPreviewScreen.h"

#include <utility>

namespace ledger {

std::vector<ui::Command> LedgerImportCommands(ImportStoring store)
{
    return {
        {QStringLiteral("CSV から取り込む…"), {}, {}, [store = std::move(store)] {
             // When OpenCsvImport gives nothing, the command ends without a preview; `store` stays
             // in the action for the next run.
             RunHandler([&] {
                 if (std::optional<CsvImport> import = OpenCsvImport())
                     ShowImportPreview(std::move(*import), store);
             });
         }},
    };
}

std::vector<ui::Command> MasterImportCommands()
{
    return {
        {QStringLiteral("CSV から取り込む…"), {}, [] { return std::optional<QString>(MasterTable(RequestedMaster())); },
         [] { RunHandler([] { ImportMasterCsv(RequestedMaster()); }); }},
    };
}

}  // namespace ledger
