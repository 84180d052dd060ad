#pragma once
// A page cache large enough for one large write, for as long as it lasts.
#include "DbConnection.h"

namespace store {

// Enlarges the connection's page cache while a write of many rows runs and
// puts the previous size back after. A row added to a large ledger goes
// into each of its indexes; with the default cache of a few megabytes the
// pages of those descents are dropped and read again from the operating
// system at every row. The size follows the file: the whole file when it
// is small, at most kLargestBytes, so that the program's memory stays
// within bounds on a ledger of millions of entries (a write then lets
// pages out to its log as it goes). The file is read mapped meanwhile
// (MappedReads.h): the pages the write only reads on its way down are not
// copied at all. While the whole file fits in that room, the engine's
// temporary files (the journal of one statement's changes, the
// connection's own tables) are kept in memory too: a statement that writes
// much of the file would otherwise write them to the disk besides the file
// and its log, only to throw them away; for a larger file they would take
// as much memory as the pages the statement changes. Changing where they
// are kept drops the connection's own tables: the cache is to be made
// before any of them.
class LargeWriteCache {
public:
    explicit LargeWriteCache(Connection& connection);
    ~LargeWriteCache();
    LargeWriteCache(const LargeWriteCache&) = delete;
    LargeWriteCache& operator=(const LargeWriteCache&) = delete;

    static constexpr qlonglong kLargestBytes = 40LL * 1024 * 1024;

private:
    Connection& connection_;
    qlonglong previous_ = 0;
    qlonglong previousMapped_ = 0;
    qlonglong previousTemporary_ = 0;
    bool inMemory_ = false;  // the temporary files kept in memory meanwhile
};

}  // namespace store
