#include "SummaryScope.h"

#include "AnalysisForm.h"
#include "app/Period.h"
#include "app/SharedLedgerFile.h"
#include "data/LedgerSession.h"
#include "data/PeriodRows.h"

namespace ledger {
namespace {

data::LedgerSession& sessionOf(ScopeState& state)
{
    if (!state.session)
        state.session = std::make_unique<data::LedgerSession>(SharedLedgerFile());
    return *state.session;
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
    if (--form_.scope->depth == 0)
        form_.scope.reset();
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
        summary.reset();
        summary = data::PeriodRows::read(sessionOf(*f.scope), request, SharedLedgerRange());
    }
    return summary.get();
}

data::LedgerSession* SessionOf(AnalysisForm& f)
{
    if (!f.scope)
        return nullptr;
    return &sessionOf(*f.scope);
}

}  // namespace ledger
