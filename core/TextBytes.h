#pragma once
// Widths and cuts of displayed text counted in code page 932 (Shift_JIS)
// bytes: one byte for ASCII and half-width katakana, two for a full-width
// character. The fixed-width lists line their columns up by these widths.
//
// A cut that would fall inside a two-byte character drops that character;
// a character that code page 932 cannot encode counts as one byte (the
// single substitute byte the encoder would write) and is kept as it is.
#include <QString>

namespace ledger {

int ByteLen(const QString& text);
QString ByteLeft(const QString& text, int count);
QString ByteRight(const QString& text, int count);
QString ByteMid(const QString& text, int start, int length);

// Width in bytes of one character (a Unicode code point).
int ByteWidth(char32_t ch);

}  // namespace ledger
