/*
 * Builds the menu lines of the CSV exports; the work itself is left to the csv logic, run inside
 * RunHandler.
 */
#include "ExportCommands.h"

#include "app/Failure.h"
#include "app/LedgerApp.h"
#include "logic/csv/CsvExportCommands.h"

namespace ledger {

std::vector<ui::Command> LedgerExportCommands(const LedgerGrid& grid)
{
    // The grid is asked for its query at the click, so it must outlive the commands.
    return {
        {QStringLiteral("CSV に書き出す (一覧)…"), {}, {},
         [&grid] { RunHandler([&] { ExportListingCsv(grid.query()); }); }},
        {QStringLiteral("CSV に書き出す (全件)…"), {}, {}, [] { RunHandler([] { ExportLedgerCsv(); }); }},
    };
}

std::vector<ui::Command> MasterExportCommands()
{
    // Subject and action each ask for the master when they run.
    return {
        {QStringLiteral("CSV に書き出す…"), {}, [] { return std::optional<QString>(MasterTable(RequestedMaster())); },
         [] { RunHandler([] { ExportMasterCsv(RequestedMaster()); }); }},
    };
}

}  // namespace ledger
