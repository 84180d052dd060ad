#pragma once
// Numbers as the screens show and read them.
//
// The plain decimal form: the shortest text that gives the value back, with
// at most 15 significant digits, no leading zero before the point, no
// trailing zeros after it, no point for a whole number, a minus sign only for
// a negative value, and the exponent form (1E+20, 1.5E-07) outside
// 1E-5 <= |v| < 1E+15.
#include <QString>

#include <optional>

namespace ledger {

QString PlainDecimal(double value);

// The same form with as many digits (up to 17) as the value needs to be read
// back exactly; the ledger grid shows stored numbers this way.
QString ExactDecimal(double value);

// The value rounded half away from zero to `decimals` places (of its
// 15-significant-digit form), with at least one digit before the point and
// exactly `decimals` after it, no grouping, a minus sign only for a value
// that does not round to zero: 62.5 is "62.50" with two places, 2.5 is "3"
// with none.
QString FixedDecimal(double value, int decimals);

// The number at the start of a text (after leading blanks): an optional sign,
// digits with at most one decimal point, an optional exponent. A text that
// starts with no number reads as 0; a magnitude beyond the double range
// reads as an infinity.
double LeadingNumber(const QString& text);

// The number a whole text spells (blanks at both ends allowed), or nothing
// when anything else stands in the text.
std::optional<double> WholeNumber(const QString& text);

}  // namespace ledger
