#include "ListingCount.h"

#include "KeptSums.h"
#include "Listing.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace data {

using ledger::MasterKind;

namespace {

// The most index entries a count reads before the listing's first row
// (about 60-70 ns each: 6-7 ms), and what a row looked up in the ledger
// costs beside one entry of an index read alone (bench/scroll_bench, Count).
constexpr int kCountedRows = 100'000;
constexpr double kLookupRows = 20;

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

// The columns an index holds beside the date, by the filter whose column
// leads it (store/ListingIndexes.cpp; the single-column index of 収入 holds
// no date): a count of filters among them reads that index alone.
bool indexHoldsAll(const FilterIndex& index, const ledger::CategoryNames& filters)
{
    const auto held = [&](MasterKind kind) {
        switch (index.kinds.front()) {
        case ledger::Description: return kind != ledger::Payment;
        case ledger::Expense: return kind == ledger::Expense || kind == ledger::Income;
        case ledger::Payment: return kind == ledger::Payment;
        case ledger::Income: return false;
        }
        return false;
    };
    return std::all_of(std::begin(ledger::kMasterKinds), std::end(ledger::kMasterKinds),
                       [&](MasterKind kind) { return filters[kind].trimmed().isEmpty() || held(kind); });
}

// The count of the listing's conditions read through the index of
// `index`'s filters, whose run holds about `rows` entries, or the date
// index when none is given; none when that count would read more than
// kCountedRows index entries (a row looked up in the ledger counting as
// kLookupRows), or finds more rows than that.
std::optional<int> countThroughIndex(store::Connection& db, const LedgerFile& file, const QString& start,
                                     const QString& end, const ledger::CategoryNames& filters,
                                     const std::optional<FilterIndex>& index, double rows)
{
    const double cost = index && !indexHoldsAll(*index, filters) ? rows * kLookupRows : rows;
    if (cost > kCountedRows)
        return std::nullopt;
    const QString head = QStringLiteral("SELECT 1 FROM ") + file.ledger();
    const PeriodQuery q =
        index ? BuildFilterIndexPeriodQuery(head, start, end, filters, kListingFilterOrder, *index)
              : BuildInOrderPeriodQuery(head, start, end, filters, kListingFilterOrder, QStringLiteral("日付"));
    const int counted = countOf(db,
                                QStringLiteral("SELECT count(*) FROM (") + q.sql + QStringLiteral(" LIMIT ") +
                                    QString::number(kCountedRows + 1) + QStringLiteral(") ;"),
                                q.values);
    return counted <= kCountedRows ? std::optional<int>(counted) : std::nullopt;
}

}  // namespace

std::optional<int> CountListing(store::Connection& db, const LedgerFile& file, const QString& start,
                                const QString& end, const ledger::CategoryNames& filters)
{
    using store::SumGroup;
    const SetFilters set = setFilters(filters);
    const MasterKind kind = set.last;
    const std::optional<KeptSums> kept = KeptSums::of(db, file, start.trimmed(), end.trimmed());
    if (!kept) {
        // Without the kept counts the size of a run is not known before it
        // is read: only the date index is counted, whose entries are those
        // of the period, up to kCountedRows of them.
        return set.count == 0 ? countThroughIndex(db, file, start, end, filters, std::nullopt, 0) : std::nullopt;
    }
    if (set.count > 1 || (set.count == 1 && kind == ledger::Payment)) {
        const PeriodCounts counts = kept->counts(filters);
        const std::optional<FilterIndex> index = ChooseFilterIndex(filters, kListingFilterOrder, counts);
        if (!index)
            return std::nullopt;
        // The run read is that of the index's leading names.
        const double run = MatchingEntries(filters, index->kinds, counts);
        return countThroughIndex(db, file, start, end, filters, index, run);
    }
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
