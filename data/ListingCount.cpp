#include "ListingCount.h"

#include "KeptSums.h"

#include <optional>

namespace data {

using ledger::MasterKind;

namespace {

// The statement's text up to its order clause, counted whole.
int countOfStatement(store::Connection& db, const QString& sql, const QVariantList& values)
{
    const qsizetype order = sql.lastIndexOf(QStringLiteral(" ORDER BY "));
    const QString conditions = order < 0 ? sql : sql.left(order);
    store::Query q = db.select(QStringLiteral("SELECT count(*) FROM (") + conditions + QStringLiteral(") ;"), values);
    return q.atEnd() ? 0 : q.value(0).toInt();
}

// How many filters are set, and the last of them.
struct SetFilters {
    int count = 0;
    MasterKind last = ledger::Description;
};

SetFilters setFilters(const ledger::CategoryNames& filters)
{
    SetFilters set;
    for (MasterKind kind : ledger::kMasterKinds) {
        if (!filters[kind].trimmed().isEmpty()) {
            ++set.count;
            set.last = kind;
        }
    }
    return set;
}

}  // namespace

int CountListing(store::Connection& db, const LedgerFile& file, const QString& start, const QString& end,
                 const ledger::CategoryNames& filters, const ListingQuery& listing)
{
    using store::SumGroup;
    const SetFilters set = setFilters(filters);
    const std::optional<KeptSums> kept =
        set.count <= 1 ? KeptSums::of(db, file, start.trimmed(), end.trimmed()) : std::nullopt;
    if (!kept)
        return countOfStatement(db, listing.sql, listing.values);
    const MasterKind kind = set.last;
    const QString name = filters[kind].trimmed();
    if (set.count == 1 && (kind == ledger::Expense || kind == ledger::Income))
        return static_cast<int>(kept->total(NameGroup(kind), name).count);
    const long long expenses =
        set.count == 1 ? kept->total(NameGroup(kind), name).count : kept->total(SumGroup::Expenses).count;
    // The rows without an expense, read through the index that leads with
    // 支出 (or 適用 and 支出 for a description filter), which holds the
    // dates.
    const bool byDescription = set.count == 1 && kind == ledger::Description;
    const PeriodQuery others = BuildInOrderPeriodQuery(
        QStringLiteral("SELECT 1 FROM ") + file.ledger(), start, end, filters, kListingFilterOrder,
        byDescription ? QStringLiteral("適用") : QStringLiteral("支出"));
    return static_cast<int>(expenses) +
           countOfStatement(db, others.sql + QStringLiteral(" AND (支出 IS NULL OR 支出='')"), others.values);
}

}  // namespace data
