#include "AnalysisTotals.h"

#include "core/DateText.h"
#include "store/Connection.h"

#include <optional>

namespace data {

PeriodTotals AnalysisTotals(const LedgerFile& file, const PeriodRows* rows, const QString& start,
                            const QString& end, const ledger::CategoryNames& filters, const DateRange& ledgerRange)
{
    std::optional<PeriodTotals> totals;
    if (!rows) {
        totals = ReadPeriodTotals(file, start, end, filters, ledgerRange, TotalsStatements::Plain);
    } else if (!(totals = rows->totals(filters))) {
        // The rows have already found that the kept sums do not hold the
        // period and filters: the statements answer without asking again.
        store::Connection db(file.fileName);
        totals = StatementPeriodTotals(db, file, start, end, filters, ledgerRange, TotalsStatements::Plain);
    }
    totals->days = ledger::DayCount(start, end);
    return *totals;
}

}  // namespace data
