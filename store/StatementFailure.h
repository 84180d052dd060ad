#pragma once
// How a failed statement is told: the statement's own text in the words
// of the failure, and the engine's last failure on a handle as a DbError.
#include "DbError.h"

#include <QString>

struct sqlite3;

namespace store {

// "「<sql>」を実行できません": what was being done when `sql` failed.
QString statementText(const QString& sql);

// The engine's last failure on `handle`, while running `sql`.
[[noreturn]] void engineFailure(sqlite3* handle, const QString& sql);

}  // namespace store
