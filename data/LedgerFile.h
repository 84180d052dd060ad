#pragma once
// Where the ledger lives: the database file and the names of its tables,
// handed as one value to every read and write of the data layer, so that no
// statement of it reads the program's shared state.
#include "store/Schema.h"

#include <QString>

namespace data {

struct LedgerFile {
    QString fileName;            // the database file, relative to the working directory
    store::LedgerTables tables;  // the ledger of this version and the previous version's
    // Whether the file keeps its sums beside the ledger for the whole
    // ledger, as start-up found it; without them every figure is read from
    // the ledger itself.
    bool sumsKept = false;

    const QString& ledger() const { return tables.ledger; }
};

}  // namespace data
