#pragma once
// The expense sums of a period filtered on two or three of 適用, 支出 and
// 支払, read from the sums the file keeps by combinations of frequent names
// (store/PairSums.h): their whole years from the kept rows, the months and
// days at the period's ends from the ledger's entries of those days. The
// results are those of the plain statement over the ledger, to the last
// bit (every part is exact, so the order of adding them does not tell).
#include "KeptSums.h"
#include "LedgerFile.h"
#include "core/Categories.h"
#include "store/Connection.h"

#include <optional>

namespace data {

// The expense sums of `kept`'s period for `filters`, when two or three of
// the expense filters are set and the file keeps the sums of their names'
// combination; otherwise none. The income filter does not count here.
std::optional<KeptSums::Total> KeptPairExpenses(store::Connection& db, const LedgerFile& file, const KeptSums& kept,
                                                const ledger::CategoryNames& filters);

}  // namespace data
