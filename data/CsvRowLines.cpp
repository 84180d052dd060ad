/*
 * Builds a row's CSV line straight from the cursor's values in the caller's buffer; a value goes
 * through a QString only when no direct form applies.
 */
#include "CsvRowLines.h"

#include "core/CsvFieldBytes.h"
#include "core/CsvFields.h"

namespace data {
namespace {

void appendValue(QByteArray& line, const store::RowValue& value, bool numberColumn)
{
    using Type = store::RowValue::Type;
    switch (value.type()) {
    // Nothing is appended, so the field stays empty between its commas.
    case Type::Null:
        return;
    case Type::Text:
        // Bytes that are no well-formed UTF-8 go the way of any other text.
        if (ledger::AppendCsvField(line, value.bytes()))
            return;
        // A false return leaves the text to the QString path at the end.
        break;
    case Type::Real:
        if (numberColumn) {
            ledger::AppendCsvNumber(line, value.real());
            return;
        }
        break;
    default:
        break;
    }
    line += ledger::CsvField(value.text()).toUtf8();
}

}  // namespace

void AppendCsvRow(QByteArray& line, const store::Cursor& row, int columns, NumberColumns isNumber)
{
    for (int c = 0; c < columns; ++c) {
        if (c > 0)
            line += ',';
        appendValue(line, row.value(c), isNumber(c));
    }
    line += "\r\n";
}

}  // namespace data
