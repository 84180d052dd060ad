/*
 * Lays out the controls two screens share, in twips from the tops the caller gives. Each builder
 * makes its widgets on the caller's panel under the caller's object names and returns their
 * pointers in a struct. No figures or filter texts are set here; the caller fills them in later.
 */
#include "PeriodControls.h"

#include "app/Failure.h"
#include "app/Period.h"
#include "ui/Controls.h"
#include "ui/Fonts.h"
#include "ui/Screen.h"

namespace ledger {

PeriodRow BuildPeriodRow(QWidget* panel, int top, const PeriodRowNames& names)
{
    const QFont font = ui::gothicFont(9);
    // The fields are 360 high and the buttons 375, so starting 15 lower makes both end at `top` +
    // 375.
    const int fieldTop = top + 15;
    PeriodRow row;
    row.start = ui::makeTextBox(panel, names.start, QStringLiteral("開始日付"), font);
    ui::Screen::place(row.start, 0, fieldTop, 1215, 360);
    row.end = ui::makeTextBox(panel, names.end, QStringLiteral("終了日付"), font);
    ui::Screen::place(row.end, 1200, fieldTop, 1215, 360);
    // A typed date is rewritten as its 8-digit text on leaving; a text that
    // names no day waits for the period check of the button that uses it.
    for (ui::TextBox* field : {row.start, row.end})
        field->setLeaveHandler(GuardedCheck([field] {
            TidyDateField(*field);
            return true;
        }));

    struct Filter {
        MasterKind kind;
        const char16_t* word;
        int left;
    };
    const Filter filters[] = {{Income, u"抽出収入", 2400},
                              {Expense, u"抽出支出", 4200},
                              {Description, u"抽出適用", 6000},
                              {Payment, u"抽出支払", 7800}};
    // Neighbours overlap by 15: the income field spans 2400 to 3975, its button 3960 to 4215, and
    // the expense field starts at 4200. Fields and buttons are stored by category, so the order of
    // the table decides only where they stand.
    for (const Filter& f : filters) {
        const QString word = QString::fromUtf16(f.word);
        row.filters[f.kind] = ui::makeTextBox(panel, names.filters[f.kind], word, font);
        ui::Screen::place(row.filters[f.kind], f.left, fieldTop, 1575, 360);
        row.picks[f.kind] = ui::makeButton(panel, QStringLiteral("Command10_%1").arg(f.kind), QStringLiteral("◎"));
        row.picks[f.kind]->setAccessibleName(word + QStringLiteral("を選ぶ"));
        ui::Screen::place(row.picks[f.kind], f.left + 1560, top, 255, 375);
    }
    return row;
}

TotalsRow BuildTotals(QWidget* panel, int headerTop, int headerHeight, int top, const TotalsNames& names)
{
    TotalsRow row;
    row.header = ui::makeLabel(
        panel, names.header,
        QStringLiteral("支出個数日平均  支出金額日平均   支出個数集計      支出金額集計     収入金額集計     収入-支出"));
    ui::Screen::place(row.header, 0, headerTop, 9255, headerHeight);
    const char16_t* words[6] = {u"支出個数日平均", u"支出金額日平均", u"支出個数集計",
                                u"支出金額集計",   u"収入金額集計",   u"収入-支出"};
    const int lefts[6] = {0, 1440, 3000, 4560, 6120, 7680};
    for (size_t i = 0; i < 6; ++i) {
        // The label starts empty because its text will be the figure; what the figure means goes
        // into the description.
        row.labels[i] = ui::makeLabel(panel, names.labels[i], QString(), true);
        row.labels[i]->setAccessibleDescription(QString::fromUtf16(words[i]));
        // The first label is narrower to keep the same 15 overlap: it ends at 1455 and the second
        // starts at 1440. The last ends at 7680 + 1575 = 9255, the header's width.
        ui::Screen::place(row.labels[i], lefts[i], top, i == 0 ? 1455 : 1575, 360);
    }
    return row;
}

}  // namespace ledger
