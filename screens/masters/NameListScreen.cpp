/*
 * Builds the window common to the master lists and leaves its content and actions to the derived
 * screen. The constructor creates and places the controls once; load() then asks which master is
 * requested and has heading() and fill() supply the texts, so the request must be set before the
 * screen is shown. Button, list and close events all end in choose() or back().
 */
#include "NameListScreen.h"

#include "logic/masters/MasterTexts.h"
#include "app/Failure.h"
#include "app/LedgerApp.h"
#include "screens/ScreenCommands.h"
#include "screens/ColourFollowing.h"
#include "screens/RoleColours.h"
#include "ui/Controls.h"
#include "ui/Fonts.h"
#include "ui/TabOrder.h"

#include <utility>

namespace ledger {

NameListScreen::NameListScreen(const QString& name, int columns, std::vector<ui::Command> commands)
    : ui::Screen(name, QStringLiteral("一覧選択"), {Shared().CentreOffsetX, Shared().CentreOffsetY},
                 Stacking::OverOthers)
{
    QWidget* p = Picture1;
    Label1 = ui::makeLabel(p, QStringLiteral("Label1"), QString());
    Label1->setFont(ui::gothicFont(9));
    // The label reaches to 8655 and so runs under "選択", which spans 7680 to 8415; the button is
    // created later and therefore lies on top.
    place(Label1, 0, 0, 8655, 255);
    Command2 = ui::makeButton(p, QStringLiteral("Command2"), QStringLiteral("選択"));
    place(Command2, 7680, 0, 735, 375);
    Command1 = ui::makeButton(p, QStringLiteral("Command1"), QStringLiteral("戻る"));
    place(Command1, 8880, 0, 735, 375);
    List1 = new ui::ListBoxWidget(p, columns);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(ui::gothicFont(9));
    place(List1, 0, 360, 9615, 6360);
    // The heading starts where the items' text does, inside the list's
    // frame and the margin its items leave, so "備考" stands over the remarks.
    Label1->setContentsMargins(List1->textLeft(), 0, 0, 0);
    // As the panel reads; the list takes the focus at load, so the arrows
    // move through it at once.
    ui::setTabOrder({Command2, Command1, List1});
    setBackButton(Command1);
    OfferScreenCommands(*this, std::move(commands));
    colourFollowing_ = FollowColourScheme(*this, [this] { applyColours(); });

    // choose() and back() are pure virtual here, so they are called only from event handlers, once
    // the derived object is complete, and never directly in this constructor.
    OnEvent(Command2, &QPushButton::clicked, this, [this] { choose(); });
    OnEvent(List1, &ui::ListBoxWidget::chosen, this, [this] { choose(); });
    OnEvent(Command1, &QPushButton::clicked, this, [this] { back(); });
    OnEvent(this, &ui::Screen::closeRequested, this, [this] { back(); });
}

void NameListScreen::applyColours()
{
    ApplyRoleColours({
        {{this, Picture1}, ScreenBackground, std::nullopt},
        {{Label1}, ScreenBackground, GuidanceText},
        {{List1}, ListBackground, ListText},
    });
}

void NameListScreen::load()
{
    applyColours();

    const MasterKind kind = RequestedMaster();
    setWindowTitle(MasterListCaption(kind));
    Label1->setText(heading(kind));
    List1->setAccessibleName(MasterListCaption(kind));
    fill(kind);
    List1->setFocus();
}

// The items are gone after this, so a derived choose() has to take the picked name before it
// unloads the screen.
void NameListScreen::unload() { List1->clear(); }

}  // namespace ledger
