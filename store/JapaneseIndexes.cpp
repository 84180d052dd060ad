#include "JapaneseIndexes.h"

#include "JapaneseCollation.h"
#include "QuotedName.h"

#include <algorithm>
#include <optional>
#include <cstring>
#include <string>
#include <vector>

namespace store {
namespace {

// The file's user version once its indexes in the Japanese order are known
// to be in that order.
constexpr int kSoundOrder = 1;

// How the texts of a key column are ordered, as far as the walk knows.
enum class TextOrder { Japanese, Bytes, Unknown };

TextOrder textOrderOf(const QString& collation)
{
    if (collation.compare(QLatin1String(kJapaneseCollation), Qt::CaseInsensitive) == 0)
        return TextOrder::Japanese;
    if (collation.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) == 0)
        return TextOrder::Bytes;
    return TextOrder::Unknown;
}

// One key column of an index, as the engine describes it.
struct KeyColumn {
    QString name;       // empty for an expression
    QString collation;  // BINARY, JA, ...
    bool descending = false;
    TextOrder order = TextOrder::Unknown;
};

struct IndexKeys {
    QString index;
    QString table;
    std::vector<KeyColumn> columns;
};

// The indexes of the file one of whose key columns is in the Japanese
// order. The engine's own indexes (of a primary key, say) have no text in
// sqlite_master; none of the file's is in that order.
std::vector<IndexKeys> japaneseIndexes(Connection& c)
{
    std::vector<IndexKeys> found;
    for (Query q = c.select(QStringLiteral("SELECT name, tbl_name FROM sqlite_master WHERE type='index' AND sql IS NOT NULL "
                                           "ORDER BY name"));
         !q.atEnd(); q.next()) {
        IndexKeys index{q.value(0).toString(), q.value(1).toString(), {}};
        bool japanese = false;
        for (Query k = c.select(QStringLiteral("SELECT name, coll, \"desc\" FROM pragma_index_xinfo(?) WHERE key=1 ORDER BY seqno"),
                                {index.index});
             !k.atEnd(); k.next()) {
            const QString collation = k.value(1).toString();
            KeyColumn column{k.value(0).toString(), collation, k.value(2).toInt() != 0, textOrderOf(collation)};
            japanese = japanese || column.order == TextOrder::Japanese;
            index.columns.push_back(std::move(column));
        }
        if (japanese)
            found.push_back(std::move(index));
    }
    return found;
}

// A value of a key column kept from one index entry to the next.
struct KeptValue {
    RowValue::Type type = RowValue::Type::Null;
    qlonglong integer = 0;
    double real = 0;
    std::string bytes;

    void take(const RowValue& v)
    {
        type = v.type();
        if (type == RowValue::Type::Integer)
            integer = v.variant().toLongLong();
        else if (type == RowValue::Type::Real)
            real = v.real();
        else if (type == RowValue::Type::Text || type == RowValue::Type::Blob)
            bytes.assign(v.bytes());
    }
};

int typeRank(RowValue::Type t)
{
    switch (t) {
    case RowValue::Type::Null: return 0;
    case RowValue::Type::Integer:
    case RowValue::Type::Real: return 1;
    case RowValue::Type::Text: return 2;
    case RowValue::Type::Blob: return 3;
    }
    return 0;
}

int compareBytes(std::string_view a, std::string_view b)
{
    const int m = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (m != 0)
        return m < 0 ? -1 : 1;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// The engine's order of two values of a column (nulls, then numbers, then
// texts in the column's collation, then blobs), or nullopt for a
// collation this check does not know.
std::optional<int> compareValues(const KeptValue& a, const KeptValue& b, TextOrder textOrder,
                                 const JapaneseOrder& order)
{
    if (const int ra = typeRank(a.type), rb = typeRank(b.type); ra != rb)
        return ra < rb ? -1 : 1;
    switch (a.type) {
    case RowValue::Type::Null: return 0;
    case RowValue::Type::Integer:
    case RowValue::Type::Real: {
        if (a.type == RowValue::Type::Integer && b.type == RowValue::Type::Integer)
            return a.integer < b.integer ? -1 : (a.integer > b.integer ? 1 : 0);
        // An integer beside a real: near the limits of a double this may
        // see an order where there is none, which only costs a rebuild.
        const long double x = a.type == RowValue::Type::Integer ? static_cast<long double>(a.integer) : a.real;
        const long double y = b.type == RowValue::Type::Integer ? static_cast<long double>(b.integer) : b.real;
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case RowValue::Type::Text:
        switch (textOrder) {
        case TextOrder::Japanese: return order.compare(a.bytes, b.bytes);
        case TextOrder::Bytes: return compareBytes(a.bytes, b.bytes);
        case TextOrder::Unknown: return std::nullopt;
        }
        return std::nullopt;
    case RowValue::Type::Blob: return compareBytes(a.bytes, b.bytes);
    }
    return std::nullopt;
}

// Whether the entries of an index lie in its order: its entries read as
// the engine walks the index, each held to the one before it. An index
// that cannot be walked so (a key that is an expression, a collation the
// check does not know) counts as out of order.
bool inOrder(Connection& c, const IndexKeys& index, const JapaneseOrder& order)
{
    QStringList columns, orderBy;
    for (const KeyColumn& k : index.columns) {
        if (k.name.isEmpty())
            return false;
        columns << quotedName(k.name);
        orderBy << quotedName(k.name) + QStringLiteral(" COLLATE ") + quotedName(k.collation) +
                       QLatin1String(k.descending ? " DESC" : "");
    }
    const QString sql = QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
                        quotedName(index.table) + QStringLiteral(" INDEXED BY ") + quotedName(index.index) +
                        QStringLiteral(" ORDER BY ") + orderBy.join(QLatin1Char(','));
    // Rows the engine sorts itself would be in order whatever the index.
    for (Query plan = c.select(QStringLiteral("EXPLAIN QUERY PLAN ") + sql); !plan.atEnd(); plan.next())
        if (plan.value(QStringLiteral("detail")).toString().contains(QStringLiteral("TEMP B-TREE")))
            return false;
    const size_t n = index.columns.size();
    std::vector<KeptValue> previous(n), current(n);
    bool first = true;
    Cursor entries(c, sql);
    entries.start();
    while (entries.next()) {
        for (size_t i = 0; i < n; ++i)
            current[i].take(entries.value(static_cast<int>(i)));
        if (!first) {
            for (size_t i = 0; i < n; ++i) {
                const std::optional<int> r = compareValues(previous[i], current[i], index.columns[i].order, order);
                if (!r)
                    return false;
                const int sign = index.columns[i].descending ? -*r : *r;
                if (sign < 0)
                    break;
                if (sign > 0)
                    return false;
            }
        }
        first = false;
        std::swap(previous, current);
    }
    return true;
}

}  // namespace

bool japaneseIndexesSound(Connection& c)
{
    Query version = c.select(QStringLiteral("PRAGMA user_version"));
    return !version.atEnd() && version.value(0).toInt() >= kSoundOrder;
}

void markJapaneseIndexesSound(Connection& c)
{
    c.exec(QStringLiteral("PRAGMA user_version = %1").arg(kSoundOrder));
}

void mendJapaneseIndexes(Connection& c, const QStringList& madeAfresh)
{
    const JapaneseOrder order;
    for (const IndexKeys& index : japaneseIndexes(c))
        if (!madeAfresh.contains(index.index) && !inOrder(c, index, order))
            c.exec(QStringLiteral("REINDEX ") + quotedName(index.index));
}

}  // namespace store
