#include "LedgerSummary.h"

#include "KeptTable.h"
#include "LedgerHistory.h"
#include "PairSums.h"
#include "QuotedName.h"
#include "RenamedRows.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

namespace store {
namespace {

// Magnitudes the whole ledger may add up to while the sums are used: below
// 2^43 every partial sum of multiples of 1/1024 is a double exactly; the
// margin covers what adding and taking away the magnitudes themselves may
// have rounded once they were larger.
const QString kMagnitudeLimit = QStringLiteral("4398046511104.0");  // 2^42
constexpr double kMagnitudeLimitValue = 0x1p42;

// Rows of the summary that are not sums: the counts of the whole ledger
// (group 9), and the mark that holds the triggers back (group 8), which
// the triggers' condition names. The program, moving sums itself, takes
// the triggers away instead (withTriggersAway): a trigger held back by
// the mark is still entered for every row. The condition stays in their
// text, which every file keeps and the form of the sums is told by.
constexpr int kCountsGroup = 9;
constexpr int kHeldBackGroup = 8;
// Level of the counts row; level 1 of group 9 marks that the magnitudes
// once reached the limit, so the sums may have rounded since.
constexpr int kCountsLevel = 0;
constexpr int kOverLimitLevel = 1;

QString triggerPrefix(const QString& ledgerTable) { return summaryTable(ledgerTable) + QLatin1Char('_'); }

QString triggerName(const QString& ledgerTable, const char16_t* what)
{
    return triggerPrefix(ledgerTable) + QString::fromUtf16(what);
}

QString countsRow() { return QStringLiteral("区分=9 AND 段=0 AND 期間='' AND 名前=''"); }

// The statements that add an entry to the sums (sign +1) or take it away
// (-1). One upsert puts the entry into every row of sums it belongs to,
// each found by its whole key: for a kept entry the rows of its groups,
// levels and periods, and the counts row its magnitudes; for an entry the
// sums cannot stand for, the counts row its count. The groups and levels
// come from a list, group*10+level (90: the counts row), so that the
// conditions on the entry are written, and tested, once.
// +0.0: a stored -0 is read back as 0 by SUM, so it is kept as 0.
QString entryStatements(const QString& table, const EntryTerms& e, int sign)
{
    const QString s = sign > 0 ? QString() : QStringLiteral("-");
    const QString q = e.col(u"個数"), a = e.col(u"金額");
    QString sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral("(区分,段,期間,名前,件数,個数,金額) SELECT v.value/10,v.value%10,"
                  "CASE WHEN v.value=90 THEN '' ELSE substr(") + e.col(u"日付") + QStringLiteral(",1,v.value%10) END,"
                  "CASE v.value/10 WHEN 1 THEN ") + e.col(u"適用") + QStringLiteral(" WHEN 2 THEN ") + e.col(u"支出") +
                  QStringLiteral(" WHEN 3 THEN ") + e.col(u"支払") + QStringLiteral(" WHEN 5 THEN ") + e.col(u"収入") +
                  QStringLiteral(" ELSE '' END,") + s + QStringLiteral("CASE WHEN v.value=90 THEN 1-x.r ELSE 1 END,") + s +
                  QStringLiteral("CASE WHEN v.value=90 THEN CASE WHEN x.r AND x.e THEN abs(") + q +
                  QStringLiteral(") ELSE 0.0 END WHEN v.value<40 THEN ") + q + QStringLiteral("+0.0 ELSE 0.0 END,") + s +
                  QStringLiteral("CASE WHEN v.value=90 THEN CASE WHEN x.r THEN abs(") + a + QStringLiteral(") ELSE 0.0 END ELSE ") +
                  a + QStringLiteral("+0.0 END FROM (SELECT ") + e.regular() + QStringLiteral(" AS r,") + e.expense() +
                  QStringLiteral(" AS e,") + e.income() +
                  QStringLiteral(" AS i) AS x,json_each('[4,6,8,14,24,34,44,46,48,54,90]') AS v "
                                 "WHERE (x.e OR x.i) AND CASE WHEN v.value=90 THEN 1 WHEN NOT x.r THEN 0 "
                                 "WHEN v.value<40 THEN x.e ELSE x.i END "
                                 "ON CONFLICT(区分,段,期間,名前) DO UPDATE SET 件数=件数+excluded.件数,"
                                 "個数=個数+excluded.個数,金額=金額+excluded.金額;");
    if (sign > 0) {
        sql += QStringLiteral("INSERT OR IGNORE INTO ") + table +
               QStringLiteral("(区分,段,期間,名前,件数,個数,金額) SELECT 9,1,'','',1,0.0,0.0 WHERE EXISTS(SELECT 1 FROM ") +
               table + QStringLiteral(" WHERE ") + countsRow() + QStringLiteral(" AND (個数>=") + kMagnitudeLimit +
               QStringLiteral(" OR 金額>=") + kMagnitudeLimit + QStringLiteral("));");
    } else {
        // Rows left with no entry go; every key the entry can have is
        // looked up whole, a few dozen look-ups in all.
        for (int level : {YearLevel, MonthLevel, DayLevel})
            sql += QStringLiteral("DELETE FROM ") + table +
                   QStringLiteral(" WHERE 件数<=0 AND 区分 IN (0,1,2,3,4,5) AND 段=%1 AND 期間=substr(").arg(level) +
                   e.col(u"日付") + QStringLiteral(",1,%1) AND 名前 IN (").arg(level) + e.col(u"適用") +
                   QLatin1Char(',') + e.col(u"支出") + QLatin1Char(',') + e.col(u"支払") + QLatin1Char(',') +
                   e.col(u"収入") + QStringLiteral(",'');");
    }
    return sql;
}

struct SummarySchema {
    QString table;
    QString create;
    std::vector<std::pair<QString, QString>> triggers;  // name, statement
};

SummarySchema schemaOf(const QString& ledgerTable)
{
    SummarySchema s;
    s.table = summaryTable(ledgerTable);
    s.create = QStringLiteral("CREATE TABLE ") + s.table +
               QStringLiteral(" ( 区分 INTEGER,段 INTEGER,期間 TEXT,名前 TEXT,件数 INTEGER,個数 DOUBLE,金額 DOUBLE,"
                              "PRIMARY KEY ( 区分,段,期間,名前 ) ) WITHOUT ROWID");
    const QString notHeldBack =
        QStringLiteral("NOT EXISTS (SELECT 1 FROM ") + s.table + QStringLiteral(" WHERE 区分=%1)").arg(kHeldBackGroup);
    const EntryTerms added{QStringLiteral("NEW.")}, removed{QStringLiteral("OLD.")};
    const auto trigger = [&](const char16_t* what, const QString& event, const QString& body) {
        const QString name = triggerName(ledgerTable, what);
        s.triggers.emplace_back(name, QStringLiteral("CREATE TRIGGER ") + name + QStringLiteral(" AFTER ") + event +
                                          QStringLiteral(" ON ") + ledgerTable + QStringLiteral(" WHEN ") + notHeldBack +
                                          QStringLiteral(" BEGIN ") + body + QStringLiteral(" END"));
    };
    // A change is the old entry taken away and the new one added.
    trigger(u"追加", QStringLiteral("INSERT"), entryStatements(s.table, added, +1));
    trigger(u"削除", QStringLiteral("DELETE"), entryStatements(s.table, removed, -1));
    trigger(u"変更", QStringLiteral("UPDATE OF 日付,収入,支出,個数,金額,適用,支払"),
            entryStatements(s.table, removed, -1) + entryStatements(s.table, added, +1));
    return s;
}

// The sums of one summary row as the pass adds them up.
struct Sums {
    long long count = 0;
    double quantity = 0;
    double amount = 0;

    void add(long long c, double q, double a)
    {
        count += c;
        quantity += q;
        amount += a;
    }
    bool none() const { return count == 0 && quantity == 0 && amount == 0; }
};

// Key of a summary row: group, level, period and the name's bytes. The
// period has as many digits as the level, so the parts never run together.
// Written into `key`, whose room is used again from row to row.
void makeKey(std::string& key, int group, int level, std::string_view date, std::string_view name)
{
    key.clear();
    key += static_cast<char>(group);
    key += static_cast<char>(level);
    key.append(date.substr(0, static_cast<size_t>(level)));
    key.append(name);
}

// What the conditions of EntryTerms answer for one entry, read from the
// types and bytes of its values as a pass hands them over, so that the
// engine does not evaluate them for each row.
//
// A figure's name (expense(), income()): not null and not the empty text
// (the Japanese order, like the bytes' order, tells every other text, every
// number and every blob from the empty text).
bool isFigure(const RowValue& name)
{
    return name.type() != RowValue::Type::Null && !(name.type() == RowValue::Type::Text && name.bytes().empty());
}

bool isText(const RowValue& v) { return v.type() == RowValue::Type::Text; }

// A date of the sums: a text of eight bytes, all ASCII digits, with a month
// from 01 to 12 and a day from 01 to 31 (which GLOB and substr() also ask:
// of a text of eight bytes, the pattern matches only eight one-byte digits).
bool isSumsDate(const RowValue& v)
{
    if (!isText(v))
        return false;
    const std::string_view d = v.bytes();
    if (d.size() != 8)
        return false;
    for (const char c : d)
        if (c < '0' || c > '9')
            return false;
    const int month = (d[4] - '0') * 10 + (d[5] - '0');
    const int day = (d[6] - '0') * 10 + (d[7] - '0');
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// steps(), for a number below kMagnitudeLimit: a real that is a
// multiple of 1/1024. Its 1024-fold is then below 2^52, where the engine's
// round() gives it back exactly when it is whole.
bool isSteps(const RowValue& v)
{
    if (v.type() != RowValue::Type::Real)
        return false;
    const double scaled = v.real() * 1024;
    return scaled == std::trunc(scaled);
}

// The summary rows a set of entries makes, added up in one pass over them
// as the triggers would add them entry by entry: entries added (sign +1)
// or taken away (-1). The sums are exact whatever the order (see the
// header), so a pass over many entries gives what the triggers give.
class EntrySums {
public:
    EntrySums() { sums_.reserve(1 << 16); }

    // Adds (or takes away) every entry of `source` (a FROM and a WHERE
    // clause over the ledger, with its bound `values`).
    void pass(Connection& c, const QString& source, const QVariantList& values, int sign)
    {
        // The engine's own verdict only for an entry with an amount or a
        // quantity from kMagnitudeLimit on (or no number: a text or a blob
        // compares above every number): their steps of 1/1024 reach 2^52,
        // from where the engine's round() answers differently from one
        // version of it to another.
        const EntryTerms e{QString()};
        const QString large = QStringLiteral("(金額>=%1 OR 金額<=-%1 OR 個数>=%1 OR 個数<=-%1)").arg(kMagnitudeLimit);
        c.forEachRow(QStringLiteral("CASE WHEN ") + large + QStringLiteral(" THEN ") + e.regular() +
                         QStringLiteral(" END,日付,収入,支出,適用,支払,個数,金額"),
                     source, values, [&](std::span<const RowValue> v) { add(v, sign); });
    }

    // The wholes' days make their months, their months their years.
    void rollUp()
    {
        for (int level : {DayLevel, MonthLevel}) {
            std::unordered_map<std::string, Sums> coarser;
            for (const auto& [finer, s] : sums_) {
                if (finer[1] != static_cast<char>(level))
                    continue;
                const int group = finer[0];
                if (group != 0 && group != 4)
                    continue;
                const int up = level == DayLevel ? MonthLevel : YearLevel;
                const std::string_view rest(finer.data() + 2, finer.size() - 2);
                makeKey(key_, group, up, rest.substr(0, static_cast<size_t>(level)),
                        rest.substr(static_cast<size_t>(level)));
                coarser[key_].add(s.count, s.quantity, s.amount);
            }
            for (auto& [coarse, s] : coarser)
                sums_[coarse].add(s.count, s.quantity, s.amount);
        }
    }

    // Hands every summary row with something in it to `write`, in key
    // order (the table's own, so that each row goes in at the end or near
    // the one before), then the counts row.
    void forEachRow(const std::function<void(const QVariantList&)>& write) const
    {
        std::vector<const std::pair<const std::string, Sums>*> ordered;
        ordered.reserve(sums_.size());
        for (const auto& entry : sums_)
            if (!entry.second.none())
                ordered.push_back(&entry);
        std::sort(ordered.begin(), ordered.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
        // The name goes in as the bytes the ledger holds, whatever they
        // are (bytes that are no UTF-8 included), as the triggers copy it.
        for (const auto* entry : ordered) {
            const auto& [row, s] = *entry;
            const int group = row[0];
            const int level = row[1];
            const QString period = QString::fromLatin1(row.data() + 2, level);
            const QByteArray name(row.data() + 2 + level, static_cast<qsizetype>(row.size()) - 2 - level);
            write({group, level, period, name, s.count, s.quantity, s.amount});
        }
        write({kCountsGroup, kCountsLevel, QStringLiteral(""), QStringLiteral(""), counts_.count, counts_.quantity,
               counts_.amount});
    }

    const Sums& counts() const { return counts_; }

private:
    enum { EngineVerdict, Date, IncomeName, ExpenseName, DescriptionName, PaymentName, Quantity, Amount };

    // EntryTerms::regular() for the entry of `v`.
    static bool regular(std::span<const RowValue> v, bool expense, bool income)
    {
        if (v[EngineVerdict].type() != RowValue::Type::Null)
            return v[EngineVerdict].real() != 0;
        return isSumsDate(v[Date]) && isSteps(v[Amount]) &&
               (!expense || (isText(v[ExpenseName]) && isText(v[DescriptionName]) && isText(v[PaymentName]) &&
                             isSteps(v[Quantity]))) &&
               (!income || isText(v[IncomeName]));
    }

    void add(std::span<const RowValue> v, int sign)
    {
        const bool expense = isFigure(v[ExpenseName]);
        const bool income = isFigure(v[IncomeName]);
        if (!expense && !income)
            return;  // in no figure
        if (!regular(v, expense, income)) {
            counts_.count += sign;
            return;
        }
        const std::string_view day = v[Date].bytes();
        const double amount = sign * (v[Amount].real() + 0.0);
        const auto put = [&](int group, int level, std::string_view name, double quantity) {
            makeKey(key_, group, level, day, name);
            sums_[key_].add(sign, quantity, amount);
        };
        counts_.amount += sign * std::fabs(amount);
        if (expense) {
            const double quantity = sign * (v[Quantity].real() + 0.0);
            counts_.quantity += sign * std::fabs(quantity);
            put(0, DayLevel, {}, quantity);
            put(1, YearLevel, v[DescriptionName].bytes(), quantity);
            put(2, YearLevel, v[ExpenseName].bytes(), quantity);
            put(3, YearLevel, v[PaymentName].bytes(), quantity);
        }
        if (income) {
            put(4, DayLevel, {}, 0.0);
            put(5, YearLevel, v[IncomeName].bytes(), 0.0);
        }
    }

    // The months and days of the pass; the years follow from the months.
    std::unordered_map<std::string, Sums> sums_;
    Sums counts_;
    std::string key_;
};

void fill(Connection& c, const QString& ledgerTable, const QString& table)
{
    EntrySums sums;
    sums.pass(c, QStringLiteral("FROM ") + ledgerTable, {}, +1);
    sums.rollUp();
    Statement insert(c, QStringLiteral("INSERT INTO ") + table +
                            QStringLiteral(" (区分,段,期間,名前,件数,個数,金額) VALUES (?,?,?,CAST(? AS TEXT),?,?,?)"));
    sums.forEachRow([&](const QVariantList& row) { insert.exec(row); });
    const Sums& counts = sums.counts();
    if (counts.quantity >= kMagnitudeLimitValue || counts.amount >= kMagnitudeLimitValue)
        insert.exec({kCountsGroup, kOverLimitLevel, QStringLiteral(""), QStringLiteral(""), 1, 0.0, 0.0});
}

}  // namespace

namespace {
const std::pair<SumGroup, const char16_t*> kGroupColumns[] = {{SumGroup::ExpensesByDescription, u"適用"},
                                                              {SumGroup::ExpensesByExpense, u"支出"},
                                                              {SumGroup::ExpensesByPayment, u"支払"},
                                                              {SumGroup::IncomesByIncome, u"収入"}};
}  // namespace

QString groupColumn(SumGroup group)
{
    for (const auto& [g, column] : kGroupColumns)
        if (g == group)
            return QString::fromUtf16(column);
    return {};
}

std::optional<SumGroup> groupOfColumn(const QString& column)
{
    for (const auto& [g, name] : kGroupColumns)
        if (column == QString::fromUtf16(name))
            return g;
    return std::nullopt;
}

bool ledgerSummaryInPlace(Connection& c, const QString& ledgerTable)
{
    const SummarySchema s = schemaOf(ledgerTable);
    QHash<QString, QString> wanted{{s.table, s.create}};
    for (const auto& [name, sql] : s.triggers)
        wanted.insert(name, sql);
    // The table and every trigger named after it: one that is not in the
    // current form (an older form, under a name no longer used) means the
    // sums may not be what the current triggers keep.
    qsizetype found = 0;
    {
        Query q = c.select(QStringLiteral("SELECT name,sql FROM sqlite_master WHERE name=? OR "
                                          "(type='trigger' AND substr(name,1,length(?))=?)"),
                           {s.table, triggerPrefix(ledgerTable), triggerPrefix(ledgerTable)});
        for (; !q.atEnd(); q.next()) {
            if (wanted.value(q.value(0).toString()) != q.value(1).toString())
                return false;
            ++found;
        }
    }
    if (found != wanted.size())
        return false;
    // Sums that may have rounded while the magnitudes were large are made
    // again once they are small enough to be used.
    // A counts row below zero was made by the triggers after the one they
    // keep went missing: the sums are made again too.
    Query q = c.select(QStringLiteral("SELECT (SELECT count(*) FROM ") + s.table +
                       QStringLiteral(" WHERE 区分=9 AND 段=1),個数,金額,件数 FROM ") + s.table +
                       QStringLiteral(" WHERE ") + countsRow());
    if (q.atEnd() || q.value(1).toDouble() < 0 || q.value(2).toDouble() < 0 || q.value(3).toLongLong() < 0)
        return false;
    const bool overLimitOnce = q.value(0).toInt() > 0;
    const bool overLimitNow =
        q.value(1).toDouble() >= kMagnitudeLimitValue || q.value(2).toDouble() >= kMagnitudeLimitValue;
    return !overLimitOnce || overLimitNow;
}

void dropLedgerSummary(Connection& c, const QString& ledgerTable)
{
    dropKeptTable(c, summaryTable(ledgerTable));
    dropPairSums(c, ledgerTable);
}

void buildLedgerSummary(Connection& c, const QString& ledgerTable)
{
    dropLedgerSummary(c, ledgerTable);
    const SummarySchema s = schemaOf(ledgerTable);
    c.exec(s.create);
    fill(c, ledgerTable, s.table);
    for (const auto& [name, sql] : s.triggers)
        c.exec(sql);
    buildPairSums(c, ledgerTable, summaryUsable(c, ledgerTable));
}


std::optional<long long> keptEntryCount(Connection& c, const QString& ledgerTable)
{
    if (!ledgerSummaryInPlace(c, ledgerTable))
        return std::nullopt;
    // The expenses are counted by year; the entries without an expense
    // (an income, or neither) are counted in the ledger itself, each an
    // equality on 支出 that its index answers. An entry the sums cannot
    // stand for is in neither count exactly: with any of them, nothing.
    Query counts = c.select(QStringLiteral("SELECT 件数 FROM ") + summaryTable(ledgerTable) + QStringLiteral(" WHERE ") +
                            countsRow());
    if (counts.atEnd() || counts.value(0).toLongLong() != 0)
        return std::nullopt;
    Query expenses = c.select(QStringLiteral("SELECT coalesce(sum(件数),0) FROM ") + summaryTable(ledgerTable) +
                              QStringLiteral(" WHERE 区分=%1 AND 段=%2").arg(static_cast<int>(SumGroup::Expenses)).arg(YearLevel));
    long long count = expenses.value(0).toLongLong();
    for (const QString& blank : {QStringLiteral("支出=''"), QStringLiteral("支出 IS NULL")})
        count += c.select(QStringLiteral("SELECT count(*) FROM ") + quotedName(ledgerTable) + QStringLiteral(" WHERE ") +
                          blank)
                     .value(0)
                     .toLongLong();
    return count;
}

bool summaryUsable(Connection& c, const QString& ledgerTable)
{
    const QString table = summaryTable(ledgerTable);
    Query q = c.select(QStringLiteral("SELECT 件数,個数,金額,(SELECT count(*) FROM ") + table +
                       QStringLiteral(" WHERE 区分=9 AND 段=1) FROM ") + table + QStringLiteral(" WHERE ") +
                       countsRow());
    if (q.atEnd())
        return false;
    return q.value(0).toLongLong() == 0 && q.value(1).toDouble() < kMagnitudeLimitValue &&
           q.value(2).toDouble() < kMagnitudeLimitValue && q.value(3).toInt() == 0;
}

namespace {

// Runs `write` with the ledger's triggers taken away and put back after,
// inside the caller's transaction, for a write that moves the sums itself:
// each trigger left in place would be entered for every row written (its
// condition on the mark of group 8 is only tested inside it), which costs
// more than the write itself. No other connection ever sees the ledger
// without them: they go and come back in one transaction. The sums by
// combinations of names go along (the write moves them too); sums not in
// their current form go for good, to be made at the next start.
void withTriggersAway(Connection& c, const QString& ledgerTable, const std::function<void()>& write)
{
    const SummarySchema s = schemaOf(ledgerTable);
    for (const auto& [name, sql] : s.triggers)
        c.exec(QStringLiteral("DROP TRIGGER ") + quotedName(name));
    const bool pairs = pairSumsKept(c, ledgerTable);
    if (pairs)
        dropPairSumTriggers(c, ledgerTable);
    else
        dropPairSums(c, ledgerTable);
    write();
    for (const auto& [name, sql] : s.triggers)
        c.exec(sql);
    if (pairs)
        makePairSumTriggers(c, ledgerTable);
}

// The UPDATE that gives the ledger rows of a list `column`'s `value`.
void setRows(Connection& c, const QString& ledgerTable, const QString& column, const std::vector<qlonglong>& rowids,
             const QVariant& value)
{
    if (rowids.empty())
        return;
    // In rowid order, as json_each's rows are looked up: each page of the
    // ledger is visited once.
    c.exec(QStringLiteral("UPDATE main.") + quotedName(ledgerTable) + QStringLiteral(" SET ") + quotedName(column) +
               QStringLiteral("=? WHERE rowid IN (SELECT value FROM json_each(?)) ;"),
           {value, rowidList(rowids)});
}

}  // namespace

void renameInLedger(Connection& c, const QString& ledgerTable, const QString& column, const QString& from,
                    const QString& to)
{
    // A blank `from` names the entries without a value too.
    const bool withoutValue = from.trimmed().isEmpty();
    const RenamedRows rows =
        findRenamedRows(c, ledgerTable, tableColumns(c, ledgerTable), column, from, to, withoutValue);
    if (rows.empty())
        return;
    recordRenamedRows(c, ledgerTable, rows, from, to);
    // A group by name gets the rows of `from` whole when they are all the
    // rows the statement changes and neither name is empty: the rows then
    // stay in the same figures and only change name. An entry without a
    // value is in no group, and may be in no figure or only counted until
    // it takes the name; it, and every other case, has its sums added up
    // from the rows as they are and as they become.
    const auto group = groupOfColumn(column);
    if (!group || withoutValue || to.isEmpty() || !ledgerSummaryInPlace(c, ledgerTable)) {
        writeRenamedRows(c, ledgerTable, rows, to, to);
        return;
    }
    const QString table = summaryTable(ledgerTable);
    const bool pairs = pairSumsKept(c, ledgerTable);
    withTriggersAway(c, ledgerTable, [&] {
        if (pairs)
            forgetRenamedPairSums(c, ledgerTable, column, from, to);
        setRows(c, ledgerTable, column, rows.named, to);
        c.exec(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (区分,段,期間,名前,件数,個数,金額) SELECT 区分,段,期間,?,件数,個数,金額 FROM ") +
                   table +
                   QStringLiteral(" WHERE 区分=? AND 名前=? ON CONFLICT(区分,段,期間,名前) DO UPDATE SET 件数=件数+excluded.件数,"
                                  "個数=個数+excluded.個数,金額=金額+excluded.金額"),
               {to, static_cast<int>(*group), from});
        c.exec(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE 区分=? AND 名前=?"),
               {static_cast<int>(*group), from});
    });
}

void writeRenamedRows(Connection& c, const QString& ledgerTable, const RenamedRows& rows, const QVariant& named,
                      const QVariant& unnamed)
{
    const auto write = [&] {
        setRows(c, ledgerTable, rows.column, rows.named, named);
        setRows(c, ledgerTable, rows.column, rows.unnamed, unnamed);
    };
    if (!ledgerSummaryInPlace(c, ledgerTable)) {
        write();
        return;
    }
    clearRenamedRowsTable(c);
    addRenamedRows(c, rows.named, named);
    addRenamedRows(c, rows.unnamed, unnamed);
    QStringList becomes;
    for (const QString& name : tableColumns(c, ledgerTable))
        becomes << (name == rows.column ? QStringLiteral("x.値") : QStringLiteral("t.") + quotedName(name)) +
                       QStringLiteral(" AS ") + quotedName(name);
    const QString ledger = QStringLiteral("main.") + quotedName(ledgerTable);
    rewriteLedgerRows(c, ledgerTable,
                      QStringLiteral("FROM ") + ledger + QStringLiteral(" WHERE rowid IN (SELECT 行 FROM ") +
                          renamedRowsTable() + QLatin1Char(')'),
                      QStringLiteral("FROM (SELECT ") + becomes.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
                          renamedRowsTable() + QStringLiteral(" x JOIN ") + ledger + QStringLiteral(" t ON t.rowid=x.行)"),
                      {}, write);
}

void rewriteLedgerRows(Connection& c, const QString& ledgerTable, const QString& before, const QString& after,
                       const QVariantList& values, const std::function<void()>& write)
{
    if (!ledgerSummaryInPlace(c, ledgerTable)) {
        write();
        return;
    }
    const QString table = summaryTable(ledgerTable);
    // What the rows take away and what they add, netted in one pass each:
    // only the summary rows whose sums change are written (a change of
    // name moves the rows of the two names, the wholes stay as they are).
    EntrySums change;
    change.pass(c, before, values, -1);
    change.pass(c, after, values, +1);
    if (pairSumsKept(c, ledgerTable))
        rewritePairSums(c, ledgerTable, before, after, values);
    withTriggersAway(c, ledgerTable, write);
    change.rollUp();
    Statement add(c, QStringLiteral("INSERT INTO ") + table +
                         QStringLiteral(" (区分,段,期間,名前,件数,個数,金額) VALUES (?,?,?,CAST(? AS TEXT),?,?,?) "
                                        "ON CONFLICT(区分,段,期間,名前) DO UPDATE SET 件数=件数+excluded.件数,"
                                        "個数=個数+excluded.個数,金額=金額+excluded.金額"));
    change.forEachRow([&](const QVariantList& row) { add.exec(row); });
    // Rows left with no entry go, as the triggers drop them; the mark of
    // magnitudes past the limit is set as the triggers set it.
    c.exec(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE 件数<=0 AND 区分 IN (0,1,2,3,4,5)"));
    c.exec(QStringLiteral("INSERT OR IGNORE INTO ") + table +
           QStringLiteral("(区分,段,期間,名前,件数,個数,金額) SELECT 9,1,'','',1,0.0,0.0 WHERE EXISTS(SELECT 1 FROM ") + table +
           QStringLiteral(" WHERE ") + countsRow() + QStringLiteral(" AND (個数>=") + kMagnitudeLimit +
           QStringLiteral(" OR 金額>=") + kMagnitudeLimit + QStringLiteral("))"));
}

}  // namespace store
