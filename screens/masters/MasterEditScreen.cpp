#include "MasterEditScreen.h"

#include "logic/masters/MasterTexts.h"
#include "app/Failure.h"
#include "app/LedgerApp.h"
#include "data/Changes.h"
#include "data/FileKeptOpen.h"
#include "app/SharedLedgerFile.h"
#include "interaction/Interaction.h"
#include "screens/ScreenCommands.h"
#include "screens/ColourFollowing.h"
#include "screens/RoleColours.h"
#include "logic/colours/ColourScheme.h"
#include "ui/Colours.h"
#include "ui/Controls.h"
#include "ui/Fonts.h"
#include "ui/ScreenSlot.h"
#include "ui/TabOrder.h"

namespace ledger {

MasterEditScreen::MasterEditScreen()
    : ui::Screen(QStringLiteral("RBN_MENT"), QStringLiteral("ﾏｽﾀﾒﾝﾃﾅﾝｽ"),
                 {Shared().CentreOffsetX, Shared().CentreOffsetY}, Stacking::OverOthers)
{
    QWidget* p = Picture1;
    const QFont fieldFont = ui::minchoFont(9);
    Label1 = ui::makeLabel(p, QStringLiteral("Label1"), QString());
    place(Label1, 720, 1920, 1455, 375);
    Text1 = ui::makeTextBox(p, QStringLiteral("Text1"), QString(), fieldFont);
    place(Text1, 2160, 1920, 5775, 405);
    Label2 = ui::makeLabel(p, QStringLiteral("Label2"), QString());
    place(Label2, 720, 2520, 1335, 375);
    Text2 = ui::makeTextBox(p, QStringLiteral("Text2"), QStringLiteral("備考"), fieldFont);
    place(Text2, 2160, 2520, 5775, 405);
    Label3 = ui::makeLabel(p, QStringLiteral("Label3"), QString());
    place(Label3, 720, 3120, 1335, 255);
    Text3 = ui::makeTextBox(p, QStringLiteral("Text3"), QString(), fieldFont);
    place(Text3, 2160, 3120, 5775, 405);
    Label1->setBuddy(Text1);
    Label2->setBuddy(Text2);
    Label3->setBuddy(Text3);

    Command2 = ui::makeButton(p, QStringLiteral("Command2"), QStringLiteral("登録"));
    place(Command2, 2160, 3840, 975, 375);
    Command4 = ui::makeButton(p, QStringLiteral("Command4"), QStringLiteral("変更"));
    place(Command4, 4560, 3840, 975, 375);
    Command3 = ui::makeButton(p, QStringLiteral("Command3"), QStringLiteral("削除"));
    place(Command3, 6960, 3840, 975, 375);
    Command1 = ui::makeButton(p, QStringLiteral("Command1"), QStringLiteral("戻る"));
    place(Command1, 8640, 6480, 975, 375);

    ui::setTabOrder({Text1, Text2, Text3, Command2, Command4, Command3, Command1});
    setBackButton(Command1);
    OfferScreenCommands(*this);
    colourFollowing_ = FollowColourScheme(*this, [this] { applyColours(); });

    form_ = MasterForm{.Text1 = Text1, .Text2 = Text2, .Text3 = Text3};

    // Each operation reads the master of the list request afresh.
    // The writes are told to the other screens only when the operation is
    // over and this screen's steps follow (finish).
    OnEvent(Command2, &QPushButton::clicked, this, [this] {
        data::ChangeHold written;
        finish(RegisterMasterName(form_, RequestedMaster()), written);
    });
    OnEvent(Command4, &QPushButton::clicked, this, [this] {
        // On a large ledger moving the entries and loading the entry screen
        // and the list anew take a moment: the busy pointer stays from the
        // click until both are back, and the file stays open meanwhile, so
        // that the reloads closing their connections copy no log back.
        const ui::BusyPointer busy;
        const data::FileKeptOpen open(SharedLedgerFile());
        data::ChangeHold written;
        finish(ChangeMasterName(form_, RequestedMaster()), written);
    });
    OnEvent(Command3, &QPushButton::clicked, this, [this] {
        data::ChangeHold written;
        finish(DeleteMasterName(form_, RequestedMaster()), written);
    });
    OnEvent(Command1, &QPushButton::clicked, this, [] { ui::UnloadScreen<MasterEditScreen>(); });
    OnEvent(this, &ui::Screen::closeRequested, this, [] { ui::UnloadScreen<MasterEditScreen>(); });
}

void MasterEditScreen::applyColours()
{
    ApplyRoleColours({
        {{this, Picture1}, ScreenBackground, std::nullopt},
        {{Label1, Label2, Label3}, ScreenBackground, GuidanceText},
        {{Text1, Text2, Text3}, InputBackground, InputText},
    });
}

void MasterEditScreen::load()
{
    applyColours();

    const MasterKind kind = RequestedMaster();
    Label2->setText(QStringLiteral("備考"));
    setWindowTitle(MasterEditCaption(kind));
    Label1->setText(MasterNameCaption(kind));
    Label3->setText(MasterNewNameCaption(kind));
    Text1->setAccessibleName(MasterNameCaption(kind));
    Text3->setAccessibleName(MasterNewNameCaption(kind));
    LoadMasterForm(form_, kind);
}

void MasterEditScreen::finish(MasterOutcome outcome, data::ChangeHold& written)
{
    // What the operation wrote is told first: the screens that show it
    // load anew, the entry screen (a renamed category moves entries) before
    // the master list. Then this screen closes.
    written.release();
    if (outcome == MasterOutcome::Stay)
        return;
    ui::UnloadScreen<MasterEditScreen>();
}

}  // namespace ledger
