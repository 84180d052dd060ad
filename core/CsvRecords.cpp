#include "CsvRecords.h"

namespace ledger {

CsvRecords ReadCsvRecords(const QString& text, QChar separator)
{
    CsvRecords out;
    const QChar quote = QLatin1Char('"');
    const qsizetype n = text.size();
    qsizetype i = 0;
    int line = 1;
    while (i < n) {
        CsvRecord record;
        record.line = line;
        bool recordEnded = false;
        while (!recordEnded) {
            QString field;
            if (i < n && text[i] == quote) {
                const int fieldLine = line;
                ++i;
                bool closed = false;
                // The text up to each quote is taken whole, not a
                // character at a time.
                while (i < n) {
                    const qsizetype q = text.indexOf(quote, i);
                    const QStringView part = QStringView(text).sliced(i, (q < 0 ? n : q) - i);
                    line += static_cast<int>(part.count(QLatin1Char('\n')));
                    field += part;
                    if (q < 0) {
                        i = n;
                        break;
                    }
                    if (q + 1 < n && text[q + 1] == quote) {
                        field += quote;
                        i = q + 2;
                        continue;
                    }
                    i = q + 1;
                    closed = true;
                    break;
                }
                if (!closed) {
                    out.error = QStringLiteral("%1行目の引用符が閉じられていません").arg(fieldLine);
                    return out;
                }
                // Text after the closing quote (a"b"c) is kept as it stands
                // rather than lost: it is part of the field.
                while (i < n && text[i] != separator && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n'))
                    field += text[i++];
            } else {
                const qsizetype start = i;
                while (i < n && text[i] != separator && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n'))
                    ++i;
                field = text.sliced(start, i - start);
            }
            record.fields << field;
            if (i < n && text[i] == separator) {
                ++i;
                continue;
            }
            // The end of the record: CRLF, LF, a lone CR, or the end of the text.
            if (i < n && text[i] == QLatin1Char('\r'))
                ++i;
            if (i < n && text[i] == QLatin1Char('\n'))
                ++i;
            ++line;
            recordEnded = true;
        }
        out.records.push_back(std::move(record));
    }
    return out;
}

}  // namespace ledger
