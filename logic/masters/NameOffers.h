#pragma once
// The names each master offers while a name field is typed in. Each
// master's matcher is made from the file when it is first asked for, and
// made again after a write changes that master; a screen that is loaded
// anew starts from the file again (another program may have written).
#include "core/Categories.h"
#include "core/NameMatcher.h"
#include "data/Changes.h"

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
    // Reads `kind`'s master now, if it has not been, so that the first
    // keystroke does not wait for it.
    void prepare(MasterKind kind);
    // Drops every matcher; each is read again when next asked for.
    void forget();

private:
    const NameMatcher& matcher(MasterKind kind);

    ByCategory<std::optional<NameMatcher>> matchers_;
    data::ChangeListening listening_;
};

}  // namespace ledger
