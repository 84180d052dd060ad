#include "EntryCommands.h"

#include "core/Clock.h"
#include "app/LedgerAidsAtStart.h"
#include "app/LedgerApp.h"
#include "app/LedgerRange.h"
#include "app/Period.h"
#include "logic/PeriodTotalsText.h"
#include "interaction/Interaction.h"

namespace ledger {
namespace {

void showTotals(EntryForm& f)
{
    f.waitingTotals.reset();
    ShowPeriodTotals(f.Text9->text().trimmed(), f.Text8->text().trimmed(), TextsOf(f.filters, true), f.totals);
}

// The load's totals while the sums are about to be made: worked out from
// the whole ledger they would hold the window back for as long as a read
// of every entry takes, so the screen shows without them and they come
// from the sums once the build has ended (or from the ledger when it
// failed), for the load's period and filters; unless anything wrote or
// emptied the totals meanwhile.
void showTotalsAfterBuild(EntryForm& f)
{
    EmptyTotals(f);
    const auto waiting = std::make_shared<const int>(0);
    f.waitingTotals = waiting;
    AfterLedgerAidsBuild([&f, w = std::weak_ptr<const void>(waiting), start = f.Text9->text().trimmed(),
                          end = f.Text8->text().trimmed(), filters = TextsOf(f.filters, true)] {
        // Expired once the screen let go of its form, too.
        if (w.expired())
            return;
        f.waitingTotals.reset();
        ShowPeriodTotals(start, end, filters, f.totals);
    });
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
    if (LedgerAidsBuildComing())
        showTotalsAfterBuild(f);
    else
        showTotals(f);
}

void EmptyTotals(EntryForm& f)
{
    f.waitingTotals.reset();
    for (ui::Caption* label : f.totals)
        label->setText(QString());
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
    EmptyTotals(f);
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
