#pragma once
// The period of the entry and analysis screens: completing and checking its
// two date fields, and the six totals over it.
#include "core/Categories.h"
#include "data/PeriodQuery.h"
#include "data/Totals.h"
#include "interaction/Fields.h"

#include <QString>

namespace ledger {

// Completes the start and end fields from the ledger's date range when they
// are empty or reach beyond it, then checks them. A typed date of any form
// the fields take (TidyDateField) is tidied first, so the range test
// compares 8-digit texts. Returns 0 when the period
// is usable; 1 when at least one message was shown (the focus then stands in
// the field of the last failing check) and the caller stops.
int CheckPeriod(ui::Field& start, ui::Field& end);

// The ledger's date range as the shared state holds it (LedgerMinDate,
// LedgerMaxDate).
data::DateRange SharedLedgerRange();

// The totals of the period of this run's ledger file (data::ReadPeriodTotals,
// which chooses between the kept sums and the statements), with the day
// count taken from the texts as given (untrimmed).
data::PeriodTotals ComputePeriodTotals(const QString& start, const QString& end, const CategoryNames& filters,
                                       data::TotalsStatements statements = data::TotalsStatements::Steered);

// A period field left by the user: a typed date (core/TypedDate.h) is
// rewritten as its 8-digit text; anything else stays as typed, for
// CheckPeriod to report when the period is used.
void TidyDateField(ui::Field& field);

// Selects the whole text of a field, as every date and name field does when
// it takes the focus.
void SelectAllText(ui::Field& field);

}  // namespace ledger
