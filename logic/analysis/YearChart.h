#pragma once
// The chart of one year, month by month: a bar for the income and one for
// the expenses of each month inside the period, all 24 on one scale, on
// which the largest monthly sum fills BarFullWidth. The income filter
// restricts the income bars; the description, expense and payment filters
// the expense bars. A filter counts here as soon as its text is not empty,
// blanks included, and is compared as typed.
#include "AnalysisForm.h"

namespace ledger {

// Draws the chart of `year` (four digits) for the screen's period and filters.
void DrawYearChart(AnalysisForm& form, const QString& year);

// "↑" and "↓": the chart moves to the previous or next year, unless that
// year lies before the start date's or after the end date's year, which is
// said instead ("年が開始日付範囲指定外です", "年が終了日付範囲指定外です").
void PreviousChartYear(AnalysisForm& form);
void NextChartYear(AnalysisForm& form);

}  // namespace ledger
