#include "EntryCommands.h"

#include "core/Clock.h"
#include "app/LedgerApp.h"
#include "app/LedgerRange.h"
#include "app/Period.h"
#include "logic/PeriodTotalsText.h"
#include "interaction/Interaction.h"

namespace ledger {
namespace {

void showTotals(EntryForm& f)
{
    ShowPeriodTotals(f.Text9->text().trimmed(), f.Text8->text().trimmed(), TextsOf(f.filters, true), f.totals);
}

}  // namespace

CategoryNames TextsOf(const ByCategory<ui::Field*>& fields, bool trimmed)
{
    CategoryNames out;
    for (MasterKind kind : kMasterKinds)
        out[kind] = trimmed ? fields[kind]->text().trimmed() : fields[kind]->text();
    return out;
}

void ListWithFilterBoxes(EntryForm& f, data::Counting counting)
{
    RefreshLedgerList(*f.grid, f.sortOrder->current(), f.Text9->text(), f.Text8->text(), TextsOf(f.filters, false),
                      counting);
}

void LoadEntryFields(EntryForm& f)
{
    LoadLedgerDateRange();
    f.Text1->setText(TodayText());
    for (ui::Field* field : {f.Text2, f.Text3})
        field->setText(QString());
    for (MasterKind kind : kMasterKinds) {
        f.names[kind]->setText(QString());
        f.filters[kind]->setText(QString());
    }
    f.Text9->setText(Shared().LedgerMinDate);
    f.Text8->setText(Shared().LedgerMaxDate);
    f.Label1->setText(QString());
    // The screen is not drawn yet: its first rows show without waiting for
    // the count of the whole listing, which follows that first drawing.
    ListWithFilterBoxes(f, data::Counting::WhenAsked);
    showTotals(f);
}

void ReListWithTotals(EntryForm& f)
{
    if (CheckPeriod(*f.Text9, *f.Text8) != 0)
        return;
    ListWithFilterBoxes(f);
    showTotals(f);
}

void ListSameCategory(EntryForm& f, int index)
{
    for (ui::Caption* label : f.totals)
        label->setText(QString());
    if (CheckPeriod(*f.Text9, *f.Text8) != 0)
        return;
    // The buttons run income, expense, description, payment method.
    struct Source {
        MasterKind kind;
        const char16_t* message;
    };
    static constexpr Source sources[] = {{Income, u"収入が設定されていません"},
                                         {Expense, u"支出が設定されていません"},
                                         {Description, u"適用が設定されていません"},
                                         {Payment, u"支払が設定されていません"}};
    if (index < 0 || index > 3)
        return;
    const Source& source = sources[index];
    const QString name = f.names[source.kind]->text();
    if (name.trimmed().isEmpty()) {
        ui::interaction().message(QString::fromUtf16(source.message));
        return;
    }
    CategoryNames filters;
    filters[source.kind] = name;
    RefreshLedgerList(*f.grid, f.sortOrder->current(), f.Text9->text(), f.Text8->text(), filters);
}

}  // namespace ledger
