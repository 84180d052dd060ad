#pragma once
// The rows of an ordered statement of the ledger (every entry, or a
// listing in one of its sort orders) cut into parts that, read one after
// the other, give every row in the order the whole statement gives them,
// ties included.
//
// The engine reads such a statement through an index that holds the
// order's leading keys in order and sorts only the rows that agree in all
// of them. A part is a run of the whole's rows cut where one of those keys
// changes: the rows under equal values of the keys before it, from a value
// of that key on (none for the first run under them), so many rows. Each
// part is read through the same index with the same sorts, which the
// engine's own account of its reading checks, and in the same direction,
// since the key it is cut by is left free in it and the order clause asks
// for that key's direction; so it yields its rows as the whole does. Bounds
// are the stored values themselves, bound as their bytes, compared in the
// column's own order.
#include "ParallelCsvLines.h"

namespace data {

// Hands the parts of `sql` (a SELECT ... FROM the ledger, perhaps a WHERE,
// then a sort order's clause; bound `values`) of about `partRows` rows each
// on to `part` in order, as a RowPartsPlan does. False, before any part,
// when the statement ends in no sort order's clause, the engine sorts all
// its rows or would read a part otherwise than the whole, or counting the
// rows for the parts would read the rows themselves rather than an index.
//
// A run whose first value is no text, or that holds a null (which no bound
// reaches), is read as the rows under its prefix after those before it:
// correct whatever the values, at the cost of stepping over those rows.
bool OrderedParts(store::Connection& db, const QString& sql, const QVariantList& values, long long partRows,
                  const RowPartSink& part);

}  // namespace data
