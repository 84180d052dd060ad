#include "JapaneseIndexes.h"

#include "JapaneseCollation.h"

namespace store {
namespace {

// The file's user version once its indexes in the Japanese order are known
// to be in that order.
constexpr int kSoundOrder = 1;

}  // namespace

bool JapaneseIndexesSound(Connection& c)
{
    Query version = c.select(QStringLiteral("PRAGMA user_version"));
    return !version.atEnd() && version.value(0).toInt() >= kSoundOrder;
}

void MarkJapaneseIndexesSound(Connection& c)
{
    c.exec(QStringLiteral("PRAGMA user_version = %1").arg(kSoundOrder));
}

void RebuildJapaneseIndexes(Connection& c)
{
    // The engine rebuilds every index one of whose columns is compared in
    // this order, whatever table it is on.
    c.exec(QStringLiteral("REINDEX ") + QLatin1String(kJapaneseCollation));
    MarkJapaneseIndexesSound(c);
}

}  // namespace store
