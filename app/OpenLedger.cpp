#include "OpenLedger.h"

#include "Clock.h"
#include "LedgerApp.h"
#include "store/Schema.h"
#include "ui/Interaction.h"

#include <memory>

namespace ledger {

store::LedgerTables LedgerTableNames() { return {Shared().LedgerTable, Shared().OldLedgerTable}; }

void OpenLedgerDatabase()
{
    const LedgerApp& s = Shared();
    std::unique_ptr<store::Connection> db;
    try {
        db = std::make_unique<store::Connection>(s.DbFileName);
    } catch (const store::DbError&) {
        // Noted only: the question below follows.
    }
    if (db) {
        std::optional<store::Query> oldRows = store::OpenOldLedger(*db, LedgerTableNames());
        if (oldRows)
            store::UpgradeLedger(*db, oldRows, LedgerTableNames());
        store::useWriteAheadLog(*db);
        return;
    }
    if (!ui::interaction().question(s.DbFileName + QStringLiteral("が見つかりません､新規作成しますか?")))
        return;
    store::CreateLedgerFile(s.DbFileName, s.CreationLocale, TodayText(), LedgerTableNames());
}

}  // namespace ledger
