/*
 * Moves colours between the shared scheme, the form's samples and the ledger file. LoadColourForm
 * fills the samples from the scheme in memory, the clicks change only the form, and
 * SaveColourScheme writes what the samples show. SelectedRole is held beside the option group's
 * own state, and PaletteClicked compares the two.
 */
#include "ColourEditing.h"

#include "app/LedgerApp.h"
#include "app/SharedLedgerFile.h"
#include "data/Settings.h"

namespace ledger {

const std::array<long long, kPaletteSize>& ColourPalette()
{
    // Each value has red in its low byte: 8421631 is 128 * 65536 + 128 * 256 + 255, so blue 128,
    // green 128, red 255, a light red.
    static const std::array<long long, kPaletteSize> palette = {
        16777215, 12632256, 8421504,  // white and greys
        14737632, 4210752,  0,        //
        12632319, 8421631,  255,      // reds
        12640511, 8438015,  33023,    // oranges
        14745599, 8454143,  65535,    // yellows
        12648384, 8454016,  65280,    // greens
        16777152, 16777088, 16776960, // cyans
        16761024, 16744576, 16711680, // blues
        16761087, 16744703, 16711935, // magentas
        192,      128,      64,       // dark reds
        16576,    16512,    4210816,  // browns
        49344,    32896,    16448,    // olives
        49152,    32768,    16384,    // dark greens
        12632064, 8421376,  4210688,  // teals
        12582912, 8388608,  4194304,  // navies
        12583104, 8388736,  4194368,  // purples
    };
    return palette;
}

void LoadColourForm(ColourForm& f)
{
    for (int i = 0; i < kColourRoleCount; ++i)
        f.samples[static_cast<size_t>(i)]->setColour(RoleColourValue(static_cast<ColourRole>(i)));
    f.roles->setCurrent(0);
    f.SelectedRole = 0;
}

void SelectRole(ColourForm& f, int role) { f.SelectedRole = role; }

void SampleClicked(ColourForm& f, int role)
{
    f.roles->setCurrent(role);
    SelectRole(f, role);
}

void PaletteClicked(ColourForm& f, long long colour)
{
    // When the option turned on and SelectedRole differ, the click changes nothing.
    if (f.roles->current() == f.SelectedRole)
        f.samples[static_cast<size_t>(f.SelectedRole)]->setColour(colour);
}

void SaveColourScheme(const ColourForm& f)
{
    QStringList values;
    // The list follows the role order, the same order LoadColourScheme reads back by index.
    for (int i = 0; i < kColourRoleCount; ++i)
        values << QString::number(f.samples[static_cast<size_t>(i)]->colour());
    data::StoreColourScheme(SharedLedgerFile(), values, QStringLiteral("配色 登録"));
}

}  // namespace ledger
