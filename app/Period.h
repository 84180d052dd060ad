#pragma once
// The period of the entry and analysis screens: completing and checking its
// two date fields, and the six totals over it.
#include "Categories.h"
#include "PeriodQuery.h"
#include "store/Connection.h"
#include "ui/Fields.h"

#include <QString>

#include <array>
#include <optional>

namespace ledger {

// Completes the start and end fields from the ledger's date range when they
// are empty or reach beyond it, then checks them. Returns 0 when the period
// is usable; 1 when at least one message was shown (the focus then stands in
// the field of the last failing check) and the caller stops.
int CheckPeriod(ui::Field& start, ui::Field& end);

// The ledger's date range as the shared state holds it (LedgerMinDate,
// LedgerMaxDate).
DateRange SharedLedgerRange();

struct PeriodTotals {
    double expenseQuantity = 0;  // Q: sum of 個数 over the expense rows
    double expenseAmount = 0;    // A: sum of 金額 over the expense rows
    double incomeAmount = 0;     // I: sum of 金額 over the income rows
    // D: days of the period, both ends included; none when the start or
    // end is not a date or the end lies before the start.
    std::optional<long long> days;

    // The six totals in label order, each in the plain decimal form: Q/D,
    // A/D, Q, A, I, I-A. Without a day count the averages show 0.
    std::array<QString, 6> texts() const;
};

// Sums the period's rows; start and end compare as texts, the day count is
// taken from the texts as given (untrimmed). The expense sums follow the
// description, expense and payment filters, the income sum the income
// filter alone; an empty or blank filter does not filter.
// `steered` statements tell the engine which index to read (BuildPeriodQuery);
// the others leave it its own choice (BuildPlainPeriodQuery).
PeriodTotals ComputePeriodTotals(const QString& start, const QString& end, const CategoryNames& filters,
                                 bool steered = true);

// The same sums from what the file keeps beside the ledger, when it keeps
// them for this period and these filters (at most one of the expense
// filters set); the day count is left to the caller.
std::optional<PeriodTotals> KeptPeriodTotals(store::Connection& db, const QString& start, const QString& end,
                                             const CategoryNames& filters);

// Computes the totals under the busy pointer and writes them into the six
// labels in the order of PeriodTotals::texts().
void ShowPeriodTotals(const QString& start, const QString& end, const CategoryNames& filters,
                      const std::array<ui::Caption*, 6>& labels);

// Selects the whole text of a field, as every date and name field does when
// it takes the focus.
void SelectAllText(ui::Field& field);

}  // namespace ledger
