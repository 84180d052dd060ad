#include "SummaryScope.h"

#include "AnalysisForm.h"
#include "KeptPass.h"
#include "app/Period.h"
#include "app/SharedLedgerFile.h"
#include "data/LedgerSession.h"
#include "data/PeriodRows.h"

namespace ledger {
namespace {

KeptPass& keptPassOf(AnalysisForm& f)
{
    if (!f.keptPass)
        f.keptPass = std::make_shared<KeptPass>();
    return *f.keptPass;
}

// The computations work on the kept pass's watching connection, so that
// their own writes into the work table leave the pass standing.
data::LedgerSession& sessionOf(AnalysisForm& f)
{
    ScopeState& state = *f.scope;
    if (!state.session) {
        const data::LedgerFile file = SharedLedgerFile();
        state.session = std::make_unique<data::LedgerSession>(file, keptPassOf(f).connectionFor(file.fileName));
    }
    return *state.session;
}

// Hands the scope's pass, if it made or took one, to the form's keeping.
void keepPass(AnalysisForm& f, const ScopeState& state)
{
    if (state.summary)
        keptPassOf(f).keep(*state.summary);
}

}  // namespace

SummaryScope::SummaryScope(AnalysisForm& form) : form_(form)
{
    if (!form_.scope)
        form_.scope = std::make_shared<ScopeState>();
    ++form_.scope->depth;
}

SummaryScope::~SummaryScope()
{
    if (--form_.scope->depth == 0) {
        keepPass(form_, *form_.scope);
        form_.scope.reset();
    }
}

void SummaryScope::commit()
{
    if (form_.scope->depth == 1)
        CommitWork(form_);
}

void CommitWork(AnalysisForm& f)
{
    if (f.scope && f.scope->session)
        f.scope->session->commitWork();
}

const data::PeriodRows* SummaryOf(AnalysisForm& f)
{
    if (!f.scope)
        return nullptr;
    std::unique_ptr<data::PeriodRows>& summary = f.scope->summary;
    const data::PeriodRows::Request request{f.Text1->text(), f.Text2->text()};
    if (!summary || summary->request() != request) {
        keepPass(f, *f.scope);
        summary.reset();
        // The file's version is looked at (in take) before any row is read:
        // a write after it shows at the next look, however the pass falls.
        data::LedgerSession& session = sessionOf(f);
        summary = data::PeriodRows::read(session, request, SharedLedgerRange(),
                                         keptPassOf(f).take(session.file().fileName, request));
    }
    return summary.get();
}

data::LedgerSession* SessionOf(AnalysisForm& f)
{
    if (!f.scope)
        return nullptr;
    return &sessionOf(f);
}

}  // namespace ledger

namespace ledger {

void ReadPassAhead(AnalysisForm& f)
{
    if (f.scope)
        return;
    keptPassOf(f).readAhead(SharedLedgerFile(), {f.Text1->text(), f.Text2->text()}, SharedLedgerRange());
}

}  // namespace ledger
