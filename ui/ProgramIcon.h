#pragma once
// The program's icon on its windows. Decoding it and handing it to the
// window system costs a few milliseconds that the entry screen's first
// picture does not need, so start-up names it and sets it once that
// picture is drawn; a message, progress or dialog that comes before (a
// question at start-up, the first start's build) sets it first, so that no
// window of the program goes without.
#include <QString>

namespace ui {

// The icon to set, from a resource or file path; nothing is decoded yet.
void nameProgramIcon(const QString& path);
// Sets the named icon on the application's windows, once.
void showProgramIcon();

}  // namespace ui
