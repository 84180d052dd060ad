#pragma once
// Dates and amounts as bank and card statements and spreadsheets write
// them, read into the values the ledger stores. Each reading gives the
// value or the Japanese reason it was refused, never a value guessed.
#include <QString>

#include <optional>

namespace ledger {

// A value read from a field, or why it could not be.
template <class T>
struct ReadValue {
    std::optional<T> value;
    QString reason;  // empty when there is a value
};

// A date of a file: 20241231, 2024/12/31, 2024-12-31, 2024/1/5,
// 2024年1月5日, R6.12.31, 令和6年12月31日, H31.4.30, 平成31年4月30日 (the
// forms the date field takes, full width too) as its 8-digit text. A date
// without its year is refused, since a file carries no "this year", and so
// is a text that names no real day.
ReadValue<QString> ReadImportedDate(const QString& text);

// An amount of a file: digit grouping (1,000), a yen sign before it (¥, ￥,
// \) or 円 after it, full-width digits, a minus sign, "△" or "▲" before it or
// parentheses around it for a negative amount. Blanks at both ends do not
// count; an empty text is refused (the caller decides what a missing amount
// means).
ReadValue<double> ReadImportedAmount(const QString& text);

}  // namespace ledger
