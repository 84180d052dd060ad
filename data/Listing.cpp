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
// lists by date). Each clause ends in the rowid, so that rows agreeing in
// every key come in the order they were written, whichever way the engine
// reads them: the order is then one, and the statement with every key
// reversed gives exactly its rows backwards.
struct SortOrderText {
    const char16_t* clause;
    const char16_t* leading;
    int keysInIndex;
};
constexpr SortOrderText kSortOrders[] = {
    {u"ORDER BY 日付 DESC,支出,支払,rowid ;", u"日付", 1},
    {u"ORDER BY 適用,支出,収入,日付 DESC,支払,rowid ;", u"適用", 4},
    {u"ORDER BY 支出,収入,日付 DESC,支払,rowid ;", u"支出", 3},
    {u"ORDER BY 支払,日付 DESC,支出,収入,rowid ;", u"支払", 2},
};

const SortOrderText& sortOrderText(int sortOrder)
{
    return kSortOrders[sortOrder >= ByDate && sortOrder <= ByPayment ? sortOrder : ByDate];
}

QString orderColumnOf(int sortOrder) { return QString::fromUtf16(sortOrderText(sortOrder).leading); }

// The category whose column leads a sort order; none for 日付順.
std::optional<MasterKind> leadingKind(int sortOrder)
{
    switch (sortOrder) {
    case ByDescription: return ledger::Description;
    case ByExpense: return ledger::Expense;
    case ByPayment: return ledger::Payment;
    default: return std::nullopt;
    }
}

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

// The rows a fetch of the grid's first screen wants (the grid's first
// fetch): reading in order stops once it has found them.
constexpr double kFirstFetch = 256;

// What a row read out of the listing's order costs beside one read in it:
// its sort keys are looked up in the ledger and put in a sort before the
// first row comes out (an income's 14,000 entries read and sorted take
// about 19 ms, the 18,000 of the date index read in order before its
// first fetch about 7 ms: bench/listing_bench, FirstScreen).
constexpr double kSortedRowCost = 2;

// About what a way of reading costs before the first fetch is done, in
// rows read in order: a run of `rows` index entries of which `matching`
// are the listing's, read in the listing's order (stopping at the fetch's
// rows) or not (all of them read and sorted first).
double rowsVisited(double rows, double matching, bool inListingOrder)
{
    if (!inListingOrder)
        return rows * kSortedRowCost;
    return matching > kFirstFetch ? rows * kFirstFetch / matching : rows;
}

// Whether the index of the filters `kinds` (their columns fixed by the
// filters) gives the rows in the listing's order (store/ListingIndexes.cpp):
// 適用's index goes on with 支出順's keys, 支払's with 日付 DESC, which
// leads 日付順 and follows 支払 in 支払順.
bool filterIndexInOrder(const std::vector<MasterKind>& kinds, int sortOrder)
{
    switch (kinds.front()) {
    case ledger::Description: return sortOrder == ByDescription || sortOrder == ByExpense;
    case ledger::Expense: return sortOrder == ByExpense;
    case ledger::Payment: return sortOrder == ByPayment || sortOrder == ByDate;
    case ledger::Income: break;
    }
    return false;
}

// Whether reading the index of the order's leading column in order (with a
// filter on that column, only its run) costs less before the first fetch
// than reading the index of the filters that name the fewest rows.
bool orderIndexCostsLess(const CategoryNames& filters, int sortOrder, const ListingCounts& counts)
{
    const double matching = MatchingEntries(filters, kListingFilterOrder, counts);
    const auto leading = leadingKind(sortOrder);
    const bool leadingSet = leading && !filters[*leading].trimmed().isEmpty();
    const double orderRows = static_cast<double>(leadingSet ? counts.named[*leading] : counts.entries);
    const auto byFilter = ChooseFilterIndex(filters, kListingFilterOrder, counts);
    return !byFilter || rowsVisited(orderRows, matching, true) <=
                            rowsVisited(byFilter->rows, matching, filterIndexInOrder(byFilter->kinds, sortOrder));
}

}  // namespace

QString OrderClause(int sortOrder) { return QString::fromUtf16(sortOrderText(sortOrder).clause); }

namespace {

// The keys of a sort order's clause, each as the clause writes it.
QStringList clauseKeys(const QString& clause)
{
    return clause.sliced(9, clause.size() - 11).split(QLatin1Char(','));  // between "ORDER BY " and " ;"
}

// The sort order whose clause ends `sql`, if any.
const SortOrderText* endingOrder(const QString& sql)
{
    for (const SortOrderText& order : kSortOrders)
        if (sql.endsWith(QLatin1Char(' ') + QString::fromUtf16(order.clause)))
            return &order;
    return nullptr;
}

}  // namespace

QStringList IndexedOrderKeys(const QString& sql)
{
    const SortOrderText* order = endingOrder(sql);
    return order ? clauseKeys(QString::fromUtf16(order->clause)).mid(0, order->keysInIndex) : QStringList();
}

std::optional<ListingQuery> ReversedListingQuery(const ListingQuery& listing)
{
    const SortOrderText* order = endingOrder(listing.sql);
    if (!order)
        return std::nullopt;
    const QString clause = QString::fromUtf16(order->clause);
    QStringList reversed;
    for (const QString& key : clauseKeys(clause))
        reversed << (key.endsWith(QStringLiteral(" DESC")) ? key.chopped(5) : key + QStringLiteral(" DESC"));
    return ListingQuery{listing.sql.chopped(clause.size()) + QStringLiteral("ORDER BY ") +
                            reversed.join(QLatin1Char(',')) + QStringLiteral(" ;"),
                        listing.values};
}

bool ListingCountsMatter(const QString& start, const QString& end, const CategoryNames& filters,
                         const DateRange& ledgerRange)
{
    return !IsNarrowPeriod(start, end, ledgerRange) && anyFilterSet(filters);
}

ListingQuery BuildListingQuery(const LedgerFile& file, const QString& start, const QString& end,
                               const CategoryNames& filters, int sortOrder, const DateRange& ledgerRange,
                               const std::optional<ListingCounts>& counts)
{
    const QString head = listingHead(file, QStringLiteral("rowid"));
    const bool planned = ListingCountsMatter(start, end, filters, ledgerRange) && counts;
    ListingQuery q;
    if (!planned)
        q = BuildPeriodQuery(head, start, end, filters, kListingFilterOrder, ledgerRange, sortOrder != ByDate);
    else if (orderIndexCostsLess(filters, sortOrder, *counts))
        q = BuildInOrderPeriodQuery(head, start, end, filters, kListingFilterOrder, orderColumnOf(sortOrder));
    else
        q = BuildFilterIndexPeriodQuery(head, start, end, filters, kListingFilterOrder,
                                        *ChooseFilterIndex(filters, kListingFilterOrder, *counts));
    q.sql += QLatin1Char(' ') + OrderClause(sortOrder);
    return q;
}

std::optional<ListingCounts> ReadListingCounts(const LedgerFile& file, const QString& start, const QString& end,
                                               const CategoryNames& filters)
{
    if (!anyFilterSet(filters))
        return std::nullopt;
    store::Connection db(file.fileName);
    const auto kept = KeptSums::of(db, file, start.trimmed(), end.trimmed());
    if (!kept)
        return std::nullopt;
    return kept->counts(filters);
}

ListingQuery PlanListing(const LedgerFile& file, const QString& start, const QString& end,
                         const CategoryNames& filters, int sortOrder, const DateRange& ledgerRange)
{
    const std::optional<ListingCounts> counts = ListingCountsMatter(start, end, filters, ledgerRange)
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
