#pragma once
// A CSV export written to its file: under a temporary name beside the
// target, renamed into place only once every row is in it, so that a
// failure or a cancel leaves an existing file as it was and no part of a
// new one.
#include "CsvEncoding.h"
#include "CsvTables.h"

#include <QString>

#include <functional>

namespace data {

struct CsvWritten {
    enum Outcome {
        Written,
        Cancelled,     // the progress asked to stop
        NotEncodable,  // a text the encoding cannot hold; `detail` names its row
        Failed,        // the file could not be written; `detail` is the system's reason
    };
    Outcome outcome = Written;
    QString detail;
    long long rows = 0;
};

// Writes `table` to `path`. `keepGoing` is told the rows written so far,
// after each row; false stops the export.
CsvWritten WriteCsvFile(const CsvTable& table, const QString& path, CsvEncoding encoding,
                        const std::function<bool(long long rows)>& keepGoing);

}  // namespace data
