#pragma once
// The names of one master that match what a person types into a name
// field, for the list offered while typing. Built once per reading of the
// master, with each name's and remark's folded form (MatchingFold.h) made
// then, so that each keystroke only compares texts.
#include "MatchingFold.h"

#include <QString>

#include <vector>

namespace ledger {

struct MatchableName {
    QString name;    // as the master holds it
    QString remark;  // as the master holds it; empty when it has none
};

class NameMatcher {
public:
    static constexpr int kMaxMatches = 10;

    NameMatcher() = default;
    // `names` in the order the master lists them (the Japanese order of
    // the names); the matches keep it.
    explicit NameMatcher(std::vector<MatchableName> names);

    // The positions in names() of the names matching `typed` folded alike:
    // first those whose name or remark begins with it, then those whose
    // name or remark holds it elsewhere, each group in the master's order,
    // at most `limit`. An empty text matches nothing.
    std::vector<int> matches(const QString& typed, int limit = kMaxMatches) const;

    const std::vector<MatchableName>& names() const { return names_; }

private:
    enum class Fit { None, Contains, Begins };
    Fit fit(size_t index, const TypedForms& typed) const;

    // Each name's and remark's folded forms; the ones keeping Latin
    // letters only for texts holding any, and empty for the others.
    struct Folded {
        QString name;
        QString remark;
        QString nameLetters;
        QString remarkLetters;
    };
    std::vector<MatchableName> names_;
    std::vector<Folded> folded_;
};

}  // namespace ledger
