/*
 * Builds the entry screen's two backup commands, each running its action inside RunHandler so that
 * a failure is handled there.
 */
#include "BackupCommands.h"

#include "app/Failure.h"
#include "logic/backups/LedgerBackups.h"
#include "screens/entry/BackupListScreen.h"

namespace ledger {

std::vector<ui::Command> LedgerBackupCommands()
{
    return {
        {QStringLiteral("バックアップから戻す…"), {}, {}, [] { RunHandler([] { ShowBackupList(); }); }},
        {QStringLiteral("ファイルのコピーを保存…"), {}, {}, [] { RunHandler([] { SaveLedgerCopy(); }); }},
    };
}

}  // namespace ledger
