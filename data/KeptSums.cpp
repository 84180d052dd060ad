#include "KeptSums.h"

#include "store/JapaneseCollation.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace data {
namespace {

bool isEightDigits(const QString& text)
{
    if (text.size() != 8)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString digits(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

// Within one month.
void monthPieces(const QString& s, const QString& e, std::vector<PeriodPiece>& out)
{
    if (s.endsWith(QLatin1String("00")) && e.endsWith(QLatin1String("99")))
        out.push_back({6, s.left(6), s.left(6)});
    else
        out.push_back({8, s, e});
}

// Within one year.
void yearPieces(const QString& s, const QString& e, std::vector<PeriodPiece>& out)
{
    if (s.mid(4) == QLatin1String("0000") && e.mid(4) == QLatin1String("9999")) {
        out.push_back({4, s.left(4), s.left(4)});
        return;
    }
    const QString sm = s.left(6), em = e.left(6);
    if (sm == em) {
        monthPieces(s, e, out);
        return;
    }
    monthPieces(s, sm + QStringLiteral("99"), out);
    if (sm.toInt() + 1 <= em.toInt() - 1)
        out.push_back({6, digits(sm.toInt() + 1, 6), digits(em.toInt() - 1, 6)});
    monthPieces(em + QStringLiteral("00"), e, out);
}

// Whether the sums keep a level for a group: every level for the wholes,
// years for the groups by name.
bool keptLevel(int level, const QString& column) { return column.isEmpty() || level == store::YearLevel; }

bool isExpenseGroup(store::SumGroup group) { return static_cast<int>(group) < 4; }

QString kindCondition(store::SumGroup group)
{
    return isExpenseGroup(group) ? QStringLiteral(" AND 支出<>''") : QStringLiteral(" AND 収入<>''");
}

}  // namespace

std::pair<QString, QString> PieceDates(const PeriodPiece& p)
{
    const int fill = 8 - p.level;
    return {p.low + QString(fill, QLatin1Char('0')), p.high + QString(fill, QLatin1Char('9'))};
}

store::SumGroup NameGroup(ledger::MasterKind kind) { return *store::groupOfColumn(ledger::MasterTable(kind)); }

std::vector<PeriodPiece> PeriodPieces(const QString& start, const QString& end)
{
    std::vector<PeriodPiece> out;
    if (start > end)
        return out;
    const QString sy = start.left(4), ey = end.left(4);
    if (sy == ey) {
        yearPieces(start, end, out);
        return out;
    }
    yearPieces(start, sy + QStringLiteral("9999"), out);
    if (sy.toInt() + 1 <= ey.toInt() - 1)
        out.push_back({4, digits(sy.toInt() + 1, 4), digits(ey.toInt() - 1, 4)});
    yearPieces(ey + QStringLiteral("0000"), end, out);
    return out;
}

std::pair<QString, QString> KeptDateBounds(const QString& start, const QString& end)
{
    // No kept date has a month or a day of 00, a month past 12 or a day
    // past 31: a bound at the first or last of these takes in the whole
    // month or year as far as the kept entries go.
    QString s = start, e = end;
    if (s.mid(4) <= QLatin1String("0101"))
        s = s.left(4) + QStringLiteral("0000");
    else if (s.mid(6) <= QLatin1String("01"))
        s = s.left(6) + QStringLiteral("00");
    if (e.mid(4) >= QLatin1String("1231"))
        e = e.left(4) + QStringLiteral("9999");
    else if (e.mid(6) >= QLatin1String("31"))
        e = e.left(6) + QStringLiteral("99");
    return {s, e};
}

KeptSums::KeptSums(store::Connection& db, const QString& ledger, std::vector<PeriodPiece> pieces)
    : db_(&db), ledger_(ledger), table_(store::summaryTable(ledger_)), pieces_(std::move(pieces))
{
}

std::optional<KeptSums> KeptSums::of(store::Connection& db, const LedgerFile& file, const QString& start,
                                     const QString& end)
{
    if (!file.sumsKept || !isEightDigits(start) || !isEightDigits(end))
        return std::nullopt;
    // Sums gone since start-up (taken away by another program) leave the
    // figures to the statements, which report a failing file themselves.
    try {
        if (!store::summaryUsable(db, file.ledger()))
            return std::nullopt;
    } catch (const store::DbError&) {
        return std::nullopt;
    }
    const auto [low, high] = KeptDateBounds(start, end);
    return KeptSums(db, file.ledger(), PeriodPieces(low, high));
}

KeptSums::Total KeptSums::total(store::SumGroup group, const QString& name) const
{
    const QString column = store::groupColumn(group);
    const QString kept = QStringLiteral("SELECT sum(件数),sum(個数),sum(金額) FROM ") + table_ +
                         QStringLiteral(" WHERE 区分=? AND 段=? AND 期間>=? AND 期間<=? AND 名前=?");
    // A name's years are looked up one by one: the rows are keyed by the
    // period before the name, so a range of years would visit every name
    // of those years.
    const QString keptOfYear = QStringLiteral("SELECT 件数,個数,金額 FROM ") + table_ +
                               QStringLiteral(" WHERE 区分=? AND 段=? AND 期間=? AND 名前=?");
    Total t;
    const auto add = [&t](store::Query& q) {
        t.count += q.value(0).toLongLong();
        t.quantity += q.value(1).toDouble();
        t.amount += q.value(2).toDouble();
    };
    // Only the years the group's kept rows reach are looked up, so that a
    // period reaching far beyond the ledger costs no more than its years.
    const auto keptYear = [&](const char* direction) {
        store::Query q = db_->select(QStringLiteral("SELECT 期間 FROM ") + table_ +
                                         QStringLiteral(" WHERE 区分=? AND 段=? ORDER BY 期間 ") +
                                         QLatin1String(direction) + QStringLiteral(" LIMIT 1"),
                                     {static_cast<int>(group), static_cast<int>(store::YearLevel)});
        return q.atEnd() ? std::optional<int>() : std::optional<int>(q.value(0).toString().toInt());
    };
    std::optional<std::pair<int, int>> years;
    for (const PeriodPiece& p : pieces_) {
        if (!column.isEmpty() && keptLevel(p.level, column)) {
            if (!years) {
                const std::optional<int> first = keptYear("ASC"), last = keptYear("DESC");
                years = first && last ? std::pair{*first, *last} : std::pair{1, 0};
            }
            const int from = std::max(p.low.toInt(), years->first), to = std::min(p.high.toInt(), years->second);
            for (int year = from; year <= to; ++year) {
                store::Query q = db_->select(keptOfYear, {static_cast<int>(group), p.level, digits(year, 4), name});
                if (!q.atEnd())
                    add(q);
            }
            continue;
        }
        store::Query q = [&] {
            if (keptLevel(p.level, column))
                return db_->select(kept, {static_cast<int>(group), p.level, p.low, p.high, QStringLiteral("")});
            // The months and days of one name, through the date index.
            const auto [low, high] = PieceDates(p);
            return db_->select(QStringLiteral("SELECT count(*),SUM(個数),SUM(金額) FROM ") + ledger_ +
                                   QStringLiteral(" WHERE 日付>=? AND 日付<=?") + kindCondition(group) +
                                   QStringLiteral(" AND +") + column + QStringLiteral("=?"),
                               {low, high, name});
        }();
        add(q);
    }
    if (!isExpenseGroup(group))
        t.quantity = 0;
    return t;
}

PeriodCounts KeptSums::counts(const ledger::CategoryNames& filters) const
{
    PeriodCounts counts;
    counts.entries = total(store::SumGroup::Expenses).count + total(store::SumGroup::Incomes).count;
    for (ledger::MasterKind kind : ledger::kMasterKinds) {
        const QString name = filters[kind].trimmed();
        if (!name.isEmpty())
            counts.named[kind] = total(NameGroup(kind), name).count;
    }
    return counts;
}

std::vector<NamedSum> KeptSums::groups(store::SumGroup group) const
{
    const QString column = store::groupColumn(group);
    if (column.isEmpty())
        return {};
    // By the names' bytes, as the engine tells names apart; the rows are
    // handed over without a copy (a ranking over years of many names reads
    // tens of thousands of them).
    std::unordered_map<std::string, NamedSum> byName;
    const auto add = [&](std::span<const store::RowValue> v) {
        const std::string_view bytes = v[0].bytes();
        auto [it, added] = byName.try_emplace(std::string(bytes));
        if (added)
            it->second.name = v[0].text();
        it->second.sum += v[1].real();
    };
    for (const PeriodPiece& p : pieces_) {
        if (keptLevel(p.level, column)) {
            db_->forEachRow(QStringLiteral("名前,金額"),
                            QStringLiteral("FROM ") + table_ + QStringLiteral(" WHERE 区分=? AND 段=? AND 期間>=? AND 期間<=?"),
                            {static_cast<int>(group), p.level, p.low, p.high}, add);
        } else {
            const auto [low, high] = PieceDates(p);
            db_->forEachRow(column + QStringLiteral(",金額"),
                            QStringLiteral("FROM ") + ledger_ + QStringLiteral(" WHERE 日付>=? AND 日付<=?") +
                                kindCondition(group),
                            {low, high}, add);
        }
    }
    std::vector<std::pair<std::string, NamedSum>> named(std::make_move_iterator(byName.begin()),
                                                        std::make_move_iterator(byName.end()));
    std::vector<std::string_view> bytes;
    bytes.reserve(named.size());
    for (const auto& n : named)
        bytes.push_back(n.first);
    std::vector<NamedSum> out;
    out.reserve(named.size());
    for (size_t i : store::JapaneseOrder().sortOrder(bytes))
        out.push_back(std::move(named[i].second));
    return out;
}

}  // namespace data
