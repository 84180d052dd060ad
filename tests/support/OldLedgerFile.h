#pragma once
// A file of the previous version: 設定, 計算, the masters 適用, 収入 and 支出,
// and the old ledger ルバノ without 支払, holding the given rows.
#include <QString>
#include <QVariantList>

#include <vector>

namespace testing {

// Each row: 日付, 収入, 支出, 単価, 個数, 金額, 適用 (any value types).
void createOldLedgerFile(const QString& fileName, const std::vector<QVariantList>& rows);

// Every table's definition and rows, in a stable order: two files with the
// same dump hold the same data.
QString dumpFile(const QString& fileName);

}  // namespace testing
