/*
 * Paints widgets from a table of colour roles, skipping absent roles; for a widget named twice,
 * the later line is applied last.
 */
#include "RoleColours.h"

#include "ui/Colours.h"

namespace ledger {

void ApplyRoleColours(std::initializer_list<RoleColours> table)
{
    for (const RoleColours& line : table) {
        for (QWidget* w : line.widgets) {
            if (line.background)
                ui::setBackground(w, RoleColour(*line.background));
            if (line.text)
                ui::setTextColour(w, RoleColour(*line.text));
        }
    }
}

}  // namespace ledger
