#include "NameOffering.h"

#include "app/Failure.h"
#include "ui/NamePopup.h"

namespace ledger {

void OfferMasterNames(const ByCategory<ui::TextBox*>& fields, NameOffers& offers)
{
    for (MasterKind kind : kMasterKinds) {
        ui::TextBox* field = fields[kind];
        // A failure to read the master is the program's usual failure; the
        // field then offers nothing.
        auto* popup = new ui::NamePopup(field, [&offers, kind](const QString& typed) {
            std::vector<MatchableName> names;
            RunHandler([&] { names = offers.offered(kind, typed); });
            return names;
        });
        OnEvent(popup, &ui::NamePopup::entered, field, [&offers, kind] { offers.fieldEntered(kind); });
    }
}

}  // namespace ledger
