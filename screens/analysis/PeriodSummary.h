#pragma once
// The figures of a period for the analysis screen: its totals and its
// three rankings. Each is taken from the sums the file keeps beside the
// ledger where they hold it (no filter but one name for the totals, none
// for a ranking); the others from one pass over the period's entries, made
// once when the first of them needs it, where each would otherwise read the
// period again. (The chart keeps its own month figures.)
//
// In the pass, a sum is given only when it is exactly the SUM the engine
// computes over the same rows, whatever order its plan reads them in: every
// value added is a multiple of 1/1024 (whole yen, halves and quarters of a
// quantity) and the magnitudes added stay below 2^43, so that every partial
// sum in any order is a double exactly and no addition rounds. A sum that
// fails this (a fraction such as 0.1, an amount of many digits) is none, and
// so is everything when a row of the period holds a value of another type
// than the program writes (a name that is not a text, an amount that is not
// a number); the caller then runs its own statement.
//
// Names compare as the engine compares them under the Japanese order: equal
// only when their bytes are, in the engine's order when sorted. A filter
// restricts the rows to those whose name equals its text as the engine
// would be given it.
#include "app/Categories.h"
#include "app/Period.h"
#include "data/KeptSums.h"
#include "data/Totals.h"
#include "store/Connection.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ledger {

// Rows whose 支出 (Expense) or 収入 (Income) is not empty; a row may be both.
enum class EntryKind { Expense, Income };

// The filters of one figure: a category and the text its column must hold.
using NameFilters = std::vector<std::pair<MasterKind, QString>>;

class PeriodSummary {
public:
    static constexpr uint32_t kNoName = 0xFFFFFFFF;

    // What a summary is read for: the period's fields as typed (the rankings
    // compare them so, the totals trimmed).
    struct Request {
        QString start;
        QString end;
        bool operator==(const Request&) const = default;
    };

    // The summary of a period: its figures come from the sums the file
    // keeps beside the ledger where it keeps them, otherwise from one pass
    // over the period's rows, made when first needed (`ledgerRange` picks
    // the way: a period covering most of the ledger is read in the table's
    // own order). `db` must outlast the summary's use.
    static std::unique_ptr<PeriodSummary> read(store::Connection& db, const QString& ledgerTable,
                                               const Request& request, const data::DateRange& ledgerRange);

    const Request& request() const { return request_; }

    // The expense and income sums of the totals over the trimmed period,
    // filters trimmed (a blank one is none), as ComputePeriodTotals; the day
    // count is left to the caller.
    std::optional<data::PeriodTotals> totals(const CategoryNames& filters) const;

    // The names of `column` among the rows of `kind` in the period as typed,
    // within `filters` (texts as typed, a blank one none), each with the sum
    // of its amounts, in the Japanese order of the names.
    std::optional<std::vector<data::NamedSum>> groups(MasterKind column, EntryKind kind, const NameFilters& filters) const;

private:
    PeriodSummary() = default;
    // The pass over the period's rows, once.
    void readRows() const;
    // The groups from the kept sums, or with filters from the entries of
    // the rarest filter name; none when neither holds them.
    std::optional<std::vector<data::NamedSum>> groupsWithoutPass(MasterKind column, EntryKind kind,
                                                           const NameFilters& filters) const;

    // The distinct names of one column, numbered in the order first met;
    // looked up by their bytes in an open table of numbers, which every row
    // of the pass goes through.
    class Names {
    public:
        // The number of the text `value` whose bytes are `b`, a new one for
        // a name not met before.
        uint32_t idOf(std::string_view b, const store::RowValue& value);
        // The number of a name, or kNoName when no row has it.
        uint32_t find(std::string_view bytes) const;
        size_t size() const { return bytes_.size(); }
        const std::string& bytes(uint32_t id) const { return bytes_[id]; }
        const QString& text(uint32_t id) const { return texts_[id]; }

    private:
        uint32_t slotOf(std::string_view bytes, size_t hash) const;
        void grow();
        std::vector<std::string> bytes_;
        std::vector<QString> texts_;
        std::vector<size_t> hashes_;
        std::vector<uint32_t> slots_ = std::vector<uint32_t>(64, kNoName);
    };
    struct Row {
        std::array<uint32_t, 4> names{};  // by MasterKind
        double quantity = 0;
        double amount = 0;
        uint8_t flags = 0;
    };
    // Filters turned into name numbers.
    struct IdFilter {
        MasterKind kind;
        uint32_t id;
    };
    std::vector<IdFilter> idFilters(const NameFilters& filters, bool trimmed, bool blankIsNone) const;
    static bool matches(const Row& row, const std::vector<IdFilter>& filters);

    Request request_;
    store::Connection* db_ = nullptr;
    QString ledgerTable_;
    data::DateRange ledgerRange_;
    mutable bool read_ = false;
    mutable bool regular_ = true;
    mutable std::array<Names, 4> names_;  // by MasterKind
    mutable std::vector<Row> rows_;
};

struct AnalysisForm;

// What the steps inside a scope share.
struct ScopeState {
    std::unique_ptr<PeriodSummary> summary;
    std::unique_ptr<store::Connection> db;
    std::unique_ptr<store::Transaction> work;  // before db goes
    int depth = 0;
};

// While a scope lives, the figures of the analysis screen come from one
// reading of its period instead of a query each, and the rankings write
// 計算 in one transaction: each of them replaces what the one before left
// there, so only the last one's rows reach the file, with one write to the
// disk instead of one per ranking. Scopes nest; the outermost one's commit()
// commits the writes, and its end without a commit (an exception) undoes
// them. The reading and the connection are let go when it ends.
class SummaryScope {
public:
    explicit SummaryScope(AnalysisForm& form);
    ~SummaryScope();
    SummaryScope(const SummaryScope&) = delete;
    SummaryScope& operator=(const SummaryScope&) = delete;
    // Commits the writes to 計算 made inside the outermost scope; nothing
    // in an inner one.
    void commit();

private:
    AnalysisForm& form_;
};

// Inside a scope, the summary of the form's period as its fields hold it
// now, read on first use and again when the period has changed since; none
// outside a scope.
const PeriodSummary* SummaryOf(AnalysisForm& form);

// Inside a scope, the connection on which the writes to 計算 go, in the
// scope's transaction (begun on first use, which takes the write lock);
// none outside a scope.
store::Connection* WorkConnectionOf(AnalysisForm& form);

// Commits the scope's writes to 計算 so far, at any depth: before a step
// that may show a message, so that the file is not held while the user
// reads it. The next write begins a new transaction.
void CommitWork(AnalysisForm& form);

}  // namespace ledger
