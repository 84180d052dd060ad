#include "YearChart.h"

#include "app/LedgerApp.h"
#include "app/SharedLedgerFile.h"
#include "data/KeptSums.h"
#include "app/NumberText.h"
#include "app/TextBytes.h"
#include "store/Connection.h"
#include "ui/Interaction.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace ledger {
namespace {

// Texts compared as the database compares 日付: by their bytes.
bool before(const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); }

// The sum of one series within [low, high] (one month or part of it) from
// the sums kept beside the ledger, when they hold it: with at most one
// filter set.
std::optional<double> keptMonth(store::Connection& db, const QString& entryKind, const QString& low,
                                const QString& high, const std::vector<std::pair<QString, QString>>& filters)
{
    using store::SumGroup;
    const bool expense = entryKind == QStringLiteral("支出");
    std::optional<std::pair<SumGroup, QString>> only;
    for (const auto& [column, value] : filters) {
        if (value.isEmpty())
            continue;
        const auto group = store::GroupOfColumn(column);
        if (only || !group)
            return std::nullopt;
        only.emplace(*group, value);
    }
    const auto kept = data::KeptSums::of(db, SharedLedgerFile(), low, high);
    if (!kept)
        return std::nullopt;
    if (!only)
        return kept->total(expense ? SumGroup::Expenses : SumGroup::Incomes).amount;
    return kept->total(only->first, only->second).amount;
}

// The sums of one series by day within [low, high], added up by the month
// each 日付 names. Returns the total of the month.
double addMonth(store::Connection& db, const QString& head, const QString& entryKind, const QString& low,
                const QString& high, const std::vector<std::pair<QString, QString>>& filters,
                std::array<double, 12>& sums)
{
    // One range on 日付: the tighter bound of the period's and the month's
    // at each end selects the same rows as both pairs, and lets the date
    // index read the month only. A month is a narrow slice of any ledger,
    // so the filters stay off their indexes (+column).
    if (const auto kept = keptMonth(db, entryKind, low, high, filters)) {
        const int month = ByteMid(low, 5, 2).toInt() - 1;
        if (month >= 0 && month < 12)
            sums[static_cast<size_t>(month)] += *kept;
        return *kept;
    }
    QString sql = head + QStringLiteral(" WHERE 日付>=? AND 日付<=? AND ") + entryKind + QStringLiteral("<>''");
    QVariantList values{low, high};
    for (const auto& [column, value] : filters) {
        if (value.isEmpty())
            continue;
        sql += QStringLiteral(" AND +") + column + QStringLiteral("=?");
        values << value;
    }
    sql += QStringLiteral(" GROUP BY 日付 ORDER BY 日付 ;");
    double total = 0;
    for (store::Query q = db.select(sql, values); !q.atEnd(); q.next()) {
        const int month = ByteMid(q.value(0).toString(), 5, 2).toInt() - 1;
        const double sum = q.value(1).toDouble();
        if (month >= 0 && month < 12)
            sums[static_cast<size_t>(month)] += sum;
        total += sum;
    }
    return total;
}

QString valueText(double sum) { return QLatin1Char(' ') + FixedDecimal(sum, 0); }

}  // namespace

void DrawYearChart(AnalysisForm& f, const QString& year)
{
    ui::BusyPointer busy;
    ChartFigures figures;
    figures.caption = year + QStringLiteral("年度　収支月別推移");
    std::array<double, 12> income{}, expense{};

    const LedgerApp& s = Shared();
    const QString start = f.Text1->text();
    const QString end = f.Text2->text();
    const QString head = QStringLiteral("SELECT 日付,SUM(金額) AS KINGAKU FROM ") + s.LedgerTable;
    const std::vector<std::pair<QString, QString>> expenseFilters = {
        {QStringLiteral("適用"), f.filters.description->text()},
        {QStringLiteral("支出"), f.filters.expense->text()},
        {QStringLiteral("支払"), f.filters.payment->text()}};
    const std::vector<std::pair<QString, QString>> incomeFilters = {{QStringLiteral("収入"), f.filters.income->text()}};

    store::Connection db(s.DbFileName);
    double largest = 0;
    for (int i = 0; i < 12; ++i) {
        const QString mm = ByteRight(QLatin1Char('0') + QString::number(i + 1), 2);
        const QString low = year + mm + QStringLiteral("00");
        const QString high = year + mm + QStringLiteral("99");
        // A month wholly outside the period is passed over without a query.
        if (before(end, low) || before(high, start))
            continue;
        const QString from = before(start, low) ? low : start;
        const QString to = before(high, end) ? high : end;
        largest = std::max(largest, addMonth(db, head, QStringLiteral("支出"), from, to, expenseFilters, expense));
        largest = std::max(largest, addMonth(db, head, QStringLiteral("収入"), from, to, incomeFilters, income));
    }

    // A month whose sum is below 0 has no bar; its value stands at the
    // start of the bars.
    if (largest > 0) {
        for (size_t i = 0; i < 12; ++i) {
            figures.expenseWidth[i] = std::max(0.0, f.BarFullWidth * expense[i] / largest);
            figures.incomeWidth[i] = std::max(0.0, f.BarFullWidth * income[i] / largest);
            figures.expenseValue[i] = valueText(expense[i]);
            figures.incomeValue[i] = valueText(income[i]);
        }
    }
    f.chart->show(figures);
}

void PreviousChartYear(AnalysisForm& f)
{
    const QString candidate = PlainDecimal(LeadingNumber(f.ChartYear) - 1);
    if (candidate < ByteLeft(f.Text1->text(), 4)) {
        ui::interaction().message(QStringLiteral("年が開始日付範囲指定外です"));
        return;
    }
    f.ChartYear = candidate;
    DrawYearChart(f, f.ChartYear);
}

void NextChartYear(AnalysisForm& f)
{
    const QString candidate = PlainDecimal(LeadingNumber(f.ChartYear) + 1);
    if (ByteLeft(f.Text2->text(), 4) < candidate) {
        ui::interaction().message(QStringLiteral("年が終了日付範囲指定外です"));
        return;
    }
    f.ChartYear = candidate;
    DrawYearChart(f, f.ChartYear);
}

}  // namespace ledger
