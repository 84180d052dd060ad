#include "ScreenCommands.h"

#include "app/Failure.h"
#include "logic/LedgerCommands.h"

#include <QScopedValueRollback>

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

std::optional<QString> replayedStep;

// An undo or redo, with the name of its step kept for the screens that
// hear it. The name is asked first, as the menu asks it.
std::function<void()> guardedReplay(std::optional<QString> (*subject)(), void (*replay)())
{
    return [subject, replay] {
        RunHandler([&] {
            const QScopedValueRollback replaying(replayedStep, subject());
            replay();
        });
    };
}

}  // namespace

std::optional<QString> StepBeingReplayed() { return replayedStep; }

void OfferScreenCommands(ui::Screen& screen, std::vector<ui::Command> own)
{
    // One line per command: its name, its keys, what it names now, what it does.
    std::vector<ui::Command> commands{
        {QStringLiteral("元に戻す"), {ui::undoKeys()}, guardedSubject(StepToUndo),
         guardedReplay(StepToUndo, UndoLastStep)},
        {QStringLiteral("やり直し"), ui::redoKeys(), guardedSubject(StepToRedo),
         guardedReplay(StepToRedo, RedoLastStep)},
    };
    for (ui::Command& c : own)
        commands.push_back(std::move(c));
    screen.setCommands(std::move(commands));
}

}  // namespace ledger
