#include "AnalysisCommands.h"

#include "Rankings.h"
#include "SummaryScope.h"
#include "TotalsShown.h"
#include "YearChart.h"
#include "app/LedgerApp.h"
#include "app/LedgerRange.h"
#include "app/Period.h"
#include "core/TextBytes.h"
#include "interaction/Interaction.h"

namespace ledger {

CategoryNames FilterTexts(const AnalysisForm& f)
{
    return {.description = f.filters.description->text(),
            .income = f.filters.income->text(),
            .expense = f.filters.expense->text(),
            .payment = f.filters.payment->text()};
}

void LoadAnalysis(AnalysisForm& f)
{
    LoadLedgerDateRange();
    f.Text1->setText(Shared().LedgerMinDate);
    f.Text2->setText(Shared().LedgerMaxDate);
    for (MasterKind kind : kMasterKinds)
        f.filters[kind]->setText(QString());
    for (ui::Caption* total : f.totals)
        total->setText(QString());
    f.BarFullWidth = kBarFullWidth;
    f.ChartYear = ByteLeft(f.Text1->text(), 4);
    RecomputeAnalysis(f);
    ReadPassAhead(f);
}

void RecomputeAnalysis(AnalysisForm& f)
{
    // Each step reads the filter fields afresh: a marked description row
    // empties the expense filter on the way. All of them take their sums
    // from one reading of the period.
    SummaryScope scope(f);
    ShowAnalysisTotals(f);
    RankDescription(f, f.filters.description->text(), f.filters.expense->text(), f.filters.payment->text());
    RankExpense(f, f.filters.description->text(), f.filters.expense->text(), f.filters.payment->text());
    DrawYearChart(f, f.ChartYear);
    RankIncome(f);
    scope.commit();
}

void CalculateAnalysis(AnalysisForm& f)
{
    if (CheckPeriod(*f.Text1, *f.Text2) != 0)
        return;
    ui::BusyPointer busy;
    RecomputeAnalysis(f);
    ReadPassAhead(f);
}

}  // namespace ledger
