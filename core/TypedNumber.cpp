#include "TypedNumber.h"

#include "NumberText.h"

#include <QRegularExpression>

#include <cmath>

namespace ledger {
namespace {

QChar asciiOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0xFF01 && u <= 0xFF5E)  // full-width forms of ASCII
        return QChar(char16_t(u - 0xFF01 + 0x21));
    if (u == 0x2212 || u == 0x2010 || u == 0x2011 || u == 0x2013)  // minus sign, hyphens, en dash
        return QLatin1Char('-');
    if (u == 0x3000)
        return QLatin1Char(' ');
    return c;
}

// Removes sound digit grouping from the start of an ASCII number text;
// nothing when commas stand where grouping cannot.
std::optional<QString> withoutGrouping(const QString& text)
{
    if (!text.contains(QLatin1Char(',')))
        return text;
    static const QRegularExpression grouped(QStringLiteral("^([+-]?)([0-9]{1,3}(?:,[0-9]{3})+)(?![0-9,])(.*)$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const auto m = grouped.match(text);
    if (!m.hasMatch() || m.captured(3).contains(QLatin1Char(',')))
        return std::nullopt;
    QString digits = m.captured(2);
    digits.remove(QLatin1Char(','));
    return m.captured(1) + digits + m.captured(3);
}

// The text with full-width digits, signs, point, comma and exponent letters
// turned into their ASCII forms and blanks at both ends removed.
QString AsciiNumberText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        out += asciiOf(c);
    return out.trimmed();
}

}  // namespace

std::optional<double> TypedNumber(const QString& text)
{
    const auto plain = withoutGrouping(AsciiNumberText(text));
    if (!plain)
        return std::nullopt;
    const auto value = WholeNumber(*plain);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

double TypedLeadingNumber(const QString& text)
{
    const auto plain = withoutGrouping(AsciiNumberText(text));
    return LeadingNumber(plain ? *plain : AsciiNumberText(text));
}

}  // namespace ledger
