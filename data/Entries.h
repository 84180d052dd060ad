#pragma once
// The ledger's entries as the entry row writes them: one entry inserted,
// the rows equal to an entry deleted, whether such rows exist, and the
// names an entry brings that its masters lack.
//
// An entry has no key: two rows are the same entry when they agree in 日付,
// 収入, 支出, 単価, 個数, 適用 and 支払 (金額 takes no part).
#include "Changes.h"
#include "LedgerFile.h"
#include "core/Categories.h"

#include <QString>
#include <QVariantList>

#include <memory>

namespace store {
class Connection;
}

namespace data {

// The values of one entry as they go to the file.
struct Entry {
    QString date;
    QString income;
    QString expense;
    double unitPrice = 0;
    double quantity = 0;
    double amount = 0;
    QString description;
    QString payment;
};

// The entry row's steps on one connection to the file, opened with the
// scope and closed with it. Each write is all or nothing, is one step of
// the history under `step` (the name the undo shows), and announces the
// entries (and the masters that took a name) once it is in the file.
class EntryWrites {
public:
    explicit EntryWrites(const LedgerFile& file);
    ~EntryWrites();
    EntryWrites(const EntryWrites&) = delete;
    EntryWrites& operator=(const EntryWrites&) = delete;

    // Whether the ledger holds a row equal to the entry in the seven identity columns.
    bool exists(const Entry& entry);
    // Inserts the entry and the names its masters lack, as one.
    void insert(const Entry& entry, const QString& step);
    // Deletes the rows equal to `old` and inserts `entry` with the names
    // its masters lack, as one: a failure between the two cannot lose the entry.
    void replace(const Entry& old, const Entry& entry, const QString& step);
    // Deletes the rows equal to the entry.
    void remove(const Entry& entry, const QString& step);

private:
    LedgerFile file_;
    std::unique_ptr<store::Connection> db_;
};

// The condition naming the rows of an entry's identity, with its '?'
// placeholders, and the values bound to them: the entry row's lookup,
// shared with whatever else asks for an entry.
const QString& EntryIdentityCondition();
QVariantList EntryIdentityValues(const Entry& entry);

// Adds each non-empty name that its master lacks, with an empty remark, on
// the caller's connection (and inside its transaction, if any); returns the
// masters that took a name.
Changed AddMissingMasterNames(store::Connection& db, const ledger::CategoryNames& names);

}  // namespace data
