#pragma once
// What the commands of every screen's menu do (undo and redo of the
// ledger's steps), without widgets: the screens list them with their keys
// (screens/ScreenCommands.h).
#include <QString>

#include <optional>

namespace ledger {

// The step an undo would take back and a redo would make again, as the
// menu names it; nothing when there is none.
std::optional<QString> StepToUndo();
std::optional<QString> StepToRedo();

// Takes back the newest step done, or makes the oldest undone step again;
// the screens follow through the data layer's announcements. A step whose
// rows were changed since (by another copy of the program or another tool)
// is refused with the data layer's message, the history left as it was.
// With no step to take back or make again, nothing happens.
void UndoLastStep();
void RedoLastStep();

}  // namespace ledger
