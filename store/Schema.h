#pragma once
// The tables of the ledger file, their creation with the sample rows, and
// the conversion of a previous-version file. Its indexes are named as
// IndexName.h tells.
#include "Connection.h"
#include "IndexName.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace store {

// The names of the ledger tables: the current one and the previous
// version's, which only a file still to be converted holds.
struct LedgerTables {
    QString ledger;
    QString oldLedger;
};

// "CREATE TABLE <ledgerTable> ( 日付 TEXT,収入 TEXT ..., 支払 TEXT ) ;", the
// category columns in the Japanese collating order.
QString buildLedgerTableSql(const QString& ledgerTable);

// The columns of 設定, in the order of the ten colour roles.
const QStringList& settingsColumns();

// Creates a new ledger file with every table, index and sample row, the
// sample entries dated `today`; all or nothing (see createDatabase).
void createLedgerFile(const QString& fileName, const QString& locale, const QString& today,
                      const LedgerTables& tables);

// The rows of the previous-version ledger, or nothing when the file holds
// none (the query fails, as a rule because the table does not exist).
std::optional<Query> openOldLedger(Connection& connection, const LedgerTables& tables);

// Converts a previous-version file whose old ledger `oldRows` was opened on
// `connection`: the current ledger with every old row and an empty 支払,
// the old ledger gone, the master 支払 with its two rows, 計算 emptied. One
// transaction: a failure leaves the file exactly as it was. A file that
// another instance converted meanwhile is left as it is.
void upgradeLedger(Connection& connection, std::optional<Query>& oldRows, const LedgerTables& tables);

}  // namespace store
