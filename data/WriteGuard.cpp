#include "WriteGuard.h"

#include "RecordedTables.h"
#include "store/LedgerHistory.h"

#include <utility>

namespace data {

WriteGuard::WriteGuard(store::Connection& connection, Scope scope) : connection_(connection)
{
    if (scope == Together)
        transaction_.emplace(connection);
}

WriteGuard::WriteGuard(store::Connection& connection, const LedgerFile& file, const QString& stepName)
    : connection_(connection), recordedLedger_(file.ledger())
{
    transaction_.emplace(connection);
    store::openHistoryStep(connection, file.ledger(), RecordedTables(file), stepName);
}

void WriteGuard::commit()
{
    if (!recordedLedger_.isEmpty())
        store::closeHistoryStep(connection_, recordedLedger_);
    if (transaction_)
        transaction_->commit();
    Announce(std::exchange(noted_, Changed()));
}

}  // namespace data
