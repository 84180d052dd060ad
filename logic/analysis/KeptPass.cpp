#include "KeptPass.h"

namespace ledger {

KeptPass::KeptPass()
    : listening_(data::ListenToChanges([this](const data::Changed& changed) {
          if (changed.entries)
              pass_.reset();
      }))
{
}

std::shared_ptr<const data::PeriodRows::Pass> KeptPass::take(const data::PeriodRows::Request& request,
                                                             const data::WriteMark& mark)
{
    if (pass_ && (mark_ != mark || pass_->request != request))
        pass_.reset();
    return pass_;
}

void KeptPass::keep(const data::PeriodRows& rows, const data::WriteMark& mark)
{
    if (auto pass = rows.pass()) {
        pass_ = std::move(pass);
        mark_ = mark;
    }
}

}  // namespace ledger
