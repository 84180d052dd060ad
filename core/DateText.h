#pragma once
// Dates as 8-digit texts YYYYMMDD. The parts are taken by byte position:
// bytes 1 to 4 the year, 5 and 6 the month, 7 and 8 the day; bytes after the
// eighth are not looked at.
#include <QDate>
#include <QString>

#include <optional>

namespace ledger {

// The calendar date that the first eight bytes of a text name, or nothing
// when any of them is not a digit (a text shorter than eight bytes, a blank
// in front) or they name no existing day (year 0000, a 31st of February).
std::optional<QDate> DateFromText(const QString& text);

// A date as its 8-digit text.
QString DateText(const QDate& date);

// Days from start to end, both included; nothing when either text is not a
// date or the end lies before the start.
std::optional<long long> DayCount(const QString& start, const QString& end);

}  // namespace ledger
