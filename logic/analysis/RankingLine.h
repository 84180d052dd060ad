#pragma once
// One row of a ranking list, laid out in code page 932 bytes so that its
// parts stand under the header words in the fixed-width face: the name in
// 20 bytes, the share "#0.00" in 5, the percent sign, five blanks and the
// yen sign, then the group's sum.
#include <QString>

#include <optional>

namespace ledger {

inline constexpr int kRankingNameBytes = 20;

// `share` in percent, or none when the list's sums add up to 0 (amounts of
// both signs), where a share has no meaning: it then shows "-".
QString RankingLine(const QString& name, std::optional<double> share, double sum);

// The name a ranking row stands for: its first 20 bytes, trimmed.
QString RankingNameOf(const QString& row);

}  // namespace ledger
