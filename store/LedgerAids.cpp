#include "LedgerAids.h"

#include "JapaneseIndexes.h"
#include "LedgerSummary.h"
#include "PairSums.h"

namespace store {
namespace {

constexpr int kSortThreads = 2;

}  // namespace

bool ledgerAidsInPlace(Connection& c, const QString& ledgerTable)
{
    return japaneseIndexesSound(c) && listingIndexesInPlace(c, ledgerTable) && ledgerSummaryInPlace(c, ledgerTable) &&
           pairSumsInPlace(c, ledgerTable);
}

void buildLedgerAids(Connection& c, const QString& ledgerTable)
{
    buildListingIndexes(c, ledgerTable);
    if (!ledgerSummaryInPlace(c, ledgerTable))
        buildLedgerSummary(c, ledgerTable);
    else if (!pairSumsInPlace(c, ledgerTable))
        buildPairSums(c, ledgerTable, summaryUsable(c, ledgerTable));
    markJapaneseIndexesSound(c);
}

std::vector<LedgerAidStep> missingLedgerAids(Connection& c, const QString& ledgerTable)
{
    std::vector<LedgerAidStep> steps;
    const bool sound = japaneseIndexesSound(c);
    // Indexes an earlier version may have misplaced entries in are mended
    // first, so that none just made is walked or rebuilt.
    if (!sound)
        steps.push_back({LedgerAidStep::MendOrder, {}});
    for (IndexDefinition& index : missingListingIndexes(c, ledgerTable))
        steps.push_back({LedgerAidStep::ListingIndex, std::move(index)});
    // The sums made afresh make the sums by combinations too.
    if (!ledgerSummaryInPlace(c, ledgerTable))
        steps.push_back({LedgerAidStep::Sums, {}});
    else if (!pairSumsInPlace(c, ledgerTable))
        steps.push_back({LedgerAidStep::PairSums, {}});
    if (!sound)
        steps.push_back({LedgerAidStep::MarkOrder, {}});
    return steps;
}

void takeLedgerAidStep(Connection& c, const QString& ledgerTable, const LedgerAidStep& step)
{
    Transaction transaction(c);
    switch (step.kind) {
    case LedgerAidStep::MendOrder:
        if (!japaneseIndexesSound(c)) {
            QStringList madeAfresh;
            for (const IndexDefinition& index : missingListingIndexes(c, ledgerTable))
                madeAfresh << index.name;
            mendJapaneseIndexes(c, madeAfresh);
        }
        break;
    case LedgerAidStep::ListingIndex:
        for (const IndexDefinition& index : missingListingIndexes(c, ledgerTable))
            if (index.name == step.index.name) {
                // The sort of the index's entries, most of the step, runs
                // its parts side by side on a second thread (about a fifth
                // less time at a million entries).
                c.exec(QStringLiteral("PRAGMA threads=%1").arg(kSortThreads));
                buildListingIndex(c, index);
                c.exec(QStringLiteral("PRAGMA threads=0"));
            }
        break;
    case LedgerAidStep::Sums:
        if (!ledgerSummaryInPlace(c, ledgerTable))
            buildLedgerSummary(c, ledgerTable);
        break;
    case LedgerAidStep::PairSums:
        if (ledgerSummaryInPlace(c, ledgerTable) && !pairSumsInPlace(c, ledgerTable))
            buildPairSums(c, ledgerTable, summaryUsable(c, ledgerTable));
        break;
    case LedgerAidStep::MarkOrder:
        // Only once no index left unwalked is still to be made afresh.
        if (listingIndexesInPlace(c, ledgerTable))
            markJapaneseIndexesSound(c);
        break;
    }
    transaction.commit();
}

bool keepLedgerAids(Connection& c, const QString& ledgerTable)
{
    try {
        for (const LedgerAidStep& step : missingLedgerAids(c, ledgerTable))
            takeLedgerAidStep(c, ledgerTable, step);
        return ledgerAidsInPlace(c, ledgerTable);
    } catch (const DbError& error) {
        // Held by another program: tried again at the next start.
        if (error.kind() == DbFailure::Busy)
            return false;
        throw;
    }
}

}  // namespace store
