#pragma once
// Dates as the user types them into the date and period fields. Besides the
// stored form 20261221 they may come with separators (2026/12/21,
// 2026-12-21, 2026.12.21, 2026/1/5), without the year (12/21, 1/5: the year
// of today), in kanji (2026年12月21日), in a Japanese era (R8.12.21,
// R8/12/21, 令和8年12月21日, 令和元年5月1日; M, T, S, H, R for 明治, 大正,
// 昭和, 平成, 令和, in either case), and in full width through a Japanese
// input method (２０２６／１２／２１). Blanks at both ends do not count.
#include <QDate>
#include <QString>

#include <optional>

namespace ledger {

// The 8-digit date text (YYYYMMDD) of a typed date, or nothing when the
// text names no real day: an unknown form, a month or day that does not
// exist (20261301, 20230229), an era year outside its era (令和1年4月30日,
// 平成32年1月1日). `today` gives the year of a date typed without one.
std::optional<QString> ReadDateText(const QString& text, const QDate& today);

}  // namespace ledger
