#pragma once
// The commands every screen offers in its menu and by its keys, beside the
// buttons of its panel.
#include "ui/Screen.h"

namespace ledger {

// Gives `screen` the list of commands below, each run under the failure
// policy.
void OfferScreenCommands(ui::Screen& screen);

}  // namespace ledger
