#pragma once
// The mappings of CSV files remembered per header line, so that the next
// statement of the same bank maps itself. They are kept in the ledger file
// beside the ledger, as the history is, in a table of their own:
//
//   <ledger>_取込対応   見出し (the header's fields, one per line) and
//                       対応 (the mapping's text, core/ImportMapping.h).
//
// The table is made by the first import that remembers a mapping; a file
// without it simply remembers nothing yet. It is the importing's own note,
// not the user's data: no step of the history records it.
#include "LedgerFile.h"
#include "core/ImportMapping.h"

#include <optional>

namespace store {
class Connection;
}

namespace data {

QString ImportMappingsTable(const LedgerFile& file);

// The mapping remembered for this header, if any.
std::optional<ledger::ImportMapping> RememberedMapping(store::Connection& db, const LedgerFile& file,
                                                       const QStringList& header);

// Remembers the mapping for this header, on the caller's connection and
// inside its transaction (so that an import that fails remembers nothing).
void RememberMapping(store::Connection& db, const LedgerFile& file, const QStringList& header,
                     const ledger::ImportMapping& mapping);

}  // namespace data
