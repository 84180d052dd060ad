#pragma once
// The names of each master offered under the fields that take them, as
// they are typed in (ui/NamePopup.h).
#include "core/Categories.h"
#include "logic/masters/NameOffers.h"
#include "ui/WidgetFields.h"

namespace ledger {

// Each field of `fields` offers the names of its category's master from
// `offers`, which outlives the fields. A field reads its master (again,
// when the file has been written since) once it has the focus and nothing
// else waits, so that the first keystroke finds it read.
void OfferMasterNames(const ByCategory<ui::TextBox*>& fields, NameOffers& offers);

}  // namespace ledger
