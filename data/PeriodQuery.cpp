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
    const auto setHere = [&](ledger::MasterKind kind) {
        return std::find(order.begin(), order.end(), kind) != order.end() && isSet(filters, kind);
    };
    // An entry with both an income and an expense is one the program never
    // writes: the two filters together match next to nothing.
    if (setHere(ledger::Income) && setHere(ledger::Expense))
        return 0;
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

namespace {

// What reading an index's run costs, by its rows: the run of 支払 goes on
// in date order, as the entries were mostly written, so the rows it leads
// to lie next to each other in the ledger; the runs of the other indexes
// go by name first and lead all over it, each row read about twice as
// slowly.
double readCost(const FilterIndex& index)
{
    const bool dateOrdered = index.kinds.size() == 1 && index.kinds[0] == ledger::Payment;
    return dateOrdered ? index.rows : 2 * index.rows;
}

}  // namespace

std::optional<FilterIndex> ChooseFilterIndex(const ledger::CategoryNames& filters, CategoryOrder order,
                                             const PeriodCounts& counts)
{
    using ledger::MasterKind;
    const auto setHere = [&](MasterKind kind) {
        return std::find(order.begin(), order.end(), kind) != order.end() && isSet(filters, kind);
    };
    // The leading columns of the indexes a filter can be read through
    // (store/ListingIndexes.cpp, the single-column index of 収入): each
    // index is read by the run of its leading columns that are set.
    static constexpr MasterKind kDescriptionIndex[] = {ledger::Description, ledger::Expense, ledger::Income};
    static constexpr MasterKind kExpenseIndex[] = {ledger::Expense, ledger::Income};
    static constexpr MasterKind kPaymentIndex[] = {ledger::Payment};
    static constexpr MasterKind kIncomeIndex[] = {ledger::Income};
    const std::span<const MasterKind> indexes[] = {kDescriptionIndex, kExpenseIndex, kPaymentIndex, kIncomeIndex};
    // The kept counts of descriptions and payments are of expense entries:
    // with an income filter, the run of such a name holds income entries
    // they do not count, so those indexes are read only with 支出 or 収入.
    const bool incomeSet = setHere(ledger::Income);
    std::optional<FilterIndex> fewest;
    for (std::span<const MasterKind> leading : indexes) {
        FilterIndex index;
        for (MasterKind kind : leading) {
            if (!setHere(kind))
                break;
            index.kinds.push_back(kind);
        }
        if (index.kinds.empty())
            continue;
        const bool countsHoldRun =
            !incomeSet || std::any_of(index.kinds.begin(), index.kinds.end(),
                                      [](MasterKind k) { return k == ledger::Income || k == ledger::Expense; });
        if (!countsHoldRun)
            continue;
        index.rows = MatchingEntries(filters, index.kinds, counts);
        if (!fewest || readCost(index) < readCost(*fewest) ||
            (readCost(index) == readCost(*fewest) && index.kinds.size() > fewest->kinds.size()))
            fewest = std::move(index);
    }
    return fewest;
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
