#pragma once
// The matcher of what is typed into a name field over one master's names
// and remarks as the file holds them now, in the Japanese order of the
// names. Made afresh whenever the master is read again.
#include "LedgerFile.h"
#include "core/Categories.h"
#include "core/NameMatcher.h"

namespace data {

ledger::NameMatcher MasterNameMatcher(const LedgerFile& file, ledger::MasterKind kind);

}  // namespace data
