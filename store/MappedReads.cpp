#include "MappedReads.h"

namespace store {

void readMapped(Connection& connection)
{
    connection.exec(QStringLiteral("PRAGMA mmap_size=%1").arg(kMappedBytes));
}

}  // namespace store
