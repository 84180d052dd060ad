#include "RankingLine.h"

#include "app/NumberText.h"
#include "app/TextBytes.h"

namespace ledger {
namespace {

// `text` followed by blanks, cut to `bytes`; a cut that drops half of a
// full-width character leaves a blank in its place, so the next column
// stays where it belongs.
QString column(const QString& text, int bytes)
{
    QString cut = ByteLeft(text + QString(30, QLatin1Char(' ')), bytes);
    return cut + QString(bytes - ByteLen(cut), QLatin1Char(' '));
}

}  // namespace

QString RankingLine(const QString& name, std::optional<double> share, double sum)
{
    // The Japanese fonts draw the character of code 0x5C as the yen sign;
    // here it is the yen sign itself, which every font draws as one.
    return column(name.trimmed(), kRankingNameBytes) +
           column(share ? FixedDecimal(*share, 2) : QStringLiteral("-"), 5) + QStringLiteral("%     ¥") +
           PlainDecimal(sum);
}

QString RankingNameOf(const QString& row) { return ByteLeft(row, kRankingNameBytes).trimmed(); }

}  // namespace ledger
