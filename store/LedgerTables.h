#pragma once
// Whether a database file is a ledger of this program, judged by its tables
// alone: start-up asks before it changes anything in a file, so that a file
// of another program (or an empty database) is left exactly as it was.
#include "Connection.h"

#include <QString>

namespace store {

// True when the file holds 設定, 計算 and the masters 適用, 収入 and 支出,
// and either the current ledger `ledgerTable` with the master 支払, or the
// previous-version ledger `oldLedgerTable` without it.
bool holdsLedgerTables(Connection& connection, const QString& ledgerTable, const QString& oldLedgerTable);

}  // namespace store
