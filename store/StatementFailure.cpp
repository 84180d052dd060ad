/*
 * Raises the engine's last error on a handle as a DbError whose text quotes the SQL that was
 * running.
 */
#include "StatementFailure.h"

#include <sqlite3.h>

namespace store {

QString statementText(const QString& sql) { return QStringLiteral("「%1」を実行できません").arg(sql); }

void engineFailure(sqlite3* handle, const QString& sql)
{
    raise(statementText(sql), QString::fromUtf8(sqlite3_errmsg(handle)),
          failureOfResultCode(sqlite3_extended_errcode(handle)));
}

}  // namespace store
