#pragma once
// The six totals of a period written into the labels that show them, the
// same on the entry and the analysis screen.
#include "core/Categories.h"
#include "data/Totals.h"
#include "interaction/Fields.h"

#include <QString>

#include <array>

namespace ledger {

// Writes the six texts of `totals` into `labels`, in the order of
// data::PeriodTotals::texts().
void WritePeriodTotals(const std::array<ui::Caption*, 6>& labels, const data::PeriodTotals& totals);

// Computes the totals of the entry screen (ComputePeriodTotals) under the
// busy pointer and writes them into the six labels.
void ShowPeriodTotals(const QString& start, const QString& end, const CategoryNames& filters,
                      const std::array<ui::Caption*, 6>& labels);

}  // namespace ledger
