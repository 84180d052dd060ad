#pragma once
// Numbers as the user types them into the unit price and quantity fields.
// Besides plain ASCII (12, -2, .5, 1e3) they may come through a Japanese
// input method in full width (１２３, －２, ．５, １Ｅ３) and with digit
// grouping (1,000 or １，０００). Grouping counts only where it is sound:
// one to three digits, then groups of exactly three, before any point;
// "1,00" or "1,0000" is no number rather than silently another one.
#include <QString>

#include <optional>

namespace ledger {

// The finite number a whole typed text spells, or nothing: an empty text, a
// text with anything besides the number, unsound grouping, a magnitude
// beyond the double range.
std::optional<double> TypedNumber(const QString& text);

// The number at the start of a typed text (full width and grouping as
// above), 0 when none: the value an entry field stands for.
double TypedLeadingNumber(const QString& text);

}  // namespace ledger
