#pragma once
// A write of the program to the ledger file, and the announcement of what
// it changed once it is in the file.
//
// Modelled on store::Transaction: the guard begins a transaction on the
// connection, notes what the write changes, and on commit() commits and
// then announces the notes (Changes.h). Left without commit(), as when a
// statement or the commit fails, it rolls the write back and announces
// nothing. A write of one statement, which the engine commits by itself,
// takes no transaction of its own (OneStatement): commit() then only
// announces, after the statement ran without failing.
//
// A guard that notes nothing announces nothing: the work table 計算,
// which the analysis screen fills for its own reading, is written so.
//
// A user's step (a register, a change, a delete, a master's or the colour
// scheme's store) is given the name the history shows it by: its guard is
// always a transaction, and what it writes to the ledger, the masters and
// 設定 is recorded in the file's history (History.h) in that transaction,
// so the step can be taken back and made again.
#include "Changes.h"
#include "LedgerFile.h"
#include "store/Connection.h"
#include "store/LedgerHistory.h"

#include <optional>

namespace data {

class WriteGuard {
public:
    enum Scope { Together, OneStatement };

    explicit WriteGuard(store::Connection& connection, Scope scope = Together);
    // A user's step named `stepName` on `file`, recorded in its history.
    WriteGuard(store::Connection& connection, const LedgerFile& file, const QString& stepName);
    WriteGuard(const WriteGuard&) = delete;
    WriteGuard& operator=(const WriteGuard&) = delete;

    // What the write changes, announced after the commit.
    void note(const Changed& changed) { noted_.add(changed); }
    // Commits the transaction, then announces what was noted.
    void commit();

private:
    std::optional<store::Transaction> transaction_;
    std::optional<store::HistoryStep> step_;  // the user's step recorded, if any
    Changed noted_;
};

}  // namespace data
