#include "TextBytes.h"

#include <unicode/ucnv.h>

#include <memory>
#include <vector>

namespace ledger {
namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};

// One encoder per thread; it stops at an unencodable character instead of
// substituting, so that such characters can be told apart.
UConverter* cp932()
{
    thread_local std::unique_ptr<UConverter, ConverterCloser> conv([] {
        UErrorCode status = U_ZERO_ERROR;
        UConverter* c = ucnv_open("windows-31j", &status);
        if (U_FAILURE(status))
            return static_cast<UConverter*>(nullptr);
        status = U_ZERO_ERROR;
        ucnv_setFromUCallBack(c, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        return c;
    }());
    return conv.get();
}

struct Piece {
    qsizetype begin;  // index in the UTF-16 text
    qsizetype end;
    int bytes;
};

std::vector<Piece> pieces(const QString& text)
{
    std::vector<Piece> out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        char32_t ch = text.at(i).unicode();
        qsizetype next = i + 1;
        if (QChar::isHighSurrogate(ch) && next < text.size() && text.at(next).isLowSurrogate()) {
            ch = QChar::surrogateToUcs4(text.at(i), text.at(next));
            ++next;
        }
        out.push_back({i, next, ByteWidth(ch)});
        i = next;
    }
    return out;
}

QString join(const QString& text, const std::vector<Piece>& all, size_t from, size_t to)
{
    if (from >= to)
        return {};
    return text.mid(all[from].begin, all[to - 1].end - all[from].begin);
}

// The bytes code page 932 gives a character, 1 for one it cannot encode.
int encodedWidth(char32_t ch)
{
    UConverter* conv = cp932();
    if (!conv)
        return ch > 0xFF ? 2 : 1;
    UChar units[2];
    int32_t unitCount = 0;
    if (ch > 0xFFFF) {
        units[0] = static_cast<UChar>(0xD7C0 + (ch >> 10));
        units[1] = static_cast<UChar>(0xDC00 | (ch & 0x3FF));
        unitCount = 2;
    } else {
        units[0] = static_cast<UChar>(ch);
        unitCount = 1;
    }
    char bytes[8];
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(conv);
    int32_t written = ucnv_fromUChars(conv, bytes, sizeof bytes, units, unitCount, &status);
    if (U_FAILURE(status) || written <= 0)
        return 1;
    return written;
}

}  // namespace

int ByteWidth(char32_t ch)
{
    if (ch < 0x80)
        return 1;
    if (ch >= 0xFF61 && ch <= 0xFF9F)  // half-width katakana
        return 1;
    if (ch > 0xFFFF)
        return encodedWidth(ch);
    // The width of a character of the basic plane is asked for again and
    // again (every row of a list measures its texts): each is encoded once
    // per thread and kept, 0 standing for not yet known.
    thread_local std::vector<unsigned char> known(0x10000, 0);
    unsigned char& width = known[ch];
    if (width == 0)
        width = static_cast<unsigned char>(encodedWidth(ch));
    return width;
}

int ByteLen(const QString& text)
{
    int total = 0;
    for (const Piece& p : pieces(text))
        total += p.bytes;
    return total;
}

QString ByteLeft(const QString& text, int count)
{
    const auto all = pieces(text);
    size_t n = 0;
    int used = 0;
    while (n < all.size() && used + all[n].bytes <= count)
        used += all[n++].bytes;
    return join(text, all, 0, n);
}

QString ByteRight(const QString& text, int count)
{
    const auto all = pieces(text);
    size_t first = all.size();
    int used = 0;
    while (first > 0 && used + all[first - 1].bytes <= count)
        used += all[--first].bytes;
    return join(text, all, first, all.size());
}

QString ByteMid(const QString& text, int start, int length)
{
    if (start < 1 || length <= 0)
        return {};
    const auto all = pieces(text);
    // Byte positions run from 1; keep the characters lying wholly inside
    // [start, start + length).
    const long long lo = start;
    const long long hi = static_cast<long long>(start) + length;
    size_t from = all.size(), to = 0;
    long long pos = 1;
    for (size_t i = 0; i < all.size(); ++i) {
        const long long end = pos + all[i].bytes;
        if (pos >= lo && end <= hi) {
            if (from == all.size())
                from = i;
            to = i + 1;
        }
        pos = end;
    }
    if (from == all.size())
        return {};
    return join(text, all, from, to);
}

}  // namespace ledger
