#pragma once
// RBN_CALF, the analysis screen: the period and filter row, the six totals,
// the three rankings and the year-by-month chart. Opened over the entry
// screen by "分析".
#include "logic/analysis/AnalysisForm.h"
#include "logic/masters/NameOffers.h"
#include "data/Changes.h"
#include "ui/ListBox.h"
#include "ui/Screen.h"
#include "ui/WidgetFields.h"

#include <QPushButton>

#include <array>

namespace ledger {

// The widest value a chart value label is made to hold: a blank and ten
// digits, a month's sum up to 9,999,999,999 (or a minus sign and nine).
inline const QString kWidestChartValue = QStringLiteral(" 9999999999");

class AnalysisScreen : public ui::Screen, private ChartView {
    Q_OBJECT
public:
    AnalysisScreen();

    // Headers: Label1(0) period and filters, (1) totals, (2) descriptions,
    // (3) expenses, (4) chart caption, (5) income.
    std::array<ui::Label*, 6> Label1{};
    ui::TextBox *Text1, *Text2, *Text10, *Text11, *Text12, *Text13;
    std::array<QPushButton*, 4> Command10{};  // "◎" by category
    ui::Label *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
    QPushButton* Command2;  // 計算
    QPushButton* Command1;  // 戻る
    ui::ListBoxWidget *List3, *List1, *List2;
    std::array<QPushButton*, 2> Command3{};  // (0) "↓", (1) "↑"
    // The chart rows by month index: caption, income and expense bar,
    // income and expense value.
    std::array<ui::Label*, 12> Label13{}, Label9{}, Label8{}, Label12{}, Label11{};

    AnalysisForm& form() { return form_; }

protected:
    void load() override;
    void unload() override;

private:
    void buildPeriodRow();
    void buildRankings();
    void buildChart();
    void layOutChartRows();
    void applyColours();
    void connectHandlers();
    void show(const ChartFigures& figures) override;

    AnalysisForm form_;
    NameOffers names_;
    ::data::ChangeListening colourFollowing_;
};

}  // namespace ledger
