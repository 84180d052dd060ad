#pragma once
// The tables the history records, and what a write to each changes for
// the screens.
#include "Changes.h"
#include "LedgerFile.h"

#include <QStringList>

namespace data {

// The ledger, the four masters and 設定; never the work table 計算 nor
// what the file keeps beside the ledger.
QStringList RecordedTables(const LedgerFile& file);

// What a write to `table` (one of RecordedTables) changes.
Changed ChangedByTable(const LedgerFile& file, const QString& table);

}  // namespace data
