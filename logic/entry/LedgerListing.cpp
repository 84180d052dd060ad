#include "LedgerListing.h"

#include "app/Failure.h"
#include "app/Period.h"
#include "app/SharedLedgerFile.h"
#include "data/ListingCount.h"
#include "store/TestHookPoints.h"

#include <QElapsedTimer>

namespace ledger {

LedgerGrid::LedgerGrid() : upkeep_([this] { RunHandler([this] { workWhenIdle(); }); })
{
    QObject::connect(&model_, &LedgerGridModel::countTaken, &model_, [this] { upkeep_.schedule(); });
}

LedgerGrid::~LedgerGrid() { close(); }

void LedgerGrid::open(const data::ListingQuery& query, const data::ListingCounter& counter, data::Counting counting)
{
    query_ = query;
    counter_ = counter;
    model_.setListing([this, counting] { return source_->open(query_, counter_, counting); });
    // An owed count is taken once the first rows are drawn, and the idle
    // reading follows it: nothing reads before that drawing.
    if (!model_.canFetchMore({}))
        upkeep_.schedule();
}

void LedgerGrid::refresh(const data::LedgerFile& file, const data::ListingQuery& query,
                         const data::ListingCounter& counter, data::Counting counting)
{
    if (!source_)
        source_ = std::make_unique<data::ListingSource>(file);
    // The last listing's snapshot ends before the new one is taken, so the
    // new listing sees every write made since.
    open(query, counter, counting);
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
    if (model_.canFetchMore({}))
        model_.fetchMore({});
    if (!readSlice())
        keepLogSmall();
}

void LedgerGrid::keepLogSmall()
{
    data::ListingRows* rows = model_.listing();
    if (!rows || !source_->logWantsCopy() || readSlice())
        return;
    if (!rows->renewSnapshot())
        open(query_, counter_, data::Counting::BeforeRows);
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
                       const CategoryNames& filters, data::Counting counting)
{
    const data::LedgerFile file = SharedLedgerFile();
    const data::ListingQuery query = data::PlanListing(file, start, end, filters, sortOrder, SharedLedgerRange());
    grid.refresh(file, query, [=](store::Connection& db) {
        return data::CountListing(db, file, start, end, filters);
    }, counting);
}

}  // namespace ledger
