#pragma once
// The listing of the ledger in the entry screen's grid: its statement in
// one of the four sort orders, the plan that tells the engine which index
// to read, and the statement that reads a listed row's columns.
#include "LedgerFile.h"
#include "PeriodQuery.h"
#include "core/Categories.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace data {

enum SortOrder { ByDate = 0, ByDescription = 1, ByExpense = 2, ByPayment = 3 };

// The order clause appended to the listing statement for a sort order
// (anything but the four lists by date).
QString OrderClause(int sortOrder);

// The leading keys of the order clause that ends `sql` which the index the
// order is read through holds in order, each as the clause writes it
// ("日付 DESC"): the engine sorts only rows that agree in all of them.
// None when `sql` ends in no sort order's clause.
QStringList IndexedOrderKeys(const QString& sql);

using ListingQuery = PeriodQuery;

// The statement `listing` (ending in a sort order's clause) with every key
// of its clause reversed: its rows in exactly the opposite order, so that
// the listing's end is read from its last row on. None for a statement
// that ends in no sort order's clause.
std::optional<ListingQuery> ReversedListingQuery(const ListingQuery& listing);

// The filters of the listing, in the order their conditions are written.
inline constexpr ledger::MasterKind kListingFilterOrder[] = {ledger::Description, ledger::Expense, ledger::Income,
                                                             ledger::Payment};

// How many of the period's entries the listing's filters name.
using ListingCounts = PeriodCounts;

// Whether the counts can change the plan: a filter is set and the period is
// not narrow within the ledger's range. Only then is it worth reading them.
bool ListingCountsMatter(const QString& start, const QString& end, const ledger::CategoryNames& filters,
                         const DateRange& ledgerRange);

// The statement of one listing: the rowids of the rows of the period (both
// ends included, compared as texts) and of each filter that is set (not
// blank), every value bound, in the sort order. Reads nothing: the ledger's
// date range and the counts (none when the file keeps no sums for the
// period) decide which index the statement tells the engine to read.
//
// With the counts, the plan is the way of reading that visits the fewest
// rows before the grid's first fetch is done (MatchingEntries estimating
// the listing's rows): the index of the order's leading column in order
// (BuildInOrderPeriodQuery; a fetch of 256 of c listed rows among the n it
// holds reads about 256*n/c of them), or the index of the filters that
// name the fewest rows (BuildFilterIndexPeriodQuery), read in the listing's
// order where that index gives it, otherwise read whole and sorted. Without
// them, the period's plan (BuildPeriodQuery).
ListingQuery BuildListingQuery(const LedgerFile& file, const QString& start, const QString& end,
                               const ledger::CategoryNames& filters, int sortOrder, const DateRange& ledgerRange,
                               const std::optional<ListingCounts>& counts);

// Reads the counts from the sums the file keeps, on a connection of its
// own; none when no filter is set or the file keeps no sums for the period.
std::optional<ListingCounts> ReadListingCounts(const LedgerFile& file, const QString& start, const QString& end,
                                               const ledger::CategoryNames& filters);

// The one place the listing's plan is chosen: the counts are read only
// when they can change it (ListingCountsMatter), then the statement is
// built on them (BuildListingQuery).
ListingQuery PlanListing(const LedgerFile& file, const QString& start, const QString& end,
                         const ledger::CategoryNames& filters, int sortOrder, const DateRange& ledgerRange);

// The statement that reads the grid's columns of the ledger row whose
// rowid is bound.
QString ListingRowSql(const LedgerFile& file);

// The same statement as `listing` (made by BuildListingQuery) selecting
// the grid's columns of each row instead of its rowid, with the same
// conditions and order clause; an empty statement for any other.
ListingQuery ListingColumnsQuery(const LedgerFile& file, const ListingQuery& listing);

}  // namespace data
