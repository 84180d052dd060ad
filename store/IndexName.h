#pragma once
// The names of the indexes of the ledger file's tables.
//
// Index names are unique in the whole file (the engine keeps tables and
// indexes in one namespace): each is named after its table and column, as
// ルバノ3_日付 or 計算_2_ID.
#include <QString>

namespace store {

// The index of one column of one table.
QString indexName(const QString& table, const QString& column);

}  // namespace store
