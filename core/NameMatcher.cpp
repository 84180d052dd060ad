#include "NameMatcher.h"

namespace ledger {
namespace {

// The letters form of a text, or the empty text when it holds no Latin
// letter (its reading alone then stands for it).
QString lettersOf(const QString& text)
{
    QString letters = FoldKeepingLetters(text);
    return HasLatinLetter(letters) ? letters : QString();
}

}  // namespace

NameMatcher::NameMatcher(std::vector<MatchableName> names)
    : names_(std::move(names))
{
    folded_.reserve(names_.size());
    for (const MatchableName& n : names_)
        folded_.push_back({FoldForMatching(n.name), FoldForMatching(n.remark), lettersOf(n.name), lettersOf(n.remark)});
}

NameMatcher::Fit NameMatcher::fit(size_t index, const TypedForms& typed) const
{
    const Folded& f = folded_[index];
    Fit best = Fit::None;
    // Whether `text` begins with `form` (the best fit, ending the search)
    // or holds it elsewhere.
    const auto compare = [&best](const QString& text, const QString& form) {
        const qsizetype at = text.indexOf(form);
        if (at > 0)
            best = Fit::Contains;
        return at == 0;
    };
    for (const QString& form : typed.readings) {
        if (compare(f.name, form) || compare(f.remark, form))
            return Fit::Begins;
    }
    if (!typed.letters.isEmpty()) {
        for (const QString* letters : {&f.nameLetters, &f.remarkLetters}) {
            if (!letters->isEmpty() && compare(*letters, typed.letters))
                return Fit::Begins;
        }
    }
    return best;
}

std::vector<int> NameMatcher::matches(const QString& typed, int limit) const
{
    const TypedForms forms = FoldTypedForMatching(typed);
    std::vector<int> shown;
    std::vector<int> containing;
    if (forms.readings.empty() || limit <= 0)
        return shown;
    // Once `limit` names begin with the text, none holding it elsewhere
    // can be shown, so the walk stops there.
    for (size_t i = 0; i < names_.size() && int(shown.size()) < limit; ++i) {
        switch (fit(i, forms)) {
        case Fit::Begins: shown.push_back(int(i)); break;
        case Fit::Contains:
            if (int(containing.size()) < limit)
                containing.push_back(int(i));
            break;
        case Fit::None: break;
        }
    }
    for (const int i : containing) {
        if (int(shown.size()) >= limit)
            break;
        shown.push_back(i);
    }
    return shown;
}

}  // namespace ledger
