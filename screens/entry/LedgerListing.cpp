#include "LedgerListing.h"

#include "app/KeptSums.h"
#include "app/LedgerApp.h"
#include "app/Failure.h"
#include "app/Period.h"
#include "store/LogUpkeep.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

namespace ledger {

namespace {

// Each sort order's clause, and the column leading it, whose index gives
// the order's rows in order; by SortOrder (anything else lists by date).
struct SortOrderText {
    const char16_t* clause;
    const char16_t* leading;
};
constexpr SortOrderText kSortOrders[] = {
    {u"ORDER BY 日付 DESC,支出,支払 ;", u"日付"},
    {u"ORDER BY 適用,支出,収入,日付 DESC,支払 ;", u"適用"},
    {u"ORDER BY 支出,収入,日付 DESC,支払 ;", u"支出"},
    {u"ORDER BY 支払,日付 DESC,支出,収入 ;", u"支払"},
};

const SortOrderText& sortOrderText(int sortOrder)
{
    return kSortOrders[sortOrder >= ByDate && sortOrder <= ByPayment ? sortOrder : ByDate];
}

QString orderColumnOf(int sortOrder) { return QString::fromUtf16(sortOrderText(sortOrder).leading); }

}  // namespace

QString OrderClause(int sortOrder) { return QString::fromUtf16(sortOrderText(sortOrder).clause); }

namespace {

// Whether every filter that is set names so many of the period's entries
// that reading the period in the listing's order meets a screenful of them
// sooner than sorting all of a filter's entries: c filtered of n entries,
// a fetch of 256 rows reads about 256*n/c of them in order, against c to
// sort. The counts come from the sums kept beside the ledger; without them
// (or with no filter set) none.
bool filtersNameManyEntries(const QString& start, const QString& end, const CategoryNames& filters)
{
    using store::SumGroup;
    if (std::all_of(std::begin(kMasterKinds), std::end(kMasterKinds),
                    [&](MasterKind kind) { return filters[kind].trimmed().isEmpty(); }))
        return false;
    store::Connection db(Shared().DbFileName);
    const auto kept = KeptSums::of(db, start.trimmed(), end.trimmed());
    if (!kept)
        return false;
    const double n = static_cast<double>(kept->total(SumGroup::Expenses).count + kept->total(SumGroup::Incomes).count);
    for (MasterKind kind : kMasterKinds) {
        const QString name = filters[kind].trimmed();
        if (name.isEmpty())
            continue;
        const auto c = static_cast<double>(kept->total(NameGroup(kind), name).count);
        if (c * c <= 256 * n)
            return false;
    }
    return true;
}

}  // namespace

ListingQuery BuildListingQuery(const QString& start, const QString& end, const CategoryNames& filters,
                               int sortOrder, const DateRange& ledgerRange)
{
    const QString head = QStringLiteral("SELECT rowid FROM ") + Shared().LedgerTable;
    const std::vector<std::pair<QString, QString>> conditions = {{QStringLiteral("適用"), filters.description},
                                                                 {QStringLiteral("支出"), filters.expense},
                                                                 {QStringLiteral("収入"), filters.income},
                                                                 {QStringLiteral("支払"), filters.payment}};
    // The index of 適用 goes on with 支出順's keys, so a description
    // filter gives 支出順's rows in order by itself.
    const bool filterIndexInOrder = sortOrder == ByExpense && !filters.description.trimmed().isEmpty();
    ListingQuery q = !filterIndexInOrder && !IsNarrowPeriod(start, end, ledgerRange) &&
                             filtersNameManyEntries(start, end, filters)
                         ? BuildInOrderPeriodQuery(head, start, end, conditions, orderColumnOf(sortOrder))
                         : BuildPeriodQuery(head, start, end, conditions, ledgerRange, sortOrder != ByDate);
    q.sql += QLatin1Char(' ') + OrderClause(sortOrder);
    return q;
}

QString ListingRowSql()
{
    QStringList columns;
    for (const GridColumn& c : kGridColumns)
        columns << QString::fromUtf16(c.name);
    return QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
           Shared().LedgerTable + QStringLiteral(" WHERE rowid=? ;");
}

LedgerGrid::LedgerGrid() : upkeep_([this] { RunHandler([this] { keepLogSmall(); }); }) {}

LedgerGrid::~LedgerGrid() { close(); }

void LedgerGrid::open(const ListingQuery& query)
{
    query_ = query;
    model_.setListing([this] {
        return std::make_unique<ListingRows>(*connection_, query_.sql, query_.values, ListingRowSql());
    });
    upkeep_.schedule();
}

void LedgerGrid::refresh(const QString& fileName, const ListingQuery& query)
{
    if (!connection_)
        connection_ = std::make_unique<store::Connection>(fileName);
    // The last listing's snapshot ends before the new one is taken, so the
    // new listing sees every write made since.
    open(query);
}

void LedgerGrid::keepLogSmall()
{
    ListingRows* rows = model_.listing();
    if (!rows || !(store::LogIsLarge(connection_->fileName()) || store::LogCopyOwed(connection_->fileName())))
        return;
    if (!rows->complete()) {
        rows->fetch(kUpkeepSliceRows);
        upkeep_.schedule();
        return;
    }
    if (!rows->renewSnapshot())
        open(query_);
}

void LedgerGrid::close()
{
    upkeep_.cancel();
    if (!connection_)
        return;
    // The listing's statements belong to the connection: let go of them
    // while the connection is still there.
    model_.setListing({});
    connection_.reset();
}

void RefreshLedgerList(LedgerGrid& grid, int sortOrder, const QString& start, const QString& end,
                       const CategoryNames& filters)
{
    grid.refresh(Shared().DbFileName, BuildListingQuery(start, end, filters, sortOrder, SharedLedgerRange()));
}

}  // namespace ledger
