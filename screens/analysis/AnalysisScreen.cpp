/*
 * Builds the analysis screen's widgets once in the constructor and hands their pointers to the
 * analysis logic in a form. Loading paints and lays out the widgets, registers the filter fields
 * as targets of the pick list and lets the logic fill the form. User events go from the widgets to
 * logic functions that take the same form. The chart comes back the other way: the logic hands
 * finished figures to the screen through its ChartView side, and the screen only places bars and
 * texts.
 */
#include "AnalysisScreen.h"

#include "logic/analysis/AnalysisCommands.h"
#include "logic/analysis/Rankings.h"
#include "logic/analysis/YearChart.h"
#include "app/Failure.h"
#include "app/LedgerApp.h"
#include "app/Period.h"
#include "app/PickTargets.h"
#include "core/TextBytes.h"
#include "screens/NameOffering.h"
#include "screens/ColourFollowing.h"
#include "screens/ScreenCommands.h"
#include "screens/masters/PickListScreen.h"
#include "screens/PeriodControls.h"
#include "screens/RoleColours.h"
#include "ui/Controls.h"
#include "ui/Fonts.h"
#include "ui/ScreenSlot.h"
#include "ui/TabOrder.h"

#include <algorithm>

namespace ledger {
namespace {

// Left of the bars and the first row's top, in twips; rows are 400 apart.
constexpr int kBarLeft = 5295;
// One height serves the bars and their value labels, so a value lines up with its bar and the font
// is fitted to this height.
constexpr int kBarHeight = 150;
constexpr int kValueWidth = 900;

// `month` counts from 0. The first month's expense bar is at 2150 and its income bar at 2000, so
// the pair fills 2000 to 2300 and leaves 100 free before the next month's income bar at 2400.
int expenseBarTop(int month) { return 400 * month + 2150; }
int incomeBarTop(int month) { return expenseBarTop(month) - kBarHeight; }

}  // namespace

// The three build steps come first because everything after them uses the pointers they set: the
// tab order, the form and the handlers. No figures are read here; that waits for load().
AnalysisScreen::AnalysisScreen()
    : ui::Screen(QStringLiteral("RBN_CALF"), QStringLiteral("ルバノ分析"),
                 {Shared().CentreOffsetX, Shared().CentreOffsetY}, Stacking::OverOthers)
{
    buildPeriodRow();
    buildRankings();
    buildChart();
    // Row by row as the panel reads: the period and filters, each "◎" after
    // its field; 計算 and 戻る; the income ranking with the chart's year
    // buttons beside it; the two rankings under it.
    ui::setTabOrder({Text1, Text2, Text10, Command10[Income], Text12, Command10[Expense], Text11,
                     Command10[Description], Text13, Command10[Payment], Command2, Command1, List3, Command3[1],
                     Command3[0], List1, List2});
    setBackButton(Command1);
    OfferScreenCommands(*this);
    // The follower calls back into this screen, so its registration is kept as a member and ends
    // with the screen.
    colourFollowing_ = FollowColourScheme(*this, [this] { applyColours(); });
    // The form copies the widget pointers as they are now, so a widget made anew later would have
    // to be set here again. `chart` is this object seen as a ChartView, through which the year
    // chart is shown.
    form_ = AnalysisForm{
        .Text1 = Text1,
        .Text2 = Text2,
        .filters = {.description = Text11, .income = Text10, .expense = Text12, .payment = Text13},
        .totals = {Label2, Label3, Label4, Label5, Label6, Label7},
        .List3 = List3,
        .List1 = List1,
        .List2 = List2,
        .chart = this,
        .ChartYear = {},
        .BarFullWidth = kBarFullWidth,
    };
    connectHandlers();
    OfferMasterNames({.description = Text11, .income = Text10, .expense = Text12, .payment = Text13}, names_);
}

// Takes over the shared row and totals into this screen's own fields. The field numbers do not
// follow the category order, so each filter is assigned by name.
void AnalysisScreen::buildPeriodRow()
{
    QWidget* p = Picture1;
    Label1[0] = ui::makeLabel(
        p, QStringLiteral("Label1_0"),
        QStringLiteral("開始日付　　  終了日付　　 抽出収入            抽出支出　　　　　  抽出適用            抽出支払"));
    place(Label1[0], 0, 0, 9255, 255);

    const PeriodRow row = BuildPeriodRow(p, 240,
                                         {.start = QStringLiteral("Text1"),
                                          .end = QStringLiteral("Text2"),
                                          .filters = {.description = QStringLiteral("Text11"),
                                                      .income = QStringLiteral("Text10"),
                                                      .expense = QStringLiteral("Text12"),
                                                      .payment = QStringLiteral("Text13")}});
    Text1 = row.start;
    Text2 = row.end;
    Text10 = row.filters.income;
    Text11 = row.filters.description;
    Text12 = row.filters.expense;
    Text13 = row.filters.payment;
    for (MasterKind kind : kMasterKinds)
        Command10[kind] = row.picks[kind];

    const TotalsRow totals = BuildTotals(p, 610, 230, 840,
                                         {QStringLiteral("Label1_1"),
                                          {QStringLiteral("Label2"), QStringLiteral("Label3"), QStringLiteral("Label4"),
                                           QStringLiteral("Label5"), QStringLiteral("Label6"), QStringLiteral("Label7")}});
    // The second header is the totals' header, kept in the array so that it is painted with the
    // other headers.
    Label1[1] = totals.header;
    Label2 = totals.labels[0];
    Label3 = totals.labels[1];
    Label4 = totals.labels[2];
    Label5 = totals.labels[3];
    Label6 = totals.labels[4];
    Label7 = totals.labels[5];

    Command2 = ui::makeButton(p, QStringLiteral("Command2"), QStringLiteral("計算"));
    place(Command2, 5040, 1200, 735, 375);
    Command1 = ui::makeButton(p, QStringLiteral("Command1"), QStringLiteral("戻る"));
    place(Command1, 8880, 1200, 735, 375);
}

void AnalysisScreen::buildRankings()
{
    QWidget* p = Picture1;
    // `list` points at the member that receives the new list box, and `header` is the caption's
    // index in Label1, so one loop can build all three rankings.
    struct Ranking {
        ui::ListBoxWidget** list;
        const char* name;
        int header;
        const char16_t* caption;
        const char16_t* accessibleName;
        int top;
    };
    const Ranking rankings[] = {
        {&List3, "List3", 5, u"収入ﾗﾝｷﾝｸﾞ        　構成比　　　金額", u"収入ﾗﾝｷﾝｸﾞ", 1200},
        {&List1, "List1", 2, u"適用(支出分)ﾗﾝｷﾝｸﾞ　構成比　　　金額", u"適用(支出分)ﾗﾝｷﾝｸﾞ", 3120},
        {&List2, "List2", 3, u"支出ﾗﾝｷﾝｸﾞ　　　　　構成比　　　金額", u"支出ﾗﾝｷﾝｸﾞ", 5040},
    };
    // A list starts 240 under its header's top and is 1680 high, so a ranking takes 1920: the
    // first begins at 1200, the next at 3120 and the last at 5040. A change of either height has
    // to move the tops too.
    for (const Ranking& r : rankings) {
        ui::Label*& header = Label1[static_cast<size_t>(r.header)];
        header = ui::makeLabel(p, QStringLiteral("Label1_%1").arg(r.header), QString::fromUtf16(r.caption));
        place(header, 0, r.top, 4695, 255);
        auto* list = new ui::ListBoxWidget(p);
        list->setObjectName(QString::fromLatin1(r.name));
        list->setAccessibleName(QString::fromUtf16(r.accessibleName));
        list->setFont(ui::gothicFont(9));
        place(list, 0, r.top + 240, 4935, 1680);
        // The header's words stand over the rows' columns, inside the
        // list's frame and its items' margin.
        header->setContentsMargins(list->textLeft(), 0, 0, 0);
        *r.list = list;
    }
}

void AnalysisScreen::buildChart()
{
    QWidget* p = Picture1;
    // The caption stays empty until show() sets it with the year's figures.
    Label1[4] = ui::makeLabel(p, QStringLiteral("Label1_4"), QString());
    place(Label1[4], 5040, 1680, 2055, 255);
    // Index 1 is the earlier year and index 0 the later one, although the earlier one stands on
    // the left; the handlers rely on these indexes.
    Command3[1] = ui::makeButton(p, QStringLiteral("Command3_1"), QStringLiteral("↑"));
    Command3[1]->setAccessibleName(QStringLiteral("前の年"));
    place(Command3[1], 7080, 1680, 375, 255);
    Command3[0] = ui::makeButton(p, QStringLiteral("Command3_0"), QStringLiteral("↓"));
    Command3[0]->setAccessibleName(QStringLiteral("次の年"));
    place(Command3[0], 7440, 1680, 375, 255);

    // The values are set in the largest face in which the widest value
    // still fits its row; the value after a full bar shows only as far as
    // the panel's right edge.
    const double valueRoom = std::min<double>(kValueWidth, kPanelWidth - kBarLeft - kBarFullWidth);
    const QFont valueFont = ui::fittingFont(
        ui::gothicFont(9), QSize(ui::toPixels(valueRoom), ui::toPixels(kBarHeight)), kWidestChartValue);
    for (int i = 0; i < 12; ++i) {
        // Pads to two digits by keeping the right end: month 1 gives "01", and month 12 goes from
        // "012" to "12".
        const QString month = ByteRight(QLatin1Char('0') + QString::number(i + 1), 2);
        Label13[i] = ui::makeLabel(p, QStringLiteral("Label13_%1").arg(i), month);
        Label9[i] = ui::makeLabel(p, QStringLiteral("Label9_%1").arg(i), QString());
        Label9[i]->setAccessibleName(month + QStringLiteral("月 収入"));
        Label8[i] = ui::makeLabel(p, QStringLiteral("Label8_%1").arg(i), QString());
        Label8[i]->setAccessibleName(month + QStringLiteral("月 支出"));
        // A value is heard as it shows, like the entry screen's totals: the
        // label's text is its name, what it stands for its description.
        Label12[i] = ui::makeLabel(p, QStringLiteral("Label12_%1").arg(i), QString());
        Label12[i]->setAccessibleDescription(month + QStringLiteral("月 収入額"));
        Label11[i] = ui::makeLabel(p, QStringLiteral("Label11_%1").arg(i), QString());
        Label11[i]->setAccessibleDescription(month + QStringLiteral("月 支出額"));
        for (ui::Label* value : {Label12[i], Label11[i]})
            value->setFont(valueFont);
    }
}

// Puts the chart in its resting state, with bars at full width and values in one column at 8700.
// It is run at each load because show() moves a value only when it has text, so a value left empty
// would otherwise stay where an earlier visit put it.
void AnalysisScreen::layOutChartRows()
{
    // Each month: the income bar directly above the expense bar, the
    // values to the right of their bars, the month beside the income bar.
    for (int i = 0; i < 12; ++i) {
        place(Label9[i], kBarLeft, incomeBarTop(i), kBarFullWidth, kBarHeight);
        place(Label8[i], kBarLeft, expenseBarTop(i), kBarFullWidth, kBarHeight);
        place(Label12[i], 8700, incomeBarTop(i), kValueWidth, kBarHeight);
        place(Label11[i], 8700, expenseBarTop(i), kValueWidth, kBarHeight);
        // The month ends at 4995 + 300 = 5295, exactly where the bars begin.
        place(Label13[i], 4995, incomeBarTop(i), 300, 255);
    }
}

// Touches colours only, so it can run both at load and while the screen is open without disturbing
// texts, selections or the chart's layout.
void AnalysisScreen::applyColours()
{
    // The bars have no text role because they never carry text; their figures are in the value
    // labels.
    ApplyRoleColours({
        {{this, Picture1}, ScreenBackground, std::nullopt},
        {WidgetsOf(Label1), ScreenBackground, GuidanceText},
        {{Label2, Label3, Label4, Label5, Label6, Label7, List1, List2, List3}, ListBackground, ListText},
        {WidgetsOf(Label13), ScreenBackground, GuidanceText},
        {WidgetsOf(Label9), IncomeBar, std::nullopt},
        {WidgetsOf(Label8), ExpenseBar, std::nullopt},
        {WidgetsOf(Label12), ListBackground, ListText},
        {WidgetsOf(Label11), ListBackground, ListText},
        {{Text1, Text2, Text10, Text11, Text12, Text13}, InputBackground, InputText},
    });
}

void AnalysisScreen::connectHandlers()
{
    for (ui::TextBox* t : {Text1, Text2, Text10, Text11, Text12, Text13})
        OnEvent(t, &ui::TextBox::gotFocus, this, [t] { SelectAllText(*t); });
    OnEvent(Command2, &QPushButton::clicked, this, [this] { CalculateAnalysis(form_); });
    OnEvent(Command1, &QPushButton::clicked, this, [] { ui::UnloadScreen<AnalysisScreen>(); });
    OnEvent(this, &ui::Screen::closeRequested, this, [] { ui::UnloadScreen<AnalysisScreen>(); });
    // The loop's index is the category itself, matching the order in which buildPeriodRow() stored
    // the buttons. The request code combines the target with the category, so that the picked name
    // finds its way to the right filter field among those registered in load().
    for (int i = 0; i < 4; ++i) {
        const auto kind = static_cast<MasterKind>(i);
        OnEvent(Command10[i], &QPushButton::clicked, this,
                [kind] { ShowPickList(RequestCode(PickIntoAnalysisFilter, kind)); });
    }
    OnEvent(Command3[1], &QPushButton::clicked, this, [this] { PreviousChartYear(form_); });
    OnEvent(Command3[0], &QPushButton::clicked, this, [this] { NextChartYear(form_); });
    // The row handlers get only the form; they find the selected row through the list pointers it
    // holds.
    OnEvent(List3, &ui::ListBoxWidget::rowSelected, this, [this] { IncomeRowSelected(form_); });
    OnEvent(List1, &ui::ListBoxWidget::rowSelected, this, [this] { DescriptionRowSelected(form_); });
    OnEvent(List2, &ui::ListBoxWidget::rowSelected, this, [this] { ExpenseRowSelected(form_); });
}

// Called by the chart logic through ChartView with figures already worked out: widths are in twips
// and the arrays run by month from index 0. It reads nothing itself and can be called again for
// another year.
void AnalysisScreen::show(const ChartFigures& figures)
{
    Label1[4]->setText(figures.caption);
    for (size_t i = 0; i < 12; ++i) {
        const int month = static_cast<int>(i);
        const double incomeWidth = figures.incomeWidth[i];
        const double expenseWidth = figures.expenseWidth[i];
        // The bars are placed even for a month without a value, so a bar from the year shown
        // before does not remain.
        place(Label9[i], kBarLeft, incomeBarTop(month), incomeWidth, kBarHeight);
        place(Label8[i], kBarLeft, expenseBarTop(month), expenseWidth, kBarHeight);
        // Texts are set for every month, which also clears the values of the year shown before.
        Label12[i]->setText(figures.incomeValue[i]);
        Label11[i]->setText(figures.expenseValue[i]);
        // The values move to the ends of their bars once there are bars.
        if (!figures.incomeValue[i].isEmpty())
            place(Label12[i], kBarLeft + incomeWidth, incomeBarTop(month), kValueWidth, kBarHeight);
        // An income bar 1000 wide puts its value at 5295 + 1000 = 6295; the expense value follows
        // its own bar in the same way. An empty value keeps its last place, where it shows no
        // text.
        if (!figures.expenseValue[i].isEmpty())
            place(Label11[i], kBarLeft + expenseWidth, expenseBarTop(month), kValueWidth, kBarHeight);
    }
}

// LoadAnalysis comes last because it recomputes everything and draws the chart through show().
// Laying out the rows after it would put the bars back to full width over the figures just drawn.
void AnalysisScreen::load()
{
    applyColours();
    layOutChartRows();
    // From here until unload(), the pick list can write into the filter fields.
    RegisterPickTargets(PickIntoAnalysisFilter, form_.filters);
    LoadAnalysis(form_);
}

// Withdraws the filter fields as pick targets and empties the rankings. Dates, filters and totals
// keep their texts, since LoadAnalysis sets them anew at the next load.
void AnalysisScreen::unload()
{
    UnregisterPickTargets(PickIntoAnalysisFilter);
    for (ui::ListBoxWidget* list : {List1, List2, List3})
        list->clear();
}

}  // namespace ledger
