#pragma once
// The fields and lines of a CSV file as spreadsheets read them: a field in
// quotes when it holds a comma, a quote, a line break or blanks at either
// end (quotes inside doubled), fields joined by commas, each line ended by
// CR LF.
#include <QString>
#include <QStringList>

namespace ledger {

// `text` as one field of a line.
QString CsvField(const QString& text);

// The fields as one line, its CR LF included.
QString CsvLine(const QStringList& fields);

// A stored number as a field: the shortest decimal that reads back as the
// same double, never in exponent form (1E-07 is .0000001), no leading zero
// before the point, a minus sign for a negative value and for negative
// zero ("-0"), so that reading it gives the stored value bit for bit. It is
// the grid's text whenever the grid shows no exponent. An infinity is
// written as the grid shows it.
QString CsvNumber(double value);

}  // namespace ledger
