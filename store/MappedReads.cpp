#include "MappedReads.h"

namespace store {
namespace {

// The engine caps it at what it was built for.
constexpr long long kMappedBytes = 1LL << 31;

}  // namespace

void readMapped(Connection& connection)
{
    connection.exec(QStringLiteral("PRAGMA mmap_size=%1").arg(kMappedBytes));
}

}  // namespace store
