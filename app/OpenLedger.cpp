#include "OpenLedger.h"

#include "Clock.h"
#include "LedgerApp.h"
#include "store/LedgerTables.h"
#include "store/Schema.h"
#include "ui/Interaction.h"

#include <memory>

namespace ledger {

bool OpenLedgerDatabase()
{
    const LedgerApp& s = Shared();
    std::unique_ptr<store::Connection> db;
    try {
        db = std::make_unique<store::Connection>(s.DbFileName);
    } catch (const store::DbError&) {
        // Noted only: the question below follows.
    }
    if (db) {
        // Nothing is written into a file before it is known to be a ledger:
        // neither the conversion nor the switch to the write-ahead log.
        if (!store::holdsLedgerTables(*db, s.LedgerTable, s.OldLedgerTable)) {
            db.reset();
            ui::interaction().message(
                QStringLiteral("%1 はこのプログラムの家計簿ファイルではありません。ファイルには手を加えていません。"
                               "別の名前に変えるか別のフォルダーに移してから起動し直すと、"
                               "新しい家計簿ファイルを作成できます。")
                    .arg(s.DbFileName));
            return false;
        }
        std::optional<store::Query> oldRows = store::OpenOldLedger(*db);
        if (oldRows)
            store::UpgradeLedger(*db, oldRows);
        store::useWriteAheadLog(*db);
        return true;
    }
    if (!ui::interaction().question(s.DbFileName + QStringLiteral("が見つかりません､新規作成しますか?")))
        return true;
    store::CreateLedgerFile(s.DbFileName, s.CreationLocale, TodayText());
    return true;
}

}  // namespace ledger
