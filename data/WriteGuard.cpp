/*
 * Ties a write's transaction, its history step and its announcement together, in that order of
 * nesting.
 */
#include "WriteGuard.h"

#include <utility>

namespace data {

WriteGuard::WriteGuard(store::Connection& connection, Scope scope)
{
    if (scope == Together)
        transaction_.emplace(connection);
}

WriteGuard::WriteGuard(store::Connection& connection, const LedgerFile& file, const QString& stepName)
{
    transaction_.emplace(connection);
    step_.emplace(connection, file.ledger(), stepName);
}

void WriteGuard::commit()
{
    // The step closes while the transaction is still open, so its record commits or rolls back
    // with the write.
    if (step_)
        step_->close();
    if (transaction_)
        transaction_->commit();
    Announce(std::exchange(noted_, Changed()));
}

}  // namespace data
