#include "OrderedParts.h"

#include "Listing.h"

#include <QByteArray>
#include <QHash>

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

// A stored text bound as its bytes, so that it matches itself exactly
// whatever they are.
QString boundText() { return QStringLiteral("CAST(? AS TEXT)"); }

// How the engine reads `sql`, step by step, without what a step searches
// for: a part seeks in the index the whole scans. Whether the index holds
// every column asked for does not change the rows' order.
QStringList readingSteps(store::Connection& db, const QString& sql, const QVariantList& values)
{
    QStringList steps;
    store::Cursor plan(db, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    plan.start(values);
    while (plan.next()) {
        QString step = plan.value(3).text();
        if (const qsizetype using_ = step.indexOf(QStringLiteral(" USING ")); using_ >= 0) {
            if (const qsizetype sought = step.indexOf(QStringLiteral(" ("), using_); sought >= 0)
                step.truncate(sought);
        }
        if (step.startsWith(QStringLiteral("SEARCH ")))
            step.replace(0, 6, QStringLiteral("SCAN"));
        step.replace(QStringLiteral("COVERING INDEX"), QStringLiteral("INDEX"));
        steps << step;
    }
    plan.stop();
    return steps;
}

// One value of a key under the conditions so far, with its rows; no bytes
// for a null.
struct Group {
    std::optional<QByteArray> value;
    long long rows = 0;
};

class Cutter {
public:
    Cutter(store::Connection& db, const Pieces& pieces, const QVariantList& values, std::vector<Key> keys,
           long long partRows)
        : db_(db), pieces_(pieces), values_(values), keys_(std::move(keys)), partRows_(partRows)
    {
    }

    // Cuts the rows under `prefix` (equal values of the keys before
    // `level`) into parts; false when they cannot be cut.
    bool cut(size_t level, const Conditions& prefix)
    {
        const std::optional<std::vector<Group>> groups = groupsOf(level, prefix);
        if (!groups)
            return false;
        bool inRun = false;
        size_t runStart = 0;
        long long runRows = 0;
        const auto closeRun = [&] {
            if (inRun)
                addPart(level, prefix, (*groups)[runStart], runStart == 0, runRows);
            inRun = false;
            runRows = 0;
        };
        for (size_t g = 0; g < groups->size(); ++g) {
            const Group& group = (*groups)[g];
            if (group.rows > partRows_ && level + 1 < keys_.size() && group.value) {
                // Too many rows for one part: cut by the next key.
                closeRun();
                if (!cut(level + 1, equalTo(prefix, level, *group.value)))
                    return false;
                continue;
            }
            if (!inRun) {
                inRun = true;
                runStart = g;
            }
            // Nulls come first in the keys' ascending order and last in a
            // descending one: only the first run under the prefix, which
            // no bound narrows, reaches them.
            if (!group.value && runStart != 0)
                return false;
            runRows += group.rows;
            if (runRows >= partRows_)
                closeRun();
        }
        closeRun();
        return true;
    }

    std::vector<RowPart> parts;
    // Each statement the parts are read with, with the values of one part.
    QHash<QString, QVariantList> statements;

private:
    Conditions equalTo(const Conditions& prefix, size_t level, const QByteArray& value) const
    {
        Conditions c = prefix;
        c.texts << keys_[level].column + QLatin1Char('=') + boundText();
        c.values << value;
        return c;
    }

    std::optional<std::vector<Group>> groupsOf(size_t level, const Conditions& prefix)
    {
        const Key& key = keys_[level];
        const QString sql = withConditions(QStringLiteral("SELECT ") + key.column + QStringLiteral(",count(*)") +
                                               pieces_.from,
                                           prefix, pieces_) +
                            QStringLiteral(" GROUP BY ") + key.column + QStringLiteral(" ORDER BY ") + key.column +
                            (key.descending ? QStringLiteral(" DESC") : QString());
        std::vector<Group> groups;
        store::Cursor rows(db_, sql);
        rows.start(prefix.values + values_);
        bool texts = true;
        while (texts && rows.next()) {
            const store::RowValue value = rows.value(0);
            Group group;
            group.rows = rows.value(1).variant().toLongLong();
            if (value.type() == store::RowValue::Type::Text) {
                const std::string_view bytes = value.bytes();
                group.value = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
            } else if (value.type() != store::RowValue::Type::Null) {
                texts = false;
            }
            groups.push_back(std::move(group));
        }
        rows.stop();
        if (!texts)
            return std::nullopt;
        return groups;
    }

    // The run of rows beginning with `first`'s: the first rows under the
    // prefix, or those from `first`'s value on.
    void addPart(size_t level, const Conditions& prefix, const Group& first, bool firstUnderPrefix, long long rows)
    {
        Conditions c = prefix;
        if (!firstUnderPrefix) {
            const Key& key = keys_[level];
            c.texts << key.column + (key.descending ? QStringLiteral("<=") : QStringLiteral(">=")) + boundText();
            c.values << *first.value;
        }
        RowPart part{withConditions(pieces_.selectFrom, c, pieces_) + pieces_.order, c.values + values_, rows};
        statements.insert(part.sql, part.values);
        parts.push_back(std::move(part));
    }

    store::Connection& db_;
    const Pieces& pieces_;
    const QVariantList& values_;
    std::vector<Key> keys_;
    long long partRows_;
};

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

std::optional<std::vector<RowPart>> OrderedParts(store::Connection& db, const QString& sql,
                                                 const QVariantList& values, long long partRows)
{
    const std::vector<Key> keys = keysOf(IndexedOrderKeys(sql));
    const std::optional<Pieces> pieces = piecesOf(sql);
    if (keys.empty() || !pieces)
        return std::nullopt;

    // The engine sorting every row gives no promise for the order of rows
    // that agree in every key: a part could give them otherwise.
    const QStringList wholeSteps = readingSteps(db, sql, values);
    for (const QString& step : wholeSteps)
        if (step.startsWith(QStringLiteral("USE TEMP B-TREE FOR ORDER BY")))
            return std::nullopt;

    Cutter cutter(db, *pieces, values, keys, std::max(1LL, partRows));
    if (!cutter.cut(0, {}) || cutter.parts.size() < 2)
        return std::nullopt;
    for (auto it = cutter.statements.cbegin(); it != cutter.statements.cend(); ++it)
        if (readingSteps(db, it.key(), it.value()) != wholeSteps)
            return std::nullopt;
    return std::move(cutter.parts);
}

}  // namespace data
