#pragma once
// The sums of the ledger by period, kept by triggers.
#include "Connection.h"

#include <QString>

namespace store {

bool LedgerSummaryInPlace(Connection& connection, const QString& ledgerTable);
// Inside the caller's transaction.
void BuildLedgerSummary(Connection& connection, const QString& ledgerTable);

}  // namespace store
