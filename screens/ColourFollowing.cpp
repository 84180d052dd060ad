/*
 * Narrows announced data changes to those of the colour scheme and passes them to a loaded
 * screen's repaint.
 */
#include "ColourFollowing.h"

namespace ledger {

data::ChangeListening FollowColourScheme(const ui::Screen& screen, std::function<void()> applyColours)
{
    // `screen` is held by reference, so it must outlive the registration.
    return data::ListenToChanges([&screen, applyColours = std::move(applyColours)](const data::Changed& changed) {
        if (!changed.colourScheme || !screen.isLoaded())
            return;
        applyColours();
    });
}

}  // namespace ledger
