/*
 * Builds the WHERE part of a query over a period together with its bound values. How wide the
 * period is against the whole ledger decides which columns get a unary plus, which keeps their
 * index out of the plan.
 */
#include "PeriodQuery.h"

#include "DateText.h"

namespace ledger {

bool IsNarrowPeriod(const QString& start, const QString& end, const DateRange& ledgerRange)
{
    const auto period = DayCount(start.trimmed(), end.trimmed());
    const auto span = DayCount(ledgerRange.first, ledgerRange.last);
    // With a span of 3650 a period of 182 is narrow (182 * 20 = 3640) and one of 183 is not. A
    // date that cannot be counted makes the answer false.
    return period && span && *period * 20 <= *span;
}

PeriodQuery BuildPeriodQuery(const QString& head, const QString& start, const QString& end,
                             const std::vector<std::pair<QString, QString>>& filters, const DateRange& ledgerRange,
                             bool categoryOrder, FieldTexts texts)
{
    const auto bound = [texts](const QString& text) { return texts == FieldTexts::Trimmed ? text.trimmed() : text; };
    const bool narrow = IsNarrowPeriod(start, end, ledgerRange);
    const QString bounds = categoryOrder && !narrow ? QStringLiteral(" WHERE +日付>=? AND +日付<=?")
                                                    : QStringLiteral(" WHERE 日付>=? AND 日付<=?");
    PeriodQuery q{head + bounds, {bound(start), bound(end)}};
    const QString prefix = narrow ? QStringLiteral(" AND +") : QStringLiteral(" AND ");
    for (const auto& [column, value] : filters) {
        if (value.trimmed().isEmpty())
            continue;
        q.sql += prefix + column + QStringLiteral("=?");
        // The values must be added in the order of the question marks, the two dates first.
        q.values << bound(value);
    }
    return q;
}

}  // namespace ledger
