/*
 * Fills the entry screen's fields with their start values and refreshes its listing and totals
 * from what the fields hold. Loading sets the period boxes first, because the listing and the
 * totals read them back. ReListWithTotals stops at a period that CheckPeriod refuses, while
 * ListSameCategory filters by one field of the entry row and leaves the totals empty. The form's
 * pointers must be set before a call.
 */
#include "EntryCommands.h"

#include "app/Clock.h"
#include "app/LedgerApp.h"
#include "app/LedgerRange.h"
#include "app/Period.h"
#include "ui/Interaction.h"

namespace ledger {
namespace {

void showTotals(EntryForm& f)
{
    // The filters go in as income, description, expense, payment, an order unlike that of
    // RefreshLedgerList; all are texts, so a swap would still compile.
    ShowPeriodTotals(f.Text9->text().trimmed(), f.Text8->text().trimmed(), f.Text10->text().trimmed(),
                     f.Text12->text().trimmed(), f.Text11->text().trimmed(), f.Text13->text().trimmed(),
                     f.totals);
}

}  // namespace

void ListWithFilterBoxes(EntryForm& f)
{
    RefreshLedgerList(*f.grid, f.sortOrder->current(), f.Text9->text(), f.Text8->text(), f.Text12->text(),
                      f.Text11->text(), f.Text10->text(), f.Text13->text());
}

void LoadEntryFields(EntryForm& f)
{
    // Runs before the period boxes below take the shared minimum and maximum dates.
    LoadLedgerDateRange();
    f.Text1->setText(TodayText());
    for (ui::Field* field : {f.Text2, f.Text3, f.Text4, f.Text5, f.Text6, f.Text7})
        field->setText(QString());
    f.Text9->setText(Shared().LedgerMinDate);
    f.Text8->setText(Shared().LedgerMaxDate);
    for (ui::Field* field : {f.Text10, f.Text11, f.Text12, f.Text13})
        field->setText(QString());
    f.Label1->setText(QString());
    ListWithFilterBoxes(f);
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
    // Emptied before the checks, so a refused period or a blank category also leaves no old totals
    // showing.
    for (ui::Caption* label : f.totals)
        label->setText(QString());
    if (CheckPeriod(*f.Text9, *f.Text8) != 0)
        return;
    struct Source {
        ui::Field* field;
        const char16_t* message;
    };
    const Source sources[] = {{f.Text4, u"収入が設定されていません"},
                              {f.Text5, u"支出が設定されていません"},
                              {f.Text6, u"適用が設定されていません"},
                              {f.Text7, u"支払が設定されていません"}};
    if (index < 0 || index > 3)
        return;
    const Source& source = sources[index];
    const QString name = source.field->text();
    // Spaces alone count as blank, but a name that passes goes to the filter untrimmed.
    if (name.trimmed().isEmpty()) {
        ui::interaction().message(QString::fromUtf16(source.message));
        return;
    }
    ListingFilters filters;
    switch (index) {
    case 0: filters.income = name; break;
    case 1: filters.expense = name; break;
    case 2: filters.description = name; break;
    case 3: filters.payment = name; break;
    }
    RefreshLedgerList(*f.grid, f.sortOrder->current(), f.Text9->text(), f.Text8->text(), filters.description,
                      filters.expense, filters.income, filters.payment);
}

}  // namespace ledger
