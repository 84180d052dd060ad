/*
 * Both accessors work lazily: work() goes through connection(), so a session never used opens no
 * file.
 */
#include "LedgerSession.h"

#include <utility>

namespace data {

LedgerSession::LedgerSession(LedgerFile file) : file_(std::move(file)) {}

LedgerSession::LedgerSession(LedgerFile file, store::Connection& db) : file_(std::move(file)), db_(&db) {}

LedgerSession::~LedgerSession() = default;

store::Connection& LedgerSession::connection()
{
    // A borrowed connection has set db_ already, so owned_ stays empty and the caller's connection
    // is not closed here.
    if (!db_) {
        owned_ = std::make_unique<store::Connection>(file_.fileName);
        db_ = owned_.get();
    }
    return *db_;
}

store::Connection& LedgerSession::work()
{
    store::Connection& db = connection();
    if (!work_)
        work_ = std::make_unique<store::Transaction>(db);
    return db;
}

void LedgerSession::commitWork()
{
    if (!work_)
        return;
    work_->commit();
    // Skipped if commit() throws: the session then still holds the transaction.
    work_.reset();
}

}  // namespace data
