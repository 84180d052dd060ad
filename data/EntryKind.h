#pragma once
// The two kinds of ledger entries a figure is taken from.
#include <QString>

namespace data {

// Rows whose 支出 (Expense) or 収入 (Income) is not empty; a row may be both.
enum class EntryKind { Expense, Income };

// The ledger column that is not empty in the rows of a kind: 支出 or 収入.
QString KindColumn(EntryKind kind);

}  // namespace data
