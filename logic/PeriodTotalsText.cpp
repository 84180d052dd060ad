/*
 * Computes a period's totals and puts their texts into the labels.
 */
#include "PeriodTotalsText.h"

#include "app/Period.h"
#include "interaction/Interaction.h"

namespace ledger {

void WritePeriodTotals(const std::array<ui::Caption*, 6>& labels, const data::PeriodTotals& totals)
{
    const auto texts = totals.texts();
    // No pointer is checked, so all six labels must be set.
    for (size_t i = 0; i < labels.size(); ++i)
        labels[i]->setText(texts[i]);
}

void ShowPeriodTotals(const QString& start, const QString& end, const CategoryNames& filters,
                      const std::array<ui::Caption*, 6>& labels)
{
    // Lasts until the labels are written, and is also taken back if the computation throws.
    ui::BusyPointer busy;
    WritePeriodTotals(labels, ComputePeriodTotals(start, end, filters));
}

}  // namespace ledger
