/*
 * Fills the analysis form from the period and filter fields. Loading sets the fields to the
 * ledger's whole range and recomputes; the calculate command checks the period first and then
 * takes the same path. A recompute runs totals, rankings and chart in a fixed order inside one
 * scope, so that they share a reading of the period.
 */
#include "AnalysisCommands.h"

#include "PeriodSummary.h"
#include "Rankings.h"
#include "YearChart.h"
#include "app/LedgerApp.h"
#include "app/LedgerRange.h"
#include "app/Period.h"
#include "app/DateText.h"
#include "app/TextBytes.h"
#include "screens/PeriodTotalsText.h"
#include "ui/Interaction.h"

namespace ledger {

CategoryNames FilterTexts(const AnalysisForm& f)
{
    return {.description = f.filters.description->text(),
            .income = f.filters.income->text(),
            .expense = f.filters.expense->text(),
            .payment = f.filters.payment->text()};
}


void ShowAnalysisTotals(AnalysisForm& f)
{
    ui::BusyPointer busy;
    const QString start = f.Text1->text();
    const QString end = f.Text2->text();
    const CategoryNames filters = FilterTexts(f);
    std::optional<data::PeriodTotals> totals;
    // The shared summary is tried first. Outside a scope there is none, and inside one it may
    // decline to give totals; both cases fall back to a statement of their own.
    if (const PeriodSummary* summary = SummaryOf(f))
        totals = summary->totals(filters);
    if (!totals)
        totals = ComputePeriodTotals(start, end, filters, data::TotalsStatements::Plain);
    // Neither way is relied on for the day count, so it is set here for both.
    totals->days = DayCount(start, end);
    WritePeriodTotals(f.totals, *totals);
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
    // The chart opens on the year of the start date, so a start of 20240115 gives 2024. This must
    // be set before the recompute, which draws that year.
    f.ChartYear = ByteLeft(f.Text1->text(), 4);
    RecomputeAnalysis(f);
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
    // Reached only when every step succeeded; an exception on the way leaves the scope
    // uncommitted.
    scope.commit();
}

void CalculateAnalysis(AnalysisForm& f)
{
    // A period that fails the check leaves the figures as they were. The chart's year is not reset
    // here, even when the period moves to another year.
    if (CheckPeriod(*f.Text1, *f.Text2) != 0)
        return;
    ui::BusyPointer busy;
    RecomputeAnalysis(f);
}

}  // namespace ledger
