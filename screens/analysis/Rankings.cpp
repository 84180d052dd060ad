#include "Rankings.h"

#include "AnalysisCommands.h"
#include "PeriodSummary.h"
#include "RankingLine.h"
#include "YearChart.h"
#include "app/LedgerApp.h"
#include "app/Period.h"
#include "store/Connection.h"
#include "ui/Interaction.h"

#include <functional>
#include <utility>
#include <vector>

namespace ledger {
namespace {

// The groups of `column` among the rows of `entryKind` in the period and
// `filters`, in the order of the names, through the statement with the
// conditions alone (texts as typed, a blank filter none): the engine picks
// the index as it does for the plainest form of the statement, and so adds
// each group's rows up in that order. Grouped under exact comparison: the
// collation's equality is exact, so the groups are the same, and only the
// few groups are sorted by the Japanese order instead of every row.
std::vector<data::NamedSum> groupsByStatement(store::Connection& db, const AnalysisForm& f, MasterKind column,
                                        EntryKind kind, const NameFilters& filters)
{
    const QString name = MasterTable(column);
    std::vector<std::pair<QString, QString>> conditions;
    for (const auto& [filter, text] : filters)
        conditions.emplace_back(MasterTable(filter), text);
    data::PeriodQuery q = data::BuildPlainPeriodQuery(QStringLiteral("SELECT ") + name + QStringLiteral(",SUM(金額) AS KINGAKU FROM ") +
                                              Shared().LedgerTable,
                                          f.Text1->text(), f.Text2->text(), conditions, data::FieldTexts::AsTyped);
    q.sql += QStringLiteral(" AND ") + (kind == EntryKind::Expense ? QStringLiteral("支出") : QStringLiteral("収入")) +
             QStringLiteral("<>'' GROUP BY ") + name + QStringLiteral(" COLLATE BINARY ORDER BY ") + name +
             QStringLiteral(" ;");
    std::vector<data::NamedSum> groups;
    for (store::Query g = db.select(q.sql, q.values); !g.atEnd(); g.next())
        groups.push_back({g.value(0).toString(), g.value(1).toDouble()});
    return groups;
}

// One ranking: the groups of `column` among the income or expense entries
// of the period and `filters`, summed into the work table 計算 and read back
// from the largest sum down, as the rows of `list`. The row equal to
// `marking` (both trimmed) is selected and `rowSelected` run for it, before
// the ranking returns.
void rank(AnalysisForm& f, ui::ListBox& list, MasterKind column, EntryKind kind, const NameFilters& filters,
          const QString& marking, const std::function<void(AnalysisForm&)>& rowSelected)
{
    ui::BusyPointer busy;
    const LedgerApp& s = Shared();
    std::optional<std::vector<data::NamedSum>> groups;
    if (const PeriodSummary* summary = SummaryOf(f))
        groups = summary->groups(column, kind, filters);
    // Inside a scope on its connection and in its transaction, otherwise on
    // one of the ranking's own and in a transaction of the ranking's own:
    // either way one write to the disk however many groups there are.
    store::Connection* shared = WorkConnectionOf(f);
    std::optional<store::Connection> own;
    if (!shared)
        own.emplace(s.DbFileName);
    store::Connection& db = shared ? *shared : *own;
    if (!groups)
        groups = groupsByStatement(db, f, column, kind, filters);

    double total = 0;
    {
        std::optional<store::Transaction> t;
        if (!shared)
            t.emplace(db);
        db.exec(QStringLiteral("DELETE FROM 計算 ;"));
        store::Statement insert(db, QStringLiteral("INSERT INTO 計算 ( ID,適用,金額 ) VALUES ( ?,?,? );"));
        for (const data::NamedSum& g : *groups) {
            insert.exec({s.WorkId, g.name.trimmed(), g.sum});
            total += g.sum;
        }
        if (t)
            t->commit();
    }
    std::vector<data::NamedSum> ranked;
    for (store::Query r = db.select(QStringLiteral("SELECT ID,適用,金額 FROM 計算 WHERE ID=? ORDER BY 金額 DESC ;"),
                                    {s.WorkId});
         !r.atEnd(); r.next())
        ranked.push_back({r.value(1).toString(), r.value(2).toDouble()});

    list.clear();
    int marked = -1;
    for (int row = 0; row < static_cast<int>(ranked.size()); ++row) {
        const data::NamedSum& g = ranked[static_cast<size_t>(row)];
        if (g.name.trimmed() == marking.trimmed())
            marked = row;
        list.addItem(RankingLine(g.name, total != 0 ? std::optional(g.sum / total * 100) : std::nullopt, g.sum));
    }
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
    rank(f, *f.List3, Income, EntryKind::Income, {}, f.filters.income->text(), IncomeRowSelected);
}

void RankDescription(AnalysisForm& f, const QString&, const QString&, const QString& payment)
{
    rank(f, *f.List1, Description, EntryKind::Expense, {{Payment, payment}}, f.filters.description->text(),
         DescriptionRowSelected);
}

void RankExpense(AnalysisForm& f, const QString& description, const QString& expense, const QString& payment)
{
    rank(f, *f.List2, Expense, EntryKind::Expense, {{Description, description}, {Expense, expense}, {Payment, payment}},
         f.filters.expense->text(), ExpenseRowSelected);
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
