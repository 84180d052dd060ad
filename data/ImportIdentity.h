#pragma once
// The identity of an entry as the importing compares it: the seven
// identity columns (日付, 収入, 支出, 単価, 個数, 適用, 支払) as the ledger
// compares them, both in the file and within it.
#include "Entries.h"

#include <QSet>
#include <QString>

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

// Whether the ledger holds an entry, asked for many entries. The entries of
// one day are read once, through the index on 日付, and compared here: an
// import asks for many entries of each day, and the engine would compare
// each candidate row's names in the Japanese order, which ties only equal
// texts anyway. Ask day by day (entries of one date together) so that each
// day is read once.
class LedgerIdentities {
public:
    LedgerIdentities(store::Connection& db, const LedgerFile& file);
    ~LedgerIdentities();
    LedgerIdentities(const LedgerIdentities&) = delete;
    LedgerIdentities& operator=(const LedgerIdentities&) = delete;

    bool holds(const Entry& entry);

private:
    std::unique_ptr<store::Cursor> day_;
    QString date_;  // the day whose identities are held
    bool dayRead_ = false;
    QSet<QString> identities_;
};

}  // namespace data
