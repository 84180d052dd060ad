#pragma once
#include <QString>

#include <optional>

namespace ledger {

// Start-up, in order: the shared state, the ledger file (opened, converted
// or created), the colour scheme, then the entry screen, shown without
// waiting for it, and what is missing beside the ledger made while it shows
// (app/LedgerAidsAtStart.h). Returns the exit status when start-up stops at a
// failure, also one that the first screen's load reported and asked the
// program to end for (the screen is then unloaded again); nothing when the
// program goes on in the screens' handlers.
std::optional<int> Main(const QString& creationLocale);

// The whole program once the application object exists: the window icon
// and desktop entry, the fonts and the toolkit's translation, the message
// boxes, Main, then the event loop. Returns the exit status.
int RunProgram(const QString& creationLocale);

}  // namespace ledger
