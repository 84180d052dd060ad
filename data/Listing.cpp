#include "Listing.h"

#include "KeptSums.h"
#include "ListingRows.h"
#include "store/Connection.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

namespace data {

using ledger::CategoryNames;
using ledger::MasterKind;

namespace {

// Each sort order's clause, the column leading it, whose index gives the
// order's rows in order, and how many of the clause's keys that index
// holds in order (store/ListingIndexes.cpp); by SortOrder (anything else
// lists by date).
struct SortOrderText {
    const char16_t* clause;
    const char16_t* leading;
    int keysInIndex;
};
constexpr SortOrderText kSortOrders[] = {
    {u"ORDER BY 日付 DESC,支出,支払 ;", u"日付", 1},
    {u"ORDER BY 適用,支出,収入,日付 DESC,支払 ;", u"適用", 4},
    {u"ORDER BY 支出,収入,日付 DESC,支払 ;", u"支出", 3},
    {u"ORDER BY 支払,日付 DESC,支出,収入 ;", u"支払", 2},
};

const SortOrderText& sortOrderText(int sortOrder)
{
    return kSortOrders[sortOrder >= ByDate && sortOrder <= ByPayment ? sortOrder : ByDate];
}

QString orderColumnOf(int sortOrder) { return QString::fromUtf16(sortOrderText(sortOrder).leading); }

QString gridColumnList()
{
    QStringList columns;
    for (const GridColumn& c : kGridColumns)
        columns << QString::fromUtf16(c.name);
    return columns.join(QLatin1Char(','));
}

// What every listing statement begins with, selecting `columns`.
QString listingHead(const LedgerFile& file, const QString& columns)
{
    return QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + file.ledger();
}

bool anyFilterSet(const CategoryNames& filters)
{
    return std::any_of(std::begin(ledger::kMasterKinds), std::end(ledger::kMasterKinds),
                       [&](MasterKind kind) { return !filters[kind].trimmed().isEmpty(); });
}

// Whether every filter that is set names so many of the period's entries
// that reading in the listing's order meets a screenful sooner (c*c > 256*n).
bool filtersNameManyEntries(const CategoryNames& filters, const ListingCounts& counts)
{
    if (!anyFilterSet(filters))
        return false;
    const auto n = static_cast<double>(counts.entries);
    for (MasterKind kind : ledger::kMasterKinds) {
        if (filters[kind].trimmed().isEmpty())
            continue;
        const auto c = static_cast<double>(counts.named[kind]);
        if (c * c <= 256 * n)
            return false;
    }
    return true;
}

}  // namespace

QString OrderClause(int sortOrder) { return QString::fromUtf16(sortOrderText(sortOrder).clause); }

QStringList IndexedOrderKeys(const QString& sql)
{
    for (const SortOrderText& order : kSortOrders) {
        const QString clause = QString::fromUtf16(order.clause);
        if (!sql.endsWith(QLatin1Char(' ') + clause))
            continue;
        const QString keys = clause.sliced(9, clause.size() - 11);  // between "ORDER BY " and " ;"
        return keys.split(QLatin1Char(',')).mid(0, order.keysInIndex);
    }
    return {};
}

bool ListingMayReadInOrder(const QString& start, const QString& end, const CategoryNames& filters, int sortOrder,
                           const DateRange& ledgerRange)
{
    // The index of 適用 goes on with 支出順's keys, so a description
    // filter gives 支出順's rows in order by itself.
    const bool filterIndexInOrder = sortOrder == ByExpense && !filters.description.trimmed().isEmpty();
    return !filterIndexInOrder && !IsNarrowPeriod(start, end, ledgerRange) && anyFilterSet(filters);
}

ListingQuery BuildListingQuery(const LedgerFile& file, const QString& start, const QString& end,
                               const CategoryNames& filters, int sortOrder, const DateRange& ledgerRange,
                               const std::optional<ListingCounts>& counts)
{
    const QString head = listingHead(file, QStringLiteral("rowid"));
    const bool inOrder = ListingMayReadInOrder(start, end, filters, sortOrder, ledgerRange) && counts &&
                         filtersNameManyEntries(filters, *counts);
    ListingQuery q =
        inOrder ? BuildInOrderPeriodQuery(head, start, end, filters, kListingFilterOrder, orderColumnOf(sortOrder))
                : BuildPeriodQuery(head, start, end, filters, kListingFilterOrder, ledgerRange, sortOrder != ByDate);
    q.sql += QLatin1Char(' ') + OrderClause(sortOrder);
    return q;
}

std::optional<ListingCounts> ReadListingCounts(const LedgerFile& file, const QString& start, const QString& end,
                                               const CategoryNames& filters)
{
    using store::SumGroup;
    if (!anyFilterSet(filters))
        return std::nullopt;
    store::Connection db(file.fileName);
    const auto kept = KeptSums::of(db, file, start.trimmed(), end.trimmed());
    if (!kept)
        return std::nullopt;
    ListingCounts counts;
    counts.entries = kept->total(SumGroup::Expenses).count + kept->total(SumGroup::Incomes).count;
    for (MasterKind kind : ledger::kMasterKinds) {
        const QString name = filters[kind].trimmed();
        if (!name.isEmpty())
            counts.named[kind] = kept->total(NameGroup(kind), name).count;
    }
    return counts;
}

ListingQuery PlanListing(const LedgerFile& file, const QString& start, const QString& end,
                         const CategoryNames& filters, int sortOrder, const DateRange& ledgerRange)
{
    const std::optional<ListingCounts> counts = ListingMayReadInOrder(start, end, filters, sortOrder, ledgerRange)
                                                    ? ReadListingCounts(file, start, end, filters)
                                                    : std::nullopt;
    return BuildListingQuery(file, start, end, filters, sortOrder, ledgerRange, counts);
}

QString ListingRowSql(const LedgerFile& file)
{
    return listingHead(file, gridColumnList()) + QStringLiteral(" WHERE rowid=? ;");
}

ListingQuery ListingColumnsQuery(const LedgerFile& file, const ListingQuery& listing)
{
    const QString rowids = listingHead(file, QStringLiteral("rowid"));
    if (!listing.sql.startsWith(rowids))
        return {};
    return {listingHead(file, gridColumnList()) + listing.sql.mid(rowids.size()), listing.values};
}

}  // namespace data
