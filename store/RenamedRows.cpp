/*
 * Finds the rows a rename touches in one pass, digests each without the renamed column, and turns
 * rowids and digests into a text and bytes for keeping, and back again. The digests run parallel
 * to the named rowids followed by the unnamed ones, so the order of these lists must not change on
 * the way. For the write, the rowids go into a temporary table, which clearRenamedRowsTable must
 * make and empty before addRenamedRows fills it.
 */
#include "RenamedRows.h"

#include "BoundValue.h"
#include "QuotedName.h"

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <utility>
#include <string>

namespace store {
namespace {

constexpr quint64 kFnvOffset = 0xcbf29ce484222325ULL;
constexpr quint64 kFnvPrime = 0x100000001b3ULL;

void mix(quint64& h, const void* data, size_t size)
{
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= kFnvPrime;
    }
}

void mixNumber(quint64& h, quint64 bits)
{
    // Split by shifts, lowest byte first, so that the digest does not depend on the machine's byte
    // order.
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    mix(h, bytes, sizeof bytes);
}

}  // namespace

quint64 rowDigest(std::span<const RowValue> row, size_t skipped)
{
    quint64 h = kFnvOffset;
    for (size_t i = 0; i < row.size(); ++i) {
        if (i == skipped)
            continue;
        const RowValue& v = row[i];
        // The type goes in first, so the integer 1 and the real 1.0 differ, as do a null and an
        // empty text. The enum's numbers thus enter every digest: reordering RowValue::Type would
        // make kept digests match no row.
        const auto type = static_cast<unsigned char>(v.type());
        mix(h, &type, 1);
        switch (v.type()) {
        case RowValue::Type::Integer: mixNumber(h, static_cast<quint64>(v.variant().toLongLong())); break;
        case RowValue::Type::Real: {
            const double d = v.real();
            quint64 bits = 0;
            std::memcpy(&bits, &d, sizeof bits);
            mixNumber(h, bits);
            break;
        }
        case RowValue::Type::Text:
        case RowValue::Type::Blob: {
            const std::string_view bytes = v.bytes();
            // The length fixes where the value ends, so that bytes moved between neighbouring
            // columns change the digest.
            mixNumber(h, bytes.size());
            mix(h, bytes.data(), bytes.size());
            break;
        }
        case RowValue::Type::Null: break;
        }
    }
    return h;
}

RenamedRows findRenamedRows(Connection& c, const QString& ledgerTable, const QStringList& columns,
                            const QString& column, const QString& from, const QString& to, bool withNull)
{
    RenamedRows rows;
    rows.column = column;
    const auto at = columns.indexOf(column);
    // The visitor below relies on this order: v[0] is the rowid, v[1] the null flag, and from v[2]
    // on the ledger's columns, so that subspan(2) makes `at` the renamed column's place.
    QStringList read{QStringLiteral("rowid"), quotedName(column) + QStringLiteral(" IS NULL")};
    for (const QString& name : columns)
        read << quotedName(name);
    // Rows that hold the new name already are left as they are.
    const bool nameChanges = boundBytes(from) != boundBytes(to);
    // The condition 0 selects no row; with `withNull` it becomes 0 OR column IS NULL, which leaves
    // only the rows without a value. It has no placeholder, so the bound list must be empty then
    // too.
    QString condition = nameChanges ? quotedName(column) + QStringLiteral("=?") : QStringLiteral("0");
    if (withNull)
        condition += QStringLiteral(" OR ") + quotedName(column) + QStringLiteral(" IS NULL");
    // The engine hands the rows over in the order it reads them (that of
    // an index of the column): they are put in rowid order after.
    std::vector<std::pair<qlonglong, quint64>> named;
    std::vector<std::pair<qlonglong, quint64>> unnamed;
    c.forEachRow(read.join(QLatin1Char(',')),
                 QStringLiteral("FROM main.") + quotedName(ledgerTable) + QStringLiteral(" WHERE ") + condition,
                 nameChanges ? QVariantList{from} : QVariantList{}, [&](std::span<const RowValue> v) {
                     (v[1].real() != 0 ? unnamed : named)
                         .emplace_back(v[0].variant().toLongLong(), rowDigest(v.subspan(2), static_cast<size_t>(at)));
                 });
    for (auto* list : {&named, &unnamed}) {
        // Each digest is paired with its rowid, so sorting by rowid carries it along.
        std::sort(list->begin(), list->end());
        for (const auto& [rowid, digest] : *list) {
            (list == &named ? rows.named : rows.unnamed).push_back(rowid);
            rows.digests.push_back(digest);
        }
    }
    return rows;
}

QString rowidList(const std::vector<qlonglong>& rowids)
{
    // No rowids give "[]", which rowidsOfList reads back as an empty list.
    std::string text = "[";
    for (const qlonglong rowid : rowids) {
        if (text.size() > 1)
            text += ',';
        text += std::to_string(rowid);
    }
    text += ']';
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::vector<qlonglong> rowidsOfList(const QString& list)
{
    std::vector<qlonglong> rowids;
    const QByteArray text = list.toLatin1();
    qlonglong value = 0;
    bool inNumber = false;
    bool negative = false;
    for (const char ch : text) {
        if (ch >= '0' && ch <= '9') {
            value = value * 10 + (ch - '0');
            inNumber = true;
        } else if (ch == '-') {
            negative = true;
        } else {
            // A number is stored at the first character after it: "[12,-3]" gives 12 at the comma
            // and -3 at the closing bracket.
            if (inNumber)
                rowids.push_back(negative ? -value : value);
            value = 0;
            inNumber = negative = false;
        }
    }
    return rowids;
}

QByteArray digestBytes(const std::vector<quint64>& digests)
{
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(digests.size() * 8));
    for (const quint64 d : digests)
        for (int i = 0; i < 8; ++i)
            bytes.append(static_cast<char>(d >> (8 * i)));
    return bytes;
}

std::vector<quint64> digestsOfBytes(const QByteArray& bytes)
{
    std::vector<quint64> digests(static_cast<size_t>(bytes.size() / 8));
    for (size_t k = 0; k < digests.size(); ++k) {
        quint64 d = 0;
        // Without the step through unsigned char, a byte of 0x80 or more could be sign-extended
        // and set all the higher bits.
        for (int i = 0; i < 8; ++i)
            d |= static_cast<quint64>(static_cast<unsigned char>(bytes[static_cast<qsizetype>(k * 8) + i])) << (8 * i);
        digests[k] = d;
    }
    return digests;
}

QString renamedRowsTable() { return QStringLiteral("temp.改名_行"); }

void clearRenamedRowsTable(Connection& c)
{
    c.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS 改名_行 ( 行 INTEGER PRIMARY KEY,値 ) ;"));
    // The table outlives one rename on its connection, so rows of an earlier one may still be
    // there.
    c.exec(QStringLiteral("DELETE FROM ") + renamedRowsTable() + QStringLiteral(" ;"));
}

void addRenamedRows(Connection& c, const std::vector<qlonglong>& rowids, const QVariant& value)
{
    if (rowids.empty())
        return;
    // json_each gives one row per array element, so two bound values serve however many rowids
    // there are. 行 is the primary key: a rowid added twice fails the insert.
    c.exec(QStringLiteral("INSERT INTO ") + renamedRowsTable() +
               QStringLiteral(" (行,値) SELECT value,? FROM json_each(?) ;"),
           {value, rowidList(rowids)});
}

}  // namespace store
