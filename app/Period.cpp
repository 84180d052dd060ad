#include "Period.h"

#include "DateText.h"
#include "KeptSums.h"
#include "LedgerApp.h"
#include "NumberText.h"
#include "PeriodQuery.h"
#include "TextBytes.h"
#include "store/Connection.h"
#include "ui/Interaction.h"

namespace ledger {

int CheckPeriod(ui::Field& start, ui::Field& end)
{
    const LedgerApp& s = Shared();
    int result = 0;
    const QString startTrimmed = start.text().trimmed();
    if (startTrimmed.isEmpty() || startTrimmed < s.LedgerMinDate)
        start.setText(s.LedgerMinDate);
    const QString endTrimmed = end.text().trimmed();
    if (endTrimmed.isEmpty() || endTrimmed > s.LedgerMaxDate)
        end.setText(s.LedgerMaxDate);

    if (!DateFromText(start.text())) {
        ui::interaction().message(QStringLiteral("開始日が誤っています"));
        start.setFocus();
        result = 1;
    }
    if (!DateFromText(end.text())) {
        ui::interaction().message(QStringLiteral("終了日が誤っています"));
        end.setFocus();
        result = 1;
    }
    if (start.text() > end.text()) {
        ui::interaction().message(QStringLiteral("開始日が終了日より後になっています"));
        start.setFocus();
        result = 1;
    }
    return result;
}

std::array<QString, 6> PeriodTotals::texts() const
{
    const double d = days ? static_cast<double>(*days) : 0;
    const double quantityPerDay = days ? expenseQuantity / d : 0;
    const double amountPerDay = days ? expenseAmount / d : 0;
    return {PlainDecimal(quantityPerDay), PlainDecimal(amountPerDay), PlainDecimal(expenseQuantity),
            PlainDecimal(expenseAmount),  PlainDecimal(incomeAmount), PlainDecimal(incomeAmount - expenseAmount)};
}

std::optional<PeriodTotals> KeptPeriodTotals(store::Connection& db, const QString& start, const QString& end,
                                             const CategoryNames& filters)
{
    using store::SumGroup;
    std::vector<std::pair<SumGroup, QString>> expenseFilters;
    for (MasterKind kind : {Description, Expense, Payment})
        if (!filters[kind].trimmed().isEmpty())
            expenseFilters.emplace_back(NameGroup(kind), filters[kind].trimmed());
    if (expenseFilters.size() > 1)
        return std::nullopt;
    const auto kept = KeptSums::of(db, start.trimmed(), end.trimmed());
    if (!kept)
        return std::nullopt;
    const KeptSums::Total expense = expenseFilters.empty()
                                        ? kept->total(SumGroup::Expenses)
                                        : kept->total(expenseFilters[0].first, expenseFilters[0].second);
    const QString income = filters.income.trimmed();
    const KeptSums::Total incomes =
        income.isEmpty() ? kept->total(SumGroup::Incomes) : kept->total(SumGroup::IncomesByIncome, income);
    PeriodTotals totals;
    totals.expenseQuantity = expense.quantity;
    totals.expenseAmount = expense.amount;
    totals.incomeAmount = incomes.amount;
    return totals;
}

DateRange SharedLedgerRange() { return {Shared().LedgerMinDate, Shared().LedgerMaxDate}; }

PeriodTotals ComputePeriodTotals(const QString& start, const QString& end, const CategoryNames& filters,
                                 bool steered)
{
    const LedgerApp& s = Shared();
    const auto query = [&](const QString& head, const std::vector<std::pair<QString, QString>>& conditions) {
        return steered ? BuildPeriodQuery(head, start, end, conditions, SharedLedgerRange())
                       : BuildPlainPeriodQuery(head, start, end, conditions);
    };
    store::Connection db(s.DbFileName);
    if (auto kept = KeptPeriodTotals(db, start, end, filters)) {
        kept->days = DayCount(start, end);
        return *kept;
    }
    PeriodTotals totals;
    totals.days = DayCount(start, end);
    {
        PeriodQuery q = query(QStringLiteral("SELECT SUM(個数) AS KOSU,SUM(金額) AS KINGAKU FROM ") + s.LedgerTable,
                              {{QStringLiteral("適用"), filters.description},
                               {QStringLiteral("支出"), filters.expense},
                               {QStringLiteral("支払"), filters.payment}});
        store::Query rows = db.select(q.sql + QStringLiteral(" AND 支出<>'' ;"), q.values);
        const QVariant kosu = rows.value(QStringLiteral("KOSU"));
        const QVariant kingaku = rows.value(QStringLiteral("KINGAKU"));
        if (!kosu.isNull() && !kingaku.isNull()) {
            totals.expenseQuantity = kosu.toDouble();
            totals.expenseAmount = kingaku.toDouble();
        }
    }
    {
        PeriodQuery q = query(QStringLiteral("SELECT SUM(金額) AS KINGAKU FROM ") + s.LedgerTable,
                              {{QStringLiteral("収入"), filters.income}});
        store::Query rows = db.select(q.sql + QStringLiteral(" AND 収入<>'' ;"), q.values);
        const QVariant kingaku = rows.value(QStringLiteral("KINGAKU"));
        if (!kingaku.isNull())
            totals.incomeAmount = kingaku.toDouble();
    }
    return totals;
}

void ShowPeriodTotals(const QString& start, const QString& end, const CategoryNames& filters,
                      const std::array<ui::Caption*, 6>& labels)
{
    ui::BusyPointer busy;
    const PeriodTotals totals = ComputePeriodTotals(start, end, filters);
    const auto texts = totals.texts();
    for (size_t i = 0; i < labels.size(); ++i)
        labels[i]->setText(texts[i]);
}

void SelectAllText(ui::Field& field) { field.select(0, ByteLen(field.text())); }

}  // namespace ledger
