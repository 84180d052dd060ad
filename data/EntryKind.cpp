/*
 * Maps an entry kind to its column; anything but Expense gives 収入.
 */
#include "EntryKind.h"

namespace data {

QString KindColumn(EntryKind kind)
{
    return kind == EntryKind::Expense ? QStringLiteral("支出") : QStringLiteral("収入");
}

}  // namespace data
