#include "LedgerSummary.h"

namespace store {

bool LedgerSummaryInPlace(Connection&, const QString&) { return true; }

void BuildLedgerSummary(Connection&, const QString&) {}

}  // namespace store
