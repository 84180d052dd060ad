#pragma once
// A connection that reads a whole file, or much of it in no order, reads
// its pages where the system keeps them, mapped into the process, instead
// of having each copied into the engine's own small cache again and again.
#include "DbConnection.h"

namespace store {

// The most of the file mapped; the engine caps it at what it was built for.
inline constexpr long long kMappedBytes = 1LL << 31;

// Lets `connection` read the file mapped, as far as the engine allows.
void readMapped(Connection& connection);

}  // namespace store
