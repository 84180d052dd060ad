#pragma once
// The indexes of the file in the Japanese order (the masters' unique name
// indexes, the ledger's category indexes, the work tables' 適用) and the
// record of the comparison that last built them.
//
// Earlier versions kept the sort keys of a connection's texts in a cache
// that, once a few thousand distinct texts had been compared on one
// connection, could let go of a key while a comparison still used it; the
// comparison then answered wrongly and an insert could put an index entry
// out of order, where a look-up no longer finds it. Such an index holds
// every row still, only misplaced: walked in its order, it shows an entry
// after one it should come before, and rebuilding it from its table mends
// it.
//
// The file records in its header's user version (which nothing else uses)
// that its indexes in the Japanese order were all built by the sound
// comparison: 0 in every file written by an earlier version, however few
// its names, since the cache's life was a connection's and which texts it
// saw cannot be told from the file.
#include "Connection.h"

#include <QStringList>

namespace store {

// Whether the file records that every index in the Japanese order was
// built by the sound comparison (a read of the header, no write).
bool japaneseIndexesSound(Connection& connection);

// Records it; inside the caller's transaction, for a file whose indexes
// were all just made (a new or converted file) or rebuilt.
void markJapaneseIndexesSound(Connection& connection);

// Walks every index in the Japanese order in its order, but those named in
// `madeAfresh` (about to be dropped and made again), and rebuilds from its
// table each one whose entries are found out of order; inside the caller's
// transaction. An index in order is left as it is: walking it costs a
// fraction of rebuilding it. The caller records that they are sound once
// those made afresh are in place too.
void mendJapaneseIndexes(Connection& connection, const QStringList& madeAfresh = {});

}  // namespace store
