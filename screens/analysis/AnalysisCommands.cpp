#include "AnalysisCommands.h"

#include "PeriodSummary.h"
#include "Rankings.h"
#include "YearChart.h"
#include "app/LedgerApp.h"
#include "app/LedgerRange.h"
#include "app/Period.h"
#include "app/DateText.h"
#include "app/TextBytes.h"
#include "store/Connection.h"
#include "ui/Interaction.h"

namespace ledger {

CategoryNames FilterTexts(const AnalysisForm& f)
{
    return {.description = f.filters.description->text(),
            .income = f.filters.income->text(),
            .expense = f.filters.expense->text(),
            .payment = f.filters.payment->text()};
}

namespace {

// " WHERE 日付>=? AND 日付<=?" and " AND column=?" for each filter whose text
// is not blank, every text trimmed.
QString trimmedConditions(const QString& start, const QString& end,
                          const std::vector<std::pair<QString, QString>>& filters, QVariantList& values)
{
    QString sql = QStringLiteral(" WHERE 日付>=? AND 日付<=?");
    values << start.trimmed() << end.trimmed();
    for (const auto& [column, text] : filters) {
        if (text.trimmed().isEmpty())
            continue;
        sql += QStringLiteral(" AND ") + column + QStringLiteral("=?");
        values << text.trimmed();
    }
    return sql;
}

PeriodTotals totalsByStatement(const QString& start, const QString& end, const CategoryNames& filters)
{
    const LedgerApp& s = Shared();
    PeriodTotals totals;
    store::Connection db(s.DbFileName);
    {
        QVariantList values;
        const QString where = trimmedConditions(start, end,
                                                {{QStringLiteral("適用"), filters.description},
                                                 {QStringLiteral("支出"), filters.expense},
                                                 {QStringLiteral("支払"), filters.payment}},
                                                values);
        store::Query rows = db.select(QStringLiteral("SELECT SUM(個数) AS KOSU,SUM(金額) AS KINGAKU FROM ") +
                                          s.LedgerTable + where + QStringLiteral(" AND 支出<>'' ;"),
                                      values);
        if (!rows.value(0).isNull() && !rows.value(1).isNull()) {
            totals.expenseQuantity = rows.value(0).toDouble();
            totals.expenseAmount = rows.value(1).toDouble();
        }
    }
    {
        QVariantList values;
        const QString where = trimmedConditions(start, end, {{QStringLiteral("収入"), filters.income}}, values);
        store::Query rows = db.select(QStringLiteral("SELECT SUM(金額) AS KINGAKU FROM ") + s.LedgerTable + where +
                                          QStringLiteral(" AND 収入<>'' ;"),
                                      values);
        if (!rows.value(0).isNull())
            totals.incomeAmount = rows.value(0).toDouble();
    }
    return totals;
}

}  // namespace

void ShowAnalysisTotals(AnalysisForm& f)
{
    ui::BusyPointer busy;
    const QString start = f.Text1->text();
    const QString end = f.Text2->text();
    const CategoryNames filters = FilterTexts(f);
    std::optional<PeriodTotals> totals;
    if (const PeriodSummary* summary = SummaryOf(f))
        totals = summary->totals(filters);
    if (!totals)
        totals = totalsByStatement(start, end, filters);
    totals->days = DayCount(start, end);
    const auto texts = totals->texts();
    for (size_t i = 0; i < f.totals.size(); ++i)
        f.totals[i]->setText(texts[i]);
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
}

}  // namespace ledger
