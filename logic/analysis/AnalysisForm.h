#pragma once
// The analysis screen's fields and lists as its logic sees them, with the
// two screen variables of the chart.
#include "core/Categories.h"
#include "interaction/Fields.h"

#include <QString>

#include <array>
#include <memory>

namespace ledger {

struct ScopeState;
class KeptPass;

// What the chart shows of one year: the caption, and per month (index 0 for
// January) the width of each bar in twips and the text of its value label,
// which stands right after the bar.
struct ChartFigures {
    QString caption;
    std::array<double, 12> incomeWidth{};
    std::array<double, 12> expenseWidth{};
    std::array<QString, 12> incomeValue;
    std::array<QString, 12> expenseValue;
};

// The chart's bars and value labels.
class ChartView {
public:
    virtual ~ChartView() = default;
    virtual void show(const ChartFigures& figures) = 0;
};

// The length in twips of a bar standing for the largest monthly sum: the
// width of the bars' column as laid out.
inline constexpr double kBarFullWidth = 3450;

struct AnalysisForm {
    ui::Field* Text1 = nullptr;  // period start
    ui::Field* Text2 = nullptr;  // period end
    // Text11, Text10, Text12, Text13.
    ByCategory<ui::Field*> filters;
    // Label2 to Label7.
    std::array<ui::Caption*, 6> totals{};
    ui::ListBox* List3 = nullptr;  // income ranking
    ui::ListBox* List1 = nullptr;  // description ranking (expense entries)
    ui::ListBox* List2 = nullptr;  // expense ranking
    ChartView* chart = nullptr;
    // The year the chart shows, four digits.
    QString ChartYear;
    double BarFullWidth = kBarFullWidth;
    // The last computation's pass over the period's rows, while the file
    // stays as it was (KeptPass.h); made on first use. Its connection is
    // the one the scope below works on, so it is declared first.
    std::shared_ptr<KeptPass> keptPass = nullptr;
    // What a recomputation or a row's handling shares while it runs
    // (SummaryScope): the period read once, the writes to 計算; none
    // otherwise.
    std::shared_ptr<ScopeState> scope = nullptr;
};

// The texts of the four filter fields.
CategoryNames FilterTexts(const AnalysisForm& form);

}  // namespace ledger
