#include "LedgerListing.h"

#include "app/LedgerApp.h"
#include "app/Period.h"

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
    ListingQuery q = BuildPeriodQuery(
        QStringLiteral("SELECT 日付,収入,支出,単価,個数,金額,適用,支払 FROM ") + Shared().LedgerTable, start, end,
        {{QStringLiteral("適用"), filters.description},
         {QStringLiteral("支出"), filters.expense},
         {QStringLiteral("収入"), filters.income},
         {QStringLiteral("支払"), filters.payment}},
        ledgerRange, sortOrder != ByDate);
    q.sql += QLatin1Char(' ') + OrderClause(sortOrder);
    return q;
}

LedgerGrid::LedgerGrid() = default;

LedgerGrid::~LedgerGrid() { close(); }

void LedgerGrid::refresh(const QString& fileName, const ListingQuery& query)
{
    if (connection_) {
        // The unfinished query of the last listing keeps its connection
        // reading the file as it was then; end it first, so the new listing
        // sees every write made since. With no query of ours reading, the
        // log of those writes can go back into the file.
        model_.setListing(QSqlQuery());
        store::emptyWriteAheadLog(*connection_);
    } else {
        connection_ = std::make_unique<store::Connection>(fileName);
    }
    model_.setListing(connection_->execute(query.sql, query.values, false));
}

void LedgerGrid::close()
{
    if (!connection_)
        return;
    // The model's result belongs to the connection's driver: let go of it
    // while the connection is still there.
    model_.setListing(QSqlQuery());
    connection_.reset();
}

void RefreshLedgerList(LedgerGrid& grid, int sortOrder, const QString& start, const QString& end,
                       const CategoryNames& filters)
{
    grid.refresh(Shared().DbFileName, BuildListingQuery(start, end, filters, sortOrder, SharedLedgerRange()));
}

}  // namespace ledger
