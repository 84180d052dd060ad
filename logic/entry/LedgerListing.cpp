#include "LedgerListing.h"

#include "app/Failure.h"
#include "app/Period.h"
#include "app/SharedLedgerFile.h"

namespace ledger {

LedgerGrid::LedgerGrid() : upkeep_([this] { RunHandler([this] { keepLogSmall(); }); }) {}

LedgerGrid::~LedgerGrid() { close(); }

void LedgerGrid::open(const data::ListingQuery& query)
{
    query_ = query;
    model_.setListing([this] { return source_->open(query_); });
    upkeep_.schedule();
}

void LedgerGrid::refresh(const data::LedgerFile& file, const data::ListingQuery& query)
{
    if (!source_)
        source_ = std::make_unique<data::ListingSource>(file);
    // The last listing's snapshot ends before the new one is taken, so the
    // new listing sees every write made since.
    open(query);
}

void LedgerGrid::keepLogSmall()
{
    data::ListingRows* rows = model_.listing();
    if (!rows || !source_->logWantsCopy())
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
    if (!source_)
        return;
    // The listing's statements belong to the connection: let go of them
    // while the connection is still there.
    model_.setListing({});
    source_.reset();
}

void RefreshLedgerList(LedgerGrid& grid, int sortOrder, const QString& start, const QString& end,
                       const CategoryNames& filters)
{
    const data::LedgerFile file = SharedLedgerFile();
    grid.refresh(file, data::PlanListing(file, start, end, filters, sortOrder, SharedLedgerRange()));
}

}  // namespace ledger
