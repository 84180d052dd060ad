#include "MasterListScreen.h"

#include "MasterEditScreen.h"
#include "logic/masters/MasterLists.h"
#include "logic/masters/MasterTexts.h"
#include "app/LedgerApp.h"
#include "data/Changes.h"
#include "screens/ExportCommands.h"
#include "screens/ImportCommands.h"
#include "ui/ScreenSlot.h"

namespace ledger {
namespace {

// The list shows the names of the requested master: a write that changed
// them (a name registered, its remark overwritten, renamed, deleted on the
// maintenance screen) loads it anew, unloaded and shown again. It begins to
// listen after the entry screen, which is built first, so after a rename
// the entry screen is loaded anew before the list.
void followWrite(const data::Changed& changed)
{
    if (!changed.masters[RequestedMaster()] || !ui::LoadedScreen<MasterListScreen>())
        return;
    ui::UnloadScreen<MasterListScreen>();
    ui::ShowScreen<MasterListScreen>();
}

// The list's own commands: its master written to a file and read from one.
std::vector<ui::Command> listCommands()
{
    std::vector<ui::Command> commands = MasterExportCommands();
    for (ui::Command& c : MasterImportCommands())
        commands.push_back(std::move(c));
    return commands;
}

}  // namespace

MasterListScreen::MasterListScreen() : NameListScreen(QStringLiteral("RBN_LIST"), 1, listCommands())
{
    static const data::ChangeListening following = data::ListenToChanges(followWrite);
}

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
