#include "PeriodQuery.h"

#include "core/DateText.h"

namespace data {

ColumnFilters FiltersInOrder(const ledger::CategoryNames& names, CategoryOrder order)
{
    ColumnFilters out;
    out.reserve(order.size());
    for (ledger::MasterKind kind : order)
        out.emplace_back(ledger::MasterTable(kind), names[kind]);
    return out;
}

bool IsNarrowPeriod(const QString& start, const QString& end, const DateRange& ledgerRange)
{
    const auto period = ledger::DayCount(start.trimmed(), end.trimmed());
    const auto span = ledger::DayCount(ledgerRange.first, ledgerRange.last);
    return period && span && *period * 20 <= *span;
}

namespace {

// The conditions of the period and of each filter that is set, the date
// bounds and the filter columns written as given; a filter on `ownIndex`
// keeps its column plain whatever the prefix.
PeriodQuery conditions(const QString& head, const QString& dateColumn, const QString& filterPrefix,
                       const QString& start, const QString& end,
                       const ColumnFilters& filters, FieldTexts texts,
                       const QString& ownIndex = {})
{
    const auto bound = [texts](const QString& text) { return texts == FieldTexts::Trimmed ? text.trimmed() : text; };
    PeriodQuery q{head + QStringLiteral(" WHERE ") + dateColumn + QStringLiteral(">=? AND ") + dateColumn +
                      QStringLiteral("<=?"),
                  {bound(start), bound(end)}};
    for (const auto& [column, value] : filters) {
        if (value.trimmed().isEmpty())
            continue;
        q.sql += (column == ownIndex ? QStringLiteral(" AND ") : filterPrefix) + column + QStringLiteral("=?");
        q.values << bound(value);
    }
    return q;
}

}  // namespace

PeriodQuery BuildPeriodQuery(const QString& head, const QString& start, const QString& end,
                             const ledger::CategoryNames& filters, CategoryOrder order, const DateRange& ledgerRange,
                             bool categoryOrder)
{
    const bool narrow = IsNarrowPeriod(start, end, ledgerRange);
    return conditions(head, categoryOrder && !narrow ? QStringLiteral("+日付") : QStringLiteral("日付"),
                      narrow ? QStringLiteral(" AND +") : QStringLiteral(" AND "), start, end,
                      FiltersInOrder(filters, order), FieldTexts::Trimmed);
}

PeriodQuery BuildInOrderPeriodQuery(const QString& head, const QString& start, const QString& end,
                                    const ledger::CategoryNames& filters, CategoryOrder order,
                                    const QString& orderColumn, FieldTexts texts)
{
    const bool byDate = orderColumn == QStringLiteral("日付");
    return conditions(head, byDate ? QStringLiteral("日付") : QStringLiteral("+日付"), QStringLiteral(" AND +"), start,
                      end, FiltersInOrder(filters, order), texts, orderColumn);
}

PeriodQuery BuildPlainPeriodQuery(const QString& head, const QString& start, const QString& end,
                                  const ledger::CategoryNames& filters, CategoryOrder order, FieldTexts texts)
{
    return conditions(head, QStringLiteral("日付"), QStringLiteral(" AND "), start, end, FiltersInOrder(filters, order),
                      texts);
}

}  // namespace data
