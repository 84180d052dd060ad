#pragma once
// The Japanese collating order of the name and category columns: ICU's "ja"
// order, with ties broken by comparing the UTF-8 bytes, so that two texts
// compare equal only when they are the same text. Equality tests and the
// unique indexes of the masters therefore stay exact while ORDER BY follows
// the Japanese order.
struct sqlite3;

namespace store {

// Name under which the order is known to the engine; column definitions
// name it after COLLATE.
inline constexpr const char* kJapaneseCollation = "JA";

// Registers the order on one open engine handle. Every connection that
// opens the ledger file needs it, since the schema names it.
bool registerJapaneseCollation(sqlite3* handle);

}  // namespace store
