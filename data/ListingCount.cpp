#include "ListingCount.h"

#include "KeptSums.h"
#include "Listing.h"

#include <optional>

namespace data {

using ledger::MasterKind;

namespace {

// The rows the statement `sql` (its bound `values`) counts.
int countOf(store::Connection& db, const QString& sql, const QVariantList& values)
{
    store::Query q = db.select(sql, values);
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

std::optional<int> CountListing(store::Connection& db, const LedgerFile& file, const QString& start,
                                const QString& end, const ledger::CategoryNames& filters)
{
    using store::SumGroup;
    const SetFilters set = setFilters(filters);
    const MasterKind kind = set.last;
    if (set.count > 1 || (set.count == 1 && kind == ledger::Payment))
        return std::nullopt;
    const std::optional<KeptSums> kept = KeptSums::of(db, file, start.trimmed(), end.trimmed());
    if (!kept)
        return std::nullopt;
    const QString name = filters[kind].trimmed();
    if (set.count == 1 && (kind == ledger::Expense || kind == ledger::Income))
        return static_cast<int>(kept->total(NameGroup(kind), name).count);
    const long long expenses =
        set.count == 1 ? kept->total(NameGroup(kind), name).count : kept->total(SumGroup::Expenses).count;
    // The rows without an expense: 支出 empty or null, each an equality on
    // the index's column after the description (when filtered), so that
    // the index is read from the first such row to the last.
    const PeriodQuery others = BuildInOrderPeriodQuery(
        QStringLiteral("SELECT count(*) FROM ") + file.ledger(), start, end, filters, kListingFilterOrder,
        set.count == 1 ? QStringLiteral("適用") : QStringLiteral("支出"));
    return static_cast<int>(expenses) + countOf(db, others.sql + QStringLiteral(" AND 支出='' ;"), others.values) +
           countOf(db, others.sql + QStringLiteral(" AND 支出 IS NULL ;"), others.values);
}

}  // namespace data
