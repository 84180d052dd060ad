#include "JapaneseCollation.h"

#include "SortKeyCache.h"

#include <sqlite3.h>
#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>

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

// The order as one thread compares: a collator and kept sort keys of its
// own. The engine calls the collation from its sort's worker threads too
// (PRAGMA threads: an index build sorts its parts side by side), at the
// same time as from the connection's own thread, so nothing a comparison
// changes is shared between threads. Every connection compares by the same
// rules, so the keys one thread made serve each connection it uses,
// however often the file is opened and closed; and a sort or an index
// build, which compares the same few names again and again, asks ICU once
// per name.
class ThreadOrder {
public:
    ThreadOrder() : collator_(openCollator()), keys_(collator_) {}
    ~ThreadOrder()
    {
        if (collator_)
            ucol_close(collator_);
    }
    ThreadOrder(const ThreadOrder&) = delete;
    ThreadOrder& operator=(const ThreadOrder&) = delete;

    int compare(const char* a, int lenA, const char* b, int lenB)
    {
        // A name against itself (and the empty income of every expense
        // against another) needs no key: many comparisons of a sort are.
        if (lenA == lenB && sameBytes(a, b, static_cast<size_t>(lenA)))
            return 0;
        if (lenA == 0 || lenB == 0 || !collator_)
            return compareUtf8(collator_, a, lenA, b, lenB);
        const SortKeyCache::Comparison byKeys = keys_.compare(std::string_view(a, static_cast<size_t>(lenA)),
                                                              std::string_view(b, static_cast<size_t>(lenB)));
        if (!byKeys.known)
            return compareUtf8(collator_, a, lenA, b, lenB);
        if (byKeys.sign != 0)
            return byKeys.sign;
        const int m = std::memcmp(a, b, static_cast<size_t>(std::min(lenA, lenB)));
        if (m != 0)
            return m < 0 ? -1 : 1;
        return lenA < lenB ? -1 : (lenA > lenB ? 1 : 0);
    }

private:
    UCollator* collator_;
    SortKeyCache keys_;
};

ThreadOrder& threadOrder()
{
    thread_local ThreadOrder order;
    return order;
}

int collate(void*, int lenA, const void* a, int lenB, const void* b)
{
    return threadOrder().compare(static_cast<const char*>(a), lenA, static_cast<const char*>(b), lenB);
}

void destroy(void* context)
{
    if (context)
        ucol_close(static_cast<UCollator*>(context));
}

// The ICU sort key of a UTF-8 text, with its ill-formed bytes read as
// U+FFFD as the kept keys read them; none when ICU cannot make it.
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
    return sqlite3_create_collation_v2(handle, kJapaneseCollation, SQLITE_UTF8, nullptr, &collate, nullptr) ==
           SQLITE_OK;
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
