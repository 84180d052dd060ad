#include "AnalysisTotals.h"

#include "app/DateText.h"

#include <optional>

namespace data {

ledger::PeriodTotals AnalysisTotals(const PeriodRows* rows, const QString& start, const QString& end,
                                    const ledger::CategoryNames& filters)
{
    std::optional<ledger::PeriodTotals> totals;
    if (rows)
        totals = rows->totals(filters);
    if (!totals)
        totals = ledger::ComputePeriodTotals(start, end, filters, false);
    totals->days = ledger::DayCount(start, end);
    return *totals;
}

}  // namespace data
