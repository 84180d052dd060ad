// The size of the ledger's file on the four ledgers of BenchLedger.h (Even,
// Skewed, Descriptions2000, Descriptions100000), beside the same entries in
// a file of the plain schema: the ledger with the single-column indexes of
// 日付, 収入, 支出, 適用, 支払 and 金額 only, nothing kept beside it.
//
//   FileSize/<ledger>/AtOnce/<entries>
//                   every entry inserted with the ledger's indexes and sums
//                   taken away, then made from all rows (bench::fillAtOnce),
//                   and the names the masters lack added: the file a
//                   conversion or a first build leaves
//   FileSize/<ledger>/EntryByEntry/<entries>
//                   the entries inserted one by one in date order with every
//                   index and trigger in place, by the statement the entry
//                   row's 登録 runs (data/Entries.cpp), the names the
//                   masters lack added with each, one transaction a day: the file a household's years of typing leave. The
//                   pages an index takes are the same whether each entry is
//                   a transaction of its own or one of a day's; the
//                   history's record of each step is left out (it keeps the
//                   last steps only, the same few pages at any size).
//
// Counters, from the pages of the file (dbstat) after a checkpoint:
//   file_mb, plain_mb   the file and the plain schema's file
//   ratio               file_mb / plain_mb
//   listing_mb          the three listing indexes (store/ListingIndexes)
//   listing_pct         what they add over the single-column indexes of the
//                       same columns, in % of plain_mb
//   listing_fill_pct    how full their pages are
//   sums_mb, sums_pct   the sums kept beside the ledger (store/LedgerSummary)
//                       and their share of plain_mb
// The time is that of filling the program's file. Each table and index of
// both files of 10 kB or more goes to the standard error with its size and how full its
// pages are.
#include "BenchLedger.h"

#include "LedgerFixture.h"
#include "app/LedgerApp.h"
#include "core/Categories.h"
#include "data/Entries.h"
#include "store/Connection.h"
#include "store/IndexName.h"
#include "store/LedgerSummary.h"
#include "store/ListingIndexes.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace {

using ledger::Shared;

enum class Filling { AtOnce, EntryByEntry };

// Puts the current file into the plain schema: the listing indexes become
// the single-column indexes of their leading columns, and the kept sums go.
void usePlainSchema()
{
    store::Connection db(Shared().DbFileName);
    store::Transaction transaction(db);
    store::dropLedgerSummary(db, Shared().LedgerTable);
    for (const store::IndexDefinition& index : store::listingIndexDefinitions(Shared().LedgerTable)) {
        const QString column = index.name.sliced(Shared().LedgerTable.size() + 1);
        db.exec(QStringLiteral("DROP INDEX ") + index.name);
        db.exec(QStringLiteral("CREATE INDEX ") + store::indexName(Shared().LedgerTable, column) +
                QStringLiteral(" ON ") + Shared().LedgerTable + QStringLiteral(" ( ") + column + QStringLiteral(" )"));
    }
    transaction.commit();
}

// Inserts the ledger's entries one by one as the entry row does, a day's
// entries in one transaction. The commits wait for no disk sync: that
// changes how long a million of them take, not the pages they leave.
void growEntryByEntry(int count, const bench::LedgerKind& kind)
{
    store::Connection db(Shared().DbFileName);
    db.exec(QStringLiteral("PRAGMA synchronous=OFF"));
    std::optional<store::Transaction> day;
    QString dayText;
    store::Statement insert(db, QStringLiteral("INSERT INTO ") + Shared().LedgerTable +
                                    QStringLiteral(" ( 日付,収入,支出,単価,個数,金額,適用,支払 ) VALUES ( ?,?,?,?,?,?,?,? );"));
    bench::forEachEntry(count, kind.descriptions, kind.spread, [&](const data::Entry& e) {
        if (e.date != dayText) {
            if (day)
                day->commit();
            day.reset();
            day.emplace(db);
            dayText = e.date;
        }
        insert.exec({e.date, e.income, e.expense, e.unitPrice, e.quantity, e.amount, e.description, e.payment});
        data::AddMissingMasterNames(
            db, {.description = e.description, .income = e.income, .expense = e.expense, .payment = e.payment});
    });
    if (day)
        day->commit();
}

// Gives the masters every name of the ledger they lack, as the entry row
// (and the import) would have while the entries came in.
void addLedgersNamesToMasters()
{
    store::Connection db(Shared().DbFileName);
    store::Transaction transaction(db);
    for (ledger::MasterKind kind : ledger::kMasterKinds) {
        const QString column = ledger::MasterTable(kind);
        QStringList names;
        for (store::Query q = db.select(QStringLiteral("SELECT DISTINCT ") + column + QStringLiteral(" FROM ") +
                                        Shared().LedgerTable + QStringLiteral(" WHERE ") + column +
                                        QStringLiteral("<>''"));
             !q.atEnd(); q.next())
            names << q.value(0).toString();
        for (const QString& name : names) {
            ledger::CategoryNames one;
            one[kind] = name;
            data::AddMissingMasterNames(db, one);
        }
    }
    transaction.commit();
}

struct Pages {
    double bytes = 0;
    double unused = 0;
};

// The file's pages by the table or index they hold, after a checkpoint that
// brings the log back into the file.
struct FilePages {
    double total = 0;
    std::map<QString, Pages> byName;
    std::map<QString, QString> tableOf;

    double of(const QStringList& names) const
    {
        double bytes = 0;
        for (const QString& n : names)
            bytes += byName.count(n) ? byName.at(n).bytes : 0;
        return bytes;
    }
    double ofTable(const QString& table) const
    {
        double bytes = 0;
        for (const auto& [name, pages] : byName)
            if (tableOf.count(name) && tableOf.at(name) == table)
                bytes += pages.bytes;
        return bytes;
    }
};

FilePages filePages()
{
    store::Connection db(Shared().DbFileName);
    db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    FilePages out;
    out.total = db.select(QStringLiteral("SELECT page_count*page_size FROM pragma_page_count,pragma_page_size"))
                    .value(0)
                    .toDouble();
    for (store::Query q = db.select(QStringLiteral("SELECT name,sum(pgsize),sum(unused) FROM dbstat GROUP BY name"));
         !q.atEnd(); q.next())
        out.byName[q.value(0).toString()] = {q.value(1).toDouble(), q.value(2).toDouble()};
    for (store::Query q = db.select(QStringLiteral("SELECT name,tbl_name FROM sqlite_master")); !q.atEnd(); q.next())
        out.tableOf[q.value(0).toString()] = q.value(1).toString();
    return out;
}

// Makes a file of `count` entries of `kind` filled the way `filling` says,
// in the program's schema or the plain one; returns its pages and the
// seconds the filling took.
std::pair<FilePages, double> makeFile(int count, const bench::LedgerKind& kind, Filling filling, bool plain)
{
    testing::LedgerFixture fixture;
    fixture.createEmptyLedger();
    if (plain)
        usePlainSchema();
    const auto t0 = std::chrono::steady_clock::now();
    if (filling == Filling::AtOnce) {
        bench::fillAtOnce(count, kind.descriptions, kind.spread);
        addLedgersNamesToMasters();
    } else {
        growEntryByEntry(count, kind);
    }
    const double seconds = bench::secondsSince(t0);
    return {filePages(), seconds};
}

void FileSize(benchmark::State& state, const bench::LedgerKind& kind, Filling filling, int count)
{
    constexpr double kMb = 1e6;
    const std::string label = std::string(kind.name) + (filling == Filling::AtOnce ? "/AtOnce/" : "/EntryByEntry/") +
                              std::to_string(count);
    for (auto _ : state) {
        const auto [ours, seconds] = makeFile(count, kind, filling, false);
        const auto [plain, plainSeconds] = makeFile(count, kind, filling, true);
        state.SetIterationTime(seconds);

        QStringList listing;
        for (const store::IndexDefinition& index : store::listingIndexDefinitions(Shared().LedgerTable))
            listing << index.name;
        const double listingBytes = ours.of(listing);
        double listingUnused = 0;
        for (const QString& n : listing)
            listingUnused += ours.byName.count(n) ? ours.byName.at(n).unused : 0;
        const double sumsBytes = ours.ofTable(store::summaryTable(Shared().LedgerTable));
        state.counters["file_mb"] = ours.total / kMb;
        state.counters["plain_mb"] = plain.total / kMb;
        state.counters["ratio"] = ours.total / plain.total;
        state.counters["listing_mb"] = listingBytes / kMb;
        state.counters["listing_pct"] = (listingBytes - plain.of(listing)) / plain.total * 100;
        state.counters["listing_fill_pct"] = listingBytes > 0 ? (1 - listingUnused / listingBytes) * 100 : 0;
        state.counters["sums_mb"] = sumsBytes / kMb;
        state.counters["sums_pct"] = sumsBytes / plain.total * 100;
        state.counters["plain_fill_s"] = plainSeconds;
        for (const auto& [which, pages] : {std::pair("", &ours), std::pair(" (plain)", &plain)})
            for (const auto& [name, p] : pages->byName)
                if (p.bytes >= 0.01 * kMb)
                    std::fprintf(stderr, "%s%s %s: %.2f MB, %.0f %% full\n", label.c_str(), which,
                             qPrintable(name), p.bytes / kMb, p.bytes > 0 ? (1 - p.unused / p.bytes) * 100 : 0.0);
        if (ours.byName.empty())
            state.SkipWithError("the engine has no dbstat table: the pages cannot be told apart");
    }
}

void registerBenchmarks()
{
    for (int count : {100'000, 1'000'000})
        for (const bench::LedgerKind& kind : bench::kLedgerKinds)
            for (const auto& [filling, fillingName] :
                 {std::pair(Filling::AtOnce, "AtOnce"), std::pair(Filling::EntryByEntry, "EntryByEntry")}) {
                const std::string name = std::string("FileSize/") + kind.name + "/" + fillingName + "/" +
                                         std::to_string(count);
                benchmark::RegisterBenchmark(name.c_str(), [&kind, f = filling, count](benchmark::State& st) {
                    FileSize(st, kind, f, count);
                })
                    ->Iterations(1)
                    ->UseManualTime()
                    ->Unit(benchmark::kSecond);
            }
}

}  // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv, registerBenchmarks);
}
