#include "ScreenCommands.h"

#include "app/Failure.h"
#include "logic/LedgerCommands.h"

#include <utility>

namespace ledger {
namespace {

// A command's question and action, run as every handler is: a failure to
// read the file shows its message, and the command is then not offered.
std::function<std::optional<QString>()> guardedSubject(std::optional<QString> (*subject)())
{
    return [subject] {
        std::optional<QString> now;
        RunHandler([&] { now = subject(); });
        return now;
    };
}

std::function<void()> guardedRun(void (*run)())
{
    return [run] { RunHandler(run); };
}

}  // namespace

void OfferScreenCommands(ui::Screen& screen)
{
    // One line per command: its name, its keys, what it names now, what it does.
    screen.setCommands({
        {QStringLiteral("元に戻す"), {ui::undoKeys()}, guardedSubject(StepToUndo), guardedRun(UndoLastStep)},
        {QStringLiteral("やり直し"), ui::redoKeys(), guardedSubject(StepToRedo), guardedRun(RedoLastStep)},
    });
}

}  // namespace ledger
