#include "SortKeyCache.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace store {
namespace {

// The bytes a kept text and its key may take at most together.
constexpr size_t kLongestKeptBytes = SortKeyCache::kLongestKept * 8;

// Once the cache has been full this often since it was last let go, the
// texts compared are no longer those kept (a column of more free-text
// descriptions than fit, or the next listing's names), and the keys are
// let go all at once to make room for the new ones.
constexpr size_t kMissesBeforeLettingGo = SortKeyCache::kKeptKeys * 64;

uint64_t load64(const char* p)
{
    uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

uint64_t load32(const char* p)
{
    uint32_t word;
    std::memcpy(&word, p, 4);
    return word;
}

// The compiler's 128-bit integer: one multiplication mixes every bit of
// both words into both halves.
__extension__ typedef unsigned __int128 Wide;

uint64_t mix(uint64_t a, uint64_t b)
{
    const Wide product = static_cast<Wide>(a) * b;
    return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
}

// A hash of a short text, made for speed: the table is probed millions of
// times in one sort, and a name takes a few words. The words are read
// whole (the last one overlapping the one before), never byte by byte.
uint64_t hashOf(std::string_view text)
{
    const char* p = text.data();
    const size_t n = text.size();
    uint64_t a = 0x9E3779B97F4A7C15ULL ^ n;
    uint64_t b = 0xBF58476D1CE4E5B9ULL;
    if (n >= 8) {
        size_t i = 0;
        for (; i + 16 <= n; i += 16)
            a = mix(a ^ load64(p + i), b ^ load64(p + i + 8));
        a ^= load64(p + n - 8);
        b ^= i + 8 <= n ? load64(p + i) : 0;
    } else if (n >= 4) {
        a ^= load32(p);
        b ^= load32(p + n - 4);
    } else if (n > 0) {
        a ^= static_cast<uint64_t>(static_cast<uint8_t>(p[0])) << 16 |
             static_cast<uint64_t>(static_cast<uint8_t>(p[n / 2])) << 8 | static_cast<uint8_t>(p[n - 1]);
    }
    return mix(a ^ 0x94D049BB133111EBULL, b ^ n);
}

// The first eight bytes of a key as a big-endian number, so that numbers
// compare as the bytes do; zeros past its end.
uint64_t headOf(const char* key, size_t length)
{
    uint64_t head = 0;
    for (size_t i = 0; i < 8; ++i)
        head = (head << 8) | (i < length ? static_cast<uint8_t>(key[i]) : 0u);
    return head;
}

uint16_t load16(const char* p)
{
    uint16_t value;
    std::memcpy(&value, p, 2);
    return value;
}

}  // namespace

inline SortKeyCache::Record SortKeyCache::record(uint32_t at) const
{
    const char* p = block_.data() + at;
    uint64_t head;
    std::memcpy(&head, p, 8);
    const size_t textLength = load16(p + kHeadBytes);
    return {head, textLength, load16(p + kHeadBytes + 2), p + kTextAt, p + kTextAt + textLength};
}

inline bool SortKeyCache::holds(uint32_t at, std::string_view text) const
{
    const char* p = block_.data() + at;
    return load16(p + kHeadBytes) == text.size() && sameBytes(p + kTextAt, text.data(), text.size());
}

SortKeyCache::Comparison SortKeyCache::compare(std::string_view a, std::string_view b)
{
    // Room is made before the look-ups, never between them, so that the
    // key of `a` is still kept once that of `b` is made.
    const bool room = makeRoom();
    const std::optional<uint32_t> atA = recentKey(lastA_, a, room);
    if (!atA)
        return {false, 0};
    const std::optional<uint32_t> atB = recentKey(lastB_, b, room);
    if (!atB)
        return {false, 0};
    const Record keyA = record(*atA);
    const Record keyB = record(*atB);
    if (keyA.head != keyB.head)
        return {true, keyA.head < keyB.head ? -1 : 1};
    // The same first eight bytes: the rest compared as bytes, then the
    // lengths, as two keys compare.
    const size_t shorter = std::min(keyA.keyLength, keyB.keyLength);
    if (shorter > kHeadBytes) {
        const int r = std::memcmp(keyA.key + kHeadBytes, keyB.key + kHeadBytes, shorter - kHeadBytes);
        if (r != 0)
            return {true, r < 0 ? -1 : 1};
    }
    if (keyA.keyLength != keyB.keyLength)
        return {true, keyA.keyLength < keyB.keyLength ? -1 : 1};
    return {true, 0};
}

bool SortKeyCache::makeRoom()
{
    const bool full = kept_ + 2 > kKeptKeys || block_.size() + 2 * kLongestKeptBytes > kKeptBytes;
    if (!full)
        return true;
    if (missesWhileFull_ < kMissesBeforeLettingGo)
        return false;
    kept_ = 0;
    block_.clear();
    std::fill(slots_.begin(), slots_.end(), 0u);
    lastA_.reset();
    lastB_.reset();
    missesWhileFull_ = 0;
    return true;
}

std::optional<uint32_t> SortKeyCache::recentKey(std::optional<uint32_t>& last, std::string_view text, bool room)
{
    if (last && holds(*last, text))
        return last;
    if (text.size() > kLongestKept)
        return std::nullopt;
    const uint64_t hash = hashOf(text);
    std::optional<uint32_t> at = find(text, hash);
    if (!at) {
        if (!room) {
            ++missesWhileFull_;
            return std::nullopt;
        }
        at = add(text, hash);
        if (!at)
            return std::nullopt;
    }
    last = at;
    return at;
}

namespace {

constexpr uint64_t kPlaceBits = 0xFFFFFFFFULL;

uint64_t tagOf(uint64_t hash) { return hash & ~kPlaceBits; }

// Where the probe for a hash or a slot starts: from the hash's upper half,
// which its slot keeps, so that the table can grow without the texts.
size_t probeStart(uint64_t hashOrSlot, size_t mask) { return static_cast<size_t>(hashOrSlot >> 32) & mask; }

}  // namespace

std::optional<uint32_t> SortKeyCache::find(std::string_view text, uint64_t hash) const
{
    if (slots_.empty())
        return std::nullopt;
    const size_t mask = slots_.size() - 1;
    const uint64_t tag = tagOf(hash);
    for (size_t s = probeStart(hash, mask);; s = (s + 1) & mask) {
        const uint64_t slot = slots_[s];
        if (slot == 0)
            return std::nullopt;
        if (tagOf(slot) == tag) {
            const auto at = static_cast<uint32_t>(((slot & kPlaceBits) - 1) * 8);
            if (holds(at, text))
                return at;
        }
    }
}

std::optional<uint32_t> SortKeyCache::add(std::string_view text, uint64_t hash)
{
    UErrorCode status = U_ZERO_ERROR;
    UChar utf16[kLongestKept];
    int32_t length = 0;
    u_strFromUTF8WithSub(utf16, static_cast<int32_t>(kLongestKept), &length, text.data(),
                         static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    // The record at the block's end; the key ends with its terminating
    // zero byte, which compares the same for every key.
    const size_t at = block_.size();
    const size_t keyAt = at + kTextAt + text.size();
    size_t room = 64;
    for (;;) {
        block_.resize(keyAt + room);
        const int32_t needed = ucol_getSortKey(collator_, utf16, length,
                                               reinterpret_cast<uint8_t*>(block_.data() + keyAt),
                                               static_cast<int32_t>(room));
        if (needed <= 0 || static_cast<size_t>(needed) > std::numeric_limits<uint16_t>::max()) {
            block_.resize(at);
            return std::nullopt;
        }
        const bool fits = static_cast<size_t>(needed) <= room;
        room = static_cast<size_t>(needed);
        if (fits)
            break;
    }
    // The next record starts at a multiple of eight.
    block_.resize((keyAt + room + 7) & ~size_t(7));
    char* p = block_.data() + at;
    const uint64_t head = headOf(block_.data() + keyAt, room);
    const auto textLength = static_cast<uint16_t>(text.size());
    const auto keyLength = static_cast<uint16_t>(room);
    std::memcpy(p, &head, 8);
    std::memcpy(p + kHeadBytes, &textLength, 2);
    std::memcpy(p + kHeadBytes + 2, &keyLength, 2);
    std::memcpy(p + kTextAt, text.data(), text.size());
    ++kept_;
    const uint64_t slot = tagOf(hash) | (at / 8 + 1);
    if (kept_ * 2 > slots_.size())
        grow();
    place(slot);
    return static_cast<uint32_t>(at);
}

void SortKeyCache::place(uint64_t slot)
{
    const size_t mask = slots_.size() - 1;
    size_t s = probeStart(slot, mask);
    while (slots_[s] != 0)
        s = (s + 1) & mask;
    slots_[s] = slot;
}

void SortKeyCache::grow()
{
    std::vector<uint64_t> old = std::move(slots_);
    slots_.assign(std::max<size_t>(64, old.size() * 2), 0u);
    for (const uint64_t slot : old)
        if (slot != 0)
            place(slot);
}

}  // namespace store
