#pragma once
// Today's local calendar date, and the local time now. Tests set a fixed
// day so that dated rows and fields can be checked, and a fixed moment for
// what is done by the time of day.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace ledger {

QDate Today();
// Today as an 8-digit date text.
QString TodayText();

// A fixed day for Today(), or an invalid date to follow the system clock again.
void SetTodayForTesting(const QDate& day);

// The local date and time now.
QDateTime Now();
// A fixed moment for Now(), or an invalid one to follow the system clock again.
void SetNowForTesting(const QDateTime& now);

}  // namespace ledger
