#pragma once
// What a backup copy of the ledger holds, as the list of copies shows it:
// its number of entries and its period, read without changing the copy and
// without a pass over its entries (the kept sums give the count, the date
// index the period), so that a list of many copies of a large ledger
// comes up at once.
#include "LedgerDates.h"
#include "store/Schema.h"

#include <QString>

namespace data {

struct BackupFigures {
    bool readable = false;  // a ledger of this program that opens
    long long entries = 0;
    LedgerDates period;
};

// The figures of the copy `copyFile` of a ledger with the tables `tables`
// (a copy of the previous version's file: of its ledger). A copy that does
// not open or holds no ledger is not readable; nothing is raised.
BackupFigures ReadBackupFigures(const QString& copyFile, const store::LedgerTables& tables);

}  // namespace data
