#pragma once
// The connection the entry screen's grid reads its listings on. It stays
// open while the screen is loaded, so that each listing reads one snapshot
// of the file (ListingRows), and it is what the upkeep of the write-ahead
// log asks whether the log wants copying back.
#include "LedgerFile.h"
#include "Listing.h"
#include "ListingRows.h"

#include <memory>

namespace store {
class Connection;
}

namespace data {

class ListingSource {
public:
    // Opens a connection to `file`.
    explicit ListingSource(const LedgerFile& file);
    ~ListingSource();
    ListingSource(const ListingSource&) = delete;
    ListingSource& operator=(const ListingSource&) = delete;

    // A listing of `query` in a snapshot of its own, counted by `counter`
    // (when given), with no row read yet. It reads on this source's
    // connection: let go of it first.
    std::unique_ptr<ListingRows> open(const ListingQuery& query, const ListingCounter& counter = {},
                                      Counting counting = Counting::BeforeRows);

    // Whether the log has grown large, or an earlier copy failed to bring
    // it back into the file: the grid's upkeep then copies it at an idle
    // moment.
    bool logWantsCopy() const;

private:
    LedgerFile file_;
    QString rowSql_;
    std::unique_ptr<store::Connection> connection_;
};

}  // namespace data
