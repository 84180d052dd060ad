#include "Rankings.h"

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

struct Group {
    QString name;
    double sum = 0;
};

// One ranking: the groups of `column` among the income or expense entries
// (those whose `entryKind` column is not empty) of the period and
// `filters`, summed into the work table 計算 and read back from the largest sum down, as the
// rows of `list`. The row equal to `marking` (both trimmed) is selected and
// `rowSelected` run for it, before the ranking returns.
void rank(AnalysisForm& f, ui::ListBox& list, const QString& column, const QString& entryKind,
          const std::vector<std::pair<QString, QString>>& filters, const QString& marking,
          const std::function<void(AnalysisForm&)>& rowSelected)
{
    ui::BusyPointer busy;
    const LedgerApp& s = Shared();
    store::Connection db(s.DbFileName);

    // Grouped under exact comparison: the collation's equality is exact, so
    // the groups are the same, and only the few groups are sorted by the
    // Japanese order instead of every row.
    PeriodQuery q = BuildPeriodQuery(QStringLiteral("SELECT ") + column + QStringLiteral(",SUM(金額) AS KINGAKU FROM ") +
                                         s.LedgerTable,
                                     f.Text1->text(), f.Text2->text(), filters, SharedLedgerRange(), false,
                                     FieldTexts::AsTyped);
    q.sql += QStringLiteral(" AND ") + entryKind + QStringLiteral("<>'' GROUP BY ") + column +
             QStringLiteral(" COLLATE BINARY ORDER BY ") + column + QStringLiteral(" ;");
    std::vector<Group> groups;
    for (store::Query g = db.select(q.sql, q.values); !g.atEnd(); g.next())
        groups.push_back({g.value(0).toString(), g.value(1).toDouble()});

    // The groups go through 計算 in one transaction: one write to the disk
    // however many groups there are.
    double total = 0;
    {
        store::Transaction t(db);
        db.exec(QStringLiteral("DELETE FROM 計算 ;"));
        for (const Group& g : groups) {
            db.exec(QStringLiteral("INSERT INTO 計算 ( ID,適用,金額 ) VALUES ( ?,?,? );"),
                    {s.WorkId, g.name.trimmed(), g.sum});
            total += g.sum;
        }
        t.commit();
    }
    std::vector<Group> ranked;
    for (store::Query r = db.select(QStringLiteral("SELECT ID,適用,金額 FROM 計算 WHERE ID=? ORDER BY 金額 DESC ;"),
                                    {s.WorkId});
         !r.atEnd(); r.next())
        ranked.push_back({r.value(1).toString(), r.value(2).toDouble()});

    list.clear();
    int marked = -1;
    for (int row = 0; row < static_cast<int>(ranked.size()); ++row) {
        const Group& g = ranked[static_cast<size_t>(row)];
        if (g.name.trimmed() == marking.trimmed())
            marked = row;
        list.addItem(RankingLine(g.name, total != 0 ? std::optional(g.sum / total * 100) : std::nullopt, g.sum));
    }
    // Selecting a row runs its handling as a click would; none is no change.
    list.setSelectedIndex(marked);
    if (marked >= 0)
        rowSelected(f);
}

// The start of every row handling: the period checked, then the selected
// row's name; none when the period is bad.
std::optional<QString> selectedName(AnalysisForm& f, const ui::ListBox& list)
{
    if (CheckPeriod(*f.Text1, *f.Text2) != 0)
        return std::nullopt;
    return RankingNameOf(list.item(list.selectedIndex()));
}

void showTotals(AnalysisForm& f) { ShowPeriodTotals(f.Text1->text(), f.Text2->text(), FilterTexts(f), f.totals); }

}  // namespace

void RankIncome(AnalysisForm& f)
{
    rank(f, *f.List3, QStringLiteral("収入"), QStringLiteral("収入"), {}, f.filters.income->text(), IncomeRowSelected);
}

void RankDescription(AnalysisForm& f, const QString&, const QString&, const QString& payment)
{
    rank(f, *f.List1, QStringLiteral("適用"), QStringLiteral("支出"), {{QStringLiteral("支払"), payment}},
         f.filters.description->text(), DescriptionRowSelected);
}

void RankExpense(AnalysisForm& f, const QString& description, const QString& expense, const QString& payment)
{
    rank(f, *f.List2, QStringLiteral("支出"), QStringLiteral("支出"),
         {{QStringLiteral("適用"), description}, {QStringLiteral("支出"), expense}, {QStringLiteral("支払"), payment}},
         f.filters.expense->text(), ExpenseRowSelected);
}

void IncomeRowSelected(AnalysisForm& f)
{
    const auto name = selectedName(f, *f.List3);
    if (!name)
        return;
    f.filters.income->setText(*name);
    showTotals(f);
    DrawYearChart(f, f.ChartYear);
}

void DescriptionRowSelected(AnalysisForm& f)
{
    const auto name = selectedName(f, *f.List1);
    if (!name)
        return;
    f.filters.description->setText(*name);
    f.filters.expense->setText(QString());
    RankExpense(f, f.filters.description->text(), f.filters.expense->text(), f.filters.payment->text());
    DrawYearChart(f, f.ChartYear);
    showTotals(f);
}

void ExpenseRowSelected(AnalysisForm& f)
{
    const auto name = selectedName(f, *f.List2);
    if (!name)
        return;
    f.filters.expense->setText(*name);
    DrawYearChart(f, f.ChartYear);
    showTotals(f);
}

}  // namespace ledger
