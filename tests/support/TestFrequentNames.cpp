// Linked into every test program: the small ledgers of the tests have
// names on both sides of this bound, so that the sums by combinations of
// names (store/PairSums.h) keep some combinations and not others. The
// benchmarks keep the program's own bound.
#include "LedgerFixture.h"
#include "store/TestHooks.h"

namespace {

const bool kBoundSet = [] {
    store::testing::setFrequentEntries(testing::kFrequentEntries);
    return true;
}();

}  // namespace
