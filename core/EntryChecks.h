#pragma once
// The checks an entry passes before it is stored, whether typed into the
// entry row or read from a file: one of income and expense, a unit price,
// a quantity and a description, every number finite. The date is checked
// apart (TypedDate.h), since the entry row refuses it before these.
#include <QString>

#include <optional>

namespace ledger {

// The texts of an entry as they stand, blanks at both ends included.
struct EntryCheckTexts {
    QString income;
    QString expense;
    QString unitPrice;
    QString quantity;
    QString amount;  // may be empty: then it is not checked
    QString description;
};

// The message of the first check the entry fails, in the entry row's
// order, or nothing when it passes them all.
std::optional<QString> FailedEntryCheck(const EntryCheckTexts& entry);

}  // namespace ledger
