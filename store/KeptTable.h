#pragma once
// A table kept beside the ledger by triggers named after it.
#include <QString>

namespace store {

class Connection;

// Drops the table `table` and every trigger whose name begins with the
// table's name and '_' (those of older forms too).
void dropKeptTable(Connection& connection, const QString& table);

}  // namespace store
