#pragma once
// A screen's colours as one table: each line names widgets and the colour
// roles of their background and of their text, and one call paints them
// all from the scheme as loaded. Every screen's load applies its table.
#include "logic/colours/ColourScheme.h"

#include <initializer_list>
#include <iterator>
#include <optional>
#include <vector>

class QWidget;

namespace ledger {

struct RoleColours {
    std::vector<QWidget*> widgets;
    std::optional<ColourRole> background;  // none: the background is left as it is
    std::optional<ColourRole> text;        // none: the text colour is left as it is
};

// The widgets of an array of controls, as one line's list.
template <class Controls>
std::vector<QWidget*> WidgetsOf(const Controls& controls)
{
    return std::vector<QWidget*>(std::begin(controls), std::end(controls));
}

// Paints every widget of every line with its roles' colours, in the order
// of the table.
void ApplyRoleColours(std::initializer_list<RoleColours> table);

}  // namespace ledger
