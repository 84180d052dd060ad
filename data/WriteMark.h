#pragma once
// What tells whether a ledger was written since a copy of it was taken,
// read from the file itself and so from every copy of it too: the history
// of the user's steps (store/LedgerHistory.h). Every step, by this program
// or by another copy of it on the same file, raises the number of the
// newest step, and every undo and redo changes the number of steps undone;
// an undo and its redo leave the file, and the mark, as they were before.
#include <QString>

namespace data {

struct WriteMark {
    qlonglong newestStep = 0;
    qlonglong undone = 0;
    bool operator==(const WriteMark& other) const = default;
};

// The mark of `file`, whose ledger table is `ledgerTable`; a file without
// a history has the mark of none. Raises a store::DbError when the file
// cannot be read.
WriteMark writeMarkOf(const QString& file, const QString& ledgerTable);

}  // namespace data
