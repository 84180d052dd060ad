/*
 * Tests a master name for blankness and words the refusal from its column name.
 */
#include "MasterChecks.h"

namespace ledger {

QString EmptyMasterNameMessage(MasterKind kind) { return MasterNameColumn(kind) + QStringLiteral("を入力してください"); }

std::optional<QString> FailedMasterNameCheck(MasterKind kind, const QString& name)
{
    // Full-width blanks count as blank too; the caller's name stays untrimmed.
    if (name.trimmed().isEmpty())
        return EmptyMasterNameMessage(kind);
    return std::nullopt;
}

}  // namespace ledger
