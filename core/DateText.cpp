/*
 * Turns 8-digit texts into dates and back, and counts the days between two of them. Each part is
 * cut by byte position and read as strict digits; QDate then decides whether the day exists.
 */
#include "DateText.h"

#include "TextBytes.h"

namespace ledger {
namespace {

std::optional<int> digitsValue(const QString& part, int width)
{
    // A text that ends early gives a short part, refused here.
    if (part.size() != width)
        return std::nullopt;
    int value = 0;
    for (QChar c : part) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

}  // namespace

std::optional<QDate> DateFromText(const QString& text)
{
    const auto year = digitsValue(ByteLeft(text, 4), 4);
    const auto month = digitsValue(ByteMid(text, 5, 2), 2);
    const auto day = digitsValue(ByteMid(text, 7, 2), 2);
    if (!year || !month || !day || *year == 0)
        return std::nullopt;
    const QDate date(*year, *month, *day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString DateText(const QDate& date) { return date.toString(QStringLiteral("yyyyMMdd")); }

std::optional<long long> DayCount(const QString& start, const QString& end)
{
    const auto from = DateFromText(start);
    const auto to = DateFromText(end);
    if (!from || !to)
        return std::nullopt;
    // Both ends count: the same day twice gives 1, an end one day before the start gives 0 and is
    // refused.
    const long long days = from->daysTo(*to) + 1;
    if (days <= 0)
        return std::nullopt;
    return days;
}

}  // namespace ledger
