/*
 * Formats one text or one number onto a line the caller owns, leaving separators and line ends to
 * the caller. Text is scanned whole before the first byte is appended, since a fault may come late
 * in it. A number is split into digits and an exponent, from which the decimal point is placed by
 * hand.
 */
#include "CsvFieldBytes.h"

#include <QChar>

#include <unicode/utf8.h>

#include <charconv>
#include <cmath>

namespace ledger {

bool AppendCsvField(QByteArray& line, std::string_view utf8)
{
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    bool quotes = false;
    bool quoteInside = false;
    char32_t first = 0;
    char32_t last = 0;
    for (int32_t i = 0; i < length;) {
        const int32_t at = i;
        UChar32 c = s[i];
        if (c < 0x80) {
            ++i;
            if (c == ',' || c == '\r' || c == '\n')
                quotes = true;
            else if (c == '"')
                quotes = quoteInside = true;
        } else {
            // Moves i past the whole sequence and makes c negative when it is ill-formed.
            U8_NEXT(s, i, length, c);
            if (c < 0)
                return false;
        }
        // Characters are kept, not bytes: the blank U+3000 takes three bytes.
        if (at == 0)
            first = static_cast<char32_t>(c);
        last = static_cast<char32_t>(c);
    }
    // A character beyond the basic plane is never a blank, as its first
    // UTF-16 unit is none either.
    if (length > 0 && (QChar::isSpace(first) || QChar::isSpace(last)))
        quotes = true;
    if (!quotes) {
        line.append(utf8.data(), length);
        return true;
    }
    line += '"';
    if (!quoteInside) {
        line.append(utf8.data(), length);
    } else {
        for (char c : utf8) {
            if (c == '"')
                line += '"';
            line += c;
        }
    }
    line += '"';
    return true;
}

void AppendCsvNumber(QByteArray& line, double value)
{
    // -0.0 equals 0 and is not below it, so the sign test further down would lose its minus.
    if (value == 0) {
        line += std::signbit(value) ? "-0" : "0";
        return;
    }
    if (std::isnan(value)) {
        line += "NaN";
        return;
    }
    if (std::isinf(value)) {
        line += value < 0 ? "-Infinity" : "Infinity";
        return;
    }
    // The shortest digits that read back as the value, d.ddde±x, laid out
    // without the exponent.
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    char digits[20];
    int n = 0;
    const char* p = buf;
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.')
            digits[n++] = *p;
    // The exponent after "e", its sign always written.
    int exponent = 0;
    // from_chars takes no plus sign, so the e and the sign are both skipped.
    std::from_chars(p + 2, res.ptr, exponent);
    if (p[1] == '-')
        exponent = -exponent;
    if (value < 0)
        line += '-';
    // 0.00123 is 1.23e-03: digits 123 after two zeros give .00123.
    if (exponent < 0) {
        line += '.';
        line.append(-exponent - 1, '0');
        line.append(digits, n);
    } else if (n <= exponent + 1) {
        // 1500 is 1.5e+03: digits 15, then 3 + 1 - 2 = 2 zeros.
        line.append(digits, n);
        line.append(exponent + 1 - n, '0');
    } else {
        // 12.5 is 1.25e+01: two digits stand before the point, one after.
        line.append(digits, exponent + 1);
        line += '.';
        line.append(digits + exponent + 1, n - exponent - 1);
    }
}

}  // namespace ledger
