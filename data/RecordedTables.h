#pragma once
// What a write to each table the history records (the ledger, the four
// masters and 設定) changes for the screens.
#include "Changes.h"
#include "LedgerFile.h"

#include <QString>

namespace data {

// What a write to `table` changes; nothing for a table the history does
// not record.
Changed ChangedByTable(const LedgerFile& file, const QString& table);

}  // namespace data
