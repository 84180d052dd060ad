#pragma once
// Choosing the colours of the ten roles on the colour scheme screen: a role
// is selected by its option button or its sample, a palette square gives
// the selected role's sample its colour, and "登録" stores the ten samples.
#include "ColourScheme.h"
#include "interaction/Fields.h"

#include <array>

namespace ledger {

inline constexpr int kPaletteSize = 48;

// The palette, square k = 2 to 49 at index k - 2: sixteen columns of
// three shades, column c holding the squares 2 + 3c (top) to 4 + 3c.
const std::array<long long, kPaletteSize>& ColourPalette();

struct ColourForm {
    ui::OptionGroup* roles = nullptr;         // Option1(0) to Option1(9)
    std::array<ui::Swatch*, 10> samples{};    // Label2(0) to Label2(9)
    int SelectedRole = 0;
};

// The samples take the loaded scheme; the first role is selected.
void LoadColourForm(ColourForm& form);

// A click on an option button selects its role.
void SelectRole(ColourForm& form, int role);
// A click on a sample turns its role's option on and selects the role.
void SampleClicked(ColourForm& form, int role);
// A click on a palette square: the selected role's sample takes its
// colour, if that role's option is on.
void PaletteClicked(ColourForm& form, long long colour);

// "登録": the ten samples' colours written into 設定 by one statement.
void SaveColourScheme(const ColourForm& form);

}  // namespace ledger
