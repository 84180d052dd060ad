#include "ColourScreen.h"

#include "app/Failure.h"
#include "app/LedgerApp.h"
#include "screens/ScreenCommands.h"
#include "screens/ColourFollowing.h"
#include "screens/RoleColours.h"
#include "data/Settings.h"
#include "ui/Colours.h"
#include "ui/Controls.h"
#include "ui/Fonts.h"
#include "ui/ScreenSlot.h"
#include "ui/SwatchGrid.h"
#include "ui/TabOrder.h"

#include <iterator>
#include <vector>

namespace ledger {

ColourScreen::ColourScreen()
    : ui::Screen(QStringLiteral("RBN_COLR"), QStringLiteral("ルバノ配色"),
                 {Shared().CentreOffsetX, Shared().CentreOffsetY}, Stacking::OverOthers)
{
    QWidget* p = Picture1;
    roleGroup_ = new QButtonGroup(this);
    for (int i = 0; i < kColourRoleCount; ++i) {
        const QString role = data::ColourRoleNames()[i];
        Option1[i] = ui::makeOption(p, QStringLiteral("Option1_%1").arg(i), role);
        ui::useToolkitColours(Option1[i]);
        place(Option1[i], 600, 480 + 600 * i, 1935, 495);
        roleGroup_->addButton(Option1[i], i);
        Label2[i] = new ui::SwatchLabel(p);
        Label2[i]->setObjectName(QStringLiteral("Label2_%1").arg(i));
        Label2[i]->setAccessibleName(role + QStringLiteral("の色"));
        place(Label2[i], 2760, 480 + 600 * i, 615, 495);
    }
    roleChoice_.emplace(roleGroup_);

    Label3 = ui::makeLabel(p, QStringLiteral("Label3"),
                           QStringLiteral("ｵﾌﾟｼｮﾝﾎﾞﾀﾝを選択して下の配色ﾗﾍﾞﾙで色を設定して下さい"));
    Label3->setFont(ui::minchoFont(9.75));
    place(Label3, 3720, 2160, 5415, 375);

    // The palette is one stop for Tab; the arrows move among its squares
    // and Space or Enter chooses one, as a click on it does.
    auto* palette = new ui::SwatchGrid(this, 16, 3);
    for (int c = 0; c < 16; ++c) {
        for (int r = 0; r < 3; ++r) {
            const int k = 2 + 3 * c + r;
            auto* square = new ui::SwatchLabel(p);
            square->setObjectName(QStringLiteral("Label1_%1").arg(k));
            const long long value = ColourPalette()[static_cast<size_t>(k - 2)];
            square->setColour(value);
            square->setAccessibleName(QStringLiteral("配色 赤%1 緑%2 青%3")
                                          .arg(value & 0xFF)
                                          .arg((value >> 8) & 0xFF)
                                          .arg((value >> 16) & 0xFF));
            place(square, 4440 + 240 * c, 3120 + 240 * r, 255, 255);
            Label1[static_cast<size_t>(k - 2)] = square;
            palette->add(square, c, r);
        }
    }

    Command1 = ui::makeButton(p, QStringLiteral("Command1"), QStringLiteral("戻る"));
    place(Command1, 8400, 0, 1215, 495);
    Command2 = ui::makeButton(p, QStringLiteral("Command2"), QStringLiteral("登録"));
    place(Command2, 8400, 6360, 1215, 495);

    // "戻る" stands at the top of the panel, the roles down its left, the
    // palette to their right and "登録" at its foot. The palette's squares
    // go in the chain column by column; only the grid's one stop takes Tab.
    std::vector<QWidget*> order{Command1};
    order.insert(order.end(), std::begin(Option1), std::end(Option1));
    order.insert(order.end(), Label1.begin(), Label1.end());
    order.push_back(Command2);
    ui::setTabOrder(order);
    setBackButton(Command1);
    OfferScreenCommands(*this);
    // A scheme stored or taken back while the screen is open: its samples
    // show the scheme as it is now.
    colourFollowing_ = FollowColourScheme(*this, [this] {
        LoadColourForm(form_);
        applyColours();
    });

    form_.roles = &*roleChoice_;
    for (int i = 0; i < kColourRoleCount; ++i)
        form_.samples[static_cast<size_t>(i)] = Label2[i];

    OnEvent(roleGroup_, &QButtonGroup::idClicked, this, [this](int i) { SelectRole(form_, i); });
    for (int i = 0; i < kColourRoleCount; ++i)
        OnEvent(Label2[i], &ui::Label::clicked, this, [this, i] { SampleClicked(form_, i); });
    for (ui::SwatchLabel* square : Label1)
        OnEvent(square, &ui::Label::clicked, this, [this, square] { PaletteClicked(form_, square->colour()); });
    OnEvent(Command1, &QPushButton::clicked, this, [] { ui::UnloadScreen<ColourScreen>(); });
    OnEvent(this, &ui::Screen::closeRequested, this, [] { ui::UnloadScreen<ColourScreen>(); });
    OnEvent(Command2, &QPushButton::clicked, this, [this] {
        // The entry screen, which takes its colours in its load, follows
        // the stored scheme: it is loaded again over the scheme read back.
        SaveColourScheme(form_);
        ui::UnloadScreen<ColourScreen>();
    });
}

void ColourScreen::load()
{
    LoadColourForm(form_);
    applyColours();
}

void ColourScreen::applyColours()
{
    ApplyRoleColours({
        {{this, Picture1}, ScreenBackground, std::nullopt},
        {{Label3}, ScreenBackground, GuidanceText},
    });
}

}  // namespace ledger
