/*
 * Turns one year's monthly sums into bar widths and value texts for the form's chart, and moves
 * that year back or forward by one. Both moves work out a candidate year and compare it with the
 * period field on their side. ChartYear changes only once the candidate is accepted, so a refused
 * move leaves the chart as it was.
 */
#include "YearChart.h"

#include "core/NumberText.h"
#include "app/SharedLedgerFile.h"
#include "core/TextBytes.h"
#include "data/Months.h"
#include "interaction/Interaction.h"

#include <algorithm>

namespace ledger {
namespace {

QString valueText(double sum) { return QLatin1Char(' ') + FixedDecimal(sum, 0); }

}  // namespace

void DrawYearChart(AnalysisForm& f, const QString& year)
{
    ui::BusyPointer busy;
    ChartFigures figures;
    figures.caption = year + QStringLiteral("年度　収支月別推移");

    const data::MonthSums months =
        data::YearMonthSums(SharedLedgerFile(), year, f.Text1->text(), f.Text2->text(), FilterTexts(f));
    const double largest = months.largest;

    // A month whose sum is below 0 has no bar; its value stands at the
    // start of the bars.
    if (largest > 0) {
        for (size_t i = 0; i < 12; ++i) {
            // With a largest sum of 200, a month of 50 gets a quarter of BarFullWidth; one of -50
            // would come out negative and is raised to 0.
            figures.expenseWidth[i] = std::max(0.0, f.BarFullWidth * months.expense[i] / largest);
            figures.incomeWidth[i] = std::max(0.0, f.BarFullWidth * months.income[i] / largest);
            figures.expenseValue[i] = valueText(months.expense[i]);
            figures.incomeValue[i] = valueText(months.income[i]);
        }
    }
    f.chart->show(figures);
}

void PreviousChartYear(AnalysisForm& f)
{
    const QString candidate = PlainDecimal(LeadingNumber(f.ChartYear) - 1);
    // Compared as text, which follows the order of years while both have four digits: 2022 is
    // refused when the start field begins with 2023.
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
