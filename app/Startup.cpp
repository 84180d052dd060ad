#include "Startup.h"

#include "Failure.h"
#include "LedgerApp.h"
#include "OpenLedger.h"
#include "screens/colours/ColourScheme.h"
#include "screens/entry/EntryScreen.h"
#include "ui/Interaction.h"

namespace ledger {

std::optional<int> Main(const QString& creationLocale)
{
    SetStartValues(creationLocale);
    try {
        if (!OpenLedgerDatabase())
            return kFailureStatus;
        // The colours must be in place before the first screen loads: every
        // screen takes them in its load only.
        LoadColourScheme();
        ui::ShowScreen<EntryScreen>();
    } catch (const store::DbError& error) {
        ui::interaction().message(FailureMessage(error));
        return kFailureStatus;
    }
    return std::nullopt;
}

}  // namespace ledger
