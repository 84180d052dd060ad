#include "TypedDate.h"

#include "DateText.h"
#include "IcuText.h"

#include <QRegularExpression>

#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/timezone.h>

#include <memory>
#include <vector>

namespace ledger {
namespace {

// The Japanese calendar of ICU counts eras by number (明治 is 232); its
// symbols name each era in kanji and, for the modern ones, by one letter.
const icu::Locale& japaneseCalendarLocale()
{
    static const icu::Locale locale("ja_JP@calendar=japanese");
    return locale;
}

std::unique_ptr<icu::Calendar> japaneseCalendar()
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), japaneseCalendarLocale(), status));
    if (U_FAILURE(status))
        return nullptr;
    return calendar;
}

struct Era {
    int number;
    QString kanji;   // 令和
    QString letter;  // R
};

// The eras since the one Japan took the Gregorian calendar in (明治), so a
// typed era date is a day of the same calendar as the stored dates.
std::vector<Era> modernEras()
{
    std::vector<Era> eras;
    const auto calendar = japaneseCalendar();
    if (!calendar)
        return eras;
    UErrorCode status = U_ZERO_ERROR;
    calendar->clear();
    calendar->set(UCAL_EXTENDED_YEAR, 1873);
    calendar->set(UCAL_MONTH, UCAL_JANUARY);
    calendar->set(UCAL_DATE, 1);
    const int first = calendar->get(UCAL_ERA, status);
    const icu::DateFormatSymbols symbols(japaneseCalendarLocale(), "japanese", status);
    if (U_FAILURE(status))
        return eras;
    int32_t count = 0;
    const icu::UnicodeString* names = symbols.getEras(count);
    int32_t letterCount = 0;
    const icu::UnicodeString* letters = symbols.getNarrowEras(letterCount);
    for (int i = first; i < count && i < letterCount; ++i)
        eras.push_back({i, fromIcu(names[i]), fromIcu(letters[i])});
    return eras;
}

std::optional<int> eraNumber(const QString& name)
{
    static const std::vector<Era> eras = modernEras();
    for (const Era& era : eras) {
        if (name == era.kanji || name.compare(era.letter, Qt::CaseInsensitive) == 0)
            return era.number;
    }
    return std::nullopt;
}

// The Gregorian day of an era date, when the era was in force on it: ICU
// computes the day leniently and names its era and year again, which
// differ from the typed ones for a day before the era began or after it
// ended, and the month and day differ for a day the month lacks.
std::optional<QDate> eraDate(int era, int year, int month, int day)
{
    const auto calendar = japaneseCalendar();
    if (!calendar || year < 1 || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    calendar->clear();
    calendar->set(UCAL_ERA, era);
    calendar->set(UCAL_YEAR, year);
    calendar->set(UCAL_MONTH, month - 1);
    calendar->set(UCAL_DATE, day);
    UErrorCode status = U_ZERO_ERROR;
    const UDate time = calendar->getTime(status);
    calendar->setTime(time, status);
    const bool same = calendar->get(UCAL_ERA, status) == era && calendar->get(UCAL_YEAR, status) == year &&
                      calendar->get(UCAL_MONTH, status) == month - 1 && calendar->get(UCAL_DATE, status) == day;
    const int gregorianYear = calendar->get(UCAL_EXTENDED_YEAR, status);
    if (U_FAILURE(status) || !same)
        return std::nullopt;
    return QDate(gregorianYear, month, day);
}

// The year, if any, in front of the month and day: an era with its year
// (a letter or a kanji name, 元 for the first year) or four digits.
const QString kYear = QStringLiteral("(?:(?<era>[A-Za-z]|\\p{Han}+?)(?<eraYear>[0-9]{1,2}|元)|(?<year>[0-9]{4}))");

const QRegularExpression& separatedForm()
{
    static const QRegularExpression form(QStringLiteral("^(?:%1[/.-])?(?<month>[0-9]{1,2})[/.-](?<day>[0-9]{1,2})$")
                                             .arg(kYear));
    return form;
}

const QRegularExpression& kanjiForm()
{
    static const QRegularExpression form(
        QStringLiteral("^(?:%1年)?(?<month>[0-9]{1,2})月(?<day>[0-9]{1,2})日$").arg(kYear));
    return form;
}

const QRegularExpression& digitsForm()
{
    static const QRegularExpression form(QStringLiteral("^(?<year>[0-9]{4})(?<month>[0-9]{2})(?<day>[0-9]{2})$"));
    return form;
}

std::optional<QDate> dateOf(const QRegularExpressionMatch& m, const QDate& today)
{
    const int month = m.captured(u"month").toInt();
    const int day = m.captured(u"day").toInt();
    if (m.hasCaptured(u"era")) {
        const auto era = eraNumber(m.captured(u"era"));
        if (!era)
            return std::nullopt;
        const QString eraYear = m.captured(u"eraYear");
        return eraDate(*era, eraYear == u"元" ? 1 : eraYear.toInt(), month, day);
    }
    const int year = m.hasCaptured(u"year") ? m.captured(u"year").toInt() : today.year();
    const QDate date(year, month, day);
    if (year < 1 || !date.isValid())
        return std::nullopt;
    return date;
}

}  // namespace

std::optional<QString> ReadDateText(const QString& text, const QDate& today)
{
    // Compatibility forms give the full-width digits, letters and
    // separators of an input method their ASCII forms (and 全角 blanks
    // plain ones); kanji stay as they are.
    const QString plain = text.normalized(QString::NormalizationForm_KC).trimmed();
    for (const QRegularExpression* form : {&digitsForm(), &separatedForm(), &kanjiForm()}) {
        const QRegularExpressionMatch m = form->match(plain);
        if (!m.hasMatch())
            continue;
        const auto date = dateOf(m, today);
        if (!date)
            return std::nullopt;
        return DateText(*date);
    }
    return std::nullopt;
}

}  // namespace ledger
