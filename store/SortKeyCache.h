#pragma once
// The ICU sort keys of the texts one connection compares, kept so that a
// sort or an index build, which compares the same few names (a ledger's
// categories) millions of times, asks ICU once per text. Texts and keys
// lie in one flat block and are found through an open-addressed table by a
// hash of the text's bytes; each key's first eight bytes are kept beside
// it as a number, so that two texts whose keys differ early (most pairs)
// compare without touching the block.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

struct UCollator;

namespace store {

// Whether `n` bytes at `a` and `b` are the same, without a call for the
// short texts names are (a few loads compared whole, overlapping where
// the length is not a multiple of the load): a sort asks this of two
// names millions of times.
inline bool sameBytes(const char* a, const char* b, size_t n)
{
    const auto load64 = [](const char* p) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        return word;
    };
    const auto load32 = [](const char* p) {
        uint32_t word;
        std::memcpy(&word, p, 4);
        return word;
    };
    if (n > 16)
        return std::memcmp(a, b, n) == 0;
    if (n >= 8)
        return load64(a) == load64(b) && load64(a + n - 8) == load64(b + n - 8);
    if (n >= 4)
        return load32(a) == load32(b) && load32(a + n - 4) == load32(b + n - 4);
    return n == 0 || (a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1]);
}

class SortKeyCache {
public:
    explicit SortKeyCache(UCollator* collator) : collator_(collator) {}

    // The sign of ICU's comparison of two texts by their kept keys (0 when
    // ICU holds them equal), or none when either has no key kept: a text
    // too long to keep, one ICU cannot read, or one met while the cache is
    // full (compared by ICU directly, which costs less than making a key
    // kept only briefly).
    struct Comparison {
        bool known;
        int sign;
    };
    Comparison compare(std::string_view a, std::string_view b);

    // Texts whose keys are kept at most (a ledger's names fit many times
    // over), and the bytes of texts and keys; a key takes at most a few
    // bytes a character. Longer texts are compared by ICU directly.
    static constexpr size_t kKeptKeys = 16384;
    static constexpr size_t kKeptBytes = size_t(4) << 20;
    static constexpr size_t kLongestKept = 256;

private:
    // Each kept text lies in the block as one record, at a multiple of
    // eight: its key's first eight bytes read as a big-endian number (zeros
    // past the key's end, as every key ends with a zero byte), the lengths
    // of its text and key (16 bits each), the text, the key. A look-up
    // thus reads one place of the table and the start of one record.
    static constexpr size_t kHeadBytes = 8;
    static constexpr size_t kTextAt = kHeadBytes + 4;
    struct Record {
        uint64_t head;
        size_t textLength;
        size_t keyLength;
        const char* text;
        const char* key;
    };
    Record record(uint32_t at) const;

    // Whether two more keys fit, letting go of every key first when the
    // cache has long been full.
    bool makeRoom();
    // The record of the key of `text` compared on one side, or none. A
    // search for a place in an index compares one text with many, so the
    // text of that side's last comparison is looked at first, which costs
    // less than the look-up.
    std::optional<uint32_t> recentKey(std::optional<uint32_t>& last, std::string_view text, bool room);
    std::optional<uint32_t> find(std::string_view text, uint64_t hash) const;
    std::optional<uint32_t> add(std::string_view text, uint64_t hash);
    void place(uint64_t slot);
    void grow();
    bool holds(uint32_t at, std::string_view text) const;

    UCollator* collator_;
    std::vector<char> block_;
    size_t kept_ = 0;
    // Open addressing, a power of two at least twice the texts kept: each
    // slot holds the upper half of its text's hash and, below it, the
    // place of its record in units of eight bytes, plus one; 0 when free. The
    // hash's half tells most texts apart without reading the record.
    std::vector<uint64_t> slots_;
    // The records of the texts last compared on each side.
    std::optional<uint32_t> lastA_;
    std::optional<uint32_t> lastB_;
    size_t missesWhileFull_ = 0;
};

}  // namespace store
