/*
 * Reads the form's period and filter texts afresh on each call, computes the analysis totals from
 * them and writes them to the form.
 */
#include "TotalsShown.h"

#include "SummaryScope.h"
#include "data/AnalysisTotals.h"
#include "ui/Interaction.h"

namespace ledger {

void ShowAnalysisTotals(AnalysisForm& f)
{
    ui::BusyPointer busy;
    const QString start = f.Text1->text();
    const QString end = f.Text2->text();
    const CategoryNames filters = FilterTexts(f);
    const auto texts = data::AnalysisTotals(SummaryOf(f), start, end, filters).texts();
    // Paired by index, so texts needs an entry for each field.
    for (size_t i = 0; i < f.totals.size(); ++i)
        f.totals[i]->setText(texts[i]);
}

}  // namespace ledger
