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
#include "Changes.h"
#include "store/Connection.h"

#include <optional>

namespace data {

class WriteGuard {
public:
    enum Scope { Together, OneStatement };

    explicit WriteGuard(store::Connection& connection, Scope scope = Together);
    WriteGuard(const WriteGuard&) = delete;
    WriteGuard& operator=(const WriteGuard&) = delete;

    // What the write changes, announced after the commit.
    void note(const Changed& changed) { noted_.add(changed); }
    // Commits the transaction, then announces what was noted.
    void commit();

private:
    std::optional<store::Transaction> transaction_;
    Changed noted_;
};

}  // namespace data
