#include "MasterListScreen.h"

#include "MasterEditScreen.h"
#include "MasterLists.h"
#include "MasterTexts.h"
#include "app/LedgerApp.h"
#include "ui/ScreenSlot.h"

namespace ledger {

MasterListScreen::MasterListScreen() : NameListScreen(QStringLiteral("RBN_LIST"), 1) {}

QString MasterListScreen::heading(MasterKind kind) const { return MasterListHeading(kind); }

void MasterListScreen::fill(MasterKind kind) { LoadMasterList(*List1, kind); }

// The chosen name goes to the maintenance screen, opened over this list,
// which stays as it is below it.
void MasterListScreen::choose()
{
    TakePickedName(*List1);
    ui::ShowScreen<MasterEditScreen>();
}

void ShowMasterList(MasterKind kind)
{
    Shared().ListRequest = RequestCode(MaintainMaster, kind);
    ui::ShowScreen<MasterListScreen>();
}

void MasterListScreen::back() { ui::UnloadScreen<MasterListScreen>(); }

}  // namespace ledger
