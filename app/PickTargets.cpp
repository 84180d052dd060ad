/*
 * Keeps the registered fields by base code and splits a request code to find one of them.
 */
#include "PickTargets.h"

#include <map>

namespace ledger {
namespace {

std::map<int, PickFields>& targets()
{
    static std::map<int, PickFields> byBase;
    return byBase;
}

}  // namespace

void RegisterPickTargets(int base, const PickFields& fields) { targets()[base] = fields; }

void UnregisterPickTargets(int base) { targets().erase(base); }

ui::Field* PickTarget(int requestCode)
{
    // 203 splits into base 200 and index 3; a negative code can leave a negative index, refused
    // below.
    const int index = requestCode % 10;
    const auto it = targets().find(requestCode - index);
    if (it == targets().end() || index < 0 || index > 3)
        return nullptr;
    return it->second[static_cast<MasterKind>(index)];
}

}  // namespace ledger
