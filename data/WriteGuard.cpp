#include "WriteGuard.h"

#include <utility>

namespace data {

WriteGuard::WriteGuard(store::Connection& connection, Scope scope)
{
    if (scope == Together)
        transaction_.emplace(connection);
}

void WriteGuard::commit()
{
    if (transaction_)
        transaction_->commit();
    Announce(std::exchange(noted_, Changed()));
}

}  // namespace data
