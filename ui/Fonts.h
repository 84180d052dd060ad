#pragma once
// The two faces the screens name. They are mapped onto the installed
// Japanese fonts (IPA Mincho and the fixed-width IPA Gothic, whose full-width
// glyphs are twice as wide as the half-width ones, so byte-aligned columns
// line up).
#include <QFont>
#include <QSize>
#include <QString>

namespace ui {

inline const QString kMinchoFace = QStringLiteral("ＭＳ 明朝");
inline const QString kGothicFace = QStringLiteral("ＭＳ ゴシック");

// Registers the substitutes; called once before the first screen.
void installFontSubstitutes();

QFont minchoFont(double points);
QFont gothicFont(double points);

// `face` at the largest size up to its own, in quarter points, at which
// `widest` set on one line fits a label of `box` pixels: no wider than the
// box, and its glyphs' ink inside the box's height where a label centres
// the line.
QFont fittingFont(const QFont& face, const QSize& box, const QString& widest);

}  // namespace ui
