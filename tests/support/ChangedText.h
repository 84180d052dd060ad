#pragma once
// An announcement of what a write changed, as a text a comparison shows:
// "entries,支出", "scheme", or empty.
#include "core/Categories.h"
#include "data/Changes.h"

#include <QStringList>

namespace testing {

inline QString describe(const data::Changed& c)
{
    QStringList parts;
    if (c.entries)
        parts << QStringLiteral("entries");
    for (ledger::MasterKind k : ledger::kMasterKinds)
        if (c.masters[k])
            parts << ledger::MasterTable(k);
    if (c.colourScheme)
        parts << QStringLiteral("scheme");
    return parts.join(QLatin1Char(','));
}

}  // namespace testing
