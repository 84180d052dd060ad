#pragma once
// The history of the program's writes to the ledger file, kept in the file
// beside the ledger (as the kept sums are), so that the last steps a user
// took can be taken back (undo) and made again (redo), also after the
// program was ended, killed or restarted.
//
// A step is one action of a user: a register (the entry and the names it
// added to the masters), a change, a delete, a master's register,
// overwrite, change (with every ledger entry it moved) or delete, a colour
// scheme store. Its write records, in the same transaction, the rows it
// wrote as they were before and after, under the step's name; an undo or
// redo is one transaction too, so a kill leaves the file before or after
// it. An undo checks first that the rows are still as the step left them
// (a second copy of the program or another tool may have changed them
// since) and is refused, the history as it was, when they are not. A new
// step drops the steps that could have been redone; the oldest steps past
// the limit are dropped.
//
// Every undo and redo announces what it changed (Changes.h), so the
// screens follow as after the action itself.
#include "LedgerFile.h"

#include <QString>

#include <optional>

namespace data {

// The name of the step an undo would take back (the newest one done) or a
// redo would make again (the oldest one undone), as the menu shows it
// after "元に戻す: " or "やり直し: "; nothing when there is none.
std::optional<QString> UndoStepName(const LedgerFile& file);
std::optional<QString> RedoStepName(const LedgerFile& file);

struct StepOutcome {
    enum Kind {
        Done,     // taken back or made again, and announced
        Nothing,  // no step to take back or make again
        Refused,  // the rows are no longer as the step left them
    };
    Kind kind = Nothing;
    // For Refused: the Japanese message to show, naming the entry (or the
    // master name, or the colour scheme) that was changed since.
    QString message;
};

StepOutcome UndoStep(const LedgerFile& file);
StepOutcome RedoStep(const LedgerFile& file);

}  // namespace data
