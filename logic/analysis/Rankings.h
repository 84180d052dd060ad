#pragma once
// The three rankings of the analysis screen: the period's income by
// category, its expenses by description and by expense name, each the
// largest sum first with its share of the list's total. Each marks the row
// equal to its filter, and a marked or clicked row narrows the screen to
// that group (the row handling below).
#include "AnalysisForm.h"

namespace ledger {

// List3: income entries by 収入; marks the income filter's row.
void RankIncome(AnalysisForm& form);
// List1: expense entries by 適用, within the payment filter; marks the
// description filter's row.
void RankDescription(AnalysisForm& form, const QString& description, const QString& expense, const QString& payment);
// List2: expense entries by 支出, within the description, expense and
// payment filters; marks the expense filter's row.
void RankExpense(AnalysisForm& form, const QString& description, const QString& expense, const QString& payment);

// What a row that becomes the selected one of a list sets off, by the user
// or by the marking: after the period check, its name goes into the list's
// filter, and the figures that filter restricts are computed again (for a
// description row, with the expense filter emptied and the expense names
// ranked within that description).
void IncomeRowSelected(AnalysisForm& form);
void DescriptionRowSelected(AnalysisForm& form);
void ExpenseRowSelected(AnalysisForm& form);

}  // namespace ledger
