#include "OrderedParts.h"

#include "Listing.h"
#include "ReadingSteps.h"

#include <QByteArray>

namespace data {
namespace {

// One key of the order as its clause writes it.
struct Key {
    QString column;
    bool descending = false;
};

// The statement taken apart: what it selects from, its own conditions
// (perhaps none) and its order clause.
struct Pieces {
    QString selectFrom;  // "SELECT ... FROM ..."
    QString from;        // " FROM ..."
    QString where;       // its conditions, without WHERE
    QString order;       // " ORDER BY ... ;"
};

std::optional<Pieces> piecesOf(const QString& sql)
{
    const qsizetype fromAt = sql.indexOf(QStringLiteral(" FROM "));
    const qsizetype orderAt = sql.lastIndexOf(QStringLiteral(" ORDER BY "));
    if (fromAt < 0 || orderAt < fromAt)
        return std::nullopt;
    const qsizetype whereAt = sql.indexOf(QStringLiteral(" WHERE "), fromAt);
    const qsizetype fromEnd = whereAt >= 0 && whereAt < orderAt ? whereAt : orderAt;
    Pieces p;
    p.selectFrom = sql.first(fromEnd);
    p.from = sql.sliced(fromAt, fromEnd - fromAt);
    if (fromEnd == whereAt)
        p.where = sql.sliced(whereAt + 7, orderAt - whereAt - 7);
    p.order = sql.sliced(orderAt);
    return p;
}

// Conditions written before the statement's own: where several bound the
// same column, the engine seeks by the first.
struct Conditions {
    QStringList texts;
    QVariantList values;
};

QString withConditions(const QString& head, const Conditions& c, const Pieces& p)
{
    QStringList all = c.texts;
    if (!p.where.isEmpty())
        all << QLatin1Char('(') + p.where + QLatin1Char(')');
    return all.isEmpty() ? head : head + QStringLiteral(" WHERE ") + all.join(QStringLiteral(" AND "));
}

// The conditions of a part on one key, each a stored text bound as its
// bytes, so that it matches itself exactly whatever they are: a value of
// the key, and the key from a value on in the order's direction.
QString equalTo(const Key& key) { return key.column + QStringLiteral("=CAST(? AS TEXT)"); }
QString fromOn(const Key& key)
{
    return key.column + (key.descending ? QStringLiteral("<=") : QStringLiteral(">=")) +
           QStringLiteral("CAST(? AS TEXT)");
}

// One value of a key under the conditions so far, with its rows; no bytes
// for a null or any other value that is no text.
struct Group {
    std::optional<QByteArray> value;
    long long rows = 0;
    std::vector<Group> children;  // by the next key, when read with it
};

// The rows under equal values of the keys before a level, cut by the
// key of that level into runs of about `partRows` rows, each handed on as
// soon as it is found; a value with too many rows is cut by the next key.
class Cutter {
public:
    Cutter(store::Connection& db, const Pieces& pieces, const QVariantList& values, std::vector<Key> keys,
           size_t levels, long long partRows, const RowPartSink& sink)
        : db_(db), pieces_(pieces), values_(values), keys_(std::move(keys)), levels_(levels), partRows_(partRows),
          sink_(sink)
    {
    }

    void cut(size_t level, const Conditions& prefix) { cutGroups(level, prefix, groupsOf(level, prefix)); }

    // Whether the rows are counted from an index alone. Counting them is a
    // pass over all of them before the parts are known: when it reads the
    // rows themselves too (a filter on a column no index of the order
    // holds), it takes about as long as reading them in one piece.
    bool countedFromIndex()
    {
        for (const QString& step : ReadingSteps(db_, groupSql(0, {}), values_, StepDetail::AsGiven))
            if ((step.startsWith(QStringLiteral("SCAN ")) || step.startsWith(QStringLiteral("SEARCH "))) &&
                !step.contains(QStringLiteral("COVERING INDEX")))
                return false;
        return true;
    }

private:
    void cutGroups(size_t level, const Conditions& prefix, const std::vector<Group>& groups)
    {
        size_t runStart = 0;
        long long before = 0;  // rows under the prefix before the run
        long long runRows = 0;
        bool runHasNoText = false;
        const auto closeRun = [&] {
            if (runRows > 0)
                addPart(level, prefix, groups[runStart], runStart, runHasNoText, before, runRows);
            before += runRows;
            runRows = 0;
            runHasNoText = false;
        };
        for (size_t g = 0; g < groups.size() && !stopped_; ++g) {
            const Group& group = groups[g];
            if (group.rows > partRows_ && level + 1 < levels_ && group.value) {
                // Too many rows for one part: cut by the next key.
                closeRun();
                const Conditions under = withValue(prefix, level, *group.value);
                if (group.children.empty())
                    cut(level + 1, under);
                else
                    cutGroups(level + 1, under, group.children);
                before += group.rows;
                continue;
            }
            if (runRows == 0)
                runStart = g;
            runRows += group.rows;
            runHasNoText = runHasNoText || !group.value;
            if (runRows >= partRows_)
                closeRun();
        }
        if (!stopped_)
            closeRun();
    }

    Conditions withValue(const Conditions& prefix, size_t level, const QByteArray& value) const
    {
        Conditions c = prefix;
        c.texts << equalTo(keys_[level]);
        c.values << value;
        return c;
    }

    QString orderTerm(size_t level) const
    {
        return keys_[level].column + (keys_[level].descending ? QStringLiteral(" DESC") : QString());
    }

    // The values of the key of `level` under the prefix with their rows,
    // each with its values of the next key when the rows may be cut by
    // that too: one pass over the rows for two levels.
    QString groupSql(size_t level, const Conditions& prefix) const
    {
        QStringList columns{keys_[level].column};
        QStringList order{orderTerm(level)};
        if (level + 1 < levels_) {
            columns << keys_[level + 1].column;
            order << orderTerm(level + 1);
        }
        return withConditions(QStringLiteral("SELECT ") + columns.join(u',') + QStringLiteral(",count(*)") +
                                  pieces_.from,
                              prefix, pieces_) +
               QStringLiteral(" GROUP BY ") + columns.join(u',') + QStringLiteral(" ORDER BY ") + order.join(u',');
    }

    std::vector<Group> groupsOf(size_t level, const Conditions& prefix)
    {
        const bool withNext = level + 1 < levels_;
        const QString sql = groupSql(level, prefix);
        std::vector<Group> groups;
        std::optional<std::pair<store::RowValue::Type, QByteArray>> last;
        store::Cursor rows(db_, sql);
        rows.start(prefix.values + values_);
        while (rows.next()) {
            std::pair<store::RowValue::Type, QByteArray> identity = typedBytes(rows.value(0));
            if (identity != last) {
                groups.push_back({textOf(identity), 0, {}});
                last = std::move(identity);
            }
            const long long count = rows.value(withNext ? 2 : 1).variant().toLongLong();
            groups.back().rows += count;
            if (withNext)
                groups.back().children.push_back({textOf(typedBytes(rows.value(1))), count, {}});
        }
        rows.stop();
        return groups;
    }

    // A value's kind and bytes: the kind is taken first, since reading the
    // bytes of another kind turns the value into a text.
    static std::pair<store::RowValue::Type, QByteArray> typedBytes(const store::RowValue& value)
    {
        const store::RowValue::Type type = value.type();
        const std::string_view bytes = value.bytes();
        return {type, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))};
    }

    static std::optional<QByteArray> textOf(const std::pair<store::RowValue::Type, QByteArray>& value)
    {
        if (value.first != store::RowValue::Type::Text)
            return std::nullopt;
        return value.second;
    }

    // The run of rows beginning with `first`'s (the `index`th value under
    // the prefix, after `before` rows): from its value on when that is a
    // text and every value of the run is a text (a bound never reaches a
    // null); otherwise the rows under the prefix after the `before` first.
    void addPart(size_t level, const Conditions& prefix, const Group& first, size_t index, bool hasNoText,
                 long long before, long long rows)
    {
        Conditions c = prefix;
        long long skip = 0;
        if (index > 0 && first.value && !hasNoText) {
            c.texts << fromOn(keys_[level]);
            c.values << *first.value;
        } else {
            skip = before;
        }
        if (!sink_({withConditions(pieces_.selectFrom, c, pieces_) + pieces_.order, c.values + values_, skip, rows}))
            stopped_ = true;
    }

    store::Connection& db_;
    const Pieces& pieces_;
    const QVariantList& values_;
    std::vector<Key> keys_;
    size_t levels_;
    long long partRows_;
    const RowPartSink& sink_;
    bool stopped_ = false;
};

// The statement of a part under equal values of the first `depth` keys,
// perhaps from a value of the next key on.
QString partForm(const Pieces& pieces, const std::vector<Key>& keys, size_t depth, bool bounded)
{
    Conditions c;
    for (size_t k = 0; k < depth; ++k)
        c.texts << equalTo(keys[k]);
    if (bounded)
        c.texts << fromOn(keys[depth]);
    return withConditions(pieces.selectFrom, c, pieces) + pieces.order;
}

std::vector<Key> keysOf(const QStringList& texts)
{
    std::vector<Key> keys;
    for (const QString& text : texts) {
        const bool descending = text.endsWith(QStringLiteral(" DESC"));
        keys.push_back({descending ? text.chopped(5) : text, descending});
    }
    return keys;
}

}  // namespace

bool OrderedParts(store::Connection& db, const QString& sql, const QVariantList& values, long long partRows,
                  const RowPartSink& part)
{
    const std::vector<Key> keys = keysOf(IndexedOrderKeys(sql));
    const std::optional<Pieces> pieces = piecesOf(sql);
    if (keys.empty() || !pieces)
        return false;

    // The engine sorting every row gives no promise for the order of rows
    // that agree in every key: a part could give them otherwise.
    const QStringList wholeSteps = ReadingSteps(db, sql, values, StepDetail::WithoutBounds);
    for (const QString& step : wholeSteps)
        if (step.startsWith(QStringLiteral("USE TEMP B-TREE FOR ORDER BY")))
            return false;
    // The rows are cut by as many keys as the engine reads every form of
    // part through the same index in the same way as the whole; the plan
    // does not depend on the values bound.
    size_t levels = 0;
    for (; levels < keys.size(); ++levels) {
        const auto readAsWhole = [&](bool bounded) {
            const QVariantList bound(static_cast<qsizetype>(levels + (bounded ? 1 : 0)), QByteArray());
            return ReadingSteps(db, partForm(*pieces, keys, levels, bounded), bound + values,
                                StepDetail::WithoutBounds) == wholeSteps;
        };
        if (!readAsWhole(false) || !readAsWhole(true))
            break;
    }
    if (levels == 0)
        return false;

    Cutter cutter(db, *pieces, values, keys, levels, std::max(1LL, partRows), part);
    if (!cutter.countedFromIndex())
        return false;
    cutter.cut(0, {});
    return true;
}

}  // namespace data
