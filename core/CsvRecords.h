#pragma once
// The records of a CSV text as RFC 4180 has them: fields separated by a
// comma (or a tab), a field in double quotes may hold the separator, a
// line break and a quote written twice; records end with CRLF or LF, and
// an empty line at the very end ends nothing. Every record keeps the line
// it began on, so that what is refused can be found in the file.
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace ledger {

struct CsvRecord {
    int line = 0;  // the line of the file the record begins on, from 1
    QStringList fields;
};

struct CsvRecords {
    std::vector<CsvRecord> records;
    // Set when the text ends inside a quoted field: the Japanese message
    // with the line the field began on. The records before it are kept.
    std::optional<QString> error;
};

CsvRecords ReadCsvRecords(const QString& text, QChar separator);

}  // namespace ledger
