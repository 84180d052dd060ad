#pragma once
// What the steps of one computation of the analysis screen share: the
// period's rows read once, and one session on the ledger file for the
// writes to 計算.
#include <memory>

namespace data {
class LedgerSession;
class PeriodRows;
}  // namespace data

namespace ledger {

struct AnalysisForm;

// What the steps inside a scope share.
struct ScopeState {
    std::unique_ptr<data::LedgerSession> session;
    std::unique_ptr<data::PeriodRows> summary;  // reads through session, so goes before it
    int depth = 0;
};

// While a scope lives, the figures of the analysis screen come from one
// reading of its period instead of a query each (the pass over its rows
// kept for the scopes after it, KeptPass.h), and the rankings write
// 計算 in one transaction: each of them replaces what the one before left
// there, so only the last one's rows reach the file, with one write to the
// disk instead of one per ranking. Scopes nest; the outermost one's commit()
// commits the writes, and its end without a commit (an exception) undoes
// them. The reading and the session are let go when it ends.
class SummaryScope {
public:
    explicit SummaryScope(AnalysisForm& form);
    ~SummaryScope();
    SummaryScope(const SummaryScope&) = delete;
    SummaryScope& operator=(const SummaryScope&) = delete;
    // Commits the writes to 計算 made inside the outermost scope; nothing
    // in an inner one.
    void commit();

private:
    AnalysisForm& form_;
};

// Inside a scope, the rows of the form's period as its fields hold it now,
// read on first use and again when the period has changed since; none
// outside a scope.
const data::PeriodRows* SummaryOf(AnalysisForm& form);

// Inside a scope, the session on which the writes to 計算 go, in its
// transaction (begun by the first write, which takes the write lock); none
// outside a scope.
data::LedgerSession* SessionOf(AnalysisForm& form);

// Outside a scope, has the pass over the period as the form's fields hold
// it read ahead on a thread of its own (KeptPass.h), for the computations
// after it; nothing inside one.
void ReadPassAhead(AnalysisForm& form);

// Commits the scope's writes to 計算 so far, at any depth: before a step
// that may show a message, so that the file is not held while the user
// reads it. The next write begins a new transaction.
void CommitWork(AnalysisForm& form);

}  // namespace ledger
