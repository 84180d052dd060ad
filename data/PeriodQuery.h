#pragma once
// The conditions every query over a period of the ledger shares: 日付 from
// the start to the end (both included, compared as texts) and each category
// filter that is set, every value bound.
#include "core/Categories.h"

#include <QString>
#include <QVariantList>

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace data {

// The category filters of a statement in the order its conditions are
// written: the figure's own order, which the engine's reading follows.
using CategoryOrder = std::span<const ledger::MasterKind>;
// Such an order made at run time (the filters of a figure that count),
// kept with the figure.
using CategoryList = std::vector<ledger::MasterKind>;

// The filters as columns and values, in the order of their conditions.
using ColumnFilters = std::vector<std::pair<QString, QString>>;

// The filters of `names` in `order`, each kind's column with its name.
ColumnFilters FiltersInOrder(const ledger::CategoryNames& names, CategoryOrder order);

struct PeriodQuery {
    QString sql;
    QVariantList values;
};

// The smallest and largest 日付 of the ledger, as 8-digit texts (empty for
// an empty ledger).
struct DateRange {
    QString first;
    QString last;
};

// `head` (a SELECT ... FROM the ledger) followed by " WHERE 日付>=? AND
// 日付<=?" and " AND <column>=?" for each filter whose trimmed value is not
// empty, in the order given, every text trimmed. The caller appends the
// rest of the statement.
//
// The engine keeps no statistics, so the text also tells it which index to
// read, without changing which rows it finds: over a period that is narrow
// within the ledger's range (below) the date index, the filter columns
// written +column; rows wanted in the order of a category column
// (`categoryOrder`) over a wider period come through that column's index in
// order, the date bounds written +日付; the index goes on with the order's
// next keys (store/ListingIndexes.h), so only rows that agree in all of
// them are left to sort, not the whole period. A column written +column
// keeps its collation.
PeriodQuery BuildPeriodQuery(const QString& head, const QString& start, const QString& end,
                             const ledger::CategoryNames& filters, CategoryOrder order, const DateRange& ledgerRange,
                             bool categoryOrder = false);

// How the texts of the period and filter fields go into a statement.
enum class FieldTexts {
    Trimmed,  // dates and filters trimmed; a blank filter is none
    AsTyped,  // dates and filters as typed; a blank filter is none
};

// The same conditions read through the index of `orderColumn` (日付 or a
// category column) in its order, whatever the period: every filter column
// but that one written +column. For filters that each name many of the
// period's rows, reading in order finds the first rows at once, where the
// index of a filter would give all its rows to be sorted first.

PeriodQuery BuildInOrderPeriodQuery(const QString& head, const QString& start, const QString& end,
                                    const ledger::CategoryNames& filters, CategoryOrder order,
                                    const QString& orderColumn, FieldTexts texts = FieldTexts::Trimmed);

// How many of the period's entries the filters name, as the sums kept
// beside the ledger count them: all of the period's entries, and the
// entries of each filter that is set (0 for one not set).
struct PeriodCounts {
    long long entries = 0;
    ledger::ByCategory<long long> named{};
};

// The filters whose index a statement over the period reads, and about how
// many rows that index gives (MatchingEntries of its filters): of the
// indexes whose leading columns the filters set, each read by the run of
// its leading columns that are set (適用,支出,収入; 支出,収入; 支払; 収入),
// the one whose run holds the fewest of the period's entries. Among the
// kinds of `order` that are set; none when none is.
struct FilterIndex {
    std::vector<ledger::MasterKind> kinds;  // their columns lead the index, in its order
    double rows = 0;
};
std::optional<FilterIndex> ChooseFilterIndex(const ledger::CategoryNames& filters, CategoryOrder order,
                                             const PeriodCounts& counts);

// About how many of the period's entries match every filter of `order` that
// is set, taking the names to fall on the entries independently of each
// other (at least one while every filter names some entry); none for an
// income and an expense filter together, which the program never writes
// into one entry.
double MatchingEntries(const ledger::CategoryNames& filters, CategoryOrder order, const PeriodCounts& counts);

// The same conditions read through the index of `index`'s filters: their
// columns written plain, every other filter column +column, the date
// bounds plain only where that index goes on with 日付 right after them
// (the index of 支払), so that the engine takes no other index.
PeriodQuery BuildFilterIndexPeriodQuery(const QString& head, const QString& start, const QString& end,
                                        const ledger::CategoryNames& filters, CategoryOrder order,
                                        const FilterIndex& index);

// The same conditions with no word on the index: the engine reads the rows
// as it does for the plainest form of the statement, and so adds up a sum's
// values in the same order, which tells in the last bit of a sum of
// fractions.
PeriodQuery BuildPlainPeriodQuery(const QString& head, const QString& start, const QString& end,
                                  const ledger::CategoryNames& filters, CategoryOrder order,
                                  FieldTexts texts = FieldTexts::Trimmed);

// Whether the period covers at most a twentieth of the ledger's date range:
// reading it through the date index then visits fewer rows than reading all
// rows of any but a rare category name.
bool IsNarrowPeriod(const QString& start, const QString& end, const DateRange& ledgerRange);

}  // namespace data
