#pragma once
// A row the engine yields as one line of a CSV file in UTF-8, read in place
// from the engine's values: the line CsvLine gives for the row's fields,
// without a QString made for each value.
#include "store/Cursor.h"

#include <QByteArray>

namespace data {

// Which columns of a row hold numbers, written as CsvNumber writes them.
using NumberColumns = bool (*)(int column);

// Appends the first `columns` values of `row`'s current row to `line` as
// one line, CR LF included: a text as it is stored, a number of a number
// column in the form that reads back exactly, a null as the empty field,
// any other value as its text.
void AppendCsvRow(QByteArray& line, const store::Cursor& row, int columns, NumberColumns isNumber);

}  // namespace data
