#include "PairSums.h"

#include "KeptTable.h"
#include "QuotedName.h"
#include "SummaryTerms.h"
#include "TestHookPoints.h"

#include <QByteArray>
#include <QHash>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace store {
namespace {

// Rows of the table that are not sums, all with the period ''. The marks
// of the frequent names of 適用, 支出 and 支払 (名1 the name), of the
// description and expense names frequent together (名1, 名2), and the
// mark that the table is to be made again.
constexpr int kRebuildMark = 0;
constexpr int kDescriptionMark = 1;
constexpr int kExpenseMark = 2;
constexpr int kPaymentMark = 3;
constexpr int kDescriptionExpenseMark = 12;

QString triggerPrefix(const QString& ledgerTable) { return pairSumsTable(ledgerTable) + QLatin1Char('_'); }

QString createTable(const QString& table)
{
    return QStringLiteral("CREATE TABLE ") + table +
           QStringLiteral(" ( 区分 INTEGER,名1 TEXT,名2 TEXT,名3 TEXT,期間 TEXT,件数 INTEGER,個数 DOUBLE,金額 DOUBLE,"
                          "PRIMARY KEY ( 区分,名1,名2,名3,期間 ) ) WITHOUT ROWID");
}

QString markOf(const QString& table, int mark, const QString& first, const QString& second = QStringLiteral("''"))
{
    return QStringLiteral("EXISTS(SELECT 1 FROM ") + table + QStringLiteral(" WHERE 区分=%1 AND 名1=").arg(mark) + first +
           QStringLiteral(" AND 名2=") + second + QStringLiteral(" AND 名3='' AND 期間='')");
}

// The entries of `source` (a subquery with the columns 日 the date, d, x, p
// the names of 適用, 支出, 支払, q, a the quantity and amount and k whether
// the sums keep the entry) added (sign +1) to the sums of every combination
// kept for them, or taken away (-1): one upsert, the groups and their
// names from a list of the kinds, so that the conditions are written once.
// +0.0 keeps a sum of -0 as 0, as SUM reads it back.
QString upsert(const QString& table, const QString& source, int sign)
{
    const QString count = sign > 0 ? QStringLiteral("count(*)") : QStringLiteral("-count(*)");
    const auto summed = [sign](const char* column) {
        return sign > 0 ? QStringLiteral("sum(s.%1)+0.0").arg(QLatin1String(column))
                        : QStringLiteral("0.0-sum(s.%1)").arg(QLatin1String(column));
    };
    const QString d = markOf(table, kDescriptionMark, QStringLiteral("s.d"));
    const QString x = markOf(table, kExpenseMark, QStringLiteral("s.x"));
    const QString p = markOf(table, kPaymentMark, QStringLiteral("s.p"));
    const QString dx = markOf(table, kDescriptionExpenseMark, QStringLiteral("s.d"), QStringLiteral("s.x"));
    return QStringLiteral("INSERT INTO ") + table +
           QStringLiteral("(区分,名1,名2,名3,期間,件数,個数,金額) SELECT v.value,"
                          "CASE WHEN v.value=23 THEN s.x ELSE s.d END,"
                          "CASE WHEN v.value IN (21,24) THEN s.x ELSE s.p END,"
                          "CASE WHEN v.value=24 THEN s.p ELSE '' END,substr(s.日,1,4),") +
           count + QLatin1Char(',') + summed("q") + QLatin1Char(',') + summed("a") + QStringLiteral(" FROM ") + source +
           QStringLiteral(" AS s,json_each('[21,22,23,24]') AS v WHERE s.k AND CASE v.value WHEN 21 THEN ") + d +
           QStringLiteral(" AND ") + x + QStringLiteral(" WHEN 22 THEN ") + d + QStringLiteral(" AND ") + p +
           QStringLiteral(" WHEN 23 THEN ") + x + QStringLiteral(" AND ") + p + QStringLiteral(" ELSE ") + dx +
           QStringLiteral(" AND ") + p +
           QStringLiteral(" END GROUP BY 1,2,3,4,5 ON CONFLICT(区分,名1,名2,名3,期間) DO UPDATE SET "
                          "件数=件数+excluded.件数,個数=個数+excluded.個数,金額=金額+excluded.金額;");
}

// The subquery of one entry, `r` naming it ("NEW." or "OLD.").
QString entrySource(const QString& r)
{
    return QStringLiteral("(SELECT ") + r + QStringLiteral("日付 AS 日,") + r + QStringLiteral("適用 AS d,") + r +
           QStringLiteral("支出 AS x,") + r + QStringLiteral("支払 AS p,") + r + QStringLiteral("個数 AS q,") + r +
           QStringLiteral("金額 AS a,") + keptExpenseEntry(r) + QStringLiteral(" AS k)");
}

// The statements of a trigger that takes the entry `r` away: the sums,
// then each row it leaves with no entry, looked up by its whole key.
QString takeAway(const QString& table, const QString& r)
{
    QString sql = upsert(table, entrySource(r), -1);
    const QString d = r + QStringLiteral("適用"), x = r + QStringLiteral("支出"), p = r + QStringLiteral("支払");
    const std::tuple<int, QString, QString, QString> keys[] = {
        {21, d, x, QStringLiteral("''")}, {22, d, p, QStringLiteral("''")}, {23, x, p, QStringLiteral("''")}, {24, d, x, p}};
    for (const auto& [kind, first, second, third] : keys)
        sql += QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE 区分=%1 AND 名1=").arg(kind) + first +
               QStringLiteral(" AND 名2=") + second + QStringLiteral(" AND 名3=") + third +
               QStringLiteral(" AND 期間=substr(") + r + QStringLiteral("日付,1,4) AND 件数<=0;");
    return sql;
}

std::vector<std::pair<QString, QString>> triggers(const QString& ledgerTable)
{
    const QString table = pairSumsTable(ledgerTable);
    const QString added = upsert(table, entrySource(QStringLiteral("NEW.")), +1);
    const QString removed = takeAway(table, QStringLiteral("OLD."));
    std::vector<std::pair<QString, QString>> out;
    const auto trigger = [&](const char16_t* what, const QString& event, const QString& body) {
        const QString name = triggerPrefix(ledgerTable) + QString::fromUtf16(what);
        out.emplace_back(name, QStringLiteral("CREATE TRIGGER ") + name + QStringLiteral(" AFTER ") + event +
                                   QStringLiteral(" ON ") + ledgerTable + QStringLiteral(" BEGIN ") + body +
                                   QStringLiteral(" END"));
    };
    trigger(u"追加", QStringLiteral("INSERT"), added);
    trigger(u"削除", QStringLiteral("DELETE"), removed);
    trigger(u"変更", QStringLiteral("UPDATE OF 日付,収入,支出,個数,金額,適用,支払"), removed + added);
    return out;
}

// The sums of one row of the table as the build adds them up.
struct Sums {
    long long count = 0;
    double quantity = 0;
    double amount = 0;
};

// Looked up by the bytes of a row's value without a copy.
struct BytesHash {
    using is_transparent = void;
    size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>{}(bytes); }
};

// The frequent names of one column, each with its number, by their bytes.
using Names = std::unordered_map<std::string, int, BytesHash, std::equal_to<>>;

// The names of a column with kFrequentEntries expense entries or more in
// one of their years, by the kept sums of their years, as the bytes the
// ledger holds.
Names frequentNames(Connection& c, const QString& ledgerTable, SumGroup group)
{
    Names names;
    for (Query q = c.select(QStringLiteral("SELECT DISTINCT CAST(名前 AS BLOB) FROM ") + summaryTable(ledgerTable) +
                                QStringLiteral(" WHERE 区分=? AND 段=? AND 件数>=? AND 名前<>''"),
                            {static_cast<int>(group), static_cast<int>(YearLevel),
                             hookpoints::frequentEntries(kFrequentEntries)});
         !q.atEnd(); q.next()) {
        const QByteArray name = q.value(0).toByteArray();
        names.emplace(std::string(name.constData(), static_cast<size_t>(name.size())), static_cast<int>(names.size()));
    }
    return names;
}

QByteArray bytesOf(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }

// A row of the table as the build keys it: the kind (0 to 3 for 21 to 24),
// the numbers of up to three names (fewer than 2^15 frequent names in a
// column: each has 256 entries or more in a year) and the year.
constexpr int kNameBits = 15;
std::uint64_t rowKey(int kind, int first, int second, int third, int year)
{
    return (static_cast<std::uint64_t>(kind) << (3 * kNameBits + 14)) |
           (static_cast<std::uint64_t>(first) << (2 * kNameBits + 14)) |
           (static_cast<std::uint64_t>(second) << (kNameBits + 14)) | (static_cast<std::uint64_t>(third) << 14) |
           static_cast<std::uint64_t>(year);
}

void fill(Connection& c, const QString& ledgerTable, bool everyExpenseKept)
{
    const QString table = pairSumsTable(ledgerTable);
    // When every expense entry is one the sums keep, none is asked about;
    // otherwise the engine tells which are.
    const QString source = QStringLiteral("FROM ") + ledgerTable + QStringLiteral(" WHERE ") +
                           (everyExpenseKept ? QStringLiteral("支出<>''") : keptExpenseEntry(QString()));
    const Names d = frequentNames(c, ledgerTable, SumGroup::ExpensesByDescription);
    const Names x = frequentNames(c, ledgerTable, SumGroup::ExpensesByExpense);
    const Names p = frequentNames(c, ledgerTable, SumGroup::ExpensesByPayment);
    if (std::max({d.size(), x.size(), p.size()}) >= (size_t{1} << kNameBits))
        return;  // more frequent names than the build numbers: none kept, the figures come from the ledger
    const auto numberOf = [](const Names& names, std::string_view bytes) {
        const auto it = names.find(bytes);
        return it == names.end() ? -1 : it->second;
    };
    // The triples apart until the description and expense names frequent
    // together are known.
    std::unordered_map<std::uint64_t, Sums> sums, triples;
    std::unordered_map<std::uint64_t, long long> together;  // by year
    c.forEachRow(QStringLiteral("日付,適用,支出,支払,個数,金額"), source, {}, [&](std::span<const RowValue> v) {
        const std::string_view date = v[0].bytes();
        const int year = (date[0] - '0') * 1000 + (date[1] - '0') * 100 + (date[2] - '0') * 10 + (date[3] - '0');
        const int dn = numberOf(d, v[1].bytes()), xn = numberOf(x, v[2].bytes()), pn = numberOf(p, v[3].bytes());
        const double q = v[4].real() + 0.0, a = v[5].real() + 0.0;
        const auto add = [&](Sums& s) {
            s.count += 1;
            s.quantity += q;
            s.amount += a;
        };
        if (dn >= 0 && xn >= 0) {
            add(sums[rowKey(0, dn, xn, 0, year)]);
            ++together[rowKey(0, dn, xn, 0, year)];
            if (pn >= 0)
                add(triples[rowKey(3, dn, xn, pn, year)]);
        }
        if (dn >= 0 && pn >= 0)
            add(sums[rowKey(1, dn, pn, 0, year)]);
        if (xn >= 0 && pn >= 0)
            add(sums[rowKey(2, xn, pn, 0, year)]);
    });
    // The names by their numbers, for the rows written.
    const auto byNumber = [](const Names& names) {
        std::vector<const std::string*> out(names.size());
        for (const auto& [name, number] : names)
            out[static_cast<size_t>(number)] = &name;
        return out;
    };
    const std::vector<const std::string*> ds = byNumber(d), xs = byNumber(x), ps = byNumber(p);
    Statement insert(c, QStringLiteral("INSERT INTO ") + table +
                            QStringLiteral(" (区分,名1,名2,名3,期間,件数,個数,金額) VALUES "
                                           "(?,CAST(? AS TEXT),CAST(? AS TEXT),CAST(? AS TEXT),?,?,?,?)"));
    const auto mark = [&](int kind, const std::string& first, const std::string& second) {
        insert.exec({kind, bytesOf(first), bytesOf(second), QByteArray(""), QStringLiteral(""), 0, 0.0, 0.0});
    };
    for (const auto& [names, marked] : {std::pair{&ds, kDescriptionMark}, {&xs, kExpenseMark}, {&ps, kPaymentMark}})
        for (const std::string* name : *names)
            mark(marked, *name, {});
    const long long frequent = hookpoints::frequentEntries(kFrequentEntries);
    const std::uint64_t yearMask = (std::uint64_t{1} << 14) - 1;
    std::set<std::uint64_t> frequentTogether;  // the keys without the year
    for (const auto& [key, count] : together)
        if (count >= frequent)
            frequentTogether.insert(key & ~yearMask);
    const std::uint64_t nameMask = (std::uint64_t{1} << kNameBits) - 1;
    const auto name = [&](std::uint64_t key, int position) {
        return static_cast<size_t>((key >> (14 + (2 - position) * kNameBits)) & nameMask);
    };
    for (const std::uint64_t pair : frequentTogether)
        mark(kDescriptionExpenseMark, *ds[name(pair, 0)], *xs[name(pair, 1)]);
    for (const auto& [key, s] : triples)
        if (frequentTogether.count(rowKey(0, static_cast<int>(name(key, 0)), static_cast<int>(name(key, 1)), 0, 0)) > 0)
            sums[key] = s;
    // The columns each kind's names stand for.
    const std::array<std::array<const std::vector<const std::string*>*, 3>, 4> columns = {
        {{&ds, &xs, nullptr}, {&ds, &ps, nullptr}, {&xs, &ps, nullptr}, {&ds, &xs, &ps}}};
    static const std::string none;
    for (const auto& [key, s] : sums) {
        const auto kind = static_cast<size_t>(key >> (3 * kNameBits + 14));
        const auto& cols = columns[kind];
        const auto text = [&](int position) -> const std::string& {
            return cols[static_cast<size_t>(position)] ? *(*cols[static_cast<size_t>(position)])[name(key, position)]
                                                        : none;
        };
        insert.exec({static_cast<int>(kind) + 21, bytesOf(text(0)), bytesOf(text(1)), bytesOf(text(2)),
                     QStringLiteral("%1").arg(static_cast<int>(key & yearMask), 4, 10, QLatin1Char('0')), s.count,
                     s.quantity, s.amount});
    }
}

}  // namespace

QString pairSumsTable(const QString& ledgerTable) { return ledgerTable + QStringLiteral("_組集計"); }

bool pairSumsKept(Connection& c, const QString& ledgerTable)
{
    const QString table = pairSumsTable(ledgerTable);
    QHash<QString, QString> wanted{{table, createTable(table)}};
    for (const auto& [name, sql] : triggers(ledgerTable))
        wanted.insert(name, sql);
    qsizetype found = 0;
    for (Query q = c.select(QStringLiteral("SELECT name,sql FROM sqlite_master WHERE name=? OR "
                                           "(type='trigger' AND substr(name,1,length(?))=?)"),
                            {table, triggerPrefix(ledgerTable), triggerPrefix(ledgerTable)});
         !q.atEnd(); q.next()) {
        if (wanted.value(q.value(0).toString()) != q.value(1).toString())
            return false;
        ++found;
    }
    return found == wanted.size();
}

namespace {

// Whether a name, or a description and an expense together, has become
// frequent in one of the ledger's last two years without being marked:
// the years a household's entries go into. (One that became frequent in an
// earlier year, written there by another program, stays unmarked and is
// read from the ledger.)
bool newlyFrequent(Connection& c, const QString& ledgerTable)
{
    const QString table = pairSumsTable(ledgerTable);
    const QString sums = summaryTable(ledgerTable);
    Query last = c.select(QStringLiteral("SELECT max(期間) FROM ") + sums + QStringLiteral(" WHERE 区分=? AND 段=?"),
                          {static_cast<int>(SumGroup::Expenses), static_cast<int>(YearLevel)});
    if (last.atEnd() || last.value(0).isNull())
        return false;
    const QString from = QStringLiteral("%1").arg(last.value(0).toString().toInt() - 1, 4, 10, QLatin1Char('0'));
    const long long frequent = hookpoints::frequentEntries(kFrequentEntries);
    for (const int group : {kDescriptionMark, kExpenseMark, kPaymentMark})
        if (!c.select(QStringLiteral("SELECT 1 FROM ") + sums +
                          QStringLiteral(" AS s WHERE s.区分=? AND s.段=? AND s.期間>=? AND s.件数>=? AND s.名前<>'' AND NOT ") +
                          markOf(table, group, QStringLiteral("s.名前")) + QStringLiteral(" LIMIT 1"),
                      {group, static_cast<int>(YearLevel), from, frequent})
                 .atEnd())
            return true;
    return !c.select(QStringLiteral("SELECT 1 FROM ") + table +
                         QStringLiteral(" AS s WHERE s.区分=21 AND s.期間>=? AND s.件数>=? AND NOT ") +
                         markOf(table, kDescriptionExpenseMark, QStringLiteral("s.名1"), QStringLiteral("s.名2")) +
                         QStringLiteral(" LIMIT 1"),
                     {from, frequent})
                .atEnd();
}

}  // namespace

bool pairSumsInPlace(Connection& c, const QString& ledgerTable)
{
    const QString table = pairSumsTable(ledgerTable);
    return pairSumsKept(c, ledgerTable) &&
           c.select(QStringLiteral("SELECT 1 FROM ") + table + QStringLiteral(" WHERE 区分=%1").arg(kRebuildMark)).atEnd() &&
           !newlyFrequent(c, ledgerTable);
}

void dropPairSums(Connection& c, const QString& ledgerTable) { dropKeptTable(c, pairSumsTable(ledgerTable)); }

void buildPairSums(Connection& c, const QString& ledgerTable, bool everyExpenseKept)
{
    dropPairSums(c, ledgerTable);
    c.exec(createTable(pairSumsTable(ledgerTable)));
    fill(c, ledgerTable, everyExpenseKept);
    makePairSumTriggers(c, ledgerTable);
}

void dropPairSumTriggers(Connection& c, const QString& ledgerTable)
{
    for (const auto& [name, sql] : triggers(ledgerTable))
        c.exec(QStringLiteral("DROP TRIGGER IF EXISTS ") + quotedName(name));
}

void makePairSumTriggers(Connection& c, const QString& ledgerTable)
{
    for (const auto& [name, sql] : triggers(ledgerTable))
        c.exec(sql);
}

void rewritePairSums(Connection& c, const QString& ledgerTable, const QString& before, const QString& after,
                     const QVariantList& values)
{
    const QString table = pairSumsTable(ledgerTable);
    const auto source = [](const QString& from) {
        return QStringLiteral("(SELECT 日付 AS 日,適用 AS d,支出 AS x,支払 AS p,個数 AS q,金額 AS a,") +
               keptExpenseEntry(QString()) + QStringLiteral(" AS k ") + from + QLatin1Char(')');
    };
    // Both read the entries as they are before the write; the values are
    // bound once per statement, so each side is a statement of its own.
    c.exec(upsert(table, source(before), -1), values);
    c.exec(upsert(table, source(after), +1), values);
    c.exec(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE 区分>20 AND 件数<=0"));
}

void forgetRenamedPairSums(Connection& c, const QString& ledgerTable, const QString& column, const QString& from,
                           const QString& to)
{
    const int mark = column == QStringLiteral("適用")   ? kDescriptionMark
                     : column == QStringLiteral("支出") ? kExpenseMark
                     : column == QStringLiteral("支払") ? kPaymentMark
                                                        : 0;
    if (mark == 0)
        return;
    const QString table = pairSumsTable(ledgerTable);
    const bool marked =
        !c.select(QStringLiteral("SELECT 1 FROM ") + table +
                      QStringLiteral(" WHERE 区分=? AND 名1 IN (?,?) AND 名2='' AND 名3='' AND 期間=''"),
                  {mark, from, to})
             .atEnd();
    if (!marked)
        return;  // neither name's entries are in any kept sum, before or after
    // The positions a name of the column takes in the kinds' keys.
    const QString byName = mark == kDescriptionMark ? QStringLiteral("(区分 IN (21,22,24,%1) AND 名1 IN (?,?))").arg(mark)
                           : mark == kExpenseMark
                               ? QStringLiteral("(区分 IN (23,%1) AND 名1 IN (?,?)) OR (区分 IN (21,24,%2) AND 名2 IN (?,?))")
                                     .arg(mark)
                                     .arg(kDescriptionExpenseMark)
                               : QStringLiteral("(区分 IN (%1) AND 名1 IN (?,?)) OR (区分 IN (22,23) AND 名2 IN (?,?)) OR "
                                                "(区分=24 AND 名3 IN (?,?))")
                                     .arg(mark);
    QVariantList values;
    for (qsizetype i = 0; i < byName.count(QLatin1Char('?')) / 2; ++i)
        values << from << to;
    if (mark == kDescriptionMark)
        c.exec(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE 区分=%1 AND 名1 IN (?,?)").arg(kDescriptionExpenseMark),
               {from, to});
    c.exec(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + byName, values);
    c.exec(QStringLiteral("INSERT OR IGNORE INTO ") + table +
           QStringLiteral(" (区分,名1,名2,名3,期間,件数,個数,金額) VALUES (%1,'','','','',0,0.0,0.0)").arg(kRebuildMark));
}

std::optional<PairTotal> keptPairTotal(Connection& c, const QString& ledgerTable, PairKind kind,
                                       const QStringList& names, const QString& firstYear, const QString& lastYear)
{
    if (!pairSumsKept(c, ledgerTable))
        return std::nullopt;
    const QString table = pairSumsTable(ledgerTable);
    const QString mark = QStringLiteral("SELECT 1 FROM ") + table +
                         QStringLiteral(" WHERE 区分=? AND 名1=? AND 名2=? AND 名3='' AND 期間=''");
    const auto marked = [&](int m, const QString& first, const QString& second = QString()) {
        return !c.select(mark, {m, first, second}).atEnd();
    };
    bool kept = false;
    switch (kind) {
    case PairKind::DescriptionExpense:
        kept = marked(kDescriptionMark, names[0]) && marked(kExpenseMark, names[1]);
        break;
    case PairKind::DescriptionPayment:
        kept = marked(kDescriptionMark, names[0]) && marked(kPaymentMark, names[1]);
        break;
    case PairKind::ExpensePayment:
        kept = marked(kExpenseMark, names[0]) && marked(kPaymentMark, names[1]);
        break;
    case PairKind::DescriptionExpensePayment:
        kept = marked(kDescriptionExpenseMark, names[0], names[1]) && marked(kPaymentMark, names[2]);
        break;
    }
    if (!kept)
        return std::nullopt;
    Query q = c.select(QStringLiteral("SELECT coalesce(sum(件数),0),coalesce(sum(個数),0.0),coalesce(sum(金額),0.0) FROM ") +
                           table + QStringLiteral(" WHERE 区分=? AND 名1=? AND 名2=? AND 名3=? AND 期間>=? AND 期間<=?"),
                       {static_cast<int>(kind), names[0], names[1], names.value(2), firstYear, lastYear});
    return PairTotal{q.value(0).toLongLong(), q.value(1).toDouble(), q.value(2).toDouble()};
}

}  // namespace store
