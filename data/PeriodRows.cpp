#include "PeriodRows.h"

#include "core/DateText.h"
#include "store/JapaneseCollation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace data {

using namespace ledger;

namespace {

enum RowFlag : uint8_t {
    IsExpense = 1,
    IsIncome = 2,
    InPeriod = 4,         // the period as typed
    InTrimmedPeriod = 8,  // the period trimmed
};

enum RowSteps : uint8_t {
    WholeAmount = 1,    // every 金額 a multiple of 1/1024
    WholeQuantity = 2,  // every 個数 likewise
};

// The columns read, in this order; the date only when the two periods
// differ.
enum Column { IncomeName, ExpenseName, DescriptionName, PaymentName, Quantity, Amount, Date };

bool inSteps(double v)
{
    const double scaled = v * 1024;
    return scaled == std::floor(scaled);
}

// A sum that tells whether it is exact (see the header).
struct ExactSum {
    double sum = 0;
    double magnitude = 0;
    bool steps = true;
    // A sum of values already added up elsewhere, with the magnitudes
    // they added.
    void add(double v, double magnitudeOfV, bool inStepsOfTheSum)
    {
        sum += v;
        magnitude += magnitudeOfV;
        steps = steps && inStepsOfTheSum;
    }
    bool exact() const { return steps && magnitude < 0x1p43; }
};

uint8_t kindFlag(EntryKind kind) { return kind == EntryKind::Expense ? IsExpense : IsIncome; }

bool byteBefore(std::string_view a, std::string_view b) { return a < b; }

// The group of the kept sums that holds the names of a column among the
// rows of a kind.
std::optional<store::SumGroup> keptGroup(MasterKind column, EntryKind kind)
{
    if ((kind == EntryKind::Income) != (column == Income))
        return std::nullopt;
    return NameGroup(column);
}

std::string bytesOf(const QString& text)
{
    const QByteArray b = store::boundBytes(text);
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

}  // namespace

namespace {

// A quick hash of a name's bytes, eight at a time; the table compares the
// bytes themselves, so the hash only has to spread the names.
size_t hashOf(std::string_view b)
{
    uint64_t h = 0x9E3779B97F4A7C15ull ^ b.size();
    const char* p = b.data();
    size_t n = b.size();
    const auto mix = [&h](uint64_t w) {
        h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    };
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        mix(w);
    }
    if (n > 0) {
        uint64_t w = 0;
        std::memcpy(&w, p, n);
        mix(w);
    }
    return static_cast<size_t>(h ^ (h >> 29));
}

}  // namespace

uint32_t PeriodRows::Names::slotOf(std::string_view b, size_t hash) const
{
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const uint32_t id = slots_[i];
        if (id == kNoName || (hashes_[id] == hash && bytes_[id] == b))
            return static_cast<uint32_t>(i);
    }
}

uint32_t PeriodRows::Names::find(std::string_view b) const
{
    return slots_[slotOf(b, hashOf(b))];
}

void PeriodRows::Names::grow()
{
    slots_.assign(slots_.size() * 2, kNoName);
    for (uint32_t id = 0; id < bytes_.size(); ++id)
        slots_[slotOf(bytes_[id], hashes_[id])] = id;
}

uint32_t PeriodRows::Names::idOf(std::string_view b, const store::RowValue& value)
{
    const size_t hash = hashOf(b);
    const uint32_t slot = slotOf(b, hash);
    if (slots_[slot] != kNoName)
        return slots_[slot];
    const auto id = static_cast<uint32_t>(bytes_.size());
    slots_[slot] = id;
    bytes_.emplace_back(b);
    hashes_.push_back(hash);
    texts_.push_back(value.text());
    // At most half full, so that a look-up ends soon.
    if (bytes_.size() * 2 > slots_.size())
        grow();
    return id;
}

namespace {

size_t hashOf(const std::array<uint32_t, 4>& names, uint8_t flags)
{
    uint64_t h = 0x9E3779B97F4A7C15ull ^ flags;
    for (uint32_t id : names) {
        h = (h ^ id) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    return static_cast<size_t>(h ^ (h >> 29));
}

}  // namespace

void PeriodRows::Rows::grow()
{
    slots_.assign(slots_.size() * 2, kNoName);
    const size_t mask = slots_.size() - 1;
    for (uint32_t id = 0; id < rows_.size(); ++id) {
        size_t i = hashes_[id] & mask;
        while (slots_[i] != kNoName)
            i = (i + 1) & mask;
        slots_[i] = id;
    }
}

void PeriodRows::Rows::add(const Row& row, bool amountInSteps, bool quantityInSteps)
{
    const size_t hash = hashOf(row.names, row.flags);
    const size_t mask = slots_.size() - 1;
    size_t i = hash & mask;
    for (;; i = (i + 1) & mask) {
        const uint32_t id = slots_[i];
        if (id == kNoName)
            break;
        Row& kept = rows_[id];
        if (hashes_[id] == hash && kept.flags == row.flags && kept.names == row.names) {
            kept.quantity += row.quantity;
            kept.quantityMagnitude += std::fabs(row.quantity);
            kept.amount += row.amount;
            kept.amountMagnitude += std::fabs(row.amount);
            if (!amountInSteps)
                kept.steps &= static_cast<uint8_t>(~WholeAmount);
            if (!quantityInSteps)
                kept.steps &= static_cast<uint8_t>(~WholeQuantity);
            return;
        }
    }
    slots_[i] = static_cast<uint32_t>(rows_.size());
    Row& added = rows_.emplace_back(row);
    added.quantityMagnitude = std::fabs(row.quantity);
    added.amountMagnitude = std::fabs(row.amount);
    added.steps = static_cast<uint8_t>((amountInSteps ? WholeAmount : 0) | (quantityInSteps ? WholeQuantity : 0));
    hashes_.push_back(hash);
    // At most half full, so that a look-up ends soon.
    if (rows_.size() * 2 > slots_.size())
        grow();
}

std::unique_ptr<PeriodRows> PeriodRows::read(LedgerSession& session, const Request& request,
                                             const DateRange& ledgerRange, std::shared_ptr<const Pass> kept)
{
    std::unique_ptr<PeriodRows> s(new PeriodRows);
    s->request_ = request;
    s->session_ = &session;
    session.connection();  // opened with the reading, as the figures' first step
    s->ledgerRange_ = ledgerRange;
    // A kept pass is only read from: it is shared, never filled again.
    if (kept && kept->request == request)
        s->pass_ = std::const_pointer_cast<Pass>(std::move(kept));
    return s;
}

const PeriodRows::Pass& PeriodRows::rows() const { return *pass_; }

void PeriodRows::readRows() const
{
    if (!pass_)
        pass_ = Pass::read(db(), session_->file().ledger(), request_, ledgerRange_);
}

std::shared_ptr<PeriodRows::Pass> PeriodRows::Pass::read(store::Connection& db, const QString& ledgerTable,
                                                         const Request& request, const DateRange& ledgerRange)
{
    // Filled aside and handed over only once whole: a pass cut short by a
    // failure is not kept.
    auto filled = std::make_shared<Pass>(request);

    const QString trimmedStart = request.start.trimmed();
    const QString trimmedEnd = request.end.trimmed();
    const std::string start = bytesOf(request.start), end = bytesOf(request.end);
    const std::string tStart = bytesOf(trimmedStart), tEnd = bytesOf(trimmedEnd);

    // Both periods at once; each row then says which it lies in.
    const bool typedFirst = !byteBefore(tStart, start);
    const bool typedLast = !byteBefore(end, tEnd);
    const bool onePeriod = start == tStart && end == tEnd;
    const QString low = typedFirst ? request.start : trimmedStart;
    const QString high = typedLast ? request.end : trimmedEnd;
    // Every row is read in any case, so a period covering most of the ledger
    // is read straight through the table rather than through the date index.
    const auto period = DayCount(low.trimmed(), high.trimmed());
    const auto span = DayCount(ledgerRange.first, ledgerRange.last);
    const bool wide = period && span && *period * 2 >= *span;
    const QString date = wide ? QStringLiteral("+日付") : QStringLiteral("日付");
    const QString source = QStringLiteral("FROM ") + ledgerTable + QStringLiteral(" WHERE ") + date +
                           QStringLiteral(">=? AND ") + date + QStringLiteral("<=? ;");

    Pass& out = *filled;
    const QString columns = QStringLiteral("収入,支出,適用,支払,個数,金額") + (onePeriod ? QString() : QStringLiteral(",日付"));
    db.forEachRow(columns, source, {low, high}, [&](std::span<const store::RowValue> v) {
        using Type = store::RowValue::Type;
        if (!out.regular)
            return;
        if (v[IncomeName].type() != Type::Text || v[ExpenseName].type() != Type::Text) {
            out.regular = false;
            return;
        }
        const std::string_view incomeName = v[IncomeName].bytes();
        const std::string_view expenseName = v[ExpenseName].bytes();
        Row row;
        if (!expenseName.empty())
            row.flags |= IsExpense;
        if (!incomeName.empty())
            row.flags |= IsIncome;
        if (row.flags == 0)
            return;  // in no figure
        if (v[Amount].type() != Type::Real ||
            ((row.flags & IsExpense) && (v[Quantity].type() != Type::Real || v[DescriptionName].type() != Type::Text ||
                                         v[PaymentName].type() != Type::Text))) {
            out.regular = false;
            return;
        }
        if (onePeriod) {
            row.flags |= InPeriod | InTrimmedPeriod;  // the pass reads no other rows
        } else {
            // The rows read all have a text here: no other value is in a
            // period (a blob compares above every text).
            const std::string_view d = v[Date].bytes();
            if (!byteBefore(d, start) && !byteBefore(end, d))
                row.flags |= InPeriod;
            if (!byteBefore(d, tStart) && !byteBefore(tEnd, d))
                row.flags |= InTrimmedPeriod;
        }
        row.amount = v[Amount].real();
        bool quantityInSteps = true;
        row.names.fill(kNoName);
        if (row.flags & IsIncome)
            row.names[Income] = out.names[Income].idOf(incomeName, v[IncomeName]);
        if (row.flags & IsExpense) {
            row.names[Expense] = out.names[Expense].idOf(expenseName, v[ExpenseName]);
            row.names[Description] = out.names[Description].idOf(v[DescriptionName].bytes(), v[DescriptionName]);
            row.names[Payment] = out.names[Payment].idOf(v[PaymentName].bytes(), v[PaymentName]);
            row.quantity = v[Quantity].real();
            quantityInSteps = inSteps(row.quantity);
        }
        out.rows.add(row, inSteps(row.amount), quantityInSteps);
    });
    return filled;
}

std::vector<PeriodRows::IdFilter> PeriodRows::idFilters(const CategoryNames& filters, const CategoryOrder& order,
                                                        bool trimmed) const
{
    std::vector<IdFilter> out;
    for (MasterKind kind : order) {
        const QString& text = filters[kind];
        if (text.trimmed().isEmpty())
            continue;  // a blank filter is none
        out.push_back({kind, rows().names[kind].find(bytesOf(trimmed ? text.trimmed() : text))});
    }
    return out;
}

bool PeriodRows::matches(const Row& row, const std::vector<IdFilter>& filters)
{
    for (const IdFilter& f : filters)
        if (f.id == kNoName || row.names[f.kind] != f.id)
            return false;
    return true;
}

std::optional<PeriodTotals> PeriodRows::totals(const CategoryNames& filters) const
{
    if (auto kept = KeptPeriodTotals(db(), session_->file(), request_.start, request_.end, filters))
        return kept;
    readRows();
    if (!rows().regular)
        return std::nullopt;
    const auto expenseFilters = idFilters(filters, kExpenseFilterOrder, true);
    const auto incomeFilters = idFilters(filters, kIncomeFilterOrder, true);
    ExactSum quantity, expense, income;
    for (const Row& r : rows().rows.all()) {
        if (!(r.flags & InTrimmedPeriod))
            continue;
        if ((r.flags & IsExpense) && matches(r, expenseFilters)) {
            quantity.add(r.quantity, r.quantityMagnitude, r.steps & WholeQuantity);
            expense.add(r.amount, r.amountMagnitude, r.steps & WholeAmount);
        }
        if ((r.flags & IsIncome) && matches(r, incomeFilters))
            income.add(r.amount, r.amountMagnitude, r.steps & WholeAmount);
    }
    if (!quantity.exact() || !expense.exact() || !income.exact())
        return std::nullopt;
    PeriodTotals t;
    t.expenseQuantity = quantity.sum;
    t.expenseAmount = expense.sum;
    t.incomeAmount = income.sum;
    return t;
}

std::optional<std::vector<NamedSum>> PeriodRows::groupsWithoutPass(MasterKind column, EntryKind kind,
                                                                   const CategoryNames& filters,
                                                                   const CategoryOrder& order) const
{
    const auto group = keptGroup(column, kind);
    if (!group)
        return std::nullopt;
    const auto kept = KeptSums::of(db(), session_->file(), request_.start, request_.end);
    if (!kept)
        return std::nullopt;
    CategoryList set;
    for (MasterKind filter : order)
        if (!filters[filter].trimmed().isEmpty())
            set.push_back(filter);
    if (set.empty())
        return kept->groups(*group);
    // Ranked by a column that is its only filter: that one name's group,
    // whose sum the file keeps, when the period has entries of it.
    if (set.size() == 1 && set[0] == column) {
        const KeptSums::Total only = kept->total(*group, filters[column]);
        if (only.count == 0)
            return std::vector<NamedSum>();
        return std::vector<NamedSum>{{filters[column], only.amount}};
    }
    // With filters, the entries of the rarest filter name, when they are
    // few beside the period's, through its column's index; every value is
    // exact (the sums are kept), so the order they are added in does not
    // matter.
    size_t rarest = 0;
    long long fewest = -1;
    for (size_t i = 0; i < set.size(); ++i) {
        const auto filterGroup = keptGroup(set[i], kind);
        if (!filterGroup)
            return std::nullopt;
        const long long count = kept->total(*filterGroup, filters[set[i]]).count;
        if (fewest < 0 || count < fewest) {
            fewest = count;
            rarest = i;
        }
    }
    if (fewest == 0)
        return std::vector<NamedSum>();
    if (pass_)
        return std::nullopt;  // the rows are at hand: no reading at all
    const auto whole = kept->total(kind == EntryKind::Expense ? store::SumGroup::Expenses : store::SumGroup::Incomes);
    if (fewest * 4 > whole.count)
        return std::nullopt;  // most of the period: one pass reads less
    const QString name = MasterTable(column);
    PeriodQuery q = BuildInOrderPeriodQuery(QStringLiteral("SELECT ") + name + QStringLiteral(",SUM(金額) FROM ") +
                                                session_->file().ledger(),
                                            request_.start, request_.end, filters, set,
                                            MasterTable(set[rarest]), FieldTexts::AsTyped);
    q.sql += QStringLiteral(" AND +") + KindColumn(kind) + QStringLiteral("<>'' GROUP BY ") + name +
             QStringLiteral(" COLLATE BINARY ORDER BY ") + name;
    std::vector<NamedSum> out;
    for (store::Query r = db().select(q.sql, q.values); !r.atEnd(); r.next())
        out.push_back({r.value(0).toString(), r.value(1).toDouble()});
    return out;
}

std::optional<std::vector<NamedSum>> PeriodRows::groups(MasterKind column, EntryKind kind,
                                                        const CategoryNames& filters, const CategoryOrder& order) const
{
    if (auto groups = groupsWithoutPass(column, kind, filters, order))
        return groups;
    readRows();
    if (!rows().regular)
        return std::nullopt;
    const auto ids = idFilters(filters, order, false);
    const uint8_t wanted = kindFlag(kind);
    const Names& names = rows().names[column];
    std::vector<ExactSum> sums(names.size());
    std::vector<bool> present(names.size());
    for (const Row& r : rows().rows.all()) {
        if (!(r.flags & InPeriod) || !(r.flags & wanted) || !matches(r, ids))
            continue;
        const uint32_t id = r.names[column];
        if (id == kNoName)
            return std::nullopt;  // a column the rows of this kind do not name
        sums[id].add(r.amount, r.amountMagnitude, r.steps & WholeAmount);
        present[id] = true;
    }
    std::vector<uint32_t> named;
    for (uint32_t id = 0; id < present.size(); ++id) {
        if (!present[id])
            continue;
        if (!sums[id].exact())
            return std::nullopt;
        named.push_back(id);
    }
    // No two names compare equal, so the order is the engine's ORDER BY.
    std::vector<std::string_view> bytes;
    bytes.reserve(named.size());
    for (uint32_t id : named)
        bytes.push_back(names.bytes(id));
    std::vector<NamedSum> out;
    out.reserve(named.size());
    for (size_t i : store::JapaneseOrder().sortOrder(bytes))
        out.push_back({names.text(named[i]), sums[named[i]].sum});
    return out;
}

}  // namespace data
