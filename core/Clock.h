#pragma once
// Today's local calendar date. Tests set a fixed day so that dated rows and
// fields can be checked.
#include <QDate>
#include <QString>

namespace ledger {

QDate Today();
// Today as an 8-digit date text.
QString TodayText();

// A fixed day for Today(), or an invalid date to follow the system clock again.
void SetTodayForTesting(const QDate& day);

}  // namespace ledger
