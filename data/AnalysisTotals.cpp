#include "AnalysisTotals.h"

#include "core/DateText.h"

#include <optional>

namespace data {

PeriodTotals AnalysisTotals(const LedgerFile& file, const PeriodRows* rows, const QString& start,
                            const QString& end, const ledger::CategoryNames& filters, const DateRange& ledgerRange)
{
    std::optional<PeriodTotals> totals;
    if (rows)
        totals = rows->totals(filters);
    if (!totals)
        totals = ReadPeriodTotals(file, start, end, filters, ledgerRange, TotalsStatements::Plain);
    totals->days = ledger::DayCount(start, end);
    return *totals;
}

}  // namespace data
