#pragma once
// The commands every screen offers in its menu and by its keys, beside the
// buttons of its panel.
#include "ui/CommandMenu.h"
#include "ui/Screen.h"

#include <QString>

#include <optional>
#include <vector>

namespace ledger {

// Gives `screen` the list of commands below, each run under the failure
// policy, followed by the screen's own (`own`), which run under it
// themselves.
void OfferScreenCommands(ui::Screen& screen, std::vector<ui::Command> own = {});

// While an undo or redo of these commands runs (and so while the screens
// hear what it changed), the name of the step it takes back or makes
// again, as the menu named it; nothing at every other time. A screen that
// follows an action of its own in its own way (the entry screen after its
// register, change or delete) follows the step's undo and redo the same way.
std::optional<QString> StepBeingReplayed();

}  // namespace ledger
