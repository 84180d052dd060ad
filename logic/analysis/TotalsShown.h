#pragma once
// The six totals of the analysis screen.
#include "AnalysisForm.h"

namespace ledger {

// The six totals of the screen's period and filters, as ShowPeriodTotals
// writes them; where they come from is chosen by data::AnalysisTotals (from
// the reading of the period inside a SummaryScope when its sums are exact,
// otherwise from the two statements with the conditions alone).
void ShowAnalysisTotals(AnalysisForm& form);

}  // namespace ledger
