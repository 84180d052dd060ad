#include "OpenLedger.h"

#include "Clock.h"
#include "LedgerAidsAtStart.h"
#include "LedgerApp.h"
#include "store/CreationFile.h"
#include "store/FileAccess.h"
#include "store/LedgerAids.h"
#include "store/LedgerTables.h"
#include "store/Schema.h"
#include "ui/Interaction.h"

#include <QFileInfo>

#include <memory>

namespace ledger {
namespace {

// The file is there but cannot be used for writing: the user learns it
// before typing any entry, and nothing is made beside the file.
bool refusedForWriting(const QString& fileName)
{
    switch (store::writeAccess(fileName)) {
    case store::WriteAccess::Writable:
        return false;
    case store::WriteAccess::FileNotWritable:
        ui::interaction().message(
            QStringLiteral("%1 に書き込めません。ファイルが読み取り専用になっているか、このユーザーに読み書きの権限がありません。"
                           "ファイルの読み取り専用を外すか、書き込みできるフォルダーにコピーしてから起動し直してください。")
                .arg(fileName));
        return true;
    case store::WriteAccess::FolderNotWritable:
        ui::interaction().message(
            QStringLiteral("%1 のあるフォルダーに書き込めません。このプログラムは家計簿ファイルと同じフォルダーに"
                           "作業用のファイルを作ります。フォルダーに書き込みできるようにするか、"
                           "書き込みできるフォルダーにファイルをコピーしてから起動し直してください。")
                .arg(fileName));
        return true;
    }
    return true;
}

}  // namespace

store::LedgerTables LedgerTableNames() { return {Shared().LedgerTable, Shared().OldLedgerTable}; }

bool OpenLedgerDatabase()
{
    const LedgerApp& s = Shared();
    store::removeInterruptedCreations(s.DbFileName);
    if (QFileInfo::exists(s.DbFileName)) {
        if (refusedForWriting(s.DbFileName))
            return false;
        store::removeStaleLogFiles(s.DbFileName);
    }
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
        std::optional<store::Query> oldRows = store::OpenOldLedger(*db, LedgerTableNames());
        if (oldRows)
            store::UpgradeLedger(*db, oldRows, LedgerTableNames());
        store::useWriteAheadLog(*db);
        Shared().LedgerAidsKept = KeepLedgerAidsAtStart(*db);
        return true;
    }
    if (!ui::interaction().question(s.DbFileName + QStringLiteral("が見つかりません､新規作成しますか?")))
        return true;
    store::CreateLedgerFile(s.DbFileName, s.CreationLocale, TodayText(), LedgerTableNames());
    Shared().LedgerAidsKept = true;
    return true;
}

}  // namespace ledger
