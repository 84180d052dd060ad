#include "ImportValues.h"

#include "TypedDate.h"
#include "TypedNumber.h"

#include <QDate>

namespace ledger {
namespace {

const QString kBadDate = QStringLiteral("日付が誤っています");
const QString kNoYear = QStringLiteral("日付に年がありません");
const QString kBadAmount = QStringLiteral("数値のみ入力可能です");

bool isBlank(QChar c) { return c.isSpace() || c == QChar(0x3000); }

QString trimmedWide(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return text.sliced(from, to - from);
}

// A date already in the stored form, eight ASCII digits, as this program's
// own export writes every date: read as the date field reads it, without
// the normalising and the patterns every other form needs, which would
// cost an import of many rows far more than the reading itself.
std::optional<ReadValue<QString>> storedFormDate(const QString& text)
{
    if (text.size() != 8)
        return std::nullopt;
    int digits[8];
    for (int i = 0; i < 8; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        digits[i] = c - u'0';
    }
    const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const int month = digits[4] * 10 + digits[5];
    const int day = digits[6] * 10 + digits[7];
    if (year < 1 || !QDate(year, month, day).isValid())
        return ReadValue<QString>{std::nullopt, kBadDate};
    return ReadValue<QString>{text, {}};
}

}  // namespace

ReadValue<QString> ReadImportedDate(const QString& text)
{
    if (auto stored = storedFormDate(text))
        return *stored;
    // The date field reads a date without its year in the year of today; a
    // file's date must name its year itself. Read under two different years,
    // such a date gives two different days (or a day in one year only).
    const auto one = ReadDateText(text, QDate(2000, 1, 1));
    const auto other = ReadDateText(text, QDate(2001, 1, 1));
    if (one && other && *one == *other)
        return {*one, {}};
    if (one || other)
        return {std::nullopt, kNoYear};
    return {std::nullopt, kBadDate};
}

ReadValue<double> ReadImportedAmount(const QString& text)
{
    QString t = trimmedWide(text);
    bool negative = false;
    if (t.size() >= 2 && (t.front() == QLatin1Char('(') || t.front() == QChar(0xFF08)) &&
        (t.back() == QLatin1Char(')') || t.back() == QChar(0xFF09))) {
        negative = true;
        t = trimmedWide(t.sliced(1, t.size() - 2));
    } else if (!t.isEmpty() && (t.front() == QChar(0x25B3) || t.front() == QChar(0x25B2))) {  // △ ▲
        negative = true;
        t = trimmedWide(t.sliced(1));
    }
    // A yen sign stands after the minus sign or before it; 円 stands last.
    const auto isYen = [](QChar c) {
        return c == QChar(0x00A5) || c == QChar(0xFFE5) || c == QLatin1Char('\\') || c == QChar(0xFF3C);
    };
    if (!t.isEmpty() && isYen(t.front()))
        t = trimmedWide(t.sliced(1));
    else if (t.size() >= 2 && (t.front() == QLatin1Char('-') || t.front() == QChar(0xFF0D) || t.front() == QChar(0x2212)) &&
             isYen(t[1]))
        t = t.front() + trimmedWide(t.sliced(2));
    if (t.endsWith(QChar(0x5186)))  // 円
        t = trimmedWide(t.chopped(1));
    if (t.isEmpty())
        return {std::nullopt, kBadAmount};
    // A marked negative amount that carries its own sign as well is
    // ambiguous, not a double negation.
    const QChar first = t.front();
    if (negative && (first == QLatin1Char('-') || first == QLatin1Char('+') || first == QChar(0xFF0D) ||
                     first == QChar(0x2212) || first == QChar(0xFF0B)))
        return {std::nullopt, kBadAmount};
    const auto value = TypedNumber(t);
    if (!value)
        return {std::nullopt, kBadAmount};
    return {negative ? -*value : *value, {}};
}

}  // namespace ledger
