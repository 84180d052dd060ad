#pragma once
// The entries of a ledger in 日付順 cut into parts by ranges of their
// dates, each part whole days, so that the parts read one after the other
// give every entry in the order the whole statement gives them, ties
// included.
#include "ParallelCsvLines.h"

namespace data {

// The parts of `select` (its SELECT and FROM `table`, no WHERE) ordered by
// `orderClause`, whose first key is 日付, of about `partRows` entries
// each; none when the engine would not read a part the way it reads the
// whole (the same index, the same sorts) or the ledger holds fewer than
// two parts' entries, or an entry without a date.
std::optional<std::vector<RowPart>> DateParts(store::Connection& db, const QString& select, const QString& table,
                                             const QString& orderClause, long long partRows);

}  // namespace data
