#include "Fonts.h"

#include <QFontMetricsF>
#include <QStringList>

namespace ui {
namespace {

bool fits(const QFont& font, const QSize& box, const QString& text)
{
    const QFontMetricsF m(font);
    if (m.horizontalAdvance(text) > box.width())
        return false;
    // A label centres the line's height in its own; what shows is the ink,
    // which may stand inside a line taller than the box.
    const double baseline = (box.height() - m.height()) / 2 + m.ascent();
    const QRectF ink = m.tightBoundingRect(text);
    return baseline + ink.top() >= 0 && baseline + ink.bottom() <= box.height();
}

}  // namespace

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

QFont fittingFont(const QFont& face, const QSize& box, const QString& widest)
{
    // Down from the face's own size, the first that fits.
    constexpr double kStep = 0.25;
    QFont f = face;
    for (double points = face.pointSizeF(); points > kStep; points -= kStep) {
        f.setPointSizeF(points);
        if (fits(f, box, widest))
            return f;
    }
    f.setPointSizeF(kStep);
    return f;
}

}  // namespace ui
