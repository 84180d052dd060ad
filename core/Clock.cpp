/*
 * Answers with the fixed value while it is valid, otherwise reads the system clock at each call.
 */
#include "Clock.h"

#include "DateText.h"

namespace ledger {
namespace {
// Fixing the day does not fix the moment, nor the reverse.
QDate fixedDay;
QDateTime fixedNow;
}

QDate Today() { return fixedDay.isValid() ? fixedDay : QDate::currentDate(); }

QString TodayText() { return DateText(Today()); }

void SetTodayForTesting(const QDate& day) { fixedDay = day; }

QDateTime Now() { return fixedNow.isValid() ? fixedNow : QDateTime::currentDateTime(); }

void SetNowForTesting(const QDateTime& now) { fixedNow = now; }

}  // namespace ledger
