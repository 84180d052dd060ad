#include "TypedNumber.h"

#include "NumberText.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <string>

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

// A number of ASCII digits with a sign and a point at most, as files and
// the stored form write them, read the way the general path below reads
// it, without the copies that path makes: an import reads hundreds of
// thousands of them. Nothing when the text is any other or its value is no
// finite number; the general path then decides.
std::optional<double> plainNumber(const QString& text)
{
    const qsizetype n = text.size();
    if (n == 0 || n > 64)
        return std::nullopt;
    char body[66];
    qsizetype from = 0;
    const char16_t sign = text[0].unicode();
    if (sign == u'+' || sign == u'-')
        from = 1;
    int length = 0;
    int digits = 0;
    bool point = false;
    for (qsizetype i = from; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == u'.' && !point)
            point = true;
        else
            return std::nullopt;
        if (length == 0 && c == u'.')
            body[length++] = '0';
        body[length++] = static_cast<char>(c);
    }
    if (digits == 0)
        return std::nullopt;
    double value = 0;
    const auto read = std::from_chars(body, body + length, value);
    if (read.ec != std::errc() || read.ptr != body + length || !std::isfinite(value))
        return std::nullopt;
    return sign == u'-' ? -value : value;
}

}  // namespace

std::optional<double> TypedNumber(const QString& text)
{
    if (const auto plain = plainNumber(text))
        return plain;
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
