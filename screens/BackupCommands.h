#pragma once
// The backups in the entry screen's menu: "バックアップから戻す…" (the list
// of the copies, a restore from one) and "ファイルのコピーを保存…".
#include "ui/CommandMenu.h"

#include <vector>

namespace ledger {

std::vector<ui::Command> LedgerBackupCommands();

}  // namespace ledger
