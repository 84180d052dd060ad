/*
 * Turns a table name into the change to announce by comparing it with the file's ledger name, then
 * 設定, then each master, ending in an empty change.
 */
#include "RecordedTables.h"

#include "core/Categories.h"

namespace data {

namespace {
const QString kSettings = QStringLiteral("設定");
}

Changed ChangedByTable(const LedgerFile& file, const QString& table)
{
    if (table == file.ledger())
        return EntriesChanged();
    if (table == kSettings)
        return ColourSchemeChanged();
    for (ledger::MasterKind kind : ledger::kMasterKinds)
        if (table == ledger::MasterTable(kind))
            return MasterChanged(kind);
    return Changed();
}

}  // namespace data
