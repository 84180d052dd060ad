#include "SharedLedgerFile.h"

#include "LedgerApp.h"
#include "store/LedgerHold.h"

#include <QFileInfo>

namespace ledger {

data::LedgerFile SharedLedgerFile()
{
    const LedgerApp& s = Shared();
    return {.fileName = s.DbFileName, .tables = {.ledger = s.LedgerTable, .oldLedger = s.OldLedgerTable},
            .sumsKept = s.LedgerAidsKept};
}

void HoldLedgerFile()
{
    // Start-up goes on without a file the user declined to create, only
    // to end at the next step: nothing is made beside it then.
    if (QFileInfo::exists(Shared().DbFileName))
        store::holdLedger(Shared().DbFileName);
}

}  // namespace ledger
