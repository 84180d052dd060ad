#pragma once
// A screen shown over the entry screen takes its colours at load. The
// stored scheme can change while it is open (an undo or redo of a scheme
// store, run from this screen's menu or keys): the screen then applies the
// scheme as stored, without loading anew, so what it shows stays.
#include "data/Changes.h"
#include "ui/Screen.h"

#include <functional>

namespace ledger {

// While `screen` is loaded, every announced change of the scheme runs
// `applyColours`. The scheme itself is read back once per change by the
// entry screen's follower, which hears it first: the entry screen is made
// before any screen shown over it, and the listeners are told in the order
// they began to listen. The screen keeps the registration.
[[nodiscard]] data::ChangeListening FollowColourScheme(const ui::Screen& screen, std::function<void()> applyColours);

}  // namespace ledger
