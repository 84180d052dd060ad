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

    const QString& ledger() const { return tables.ledger; }
};

}  // namespace data
