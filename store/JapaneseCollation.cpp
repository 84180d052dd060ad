#include "JapaneseCollation.h"

#include <sqlite3.h>
#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace store {
namespace {

UCollator* openCollator()
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open("ja", &status);
    if (U_FAILURE(status))
        return nullptr;
    return collator;
}

int compareUtf8(UCollator* collator, const char* a, int lenA, const char* b, int lenB)
{
    if (lenA == lenB && std::memcmp(a, b, static_cast<size_t>(lenA)) == 0)
        return 0;
    if (lenA == 0)
        return -1;
    if (lenB == 0)
        return 1;
    if (collator) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult r = ucol_strcollUTF8(collator, a, lenA, b, lenB, &status);
        if (U_SUCCESS(status) && r != UCOL_EQUAL)
            return r == UCOL_LESS ? -1 : 1;
    }
    const int m = std::memcmp(a, b, static_cast<size_t>(std::min(lenA, lenB)));
    if (m != 0)
        return m < 0 ? -1 : 1;
    return lenA < lenB ? -1 : (lenA > lenB ? 1 : 0);
}

// The order of one connection. A sort or an index build compares the same
// few names (a ledger's categories) again and again, so each text's ICU
// sort key is made once and kept: two keys compare with memcmp exactly as
// ICU compares their texts, at a fraction of the cost.
class ConnectionOrder {
public:
    explicit ConnectionOrder(UCollator* collator) : collator_(collator) {}
    ~ConnectionOrder()
    {
        if (collator_)
            ucol_close(collator_);
    }
    ConnectionOrder(const ConnectionOrder&) = delete;
    ConnectionOrder& operator=(const ConnectionOrder&) = delete;

    int compare(const char* a, int lenA, const char* b, int lenB)
    {
        if (lenA == lenB && std::memcmp(a, b, static_cast<size_t>(lenA)) == 0)
            return 0;
        if (lenA == 0 || lenB == 0 || !collator_)
            return compareUtf8(collator_, a, lenA, b, lenB);
        // Both keys are looked up while the cache keeps every key it hands
        // out: room is made before the look-ups, never between them, so
        // keyA stays valid while keyB is made.
        const bool room = makeRoom();
        const std::string* keyA = recentKey(lastA_, std::string_view(a, static_cast<size_t>(lenA)), room);
        const std::string* keyB = keyA ? recentKey(lastB_, std::string_view(b, static_cast<size_t>(lenB)), room) : nullptr;
        if (!keyA || !keyB)
            return compareUtf8(collator_, a, lenA, b, lenB);
        if (const int r = keyA->compare(*keyB); r != 0)
            return r < 0 ? -1 : 1;
        const int m = std::memcmp(a, b, static_cast<size_t>(std::min(lenA, lenB)));
        if (m != 0)
            return m < 0 ? -1 : 1;
        return lenA < lenB ? -1 : (lenA > lenB ? 1 : 0);
    }

private:
    // Texts whose keys are kept at most (a ledger's names fit many times
    // over), and the bytes of texts and keys; a key takes at most a few
    // bytes a character.
    static constexpr size_t kKeptKeys = 16384;
    static constexpr size_t kKeptBytes = size_t(4) << 20;
    // Longer texts are compared by ICU directly.
    static constexpr size_t kLongestKept = 256;
    static constexpr size_t kLongestKeptBytes = kLongestKept * 8;
    // While the cache is full, a text without a key is compared by ICU
    // directly, which costs less than making a key that will not be kept
    // for long. Once that happened this often since the cache was last let
    // go, the texts compared are no longer those kept (a column of more
    // free-text descriptions than fit, or the next listing's names), and
    // the keys are let go all at once to make room for the new ones.
    static constexpr size_t kMissesBeforeLettingGo = kKeptKeys * 64;

    // Whether two more keys fit, letting go of every key first when the
    // cache has long been full.
    bool makeRoom()
    {
        const bool full = keys_.size() + 2 > kKeptKeys || keptBytes_ + 2 * kLongestKeptBytes > kKeptBytes;
        if (!full)
            return true;
        if (missesWhileFull_ < kMissesBeforeLettingGo)
            return false;
        keys_.clear();
        lastA_ = lastB_ = nullptr;
        keptBytes_ = 0;
        missesWhileFull_ = 0;
        return true;
    }

    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };

    using Kept = std::pair<const std::string, std::string>;  // a text and its key

    // The key of a text compared on one side: a search for a place in an
    // index compares one text with many, so the text of that side's last
    // comparison is looked at first, which costs less than the look-up.
    const std::string* recentKey(const Kept*& last, std::string_view text, bool room)
    {
        if (last && last->first == text)
            return &last->second;
        const Kept* kept = sortKey(text, room);
        if (kept)
            last = kept;
        return kept ? &kept->second : nullptr;
    }

    // The ICU sort key of a text, or nullptr when it is not kept. Adds it
    // to the cache when there is `room`, without ever letting other keys
    // go: compare() makes room first.
    const Kept* sortKey(std::string_view text, bool room)
    {
        if (text.size() > kLongestKept)
            return nullptr;
        if (const auto found = keys_.find(text); found != keys_.end())
            return &*found;
        if (!room) {
            ++missesWhileFull_;
            return nullptr;
        }
        UErrorCode status = U_ZERO_ERROR;
        UChar utf16[kLongestKept];
        int32_t length = 0;
        u_strFromUTF8WithSub(utf16, static_cast<int32_t>(kLongestKept), &length, text.data(),
                             static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
        if (U_FAILURE(status))
            return nullptr;
        std::string key(64, '\0');
        for (;;) {
            const int32_t needed = ucol_getSortKey(collator_, utf16, length, reinterpret_cast<uint8_t*>(key.data()),
                                                   static_cast<int32_t>(key.size()));
            if (needed <= 0)
                return nullptr;
            const bool fits = static_cast<size_t>(needed) <= key.size();
            key.resize(static_cast<size_t>(needed));
            if (fits)
                break;
        }
        // The key ends with its terminating zero byte, which compares the
        // same for every key. The map's nodes stay where they are when it
        // grows, so a key handed out before stays valid.
        keptBytes_ += text.size() + key.size();
        return &*keys_.emplace(std::string(text), std::move(key)).first;
    }

    UCollator* collator_;
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> keys_;
    // The texts last compared on each side, while their keys are kept.
    const Kept* lastA_ = nullptr;
    const Kept* lastB_ = nullptr;
    size_t keptBytes_ = 0;
    size_t missesWhileFull_ = 0;
};

int collate(void* context, int lenA, const void* a, int lenB, const void* b)
{
    return static_cast<ConnectionOrder*>(context)->compare(static_cast<const char*>(a), lenA,
                                                           static_cast<const char*>(b), lenB);
}

void destroy(void* context)
{
    if (context)
        ucol_close(static_cast<UCollator*>(context));
}

void destroyOrder(void* context) { delete static_cast<ConnectionOrder*>(context); }

// The ICU sort key of a UTF-8 text, with its ill-formed bytes read as
// U+FFFD as ConnectionOrder reads them; none when ICU cannot make it.
std::optional<std::string> sortKeyOf(UCollator* collator, std::string_view text)
{
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8WithSub(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr,
                         &status);
    if (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR)
        return std::nullopt;
    std::vector<UChar> utf16(static_cast<size_t>(length) + 1);
    status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(utf16.data(), static_cast<int32_t>(utf16.size()), &length, text.data(),
                         static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    std::string key(64, '\0');
    for (;;) {
        const int32_t needed = ucol_getSortKey(collator, utf16.data(), length, reinterpret_cast<uint8_t*>(key.data()),
                                               static_cast<int32_t>(key.size()));
        if (needed <= 0)
            return std::nullopt;
        const bool fits = static_cast<size_t>(needed) <= key.size();
        key.resize(static_cast<size_t>(needed));
        if (fits)
            return key;
    }
}

}  // namespace

bool registerJapaneseCollation(sqlite3* handle)
{
    auto* order = new ConnectionOrder(openCollator());
    if (sqlite3_create_collation_v2(handle, kJapaneseCollation, SQLITE_UTF8, order, &collate, &destroyOrder) !=
        SQLITE_OK) {
        delete order;
        return false;
    }
    return true;
}

JapaneseOrder::JapaneseOrder() : collator_(openCollator()) {}

JapaneseOrder::~JapaneseOrder() { destroy(collator_); }

int JapaneseOrder::compare(std::string_view a, std::string_view b) const
{
    return compareUtf8(collator_, a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()));
}

}  // namespace store

namespace store {

std::vector<size_t> JapaneseOrder::sortOrder(const std::vector<std::string_view>& texts) const
{
    std::vector<size_t> order(texts.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::vector<std::string> keys;
    keys.reserve(texts.size());
    for (std::string_view text : texts) {
        std::optional<std::string> key = collator_ ? sortKeyOf(collator_, text) : std::nullopt;
        if (!key)
            break;
        keys.push_back(std::move(*key));
    }
    if (keys.size() < texts.size()) {
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return compare(texts[a], texts[b]) < 0; });
        return order;
    }
    // Texts ICU holds equal go by their bytes, as compare() breaks the tie.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int byKey = keys[a].compare(keys[b]);
        return byKey != 0 ? byKey < 0 : texts[a] < texts[b];
    });
    return order;
}

}  // namespace store
