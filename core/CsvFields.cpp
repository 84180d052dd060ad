#include "CsvFields.h"

#include "NumberText.h"

#include <cmath>

namespace ledger {
namespace {

bool isBlank(QChar c) { return c.isSpace(); }

bool needsQuotes(const QString& text)
{
    if (text.isEmpty())
        return false;
    if (isBlank(text.front()) || isBlank(text.back()))
        return true;
    for (QChar c : text)
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n')
            return true;
    return false;
}

// "d.dddE+xx" or "-d.dddE-xx" written out in full.
QString withoutExponent(const QString& text)
{
    const qsizetype e = text.indexOf(u'E');
    const bool negative = text.startsWith(u'-');
    QString digits = text.mid(negative ? 1 : 0, e - (negative ? 1 : 0));
    digits.remove(u'.');
    // The point stands after the first digit, moved by the exponent.
    const int point = 1 + text.mid(e + 1).toInt();
    QString out = negative ? QStringLiteral("-") : QString();
    if (point <= 0) {
        out += u'.' + QString(-point, u'0') + digits;
    } else if (point >= digits.size()) {
        out += digits + QString(point - digits.size(), u'0');
    } else {
        out += digits.left(point) + u'.' + digits.mid(point);
    }
    return out;
}

}  // namespace

QString CsvField(const QString& text)
{
    if (!needsQuotes(text))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString CsvLine(const QStringList& fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += u',';
        line += CsvField(fields[i]);
    }
    line += QStringLiteral("\r\n");
    return line;
}

QString CsvNumber(double value)
{
    if (value == 0)
        return std::signbit(value) ? QStringLiteral("-0") : QStringLiteral("0");
    const QString exact = ExactDecimal(value);
    if (!std::isfinite(value) || !exact.contains(u'E'))
        return exact;
    return withoutExponent(exact);
}

}  // namespace ledger
