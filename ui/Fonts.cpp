#include "Fonts.h"

#include <QStringList>

namespace ui {

void installFontSubstitutes()
{
    QStringList mincho;
    mincho << QStringLiteral("IPAMincho") << QStringLiteral("IPA明朝");
    QFont::insertSubstitutions(kMinchoFace, mincho);
    QStringList gothic;
    gothic << QStringLiteral("IPAGothic") << QStringLiteral("IPAゴシック");
    QFont::insertSubstitutions(kGothicFace, gothic);
}

QFont minchoFont(double points)
{
    QFont f(kMinchoFace);
    f.setPointSizeF(points);
    return f;
}

QFont gothicFont(double points)
{
    QFont f(kGothicFace);
    f.setPointSizeF(points);
    f.setStyleHint(QFont::TypeWriter);
    return f;
}

}  // namespace ui
