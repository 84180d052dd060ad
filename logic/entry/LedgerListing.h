#pragma once
// The listing of the ledger in the entry screen's grid: the grid's data
// source, which reads the file through a connection of its own
// (data::ListingSource) that stays open while the screen is loaded.
#include "LedgerGridModel.h"
#include "core/Categories.h"
#include "data/LedgerFile.h"
#include "data/Listing.h"
#include "data/ListingSource.h"
#include "interaction/IdleWork.h"

#include <memory>

namespace ledger {

// The data source of the grid (Data1). Its connection stays open while
// the screen is loaded; each listing reads one snapshot of the file on it.
//
// After each listing, while the program is idle, it reads the rowids of
// the listing to its end a slice at a time, so that a jump to any row
// (Ctrl+End, the scroll bar's thumb dragged) finds its rowid read. Then it
// keeps the write-ahead log from growing on: a log grown large is copied
// back into the file, and the listing takes a new snapshot of the same
// rows, so that the log can start over (a snapshot cannot change under a
// listing still being read). A log that an earlier copy failed to bring
// back is copied at the next idle moments however small. When another
// program changed the file meanwhile, the listing is made again.
class LedgerGrid {
public:
    LedgerGrid();
    ~LedgerGrid();
    LedgerGridModel* model() { return &model_; }
    // Gives the model a new query on the file, counted by `counter`, and
    // reads it afresh; the rest of the rows are read while idle. Counted
    // when asked, nothing more is read until the count has been taken
    // (LedgerGridModel.h).
    void refresh(const data::LedgerFile& file, const data::ListingQuery& query,
                 const data::ListingCounter& counter = {}, data::Counting counting = data::Counting::BeforeRows);
    // Drops the listing and the connection.
    void close();
    // The statement of the listing shown (empty before the first).
    const data::ListingQuery& query() const { return query_; }
    // The idle work: a slice of the listing's rowids while any are left,
    // then the upkeep of the log; public for the tests and benchmarks that
    // run it without an event loop.
    void workWhenIdle();
    // The upkeep of the log alone.
    void keepLogSmall();

    // One slice of the idle work reads the listing's rowids a step of
    // rows at a time for at most this long, so that a key pressed
    // meanwhile waits less than a frame (some orders read a rowid in well
    // under a microsecond, others sort a few rows for each).
    static constexpr int kSliceMs = 4;
    static constexpr int kSliceStepRows = 500;

private:
    void open(const data::ListingQuery& query, const data::ListingCounter& counter, data::Counting counting);
    // Reads a slice of the listing's rowids and asks for the idle work
    // again, when any are left; returns whether it did.
    bool readSlice();

    std::unique_ptr<data::ListingSource> source_;
    data::ListingQuery query_;
    data::ListingCounter counter_;
    LedgerGridModel model_;
    ui::IdleWork upkeep_;
};

// Lists the ledger in the grid in the given sort order (data::SortOrder),
// on the plan data::PlanListing chooses, counted as `counting` says.
// Validates nothing and leaves the totals alone.
void RefreshLedgerList(LedgerGrid& grid, int sortOrder, const QString& start, const QString& end,
                       const CategoryNames& filters, data::Counting counting = data::Counting::BeforeRows);

}  // namespace ledger
