#pragma once
// The Japanese collating order of the name and category columns: ICU's "ja"
// order, with ties broken by comparing the UTF-8 bytes, so that two texts
// compare equal only when they are the same text. Equality tests and the
// unique indexes of the masters therefore stay exact while ORDER BY follows
// the Japanese order.
#include <string_view>
#include <vector>

struct sqlite3;
struct UCollator;

namespace store {

// Name under which the order is known to the engine; column definitions
// name it after COLLATE.
inline constexpr const char* kJapaneseCollation = "JA";

// Registers the order on one open engine handle. Every connection that
// opens the ledger file needs it, since the schema names it.
bool registerJapaneseCollation(sqlite3* handle);

// The same order for texts compared outside the engine: compare() gives
// the sign the engine's collation gives for the same UTF-8 bytes.
class JapaneseOrder {
public:
    JapaneseOrder();
    ~JapaneseOrder();
    JapaneseOrder(const JapaneseOrder&) = delete;
    JapaneseOrder& operator=(const JapaneseOrder&) = delete;
    int compare(std::string_view a, std::string_view b) const;
    // The positions of `texts` in the order compare() gives, no two texts
    // equal: each text's ICU sort key is made once, and the keys compare
    // with memcmp as ICU compares their texts, so that many names sort at a
    // fraction of the cost of comparing them pair by pair.
    std::vector<size_t> sortOrder(const std::vector<std::string_view>& texts) const;

private:
    UCollator* collator_;
};

}  // namespace store
