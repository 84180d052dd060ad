#pragma once
// The listing of the ledger in the entry screen's grid: its query, its four
// sort orders, and the grid's data source, which reads the file through a
// connection of its own that stays open while the screen is loaded.
#include "LedgerGridModel.h"
#include "app/Categories.h"
#include "app/PeriodQuery.h"
#include "store/Connection.h"
#include "ui/IdleWork.h"

#include <QString>
#include <QVariantList>

#include <array>
#include <memory>

namespace ledger {

enum SortOrder { ByDate = 0, ByDescription = 1, ByExpense = 2, ByPayment = 3 };

// The order clause appended to the listing query for a sort order.
QString OrderClause(int sortOrder);

using ListingQuery = PeriodQuery;

// The query of one listing: the rowids of the rows of the period (both
// ends included, compared as texts) and of each filter that is set (not
// blank), every value bound, in the sort order. The ledger's date range
// tells the engine which index to read.
ListingQuery BuildListingQuery(const QString& start, const QString& end, const CategoryNames& filters,
                               int sortOrder, const DateRange& ledgerRange);

// The statement that reads the grid's columns of the ledger row whose
// rowid is bound.
QString ListingRowSql();

// The data source of the grid (Data1). Its connection stays open while
// the screen is loaded; each listing reads one snapshot of the file on it.
//
// After each listing, once the program is idle, it keeps the write-ahead
// log from growing on: a log grown large is copied back into the file, and
// the listing takes a new snapshot of the same rows, so that the log can
// start over (the rows not read yet are read first, a slice at a time,
// since a snapshot cannot change under a listing still being read). A log
// that an earlier copy failed to bring back is copied at the next idle
// moments however small. When another program changed the file meanwhile,
// the listing is made again.
class LedgerGrid {
public:
    LedgerGrid();
    ~LedgerGrid();
    LedgerGridModel* model() { return &model_; }
    // Gives the model a new query on the file and reads it afresh; the
    // first rows are fetched as the grid shows them.
    void refresh(const QString& fileName, const ListingQuery& query);
    // Drops the listing and the connection.
    void close();
    // The upkeep of the log, run when idle; public for the tests and
    // benchmarks that run it without an event loop.
    void keepLogSmall();

    // Rows of the listing read in one slice of the upkeep.
    static constexpr int kUpkeepSliceRows = 20'000;

private:
    void open(const ListingQuery& query);

    std::unique_ptr<store::Connection> connection_;
    ListingQuery query_;
    LedgerGridModel model_;
    ui::IdleWork upkeep_;
};

// Lists the ledger in the grid in the given sort order. Validates nothing and
// leaves the totals alone.
void RefreshLedgerList(LedgerGrid& grid, int sortOrder, const QString& start, const QString& end,
                       const CategoryNames& filters);

}  // namespace ledger
