/*
 * Passes undo and redo on to the data layer for the shared ledger file, and reports a refusal to
 * the user.
 */
#include "LedgerCommands.h"

#include "app/SharedLedgerFile.h"
#include "data/History.h"
#include "interaction/Interaction.h"

namespace ledger {
namespace {

void tellOutcome(const data::StepOutcome& outcome)
{
    if (outcome.kind == data::StepOutcome::Refused)
        ui::interaction().message(outcome.message);
}

}  // namespace

std::optional<QString> StepToUndo() { return data::UndoStepName(SharedLedgerFile()); }

std::optional<QString> StepToRedo() { return data::RedoStepName(SharedLedgerFile()); }

void UndoLastStep()
{
    // Declared outside the block so it outlives the busy pointer: a refusal's message then opens
    // with the default pointer back.
    data::StepOutcome outcome;
    {
        // A rename's step may move many entries back.
        const ui::BusyPointer busy;
        outcome = data::UndoStep(SharedLedgerFile());
    }
    tellOutcome(outcome);
}

void RedoLastStep()
{
    data::StepOutcome outcome;
    {
        // Ends with the block, before tellOutcome can show a message.
        const ui::BusyPointer busy;
        outcome = data::RedoStep(SharedLedgerFile());
    }
    tellOutcome(outcome);
}

}  // namespace ledger
