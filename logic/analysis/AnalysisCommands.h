#pragma once
// What the analysis screen does as a whole: its load, the full
// recomputation and "計算".
#include "AnalysisForm.h"
#include "TotalsShown.h"  // ShowAnalysisTotals, the first step of the recomputation

namespace ledger {

// The load: the period is the ledger's whole date range, no filter is set,
// the chart shows the year of the earliest date; then everything is
// computed, and the pass over the period is read ahead for the clicks
// after it.
void LoadAnalysis(AnalysisForm& form);

// The totals, the description and expense rankings, the chart and the
// income ranking, in this order; each ranking's marked row sets off its
// row handling on the way.
void RecomputeAnalysis(AnalysisForm& form);

// "計算": the period checked, then the full recomputation under the busy
// pointer, and the pass over the period read ahead. The chart keeps its
// year.
void CalculateAnalysis(AnalysisForm& form);

}  // namespace ledger
