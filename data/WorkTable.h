#pragma once
// The work table 計算, through which every ranking of the analysis screen
// passes: its rows replaced by a ranking's groups, then read back from the
// largest sum down. Each ranking replaces what the one before left there.
#include "KeptSums.h"
#include "store/Connection.h"

#include <QString>

#include <vector>

namespace data {

// Empties 計算 and writes one row per group under `workId` (the name
// trimmed), on `db` in whatever transaction the caller holds.
void ReplaceWorkRows(store::Connection& db, const QString& workId, const std::vector<NamedSum>& groups);

// The rows of `workId` in 計算, the largest sum first.
std::vector<NamedSum> WorkRowsBySum(store::Connection& db, const QString& workId);

}  // namespace data
