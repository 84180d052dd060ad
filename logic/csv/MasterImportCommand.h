#pragma once
// The master list's import, without widgets: the file chosen in the open
// dialog, what it would do summed up in one question (the names to add,
// those registered with another remark, the refused lines with their
// reasons), a second question whether those remarks are to be replaced,
// then the names stored as one step.
#include "core/Categories.h"

#include <QString>

namespace ledger {

// The refused lines a summary lists one by one; the rest are counted.
inline constexpr int kListedRefusals = 10;

void ImportMasterCsv(MasterKind kind);

}  // namespace ledger
