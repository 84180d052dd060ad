/*
 * Holds the one shared state, which comes into being at the first call of Shared() and lasts until
 * the process ends.
 */
#include "LedgerApp.h"

namespace ledger {

LedgerApp& Shared()
{
    static LedgerApp state;
    return state;
}

// Without a request the code counts as 0; a code of 203 gives the kind of value 3.
MasterKind RequestedMaster() { return static_cast<MasterKind>(Shared().ListRequest.value_or(0) % 10); }

void SetStartValues(const QString& creationLocale)
{
    LedgerApp& s = Shared();
    s = LedgerApp{};
    s.OldLedgerTable = QStringLiteral("ルバノ");
    s.DbFileName = QStringLiteral("ルバノ.MDB");
    s.LedgerTable = QStringLiteral("ルバノ3");
    s.WorkId = s.LedgerTable;
    s.CentreOffsetX = 0;
    s.CentreOffsetY = -140;
    s.CreationLocale = creationLocale;
}

}  // namespace ledger
