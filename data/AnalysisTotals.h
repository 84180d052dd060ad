#pragma once
// The six totals of the analysis screen's period and filters: the one place
// that chooses where they come from.
#include "core/Categories.h"
#include "LedgerFile.h"
#include "PeriodRows.h"
#include "Totals.h"

#include <QString>

namespace data {

// The totals over `start` to `end` as typed (the day count included), in
// this order of ways:
//  1. with the period's rows (`rows`, inside a computation that read them),
//     from the sums the file keeps, when they hold the period and filters;
//  2. from the one pass over those rows, when its sums are exact;
//  3. otherwise, and without rows, from the two statements with the
//     conditions alone, the choice of index left to the engine, so that a
//     sum of fractions is added in the order of the plainest statement.
PeriodTotals AnalysisTotals(const LedgerFile& file, const PeriodRows* rows, const QString& start,
                            const QString& end, const ledger::CategoryNames& filters, const DateRange& ledgerRange);

}  // namespace data
