#pragma once
// The identity of an entry as the importing compares it: the seven
// identity columns (日付, 収入, 支出, 単価, 個数, 適用, 支払) as the ledger
// compares them, both in the file and within it.
#include "Entries.h"

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <vector>

namespace store {
class Connection;
}  // namespace store

namespace data {

// Whether the ledger's identity query takes two entries for the same
// entry: texts as they are (the Japanese order ties only equal texts),
// numbers by value (so 0 and -0 are one); and a hash equal for two such.
bool SameIdentity(const Entry& a, const Entry& b);
std::size_t IdentityHash(const Entry& entry);

// For each of `entries`, whether the ledger holds its identity. The entries
// of one day are read once, through the index on 日付, and compared here
// with every entry of that day asked about: an import asks for many
// entries of each day, and the engine would compare each candidate row's
// names in the Japanese order, which ties only equal texts anyway. The
// numbers are compared first, as they are read, so the names of a row are
// looked at only when its unit price and quantity are those of an entry.
// A ledger read whole is read in ranges of rowids at once, on as many
// connections as it has `rowsPerReader` rows (at most three): the reads of
// a large ledger are what an import waits for longest.
inline constexpr qint64 kRowsPerReader = 200'000;
std::vector<bool> HeldInLedger(store::Connection& db, const LedgerFile& file, const std::vector<const Entry*>& entries,
                               qint64 rowsPerReader = kRowsPerReader);

}  // namespace data
