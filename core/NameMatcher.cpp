#include "NameMatcher.h"

#include "MatchingFold.h"

namespace ledger {

NameMatcher::NameMatcher(std::vector<MatchableName> names)
    : names_(std::move(names))
{
    foldedNames_.reserve(names_.size());
    foldedRemarks_.reserve(names_.size());
    for (const MatchableName& n : names_) {
        foldedNames_.push_back(FoldForMatching(n.name));
        foldedRemarks_.push_back(FoldForMatching(n.remark));
    }
}

NameMatcher::Fit NameMatcher::fit(int index, const std::vector<QString>& forms) const
{
    Fit best = Fit::None;
    for (const QString* folded : {&foldedNames_[size_t(index)], &foldedRemarks_[size_t(index)]}) {
        for (const QString& form : forms) {
            const qsizetype at = folded->indexOf(form);
            if (at == 0)
                return Fit::Begins;
            if (at > 0)
                best = Fit::Contains;
        }
    }
    return best;
}

std::vector<int> NameMatcher::matches(const QString& typed, int limit) const
{
    const std::vector<QString> forms = FoldTypedForMatching(typed);
    std::vector<int> beginning;
    std::vector<int> containing;
    if (forms.empty() || limit <= 0)
        return beginning;
    // Once `limit` names begin with the text, none holding it elsewhere
    // can be shown, so the walk stops there.
    for (int i = 0; i < int(names_.size()) && int(beginning.size()) < limit; ++i) {
        switch (fit(i, forms)) {
        case Fit::Begins: beginning.push_back(i); break;
        case Fit::Contains:
            if (int(containing.size()) < limit)
                containing.push_back(i);
            break;
        case Fit::None: break;
        }
    }
    for (const int i : containing) {
        if (int(beginning.size()) >= limit)
            break;
        beginning.push_back(i);
    }
    return beginning;
}

}  // namespace ledger
