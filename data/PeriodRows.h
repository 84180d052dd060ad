#pragma once
// The figures of a period for the analysis screen without a statement of
// their own: its totals and its three rankings, each from the sums the file
// keeps beside the ledger where they hold it (no filter but one name for the
// totals, none for a ranking), otherwise from one pass over the period's
// entries, made once when the first of them needs it, where each would
// otherwise read the period again. (The chart keeps its own month figures.)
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
#include "core/Categories.h"
#include "KeptSums.h"
#include "Totals.h"
#include "PeriodQuery.h"
#include "EntryKind.h"
#include "LedgerSession.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace data {

class PeriodRows {
public:
    static constexpr uint32_t kNoName = 0xFFFFFFFF;

    // What the rows are read for: the period's fields as typed (the
    // rankings compare them so, the totals trimmed).
    struct Request {
        QString start;
        QString end;
        bool operator==(const Request&) const = default;
    };

    // What the one pass over a period's rows found, kept apart from the
    // session it was read on, so that a later computation of the same
    // period over the same file takes it instead of reading the rows again.
    class Pass;

    // The figures of a period on the session's connection: from the sums
    // the file keeps beside the ledger where it keeps them, otherwise from
    // one pass over the period's rows, made when first needed
    // (`ledgerRange` picks the way: a period covering most of the ledger is
    // read in the table's own order), or taken from `kept`, a pass made
    // before over the same period of the file as it still is (the caller
    // knows that; a pass of another period is not taken). `session` must
    // outlast their use.
    static std::unique_ptr<PeriodRows> read(LedgerSession& session, const Request& request,
                                            const DateRange& ledgerRange,
                                            std::shared_ptr<const Pass> kept = nullptr);

    const Request& request() const { return request_; }

    // The pass, once made or taken; none before.
    std::shared_ptr<const Pass> pass() const { return pass_; }

    // The expense and income sums of the totals over the trimmed period,
    // filters trimmed (a blank one is none), as ComputePeriodTotals; the day
    // count is left to the caller.
    std::optional<PeriodTotals> totals(const ledger::CategoryNames& filters) const;

    // The names of `column` among the rows of `kind` in the period as typed,
    // within the filters of the categories of `order` (texts as typed, a
    // blank one none), each with the sum of its amounts, in the Japanese
    // order of the names.
    std::optional<std::vector<NamedSum>> groups(ledger::MasterKind column, EntryKind kind,
                                                        const ledger::CategoryNames& filters,
                                                        const CategoryOrder& order) const;

private:
    PeriodRows() = default;
    // The pass over the period's rows, once.
    void readRows() const;
    // The pass's figures, after readRows().
    const Pass& rows() const;
    // The groups from the kept sums (with no filter, or with only the
    // filter on the ranked column itself: its one name), or with filters
    // from the entries of the rarest filter name while the pass is not at
    // hand; none when neither holds them.
    std::optional<std::vector<NamedSum>> groupsWithoutPass(ledger::MasterKind column, EntryKind kind,
                                                                   const ledger::CategoryNames& filters,
                                                                   const CategoryOrder& order) const;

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
    // The rows of the pass that share their names and the periods they lie
    // in, added up: a period has far fewer such combinations than entries,
    // so the figures are taken from them and no row is held. Each sum keeps
    // the magnitudes it added and whether every value was a multiple of
    // 1/1024, which is all the exactness of a sum of them asks (see above).
    struct Row {
        std::array<uint32_t, 4> names{};  // by MasterKind
        uint8_t flags = 0;                // the kind and the periods: the key with the names
        uint8_t steps = 0;                // whether every amount, every quantity was in steps
        double quantity = 0;
        double quantityMagnitude = 0;
        double amount = 0;
        double amountMagnitude = 0;
    };
    // The combinations met, looked up by their key in an open table of
    // numbers.
    class Rows {
    public:
        void add(const Row& row, bool amountInSteps, bool quantityInSteps);
        const std::vector<Row>& all() const { return rows_; }

    private:
        void grow();
        std::vector<Row> rows_;
        std::vector<size_t> hashes_;
        std::vector<uint32_t> slots_ = std::vector<uint32_t>(64, kNoName);
    };
    // Filters turned into name numbers.
    struct IdFilter {
        ledger::MasterKind kind;
        uint32_t id;
    };
    std::vector<IdFilter> idFilters(const ledger::CategoryNames& filters, const CategoryOrder& order,
                                    bool trimmed) const;
    static bool matches(const Row& row, const std::vector<IdFilter>& filters);
    store::Connection& db() const { return session_->connection(); }

    Request request_;
    LedgerSession* session_ = nullptr;
    DateRange ledgerRange_;
    mutable std::shared_ptr<Pass> pass_;
};

class PeriodRows::Pass {
public:
    explicit Pass(Request period) : request(std::move(period)) {}
    // The pass over `request`'s rows of the ledger table on `db`, which
    // may be a connection of another thread (`ledgerRange` as for read()).
    static std::shared_ptr<Pass> read(store::Connection& db, const QString& ledgerTable, const Request& request,
                                      const DateRange& ledgerRange);

    const Request request;  // the period the rows were read for
    // Whether every row read holds the types the program writes.
    bool regular = true;
    std::array<Names, 4> names;  // by MasterKind
    Rows rows;
};

}  // namespace data
