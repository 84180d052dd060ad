#include "JapaneseCollation.h"

#include <sqlite3.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <cstring>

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

int collate(void* context, int lenA, const void* a, int lenB, const void* b)
{
    return compareUtf8(static_cast<UCollator*>(context), static_cast<const char*>(a), lenA,
                       static_cast<const char*>(b), lenB);
}

void destroy(void* context)
{
    if (context)
        ucol_close(static_cast<UCollator*>(context));
}

}  // namespace

bool registerJapaneseCollation(sqlite3* handle)
{
    UCollator* collator = openCollator();
    const int rc = sqlite3_create_collation_v2(handle, kJapaneseCollation, SQLITE_UTF8, collator,
                                               &collate, &destroy);
    if (rc != SQLITE_OK) {
        destroy(collator);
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
