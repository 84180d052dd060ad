#include "SharedLedgerFile.h"

#include "LedgerApp.h"

namespace ledger {

data::LedgerFile SharedLedgerFile()
{
    const LedgerApp& s = Shared();
    return {.fileName = s.DbFileName, .tables = {.ledger = s.LedgerTable, .oldLedger = s.OldLedgerTable},
            .sumsKept = s.LedgerAidsKept};
}

}  // namespace ledger
