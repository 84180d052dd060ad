#include "LedgerSession.h"

#include <utility>

namespace data {

LedgerSession::LedgerSession(LedgerFile file) : file_(std::move(file)) {}

LedgerSession::~LedgerSession() = default;

store::Connection& LedgerSession::connection()
{
    if (!db_)
        db_ = std::make_unique<store::Connection>(file_.fileName);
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
    work_.reset();
}

}  // namespace data
