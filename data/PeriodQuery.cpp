#include "PeriodQuery.h"

#include "core/DateText.h"

#include <QStringList>

#include <algorithm>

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
// bounds and the filter columns written as given; a filter on one of
// `ownIndex` keeps its column plain whatever the prefix.
PeriodQuery conditions(const QString& head, const QString& dateColumn, const QString& filterPrefix,
                       const QString& start, const QString& end,
                       const ColumnFilters& filters, FieldTexts texts,
                       const QStringList& ownIndex = {})
{
    const auto bound = [texts](const QString& text) { return texts == FieldTexts::Trimmed ? text.trimmed() : text; };
    PeriodQuery q{head + QStringLiteral(" WHERE ") + dateColumn + QStringLiteral(">=? AND ") + dateColumn +
                      QStringLiteral("<=?"),
                  {bound(start), bound(end)}};
    for (const auto& [column, value] : filters) {
        if (value.trimmed().isEmpty())
            continue;
        q.sql += (ownIndex.contains(column) ? QStringLiteral(" AND ") : filterPrefix) + column + QStringLiteral("=?");
        q.values << bound(value);
    }
    return q;
}

bool isSet(const ledger::CategoryNames& filters, ledger::MasterKind kind) { return !filters[kind].trimmed().isEmpty(); }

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
                      end, FiltersInOrder(filters, order), texts, {orderColumn});
}

double MatchingEntries(const ledger::CategoryNames& filters, CategoryOrder order, const PeriodCounts& counts)
{
    const auto n = static_cast<double>(counts.entries);
    double matching = n;
    bool anyNamed = true;
    for (ledger::MasterKind kind : order) {
        if (!isSet(filters, kind))
            continue;
        const auto named = static_cast<double>(counts.named[kind]);
        anyNamed = anyNamed && named > 0;
        matching *= n > 0 ? named / n : 0;
    }
    return anyNamed && n > 0 ? std::max(matching, 1.0) : matching;
}

std::optional<FilterIndex> ChooseFilterIndex(const ledger::CategoryNames& filters, CategoryOrder order,
                                             const PeriodCounts& counts)
{
    using ledger::MasterKind;
    const auto inOrder = [&](MasterKind kind) { return std::find(order.begin(), order.end(), kind) != order.end(); };
    const auto setHere = [&](MasterKind kind) { return inOrder(kind) && isSet(filters, kind); };
    if (setHere(ledger::Description) && setHere(ledger::Expense)) {
        constexpr MasterKind pair[] = {ledger::Description, ledger::Expense};
        return FilterIndex{{ledger::Description, ledger::Expense}, MatchingEntries(filters, pair, counts)};
    }
    std::optional<FilterIndex> rarest;
    for (MasterKind kind : order) {
        if (!isSet(filters, kind))
            continue;
        const auto rows = static_cast<double>(counts.named[kind]);
        if (!rarest || rows < rarest->rows)
            rarest = FilterIndex{{kind}, rows};
    }
    return rarest;
}

PeriodQuery BuildFilterIndexPeriodQuery(const QString& head, const QString& start, const QString& end,
                                        const ledger::CategoryNames& filters, CategoryOrder order,
                                        const FilterIndex& index)
{
    QStringList columns;
    for (ledger::MasterKind kind : index.kinds)
        columns << ledger::MasterTable(kind);
    // The index of 支払 goes on with 日付 (store/ListingIndexes.cpp): the
    // period bounds its run of the name.
    const bool dateFollows = index.kinds.size() == 1 && index.kinds[0] == ledger::Payment;
    return conditions(head, dateFollows ? QStringLiteral("日付") : QStringLiteral("+日付"), QStringLiteral(" AND +"),
                      start, end, FiltersInOrder(filters, order), FieldTexts::Trimmed, columns);
}

PeriodQuery BuildPlainPeriodQuery(const QString& head, const QString& start, const QString& end,
                                  const ledger::CategoryNames& filters, CategoryOrder order, FieldTexts texts)
{
    return conditions(head, QStringLiteral("日付"), QStringLiteral(" AND "), start, end, FiltersInOrder(filters, order),
                      texts);
}

}  // namespace data
