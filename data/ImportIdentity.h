#pragma once
// The identity of an entry as the importing compares it: the seven
// identity columns (日付, 収入, 支出, 単価, 個数, 適用, 支払) as the ledger
// compares them, both in the file and within it.
#include "Entries.h"

#include <QVariantList>

#include <memory>

namespace store {
class Connection;
class Cursor;
}  // namespace store

namespace data {

// A key equal for two entries exactly when the ledger's identity query
// takes them for the same entry: texts as they are (the Japanese order
// ties only equal texts), numbers by value (so 0 and -0 are one).
QString IdentityKey(const Entry& entry);

// Whether the ledger holds an entry, asked many times over through one
// prepared query (the identity query of the entry row).
class LedgerIdentities {
public:
    LedgerIdentities(store::Connection& db, const LedgerFile& file);
    ~LedgerIdentities();
    LedgerIdentities(const LedgerIdentities&) = delete;
    LedgerIdentities& operator=(const LedgerIdentities&) = delete;

    bool holds(const Entry& entry);

private:
    std::unique_ptr<store::Cursor> query_;
};

}  // namespace data
