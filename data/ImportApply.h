#pragma once
// Carrying out an import's plan (ImportPlan.h): the rows to add stored in
// one transaction, all of them or none, as one step of the history under
// the name "取込 <file name> <n>件", so that one undo takes every row back.
// The names the rows bring reach their masters (AddMissingMasterNames), the
// mapping is remembered for the file's header (ImportMappings.h), and the
// kept sums follow the ledger as for every write.
#include "ImportPlan.h"

#include <optional>

namespace data {

struct ImportOutcome {
    int added = 0;
    // Rows the plan would add that the ledger came to hold meanwhile (another
    // copy of the program wrote them): skipped, as the plan skips them.
    int inLedgerSince = 0;
    // The earliest and latest dates added, to widen the period to (as the
    // entry row does after a register); nothing when nothing was added.
    std::optional<QString> earliest;
    std::optional<QString> latest;
};

// The name the history and its menu give the import of `fileName` of `count` rows.
QString ImportStepName(const QString& fileName, int count);

// Stores the rows of the plan that are to be added. `fileName` names the
// step (the file's name without its folder). A failure rolls everything
// back and is thrown on as the store's DbError.
ImportOutcome ApplyImport(const LedgerFile& file, const ImportPlan& plan, const QString& fileName);

}  // namespace data
