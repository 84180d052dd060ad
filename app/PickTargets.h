#pragma once
// Where a name picked from a pick list goes, found by the request code that
// opened the list. A screen with pick buttons registers its four fields
// under the base of its codes while it is loaded; the pick list writes into
// the field of the code's category without knowing the screen.
#include "core/Categories.h"
#include "interaction/Fields.h"

namespace ledger {

using PickFields = ByCategory<ui::Field*>;

// Registers the fields for the codes base + MasterKind, replacing any
// registered before under that base.
void RegisterPickTargets(int base, const PickFields& fields);
void UnregisterPickTargets(int base);

// The field of a request code, or nullptr when no loaded screen offers it.
ui::Field* PickTarget(int requestCode);

}  // namespace ledger
