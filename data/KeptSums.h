#pragma once
// The figures of a period read from the sums the file keeps beside the
// ledger (store/LedgerSummary.h): for the wholes, its years, months and days
// from the kept rows; for a name, its whole years from the kept rows and
// the months and days at its ends from the ledger's entries of those days.
// The results are those of the plain statements over the ledger, to the
// last bit.
#include "LedgerFile.h"
#include "PeriodQuery.h"
#include "core/Categories.h"
#include "store/Connection.h"
#include "store/LedgerSummary.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace data {

// One part of a period: every date text of `level` digits' prefix from
// `low` to `high` (texts of that many digits), both included.
struct PeriodPiece {
    int level;
    QString low;
    QString high;
    bool operator==(const PeriodPiece&) const = default;
};

// The period from `start` to `end` (both eight digits) as whole years,
// whole months and runs of days, none of them overlapping; together they
// hold exactly the eight-digit texts from start to end. None when the
// start lies after the end.
std::vector<PeriodPiece> PeriodPieces(const QString& start, const QString& end);

// The bounds of a period as the kept entries see it, both eight digits: a
// start on the first of a year or month (or before it, on a day or month
// 00) moved to that year's or month's 0000 or 00, an end on its last (or
// after it) to 9999 or 99. The kept entries in the period stay the same;
// the pieces then take whole years and months.
std::pair<QString, QString> KeptDateBounds(const QString& start, const QString& end);

// The eight-digit date texts a piece covers, first and last.
std::pair<QString, QString> PieceDates(const PeriodPiece& piece);

// The group of the kept sums that holds the names of a category.
store::SumGroup NameGroup(ledger::MasterKind kind);

struct NamedSum {
    QString name;
    double sum = 0;
};

class KeptSums {
public:
    // The kept sums of `file`'s ledger, read on `db`, over the period from
    // `start` to `end` as the statements would be given them, when the file
    // keeps them for the whole ledger and both texts are eight digits;
    // otherwise none.
    static std::optional<KeptSums> of(store::Connection& db, const LedgerFile& file, const QString& start,
                                      const QString& end);

    struct Total {
        long long count = 0;  // entries
        double quantity = 0;  // 個数, expense groups only
        double amount = 0;    // 金額
    };
    // The entries of a whole (`name` unused) or of one name of a group.
    Total total(store::SumGroup group, const QString& name = {}) const;
    // All entries of the period, and the entries of each filter that is
    // set (its trimmed name; 0 for one not set).
    PeriodCounts counts(const ledger::CategoryNames& filters) const;
    // Every name of a group with the sum of its amounts, in the Japanese
    // order of the names.
    std::vector<NamedSum> groups(store::SumGroup group) const;
    // The parts of the period the sums are read by.
    const std::vector<PeriodPiece>& pieces() const { return pieces_; }

private:
    KeptSums(store::Connection& db, const QString& ledger, std::vector<PeriodPiece> pieces);
    store::Connection* db_;
    QString ledger_;
    QString table_;
    std::vector<PeriodPiece> pieces_;
};

}  // namespace data
