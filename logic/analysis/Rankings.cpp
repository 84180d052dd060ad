#include "Rankings.h"

#include "RankingLine.h"
#include "SummaryScope.h"
#include "TotalsShown.h"
#include "YearChart.h"
#include "app/LedgerApp.h"
#include "app/Period.h"
#include "app/SharedLedgerFile.h"
#include "data/Rankings.h"
#include "interaction/Interaction.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace ledger {
namespace {

// One ranking: the groups of `column` among the income or expense entries
// of the period within the filters of the categories of `order`, as
// data::Rank gives them, as the rows of `list`. The row equal to `marking`
// (both trimmed) is selected and `rowSelected` run for it, before the
// ranking returns.
void rank(AnalysisForm& f, ui::ListBox& list, MasterKind column, data::EntryKind kind, const CategoryNames& filters,
          const data::CategoryList& order, const QString& marking,
          const std::function<void(AnalysisForm&)>& rowSelected)
{
    ui::BusyPointer busy;
    const data::PeriodRows* rows = SummaryOf(f);
    const data::RankingRequest request{.column = column,
                                       .kind = kind,
                                       .filters = filters,
                                       .order = order,
                                       .start = f.Text1->text(),
                                       .end = f.Text2->text(),
                                       .workId = Shared().WorkId};
    const data::Ranking ranking = data::Rank(SharedLedgerFile(), SessionOf(f), rows, request);

    const double total = ranking.total;
    const QString markingName = marking.trimmed();
    int marked = -1;
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(ranking.rows.size()));
    for (int row = 0; row < static_cast<int>(ranking.rows.size()); ++row) {
        const data::NamedSum& g = ranking.rows[static_cast<size_t>(row)];
        if (g.name.trimmed() == markingName)
            marked = row;
        lines << RankingLine(g.name, total != 0 ? std::optional(g.sum / total * 100) : std::nullopt, g.sum);
    }
    list.setItems(lines);
    // Selecting a row runs its handling as a click would; none is no change.
    // The handling starts with the period check, which may show a message:
    // the writes so far are committed first.
    list.setSelectedIndex(marked);
    if (marked >= 0) {
        CommitWork(f);
        rowSelected(f);
    }
}

// The start of every row handling: the period checked, then the selected
// row's name; none when the period is bad.
std::optional<QString> selectedName(AnalysisForm& f, const ui::ListBox& list)
{
    if (CheckPeriod(*f.Text1, *f.Text2) != 0)
        return std::nullopt;
    return RankingNameOf(list.item(list.selectedIndex()));
}

}  // namespace

void RankIncome(AnalysisForm& f)
{
    rank(f, *f.List3, Income, data::EntryKind::Income, {}, {}, f.filters.income->text(), IncomeRowSelected);
}

void RankDescription(AnalysisForm& f, const QString&, const QString&, const QString& payment)
{
    rank(f, *f.List1, Description, data::EntryKind::Expense,
         {.description = QString(), .income = QString(), .expense = QString(), .payment = payment}, {Payment},
         f.filters.description->text(), DescriptionRowSelected);
}

void RankExpense(AnalysisForm& f, const QString& description, const QString& expense, const QString& payment)
{
    rank(f, *f.List2, Expense, data::EntryKind::Expense,
         {.description = description, .income = QString(), .expense = expense, .payment = payment},
         {Description, Expense, Payment}, f.filters.expense->text(), ExpenseRowSelected);
}

void IncomeRowSelected(AnalysisForm& f)
{
    const auto name = selectedName(f, *f.List3);
    if (!name)
        return;
    SummaryScope scope(f);
    f.filters.income->setText(*name);
    ShowAnalysisTotals(f);
    DrawYearChart(f, f.ChartYear);
    scope.commit();
}

void DescriptionRowSelected(AnalysisForm& f)
{
    const auto name = selectedName(f, *f.List1);
    if (!name)
        return;
    SummaryScope scope(f);
    f.filters.description->setText(*name);
    f.filters.expense->setText(QString());
    RankExpense(f, f.filters.description->text(), f.filters.expense->text(), f.filters.payment->text());
    DrawYearChart(f, f.ChartYear);
    ShowAnalysisTotals(f);
    scope.commit();
}

void ExpenseRowSelected(AnalysisForm& f)
{
    const auto name = selectedName(f, *f.List2);
    if (!name)
        return;
    SummaryScope scope(f);
    f.filters.expense->setText(*name);
    DrawYearChart(f, f.ChartYear);
    ShowAnalysisTotals(f);
    scope.commit();
}

}  // namespace ledger
