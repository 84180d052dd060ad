#pragma once
// The check a name of a category master passes before it is registered,
// whether typed on the maintenance screen or read from a file: a name that
// is empty once its blanks are removed is refused with the master's own
// message ("適用名を入力してください").
#include "Categories.h"

#include <QString>

#include <optional>

namespace ledger {

// "適用名を入力してください", "収入名を入力してください", ...
QString EmptyMasterNameMessage(MasterKind kind);

// The message of the check the name fails, or nothing when it passes.
std::optional<QString> FailedMasterNameCheck(MasterKind kind, const QString& name);

}  // namespace ledger
