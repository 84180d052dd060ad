/*
 * Answers typed text with matching names from one cached matcher per master. Both offered and the
 * idle reading that fieldEntered schedules go through matcher, which looks at the file's write
 * mark when that is due and then builds the matcher if it is missing. A change notice drops the
 * matchers of the masters it names, a different mark drops them all.
 */
#include "NameOffers.h"

#include "app/Failure.h"
#include "app/SharedLedgerFile.h"
#include "data/MasterNameMatcher.h"

namespace ledger {

NameOffers::NameOffers()
    // A failure to read the master is the program's usual failure.
    : reading_([this] { RunHandler([this] { matcher(entered_); }); }),
      listening_(data::ListenToChanges([this](const data::Changed& changed) {
          for (MasterKind kind : kMasterKinds)
              if (changed.masters[kind])
                  matchers_[kind].reset();
      }))
{
}

std::vector<MatchableName> NameOffers::offered(MasterKind kind, const QString& typed)
{
    std::vector<MatchableName> out;
    if (typed.isEmpty())
        return out;
    const NameMatcher& m = matcher(kind);
    for (int i : m.matches(typed))
        out.push_back(m.names()[static_cast<size_t>(i)]);
    return out;
}

void NameOffers::fieldEntered(MasterKind kind)
{
    markDue_ = true;
    entered_ = kind;
    reading_.schedule();
}

void NameOffers::forget()
{
    for (MasterKind kind : kMasterKinds)
        matchers_[kind].reset();
}

void NameOffers::lookAtMark()
{
    const data::LedgerFile file = SharedLedgerFile();
    const data::WriteMark now = data::writeMarkOf(file.fileName, file.ledger());
    // An empty mark_ differs from every mark, so the first look also drops whatever is cached.
    if (mark_ != now)
        forget();
    mark_ = now;
    markDue_ = false;
}

const NameMatcher& NameOffers::matcher(MasterKind kind)
{
    // This comes before the cached matcher is looked up, since the look may reset it.
    if (markDue_)
        lookAtMark();
    std::optional<NameMatcher>& m = matchers_[kind];
    if (!m)
        m = data::MasterNameMatcher(SharedLedgerFile(), kind);
    return *m;
}

}  // namespace ledger
