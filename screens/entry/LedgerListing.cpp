#include "LedgerListing.h"

#include "app/LedgerApp.h"
#include "app/Failure.h"
#include "app/Period.h"
#include "store/LogUpkeep.h"

#include <QStringList>

namespace ledger {

QString OrderClause(int sortOrder)
{
    switch (sortOrder) {
    case ByDescription:
        return QStringLiteral("ORDER BY 適用,支出,収入,日付 DESC,支払 ;");
    case ByExpense:
        return QStringLiteral("ORDER BY 支出,収入,日付 DESC,支払 ;");
    case ByPayment:
        return QStringLiteral("ORDER BY 支払,日付 DESC,支出,収入 ;");
    case ByDate:
    default:
        return QStringLiteral("ORDER BY 日付 DESC,支出,支払 ;");
    }
}

ListingQuery BuildListingQuery(const QString& start, const QString& end, const CategoryNames& filters,
                               int sortOrder, const DateRange& ledgerRange)
{
    ListingQuery q = BuildPeriodQuery(QStringLiteral("SELECT rowid FROM ") + Shared().LedgerTable, start, end,
                                      {{QStringLiteral("適用"), filters.description},
                                       {QStringLiteral("支出"), filters.expense},
                                       {QStringLiteral("収入"), filters.income},
                                       {QStringLiteral("支払"), filters.payment}},
                                      ledgerRange, sortOrder != ByDate);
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
    if (!rows || !store::LogIsLarge(connection_->fileName()))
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
