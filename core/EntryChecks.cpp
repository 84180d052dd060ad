#include "EntryChecks.h"

#include "TypedNumber.h"

namespace ledger {

std::optional<QString> FailedEntryCheck(const EntryCheckTexts& e)
{
    const QString income = e.income.trimmed();
    const QString expense = e.expense.trimmed();
    if (income.isEmpty() && expense.isEmpty())
        return QStringLiteral("収入か支出のいずれかを必ず入力して下さい");
    if (!income.isEmpty() && !expense.isEmpty())
        return QStringLiteral("収入か支出のいずれかを入力して下さい");
    if (e.unitPrice.trimmed().isEmpty())
        return QStringLiteral("金額を必ず入力して下さい");
    if (e.quantity.trimmed().isEmpty())
        return QStringLiteral("個数を必ず入力して下さい");
    if (e.description.trimmed().isEmpty())
        return QStringLiteral("適用を必ず入力して下さい");
    // Nothing but a finite number is ever stored: a unit price or quantity
    // that is no number, or an amount that overflowed, is refused here.
    const QString amount = e.amount.trimmed();
    if (!TypedNumber(e.unitPrice) || !TypedNumber(e.quantity) || (!amount.isEmpty() && !TypedNumber(amount)))
        return QStringLiteral("数値のみ入力可能です");
    return std::nullopt;
}

}  // namespace ledger
