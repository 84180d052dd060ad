#include "Period.h"

#include "DateText.h"
#include "LedgerApp.h"
#include "NumberText.h"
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

PeriodTotals ComputePeriodTotals(const QString& start, const QString& end, const TotalsFilters& filters)
{
    const LedgerApp& s = Shared();
    PeriodTotals totals;
    const QVariantList period = {start.trimmed(), end.trimmed()};

    store::Connection db(s.DbFileName);
    {
        QString sql = QStringLiteral("SELECT SUM(個数) AS KOSU,SUM(金額) AS KINGAKU FROM ") + s.LedgerTable +
                      QStringLiteral(" WHERE 日付>=? AND 日付<=?");
        QVariantList values = period;
        const std::pair<const char*, QString> conditions[] = {
            {" AND 適用=?", filters.description.trimmed()},
            {" AND 支出=?", filters.expense.trimmed()},
            {" AND 支払=?", filters.payment.trimmed()}};
        for (const auto& [condition, value] : conditions) {
            if (!value.isEmpty()) {
                sql += QString::fromUtf8(condition);
                values << value;
            }
        }
        sql += QStringLiteral(" AND 支出<>'' ;");
        store::Query q = db.select(sql, values);
        const QVariant kosu = q.value(QStringLiteral("KOSU"));
        const QVariant kingaku = q.value(QStringLiteral("KINGAKU"));
        if (!kosu.isNull() && !kingaku.isNull()) {
            totals.expenseQuantity = kosu.toDouble();
            totals.expenseAmount = kingaku.toDouble();
        }
    }
    {
        QString sql = QStringLiteral("SELECT SUM(金額) AS KINGAKU FROM ") + s.LedgerTable +
                      QStringLiteral(" WHERE 日付>=? AND 日付<=?");
        QVariantList values = period;
        const QString income = filters.income.trimmed();
        if (!income.isEmpty()) {
            sql += QStringLiteral(" AND 収入=?");
            values << income;
        }
        sql += QStringLiteral(" AND 収入<>'' ;");
        store::Query q = db.select(sql, values);
        const QVariant kingaku = q.value(QStringLiteral("KINGAKU"));
        if (!kingaku.isNull())
            totals.incomeAmount = kingaku.toDouble();
    }
    totals.days = DayCount(start, end);
    return totals;
}

void ShowPeriodTotals(const QString& start, const QString& end, const QString& income,
                      const QString& description, const QString& expense, const QString& payment,
                      const std::array<ui::Caption*, 6>& labels)
{
    ui::BusyPointer busy;
    const PeriodTotals totals = ComputePeriodTotals(start, end, {income, description, expense, payment});
    const auto texts = totals.texts();
    for (size_t i = 0; i < labels.size(); ++i)
        labels[i]->setText(texts[i]);
}

void SelectAllText(ui::Field& field) { field.select(0, ByteLen(field.text())); }

}  // namespace ledger
