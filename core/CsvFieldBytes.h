#pragma once
// The fields of a CSV line written as UTF-8 bytes straight onto the line,
// for exports of many rows: the same fields as CsvField and CsvNumber give,
// without a QString made for each of them.
#include <QByteArray>

#include <string_view>

namespace ledger {

// Appends the UTF-8 text `utf8` to `line` as CsvField writes it (in quotes
// when it holds a comma, a quote, a line break or blanks at either end,
// quotes doubled). Returns false, appending nothing, when `utf8` is no
// well-formed UTF-8: such bytes are to be read as text first.
bool AppendCsvField(QByteArray& line, std::string_view utf8);

// Appends `value` to `line` as CsvNumber writes it.
void AppendCsvNumber(QByteArray& line, double value);

}  // namespace ledger
