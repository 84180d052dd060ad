#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace ledger {
namespace {

// Digits and decimal exponent of a finite, non-zero magnitude, with at most
// maxDigits significant digits: value = 0.d1d2...dn x 10^(exponent + 1),
// i.e. d1 stands at the position 10^exponent.
struct Digits {
    std::string digits;
    int exponent = 0;
};

Digits toDigits(double magnitude, int maxDigits)
{
    char buf[64];
    // The shortest round-trip form first; if it needs more digits than
    // allowed, round to maxDigits.
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    std::string text(buf, res.ptr);
    auto ePos = text.find('e');
    std::string mant = text.substr(0, ePos);
    std::string digits;
    for (char c : mant)
        if (c != '.')
            digits += c;
    if (static_cast<int>(digits.size()) > maxDigits) {
        res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, maxDigits - 1);
        text.assign(buf, res.ptr);
        ePos = text.find('e');
        mant = text.substr(0, ePos);
        digits.clear();
        for (char c : mant)
            if (c != '.')
                digits += c;
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    Digits d;
    d.digits = digits;
    d.exponent = std::stoi(text.substr(ePos + 1));
    return d;
}

QString format(double value, int maxDigits)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    if (value == 0)
        return QStringLiteral("0");
    const Digits d = toDigits(std::fabs(value), maxDigits);
    std::string out = value < 0 ? "-" : "";
    const int n = static_cast<int>(d.digits.size());
    if (d.exponent >= 15 || d.exponent < -5) {
        out += d.digits[0];
        if (n > 1) {
            out += '.';
            out += d.digits.substr(1);
        }
        out += d.exponent < 0 ? "E-" : "E+";
        const int e = std::abs(d.exponent);
        if (e < 10)
            out += '0';
        out += std::to_string(e);
    } else if (d.exponent < 0) {
        out += '.';
        out += std::string(-d.exponent - 1, '0');
        out += d.digits;
    } else if (n <= d.exponent + 1) {
        out += d.digits;
        out += std::string(d.exponent + 1 - n, '0');
    } else {
        out += d.digits.substr(0, d.exponent + 1);
        out += '.';
        out += d.digits.substr(d.exponent + 1);
    }
    return QString::fromStdString(out);
}

// The magnitude rounded half away from zero to `decimals` places of its
// 15-significant-digit decimal form: the digits from 10^(order-1) down to
// 10^-decimals, as many as that takes (none for a magnitude that rounds to 0).
std::string roundedDigits(double magnitude, int decimals, int& order)
{
    const Digits d = toDigits(magnitude, 15);
    order = d.exponent + 1;
    const int keep = order + decimals;
    std::string digits = d.digits;
    if (keep < 0) {
        order = 0;
        return {};
    }
    if (keep < static_cast<int>(digits.size())) {
        const bool up = digits[static_cast<size_t>(keep)] >= '5';
        digits.resize(static_cast<size_t>(keep));
        if (up) {
            int i = keep - 1;
            for (; i >= 0 && digits[static_cast<size_t>(i)] == '9'; --i)
                digits[static_cast<size_t>(i)] = '0';
            if (i >= 0) {
                ++digits[static_cast<size_t>(i)];
            } else {
                digits.insert(digits.begin(), '1');
                ++order;
            }
        }
    } else {
        digits.append(static_cast<size_t>(keep) - digits.size(), '0');
    }
    return digits;
}

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\u3000'; }

// Length of the number at the start of s (ASCII), 0 when none.
size_t scanNumber(const std::string& s)
{
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    size_t end = i;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        size_t expDigits = 0;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
            ++j;
            ++expDigits;
        }
        if (expDigits > 0)
            end = j;
    }
    return end;
}

// Decimal order of the magnitude a scanned number spells: its leading
// non-zero digit stands at 10^(order - 1). The exponent saturates, since any
// order far beyond the double range says the same.
long long decimalOrder(const std::string& body)
{
    const size_t e = body.find_first_of("eE");
    const std::string mant = body.substr(0, e);
    const size_t point = std::min(mant.find('.'), mant.size());
    const size_t lead = mant.find_first_not_of("0.");
    if (lead == std::string::npos)
        return 0;
    long long order = lead < point ? static_cast<long long>(point - lead) : -static_cast<long long>(lead - point - 1);
    if (e != std::string::npos) {
        size_t i = e + 1;
        const bool negative = i < body.size() && body[i] == '-';
        if (i < body.size() && (body[i] == '+' || body[i] == '-'))
            ++i;
        long long exponent = 0;
        for (; i < body.size(); ++i)
            exponent = std::min(exponent * 10 + (body[i] - '0'), 1'000'000'000LL);
        order += negative ? -exponent : exponent;
    }
    return order;
}

double parseSpan(const std::string& s, size_t len)
{
    size_t from = 0;
    bool negative = false;
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        from = 1;
    }
    std::string body = s.substr(from, len - from);
    if (body[0] == '.')
        body.insert(body.begin(), '0');
    double value = 0;
    auto res = std::from_chars(body.data(), body.data() + body.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone; the magnitude's decimal order
        // tells overflow from underflow (the digits as well as the exponent
        // count: .000...01 is tiny, 1000...0E-10 is huge).
        value = decimalOrder(body) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

std::string asciiAfterBlanks(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text.at(i)))
        ++i;
    std::string out;
    out.reserve(text.size() - i);
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        out += c < 0x80 ? static_cast<char>(c) : '\x7f';
    }
    return out;
}

}  // namespace

QString PlainDecimal(double value) { return format(value, 15); }

QString ExactDecimal(double value) { return format(value, 17); }

QString FixedDecimal(double value, int decimals)
{
    if (!std::isfinite(value))
        return PlainDecimal(value);
    int order = 0;
    const std::string digits = value == 0 ? std::string() : roundedDigits(std::fabs(value), decimals, order);
    // The digits stand from 10^(order-1) down; fill with zeros on both sides
    // up to one digit before the point and `decimals` after it.
    std::string all = digits;
    int integerDigits = order;
    if (integerDigits <= 0) {
        all.insert(0, static_cast<size_t>(1 - integerDigits), '0');
        integerDigits = 1;
    }
    all.append(static_cast<size_t>(std::max(0, integerDigits + decimals - static_cast<int>(all.size()))), '0');
    std::string out = all.substr(0, static_cast<size_t>(integerDigits));
    if (decimals > 0)
        out += '.' + all.substr(static_cast<size_t>(integerDigits), static_cast<size_t>(decimals));
    // A value that rounds to zero shows no sign.
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    return QString::fromStdString(value < 0 && !zero ? '-' + out : out);
}

double LeadingNumber(const QString& text)
{
    const std::string s = asciiAfterBlanks(text);
    const size_t len = scanNumber(s);
    return len == 0 ? 0.0 : parseSpan(s, len);
}

std::optional<double> WholeNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const std::string t = asciiAfterBlanks(trimmed);
    const size_t len = scanNumber(t);
    if (len == 0 || len != t.size())
        return std::nullopt;
    return parseSpan(t, len);
}

}  // namespace ledger
