#pragma once
// One connection to the ledger file shared by the steps of one computation,
// opened when first needed, and the one transaction of the writes they make:
// begun by the first write (which takes the write lock), committed by
// commitWork(), undone when the session ends without a commit.
#include "LedgerFile.h"
#include "store/Connection.h"

#include <memory>

namespace data {

class LedgerSession {
public:
    explicit LedgerSession(LedgerFile file);
    // A session on the connection `db`, already open to `file` and held by
    // the caller for longer than the session.
    LedgerSession(LedgerFile file, store::Connection& db);
    ~LedgerSession();
    LedgerSession(const LedgerSession&) = delete;
    LedgerSession& operator=(const LedgerSession&) = delete;

    const LedgerFile& file() const { return file_; }
    // The session's connection, opened on first use.
    store::Connection& connection();
    // The connection inside the session's write transaction, begun on first
    // use.
    store::Connection& work();
    // Commits the writes so far; the next write begins a new transaction.
    void commitWork();

private:
    LedgerFile file_;
    std::unique_ptr<store::Connection> owned_;
    store::Connection* db_ = nullptr;
    std::unique_ptr<store::Transaction> work_;  // declared after the connection, so undone before it closes
};

}  // namespace data
