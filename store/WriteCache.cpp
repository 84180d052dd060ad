#include "WriteCache.h"

#include "MappedReads.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace store {
namespace {

// The cache's size is no statement of the action (the fault injection
// counts those), and a size that cannot be set only costs time: the
// pragmas go past the connection's statements and their failures.
qlonglong pragmaValue(Connection& c, const QString& name)
{
    QSqlQuery query(c.database());
    if (!query.exec(QStringLiteral("PRAGMA ") + name) || !query.next())
        return 0;
    return query.value(0).toLongLong();
}

void setPragma(Connection& c, const QString& name, qlonglong value)
{
    QSqlQuery query(c.database());
    query.exec(QStringLiteral("PRAGMA %1=%2").arg(name).arg(value));
}

// PRAGMA temp_store: 2 keeps the temporary files in memory.
constexpr qlonglong kTemporaryInMemory = 2;

}  // namespace

LargeWriteCache::LargeWriteCache(Connection& connection) : connection_(connection)
{
    previous_ = pragmaValue(connection_, QStringLiteral("cache_size"));
    previousMapped_ = pragmaValue(connection_, QStringLiteral("mmap_size"));
    if (previousMapped_ < kMappedBytes)
        setPragma(connection_, QStringLiteral("mmap_size"), kMappedBytes);
    const qlonglong pageSize = pragmaValue(connection_, QStringLiteral("page_size"));
    const qlonglong pages = pragmaValue(connection_, QStringLiteral("page_count"));
    // A statement's journal holds every page it changes: in memory only
    // while the whole file fits in the cache's room.
    previousTemporary_ = pragmaValue(connection_, QStringLiteral("temp_store"));
    inMemory_ = pageSize * pages <= kLargestBytes;
    if (inMemory_ && previousTemporary_ != kTemporaryInMemory)
        setPragma(connection_, QStringLiteral("temp_store"), kTemporaryInMemory);
    // A negative size counts kibibytes; room is left for the pages the
    // write adds. Never smaller than the cache in use.
    const qlonglong wantedBytes = std::min(kLargestBytes, pageSize * pages * 5 / 4);
    const qlonglong previousBytes = previous_ < 0 ? -previous_ * 1024 : previous_ * pageSize;
    if (wantedBytes > previousBytes)
        setPragma(connection_, QStringLiteral("cache_size"), -wantedBytes / 1024);
}

LargeWriteCache::~LargeWriteCache()
{
    setPragma(connection_, QStringLiteral("cache_size"), previous_);
    setPragma(connection_, QStringLiteral("mmap_size"), previousMapped_);
    if (inMemory_ && previousTemporary_ != kTemporaryInMemory)
        setPragma(connection_, QStringLiteral("temp_store"), previousTemporary_);
}

}  // namespace store
