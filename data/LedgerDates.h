#pragma once
// The ledger's date range as the file holds it.
#include "LedgerFile.h"
#include "store/Connection.h"

#include <QString>

#include <optional>

namespace data {

// The smallest and largest 日付 of the ledger among the dates between
// "00000000" and "99999999" as texts, trimmed; each none when the ledger
// has no such date.
struct LedgerDates {
    std::optional<QString> first;
    std::optional<QString> last;
};

// Reads them on a connection of its own; none when the statement yields no
// row at all.
std::optional<LedgerDates> ReadLedgerDates(const LedgerFile& file);
// The same of the table `ledgerTable`, read on `db`.
std::optional<LedgerDates> ReadLedgerDates(store::Connection& db, const QString& ledgerTable);

}  // namespace data
