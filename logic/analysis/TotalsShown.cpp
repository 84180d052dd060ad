/*
 * Fills the form's totals from its current period and filter fields; inside a SummaryScope the
 * period's rows are shared with the scope's other steps, while outside one SummaryOf gives null.
 */
#include "TotalsShown.h"

#include "SummaryScope.h"
#include "app/Period.h"
#include "app/SharedLedgerFile.h"
#include "data/AnalysisTotals.h"
#include "logic/PeriodTotalsText.h"
#include "interaction/Interaction.h"

namespace ledger {

void ShowAnalysisTotals(AnalysisForm& f)
{
    ui::BusyPointer busy;
    const QString start = f.Text1->text();
    const QString end = f.Text2->text();
    const CategoryNames filters = FilterTexts(f);
    WritePeriodTotals(f.totals,
                      data::AnalysisTotals(SharedLedgerFile(), SummaryOf(f), start, end, filters, SharedLedgerRange()));
}

}  // namespace ledger
