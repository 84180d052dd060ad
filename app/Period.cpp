/*
 * Prepares the period typed into two date fields and works out the totals over it. CheckPeriod
 * tidies both fields, brings them within the shared date range and only then checks them, so that
 * range must have been loaded first. The texts are compared as strings, which puts 8-digit dates
 * in calendar order.
 */
#include "Period.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/TypedDate.h"
#include "LedgerApp.h"
#include "SharedLedgerFile.h"
#include "core/TextBytes.h"
#include "interaction/Interaction.h"

namespace ledger {

int CheckPeriod(ui::Field& start, ui::Field& end)
{
    const LedgerApp& s = Shared();
    int result = 0;
    TidyDateField(start);
    TidyDateField(end);
    const QString startTrimmed = start.text().trimmed();
    if (startTrimmed.isEmpty() || startTrimmed < s.LedgerMinDate)
        start.setText(s.LedgerMinDate);
    const QString endTrimmed = end.text().trimmed();
    // Any end that is not empty sorts after an empty LedgerMaxDate, so without a loaded range the
    // field is emptied here and left to the checks below.
    if (endTrimmed.isEmpty() || endTrimmed > s.LedgerMaxDate)
        end.setText(s.LedgerMaxDate);

    // A failing check does not skip the later ones, so one call can show several messages.
    if (!DateFromText(start.text())) {
        ui::interaction().message(QStringLiteral("開始日が誤っています"));
        start.setFocus();
        result = 1;
    }
    if (!DateFromText(end.text())) {
        ui::interaction().message(QStringLiteral("終了日が誤っています"));
        end.setFocus();
        result = 1;
    }
    if (start.text() > end.text()) {
        ui::interaction().message(QStringLiteral("開始日が終了日より後になっています"));
        start.setFocus();
        result = 1;
    }
    return result;
}

data::DateRange SharedLedgerRange() { return {Shared().LedgerMinDate, Shared().LedgerMaxDate}; }

data::PeriodTotals ComputePeriodTotals(const QString& start, const QString& end, const CategoryNames& filters,
                                       data::TotalsStatements statements)
{
    data::PeriodTotals totals =
        data::ReadPeriodTotals(SharedLedgerFile(), start, end, filters, SharedLedgerRange(), statements);
    totals.days = DayCount(start, end);
    return totals;
}

void TidyDateField(ui::Field& field)
{
    const auto date = ReadDateText(field.text(), Today());
    if (date && *date != field.text())
        field.setText(*date);
}

void SelectAllText(ui::Field& field) { field.select(0, ByteLen(field.text())); }

}  // namespace ledger
