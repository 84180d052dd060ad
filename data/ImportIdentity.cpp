#include "ImportIdentity.h"

#include "store/Connection.h"

#include <QAnyStringView>
#include <QUtf8StringView>
#include <QDate>
#include <QHashFunctions>
#include <QSet>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <exception>
#include <numeric>
#include <string_view>
#include <thread>

namespace data {
namespace {

// A number as the engine's comparison tells numbers apart: by value, so
// 0 and -0 are one.
std::uint64_t numberBits(double v) { return std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v); }

bool isNumber(const store::RowValue& v)
{
    return v.type() == store::RowValue::Type::Real || v.type() == store::RowValue::Type::Integer;
}

// An entry asked about, with its position in the caller's list.
struct Asked {
    std::size_t index;
    const Entry* entry;
};

// Whether a text of a ledger row, as the engine holds it (UTF-8), is the
// text of an entry: compared without decoding it.
bool sameText(const store::RowValue& v, const QString& text)
{
    if (v.type() != store::RowValue::Type::Text)
        return false;
    const std::string_view bytes = v.bytes();
    return QAnyStringView::equal(QUtf8StringView(bytes.data(), static_cast<qsizetype>(bytes.size())), text);
}

// The columns both ways of reading the ledger take, in this order.
const QString kColumns = QStringLiteral("日付,収入,支出,単価,個数,適用,支払");
enum Column { Date, Income, Expense, UnitPrice, Quantity, Description, Payment };

// Whether a ledger row has the identity of an entry whose numbers it has:
// a NULL or a number in a text column matches no entry's text.
template <class Row>
bool sameTexts(const Row& row, const Entry& e)
{
    return sameText(row(Date), e.date) && sameText(row(Income), e.income) && sameText(row(Expense), e.expense) &&
           sameText(row(Description), e.description) && sameText(row(Payment), e.payment);
}

// The entries asked about, found by their unit price and quantity, which
// tell most rows of a ledger apart at once.
class AskedByNumbers {
public:
    explicit AskedByNumbers(const std::vector<Asked>& asked)
    {
        // A bit per hash value, some eight for each entry asked about, so
        // that most rows of a large ledger are passed over after one look
        // at a table small enough to stay in the processor's cache.
        std::size_t bits = 64;
        while (bits < asked.size() * 8)
            bits *= 2;
        mask_ = bits - 1;
        seen_.assign(bits / 64, 0);
        sorted_.reserve(asked.size());
        for (std::size_t i = 0; i < asked.size(); ++i) {
            const Numbers n{numberBits(asked[i].entry->unitPrice), numberBits(asked[i].entry->quantity)};
            const std::size_t h = hash(n) & mask_;
            seen_[h / 64] |= std::uint64_t(1) << (h % 64);
            sorted_.push_back({n, i});
        }
        std::sort(sorted_.begin(), sorted_.end());
    }

    // Calls `visit` with the position of every entry with these numbers.
    template <class Visit>
    void forEach(double unitPrice, double quantity, const Visit& visit) const
    {
        const Numbers n{numberBits(unitPrice), numberBits(quantity)};
        const std::size_t h = hash(n) & mask_;
        if ((seen_[h / 64] & (std::uint64_t(1) << (h % 64))) == 0)
            return;
        for (auto it = std::lower_bound(sorted_.begin(), sorted_.end(), std::pair<Numbers, std::size_t>{n, 0});
             it != sorted_.end() && it->first == n; ++it)
            visit(it->second);
    }

private:
    struct Numbers {
        std::uint64_t unitPrice, quantity;
        auto operator<=>(const Numbers&) const = default;
    };
    // The numbers of an account book have few significant bits, all at
    // the top of their mantissas: the bits are mixed down.
    static std::size_t hash(const Numbers& n)
    {
        std::uint64_t h = n.unitPrice * 0x9E3779B97F4A7C15ULL ^ std::rotl(n.quantity, 29);
        h ^= h >> 31;
        h *= 0xBF58476D1CE4E5B9ULL;
        h ^= h >> 29;
        return static_cast<std::size_t>(h);
    }
    std::size_t mask_ = 0;
    std::vector<std::uint64_t> seen_;
    std::vector<std::pair<Numbers, std::size_t>> sorted_;
};

// Marks in `held` the entries of `asked` that the ledger row has the
// identity of.
template <class Row>
void matchRow(const Row& row, const AskedByNumbers& numbers, const std::vector<Asked>& asked, std::vector<bool>& held)
{
    // A number stored as a text, or a NULL, matches no entry's number.
    const store::RowValue price = row(UnitPrice);
    const store::RowValue quantity = row(Quantity);
    if (!isNumber(price) || !isNumber(quantity))
        return;
    numbers.forEach(price.real(), quantity.real(), [&](std::size_t i) {
        if (!held[asked[i].index] && sameTexts(row, *asked[i].entry))
            held[asked[i].index] = true;
    });
}

// Reading the ledger day by day costs a look-up in the index and a seek for
// every row, reading it whole costs much less a row: once the days asked
// about are more than this share of the ledger's days, the whole is read.
constexpr qint64 kDaysPerWholeRead = 5;

// A whole read is shared among at most this many connections, each on a
// thread of its own.
constexpr qint64 kMostReaders = 3;

bool readWhole(store::Connection& db, const LedgerFile& file, qsizetype daysAsked)
{
    // Each of min and max alone is one look into the index on 日付; asked
    // together they would read every row.
    store::Query range = db.select(QStringLiteral("SELECT (SELECT min(日付) FROM ") + file.ledger() +
                                   QStringLiteral("),(SELECT max(日付) FROM ") + file.ledger() + QStringLiteral(")"));
    if (range.atEnd())
        return false;
    const QDate first = QDate::fromString(range.value(0).toString(), QStringLiteral("yyyyMMdd"));
    const QDate last = QDate::fromString(range.value(1).toString(), QStringLiteral("yyyyMMdd"));
    if (!first.isValid() || !last.isValid())
        return false;
    return daysAsked * kDaysPerWholeRead > first.daysTo(last) + 1;
}

// Reads the ledger whole in ranges of rowids, each marking in a `held` of
// its own what it finds: a ledger of many rows on several connections at
// once, one range each, the first on `db`. The other connections read the
// file as committed, which is what `db` reads too as long as its
// transaction (if any) has written nothing to the ledger.
template <class ReadRange>
void readInParts(store::Connection& db, const LedgerFile& file, qint64 rowsPerReader, const ReadRange& readRange,
                 std::vector<bool>& held)
{
    qint64 first = 0, last = 0;
    {
        const store::Query ends = db.select(QStringLiteral("SELECT (SELECT min(rowid) FROM ") + file.ledger() +
                                            QStringLiteral("),(SELECT max(rowid) FROM ") + file.ledger() +
                                            QStringLiteral(")"));
        first = ends.value(0).toLongLong();
        last = ends.value(1).toLongLong();
    }
    const qint64 span = last - first + 1;
    const qint64 parts = std::clamp<qint64>(span / std::max<qint64>(rowsPerReader, 1), 1, kMostReaders);
    std::vector<QVariantList> ranges;
    for (qint64 p = 0; p < parts; ++p)
        ranges.push_back({first + span * p / parts, p + 1 == parts ? last : first + span * (p + 1) / parts - 1});
    std::vector<std::vector<bool>> found(static_cast<std::size_t>(parts), std::vector<bool>(held.size(), false));
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(parts));
    {
        std::vector<std::jthread> readers;
        for (std::size_t p = 1; p < ranges.size(); ++p)
            readers.emplace_back([&, p] {
                try {
                    store::Connection reader(db.fileName());
                    readRange(reader, ranges[p], found[p]);
                } catch (...) {
                    failures[p] = std::current_exception();
                }
            });
        try {
            readRange(db, ranges[0], found[0]);
        } catch (...) {
            failures[0] = std::current_exception();
        }
    }
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
    for (const std::vector<bool>& part : found)
        for (std::size_t i = 0; i < held.size(); ++i)
            if (part[i])
                held[i] = true;
}

}  // namespace

bool SameIdentity(const Entry& a, const Entry& b)
{
    return numberBits(a.unitPrice) == numberBits(b.unitPrice) && numberBits(a.quantity) == numberBits(b.quantity) &&
           a.date == b.date && a.income == b.income && a.expense == b.expense && a.description == b.description &&
           a.payment == b.payment;
}

std::size_t IdentityHash(const Entry& e)
{
    return qHashMulti(0, e.date, e.income, e.expense, numberBits(e.unitPrice), numberBits(e.quantity), e.description,
                      e.payment);
}

std::vector<bool> HeldInLedger(store::Connection& db, const LedgerFile& file, const std::vector<const Entry*>& entries,
                               qint64 rowsPerReader)
{
    std::vector<bool> held(entries.size(), false);
    QSet<QString> days;
    for (const Entry* e : entries)
        days.insert(e->date);
    if (days.isEmpty())
        return held;

    const bool whole = readWhole(db, file, days.size());
    if (whole) {
        std::vector<Asked> asked;
        asked.reserve(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i)
            asked.push_back({i, entries[i]});
        const AskedByNumbers numbers(asked);
        readInParts(db, file, rowsPerReader, [&](store::Connection& reader, const QVariantList& range,
                                                 std::vector<bool>& found) {
            reader.forEachRow(kColumns,
                              QStringLiteral("FROM ") + file.ledger() + QStringLiteral(" WHERE rowid>=? AND rowid<=?"),
                              range, [&](std::span<const store::RowValue> row) {
                                  matchRow([&](int c) { return row[static_cast<std::size_t>(c)]; }, numbers, asked,
                                           found);
                              });
        }, held);
        return held;
    }

    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return entries[a]->date < entries[b]->date; });
    store::Cursor day(db, QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM ") + file.ledger() +
                              QStringLiteral(" WHERE 日付=? ;"));
    const auto column = [&](int c) { return day.value(c); };
    std::vector<Asked> asked;
    for (std::size_t from = 0; from < order.size();) {
        const QString& date = entries[order[from]]->date;
        std::size_t to = from;
        asked.clear();
        for (; to < order.size() && entries[order[to]]->date == date; ++to)
            asked.push_back({order[to], entries[order[to]]});
        const AskedByNumbers numbers(asked);
        day.start({date});
        while (day.next())
            matchRow(column, numbers, asked, held);
        day.stop();
        from = to;
    }
    return held;
}

}  // namespace data
