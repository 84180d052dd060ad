#include "LedgerListing.h"

#include "app/Failure.h"
#include "app/Period.h"
#include "app/SharedLedgerFile.h"
#include "data/ListingCount.h"
#include "store/TestHookPoints.h"

#include <QElapsedTimer>

namespace ledger {

LedgerGrid::LedgerGrid() : upkeep_([this] { RunHandler([this] { workWhenIdle(); }); }) {}

LedgerGrid::~LedgerGrid() { close(); }

void LedgerGrid::open(const data::ListingQuery& query, const data::ListingCounter& counter)
{
    query_ = query;
    counter_ = counter;
    model_.setListing([this] { return source_->open(query_, counter_); });
    upkeep_.schedule();
}

void LedgerGrid::refresh(const data::LedgerFile& file, const data::ListingQuery& query,
                         const data::ListingCounter& counter)
{
    if (!source_)
        source_ = std::make_unique<data::ListingSource>(file);
    // The last listing's snapshot ends before the new one is taken, so the
    // new listing sees every write made since.
    open(query, counter);
}

bool LedgerGrid::readSlice()
{
    const data::ListingRows* rows = model_.listing();
    if (!rows || rows->complete())
        return false;
    QElapsedTimer slice;
    slice.start();
    do
        model_.readAhead(kSliceStepRows);
    while (model_.listing() == rows && !rows->complete() && !slice.hasExpired(kSliceMs));
    upkeep_.schedule();
    return true;
}

void LedgerGrid::workWhenIdle()
{
    if (store::hookpoints::readAheadHeld())
        return;
    if (!readSlice())
        keepLogSmall();
}

void LedgerGrid::keepLogSmall()
{
    data::ListingRows* rows = model_.listing();
    if (!rows || !source_->logWantsCopy() || readSlice())
        return;
    if (!rows->renewSnapshot())
        open(query_, counter_);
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
    const data::ListingQuery query = data::PlanListing(file, start, end, filters, sortOrder, SharedLedgerRange());
    grid.refresh(file, query, [=](store::Connection& db) {
        return data::CountListing(db, file, start, end, filters);
    });
}

}  // namespace ledger
