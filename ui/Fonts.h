#pragma once
// The two faces the screens name. They are mapped onto the installed
// Japanese fonts (IPA Mincho and the fixed-width IPA Gothic, whose full-width
// glyphs are twice as wide as the half-width ones, so byte-aligned columns
// line up).
#include <QFont>
#include <QString>

namespace ui {

inline const QString kMinchoFace = QStringLiteral("ＭＳ 明朝");
inline const QString kGothicFace = QStringLiteral("ＭＳ ゴシック");

// Registers the substitutes; called once before the first screen.
void installFontSubstitutes();

QFont minchoFont(double points);
QFont gothicFont(double points);

}  // namespace ui
