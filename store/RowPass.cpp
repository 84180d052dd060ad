// Connection::forEachRow: a pass over many rows without a result row made
// for any of them.
#include "BoundValue.h"
#include "DbConnection.h"
#include "StatementFailure.h"
#include "TestHookPoints.h"

#include <sqlite3.h>

#include <exception>
#include <memory>
#include <vector>

namespace store {
namespace {

// The rows of a pass reach its visitor through an aggregate function of the
// statement, called once per row with the values straight from the rows
// read.
struct RowPass {
    const std::function<void(std::span<const RowValue>)>& visit;
    std::vector<RowValue> row;
    std::exception_ptr failure;
};

void passStep(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    auto* pass = static_cast<RowPass*>(sqlite3_user_data(context));
    if (pass->failure)
        return;
    try {
        pass->row.resize(static_cast<size_t>(argc));
        for (size_t i = 0; i < pass->row.size(); ++i)
            pass->row[i] = RowValue(argv[i]);
        pass->visit(pass->row);
    } catch (...) {
        // Nothing may be thrown through the engine: the statement is ended
        // here and the exception thrown on once it has returned.
        pass->failure = std::current_exception();
        sqlite3_result_error(context, "visit failed", -1);
    }
}

void passFinal(sqlite3_context* context) { sqlite3_result_null(context); }

const char* const kPassFunction = "ledger_row_pass";

}  // namespace

void Connection::forEachRow(const QString& columns, const QString& source, const QVariantList& values,
                            const std::function<void(std::span<const RowValue>)>& visit)
{
    const QString sql = QStringLiteral("SELECT ") + QLatin1String(kPassFunction) + QLatin1Char('(') + columns +
                        QStringLiteral(") ") + source;
    hookpoints::beforeStatement(sql);
    sqlite3* handle = this->handle();
    if (!handle)
        raise(statementText(sql), QStringLiteral("no engine handle"));
    RowPass pass{visit, {}, nullptr};
    if (sqlite3_create_function_v2(handle, kPassFunction, -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, &pass, nullptr,
                                   &passStep, &passFinal, nullptr) != SQLITE_OK)
        engineFailure(handle, sql);
    // The function is known only during the pass.
    const std::unique_ptr<sqlite3, void (*)(sqlite3*)> unregister(handle, [](sqlite3* h) {
        sqlite3_create_function_v2(h, kPassFunction, -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, nullptr, nullptr,
                                   nullptr, nullptr);
    });
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare16_v2(handle, sql.utf16(), static_cast<int>(sql.size() * 2), &raw, nullptr) != SQLITE_OK)
        engineFailure(handle, sql);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, &sqlite3_finalize);
    if (bindAll(raw, values) != SQLITE_OK)
        engineFailure(handle, sql);
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    }
    if (pass.failure)
        std::rethrow_exception(pass.failure);
    if (rc != SQLITE_DONE)
        engineFailure(handle, sql);
}

}  // namespace store
