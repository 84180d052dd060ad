#include "PickListScreen.h"

#include "logic/masters/MasterLists.h"
#include "logic/masters/MasterTexts.h"
#include "app/LedgerApp.h"
#include "ui/ScreenSlot.h"

namespace ledger {

PickListScreen::PickListScreen() : NameListScreen(QStringLiteral("RBN_LIS2"), 10)
{
    // The list opens with the focus and nothing selected, often from an
    // Enter that pressed "◎": that Enter's repeat, or one more, must not
    // write an empty name over the field. "選択" still chooses whatever
    // is selected, nothing included, since pressing it is meant.
    List1->setEnterNeedsSelection(true);
}

QString PickListScreen::heading(MasterKind kind) const { return MasterNameCaption(kind); }

void PickListScreen::fill(MasterKind kind) { LoadPickList(*List1, kind); }

// The list closes first, so the calling screen is active again when its
// field takes the name; none of that screen's handlers runs for it.
void PickListScreen::choose()
{
    TakePickedName(*List1);
    const int code = Shared().ListRequest.value_or(0);
    ui::UnloadScreen<PickListScreen>();
    WritePickedName(code);
}

void ShowPickList(int requestCode)
{
    Shared().ListRequest = requestCode;
    ui::ShowScreen<PickListScreen>();
}

void PickListScreen::back() { ui::UnloadScreen<PickListScreen>(); }

}  // namespace ledger
