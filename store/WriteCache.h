#pragma once
// A page cache large enough for one large write, for as long as it lasts.
#include "DbConnection.h"

namespace store {

// Enlarges the connection's page cache while a write of many rows runs and
// puts the previous size back after. A row added to a large ledger goes
// into each of its indexes; with the default cache of a few megabytes the
// pages of those descents are dropped and read again from the operating
// system at every row. The size follows the file: the whole file when it
// is small, at most kLargestBytes. The file is read mapped meanwhile
// (MappedReads.h): the pages the write only reads on its way down are not
// copied at all. The engine's temporary files (the journal of one
// statement's changes, the connection's own tables) are kept in memory
// meanwhile: a statement that writes much of a large file would otherwise
// write tens of megabytes to the disk besides the file and its log, only to
// throw them away. Changing where they are kept drops the connection's own
// tables: the cache is to be made before any of them.
class LargeWriteCache {
public:
    explicit LargeWriteCache(Connection& connection);
    ~LargeWriteCache();
    LargeWriteCache(const LargeWriteCache&) = delete;
    LargeWriteCache& operator=(const LargeWriteCache&) = delete;

    static constexpr qlonglong kLargestBytes = 256LL * 1024 * 1024;

private:
    Connection& connection_;
    qlonglong previous_ = 0;
    qlonglong previousMapped_ = 0;
    qlonglong previousTemporary_ = 0;
};

}  // namespace store
