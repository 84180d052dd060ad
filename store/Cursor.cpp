/*
 * Runs one prepared statement repeatedly through the engine's C interface: start() rewinds and
 * binds, next() steps, value() reads the current row and stop() rewinds. Engine failures become
 * DbErrors. Statement drives the same path for writes.
 */
#include "Cursor.h"

#include "BoundValue.h"
#include "DbConnection.h"
#include "StatementFailure.h"
#include "TestHookPoints.h"

#include <sqlite3.h>

namespace store {

Cursor::Cursor(Connection& connection, const QString& sql) : sql_(sql), handle_(connection.handle())
{
    if (!handle_)
        raise(statementText(sql_), QStringLiteral("no engine handle"));
    // The length is given in bytes, two for each UTF-16 unit.
    if (sqlite3_prepare16_v2(handle_, sql_.utf16(), static_cast<int>(sql_.size() * 2), &statement_, nullptr) !=
        SQLITE_OK)
        engineFailure(handle_, sql_);
}

Cursor::~Cursor() { sqlite3_finalize(statement_); }

void Cursor::start(const QVariantList& values)
{
    hookpoints::beforeStatement(sql_);
    // The engine refuses to bind values to a statement still being stepped.
    sqlite3_reset(statement_);
    // A reset keeps the last run's values; this makes them null.
    sqlite3_clear_bindings(statement_);
    if (bindAll(statement_, values) != SQLITE_OK)
        engineFailure(handle_, sql_);
}

bool Cursor::next()
{
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The message and code are taken before the reset, which may change them.
    const QString message = QString::fromUtf8(sqlite3_errmsg(handle_));
    const int code = sqlite3_extended_errcode(handle_);
    sqlite3_reset(statement_);
    raise(statementText(sql_), message, failureOfResultCode(code));
}

RowValue Cursor::value(int column) const { return RowValue(sqlite3_column_value(statement_, column)); }

void Cursor::stop() { sqlite3_reset(statement_); }

void Statement::exec(const QVariantList& values)
{
    cursor_.start(values);
    // Any rows are passed over, since the statement completes only at its end.
    while (cursor_.next()) {
    }
    cursor_.stop();
}

}  // namespace store
