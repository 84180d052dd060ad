/*
 * Joins in-memory fields, lists and a chart into an AnalysisForm, so that a test can set inputs,
 * run the logic on `form` and read the results from the same object.
 */
#pragma once
// The analysis screen's fields, lists and chart without widgets, for
// running its logic on its own: the chart keeps the last figures it was
// given.
#include "PlainFields.h"
#include "logic/analysis/AnalysisForm.h"

#include <array>

namespace testing {

class RecordedChart : public ledger::ChartView {
public:
    void show(const ledger::ChartFigures& figures) override { last = figures; }
    ledger::ChartFigures last;
};

struct PlainAnalysis {
    // Null until one of the six fields sharing it is given the focus.
    const ui::Field* focus = nullptr;
    PlainField Text1{&focus}, Text2{&focus}, Text10{&focus}, Text11{&focus}, Text12{&focus}, Text13{&focus};
    std::array<PlainCaption, 6> totals;
    PlainList List1, List2, List3;
    RecordedChart chart;
    // The filters do not follow the fields' numbers: description is Text11 and income Text10.
    // setFilters() must keep the same pairs.
    ledger::AnalysisForm form{
        .Text1 = &Text1,
        .Text2 = &Text2,
        .filters = {.description = &Text11, .income = &Text10, .expense = &Text12, .payment = &Text13},
        .totals = {&totals[0], &totals[1], &totals[2], &totals[3], &totals[4], &totals[5]},
        .List3 = &List3,
        .List1 = &List1,
        .List2 = &List2,
        .chart = &chart,
        .ChartYear = {},
        .BarFullWidth = ledger::kBarFullWidth,
        .keptPass = nullptr,
        .scope = nullptr,
    };

    PlainAnalysis() = default;
    // A copy's form and fields would still point into the original.
    PlainAnalysis(const PlainAnalysis&) = delete;
    PlainAnalysis& operator=(const PlainAnalysis&) = delete;

    void setFilters(const ledger::CategoryNames& f)
    {
        Text11.setText(f.description);
        Text10.setText(f.income);
        Text12.setText(f.expense);
        Text13.setText(f.payment);
    }
};

}  // namespace testing
