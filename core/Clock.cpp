#include "Clock.h"

#include "DateText.h"

namespace ledger {
namespace {
QDate fixedDay;
}

QDate Today() { return fixedDay.isValid() ? fixedDay : QDate::currentDate(); }

QString TodayText() { return DateText(Today()); }

void SetTodayForTesting(const QDate& day) { fixedDay = day; }

}  // namespace ledger
