#pragma once
// The names each master offers while a name field is typed in. Each
// master's matcher is made from the file when it is first asked for, and
// made again after a write of this program changes that master, or once
// another program on the same file has written since: that is looked at
// once after a name field gets the focus, by the file's mark of its writes.
#include "core/Categories.h"
#include "core/NameMatcher.h"
#include "data/Changes.h"
#include "data/WriteMark.h"
#include "interaction/IdleWork.h"

#include <QString>

#include <optional>
#include <vector>

namespace ledger {

class NameOffers {
public:
    NameOffers();

    // The names of `kind`'s master that match `typed`, each as the master
    // holds it, in the order they are offered.
    std::vector<MatchableName> offered(MasterKind kind, const QString& typed);
    // A field of `kind` got the focus: the next use looks whether the file
    // has been written since the masters were read, and `kind`'s master is
    // read (if it has not been, or has to be again) once nothing else
    // waits, so that the first keystroke does not wait for it.
    void fieldEntered(MasterKind kind);
    // Drops every matcher; each is read again when next asked for.
    void forget();

private:
    const NameMatcher& matcher(MasterKind kind);
    void lookAtMark();

    ByCategory<std::optional<NameMatcher>> matchers_;
    std::optional<data::WriteMark> mark_;  // the file's when the matchers were checked
    bool markDue_ = true;
    MasterKind entered_ = Description;  // the kind of the field that last got the focus
    ui::IdleWork reading_;
    data::ChangeListening listening_;
};

}  // namespace ledger
