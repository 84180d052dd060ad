/*
 * Builds CSV fields and lines as QStrings, with quotes only where the content calls for them.
 * Numbers go through the byte writer, so that both forms share one layout of digits.
 */
#include "CsvFields.h"

#include "CsvFieldBytes.h"

namespace ledger {
namespace {

bool isBlank(QChar c) { return c.isSpace(); }

bool needsQuotes(const QString& text)
{
    if (text.isEmpty())
        return false;
    // front() and back() need a character, which the empty test above ensures.
    if (isBlank(text.front()) || isBlank(text.back()))
        return true;
    for (QChar c : text)
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n')
            return true;
    return false;
}

}  // namespace

QString CsvField(const QString& text)
{
    if (!needsQuotes(text))
        return text;
    QString quoted = text;
    // Doubled before the outer pair is added, which must stay single.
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
    QByteArray text;
    AppendCsvNumber(text, value);
    return QString::fromLatin1(text);
}

}  // namespace ledger
