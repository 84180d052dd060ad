#include "RankingLine.h"

#include "core/NumberText.h"
#include "core/TextBytes.h"

namespace ledger {
namespace {

// `text` followed by blanks, cut to `bytes`; a cut that drops half of a
// full-width character leaves a blank in its place, so the next column
// stays where it belongs. The characters are taken while they fit, as
// ByteLeft takes them, in one pass over the text.
QString column(const QString& text, int bytes)
{
    int used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        char32_t ch = text.at(end).unicode();
        qsizetype next = end + 1;
        if (QChar::isHighSurrogate(ch) && next < text.size() && text.at(next).isLowSurrogate()) {
            ch = QChar::surrogateToUcs4(text.at(end), text.at(next));
            ++next;
        }
        const int width = ByteWidth(ch);
        if (used + width > bytes)
            break;
        used += width;
        end = next;
    }
    return text.left(end) + QString(bytes - used, QLatin1Char(' '));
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
