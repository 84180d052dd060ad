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
                while (i < n) {
                    const QChar c = text[i];
                    if (c == quote) {
                        if (i + 1 < n && text[i + 1] == quote) {
                            field += quote;
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    if (c == QLatin1Char('\n'))
                        ++line;
                    field += c;
                    ++i;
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
                while (i < n && text[i] != separator && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n'))
                    field += text[i++];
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
