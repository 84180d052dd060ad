#pragma once
// The controls the entry and the analysis screen share, laid out alike on
// both: the row of the period and the four category filters with their
// "◎" buttons, and the six totals under their header.
#include "core/Categories.h"
#include "ui/WidgetFields.h"

#include <QPushButton>

#include <array>

namespace ledger {

struct PeriodRow {
    ui::TextBox* start = nullptr;
    ui::TextBox* end = nullptr;
    ByCategory<ui::TextBox*> filters;
    // "◎" right of each filter, named Command10_<category index>.
    ByCategory<QPushButton*> picks;
};

// The object names each screen gives the fields of its row.
struct PeriodRowNames {
    QString start;
    QString end;
    ByCategory<QString> filters;
};

// The start and end date (each tidied when it is left, as TidyDateField
// does), then the income, expense, description and
// payment filters from left to right, the buttons' tops at `top` (twips).
PeriodRow BuildPeriodRow(QWidget* panel, int top, const PeriodRowNames& names);

struct TotalsRow {
    ui::Label* header = nullptr;
    std::array<ui::Label*, 6> labels{};
};

// The object names of the header and of the six totals, in their order.
struct TotalsNames {
    QString header;
    std::array<QString, 6> labels;
};

// The header "支出個数日平均 … 収入-支出" at `headerTop` (`headerHeight`
// high) and the six bordered labels of the totals under it at `top`.
TotalsRow BuildTotals(QWidget* panel, int headerTop, int headerHeight, int top, const TotalsNames& names);

}  // namespace ledger
