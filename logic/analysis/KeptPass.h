#pragma once
// The last pass over a period's rows that a computation of the analysis
// screen made, kept while the screen is open for the computations after it
// (a ranking row's click, "計算" again) over the same period: they then
// take their figures from it instead of reading the period's entries again.
//
// It stands for the file as it was read, so it is let go as soon as the
// file may hold other entries: when this program writes the ledger (the
// write announcements), and when the file's write mark has moved since it
// was read (a step of another copy of the program on the same file, an
// undo or a redo there), which each computation looks at before it takes
// the pass.
#include "data/Changes.h"
#include "data/PeriodRows.h"
#include "data/WriteMark.h"

#include <memory>

namespace ledger {

class KeptPass {
public:
    KeptPass();
    KeptPass(const KeptPass&) = delete;
    KeptPass& operator=(const KeptPass&) = delete;

    // The pass kept for `request`, when one is and the file's mark is
    // still `mark`; otherwise none, and what was kept is let go.
    std::shared_ptr<const data::PeriodRows::Pass> take(const data::PeriodRows::Request& request,
                                                       const data::WriteMark& mark);
    // Keeps the pass `rows` made or took, if any, as read at `mark`.
    void keep(const data::PeriodRows& rows, const data::WriteMark& mark);
    // The pass kept now, if any.
    const data::PeriodRows::Pass* held() const { return pass_.get(); }

private:
    std::shared_ptr<const data::PeriodRows::Pass> pass_;
    data::WriteMark mark_;
    data::ChangeListening listening_;
};

}  // namespace ledger
