#pragma once
// RBN_COLR, the colour scheme screen: an option button and a sample for
// each of the ten colour roles, the palette, "登録" and "戻る".
#include "data/Changes.h"
#include "logic/colours/ColourEditing.h"
#include "ui/Screen.h"
#include "ui/WidgetFields.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <optional>

namespace ledger {

class ColourScreen : public ui::Screen {
    Q_OBJECT
public:
    ColourScreen();

    std::array<QRadioButton*, 10> Option1{};
    std::array<ui::SwatchLabel*, 10> Label2{};
    ui::Label* Label3;
    // The palette squares Label1(2) to Label1(49), at index k - 2.
    std::array<ui::SwatchLabel*, kPaletteSize> Label1{};
    QPushButton* Command1;  // 戻る
    QPushButton* Command2;  // 登録

    ColourForm& form() { return form_; }

protected:
    void load() override;

private:
    void applyColours();

    QButtonGroup* roleGroup_;
    std::optional<ui::ButtonGroupChoice> roleChoice_;
    ColourForm form_;
    ::data::ChangeListening colourFollowing_;
};

}  // namespace ledger
