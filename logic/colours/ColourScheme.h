#pragma once
// The ten colour roles of the screens and the loading of the stored scheme.
#include <QColor>

namespace ledger {

// The roles in their fixed order; the index is the place in SchemeColours
// and the column of 設定 of the same name.
enum ColourRole {
    ScreenBackground = 0,  // 画面背景
    GuidanceText = 1,      // ｶﾞｲﾀﾞﾝｽ
    ListBackground = 2,    // ﾘｽﾄ背景
    ListText = 3,          // ﾘｽﾄ文字
    InputBackground = 4,   // 入力背景
    InputText = 5,         // 入力文字
    OptionBackground = 6,  // ｵﾌﾟｼｮﾝ背景
    OptionText = 7,        // ｵﾌﾟｼｮﾝ文字
    IncomeBar = 8,         // 収入ｸﾞﾗﾌ
    ExpenseBar = 9,        // 支出ｸﾞﾗﾌ
};

// Reads the ten roles from 設定 into SchemeColours; with no row there, says
// so ("設定ﾃｰﾌﾞﾙのﾚｺｰﾄﾞがありません") and keeps the values held.
void LoadColourScheme();

// A stored colour value (decimal text, red in the low byte) as a colour;
// a text that is no number, or was never loaded, is black.
QColor ColourFromText(const QString& text);

// The RGB value (red in the low byte) a stored colour text stands for.
long long ColourValueFromText(const QString& text);

// The colour of one role as loaded, and its RGB value.
QColor RoleColour(ColourRole role);
long long RoleColourValue(ColourRole role);

}  // namespace ledger
