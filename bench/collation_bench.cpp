// The Japanese order on a connection, by how many distinct texts a sort or
// an index build compares: 200,000 rows under 30, 2,000, 6,000 and 40,000
// distinct names, beside the same work in the bytes' order:
//
//   Sort/<distinct>         ORDER BY in the Japanese order, every row read
//   SortBytes/<distinct>    the same in the bytes' order (what the engine
//                           costs without any collation)
//   IndexBuild/<distinct>   CREATE INDEX on the column in the Japanese order
//   IcuDirect/<distinct>    the same texts sorted in memory with ICU asked
//                           for every comparison (what the kept keys save)
//   MendOnce/<entries>      the first start of a file written by an
//                           earlier version: its indexes in the Japanese
//                           order walked once and found in order (a
//                           ledger of BenchLedger.h, 2,000 descriptions)
//
// Up to 16,384 distinct texts a thread keeps every text's key; past
// that it lets its keys go now and then and makes them again.
#include "BenchLedger.h"

#include "LedgerFixture.h"
#include "app/LedgerApp.h"
#include "store/Connection.h"
#include "store/JapaneseCollation.h"
#include "store/LedgerAids.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 200'000;

// Names of up to a dozen kana, kanji and Latin letters, distinct.
std::vector<QString> distinctNames(int count)
{
    QRandomGenerator random(42);
    std::vector<QString> names;
    std::map<QString, bool> seen;
    while (int(names.size()) < count) {
        QString name;
        const int length = 3 + int(random.bounded(10));
        for (int i = 0; i < length; ++i) {
            switch (random.bounded(4)) {
            case 0: name += QChar(char16_t(0xFF66 + random.bounded(0x38))); break;
            case 1: name += QChar(char16_t(0x30A1 + random.bounded(0x56))); break;
            case 2: name += QChar(char16_t(0x4E00 + random.bounded(0x200))); break;
            default: name += QChar(char16_t(u'a' + random.bounded(26)));
            }
        }
        if (!seen.emplace(name, true).second)
            continue;
        names.push_back(name);
    }
    return names;
}

// One file per number of names, with a table of kRows rows over them.
struct NameTable {
    testing::LedgerFixture fixture;
    std::vector<QString> names;
};

NameTable& table(int distinct)
{
    static std::map<int, std::unique_ptr<NameTable>> tables;
    auto& t = tables[distinct];
    if (!t) {
        t = std::make_unique<NameTable>();
        t->fixture.createSampleFile();
        t->names = distinctNames(distinct);
        store::Connection db(t->fixture.filePath());
        store::Transaction transaction(db);
        db.exec(QStringLiteral("CREATE TABLE 名前 ( 名 TEXT COLLATE JA )"));
        store::Statement insert(db, QStringLiteral("INSERT INTO 名前 VALUES (?)"));
        QRandomGenerator random(7);
        for (int i = 0; i < kRows; ++i)
            insert.exec({t->names[random.bounded(quint32(distinct))]});
        transaction.commit();
    }
    return *t;
}

void readAll(benchmark::State& state, const QString& sql)
{
    NameTable& t = table(int(state.range(0)));
    store::Connection db(t.fixture.filePath());
    for (auto _ : state) {
        store::Cursor rows(db, sql);
        rows.start();
        int n = 0;
        while (rows.next())
            ++n;
        if (n != kRows)
            state.SkipWithError("rows missing");
    }
}

void Sort(benchmark::State& state) { readAll(state, QStringLiteral("SELECT 名 FROM 名前 ORDER BY 名")); }

void SortBytes(benchmark::State& state)
{
    readAll(state, QStringLiteral("SELECT 名 FROM 名前 ORDER BY 名 COLLATE BINARY"));
}

void IndexBuild(benchmark::State& state)
{
    NameTable& t = table(int(state.range(0)));
    store::Connection db(t.fixture.filePath());
    for (auto _ : state) {
        db.exec(QStringLiteral("CREATE INDEX 名前_名 ON 名前 ( 名 )"));
        state.PauseTiming();
        db.exec(QStringLiteral("DROP INDEX 名前_名"));
        state.ResumeTiming();
    }
}

void IcuDirect(benchmark::State& state)
{
    NameTable& t = table(int(state.range(0)));
    std::vector<std::string> rows;
    QRandomGenerator random(7);
    for (int i = 0; i < kRows; ++i)
        rows.push_back(t.names[random.bounded(quint32(t.names.size()))].toStdString());
    const store::JapaneseOrder order;
    for (auto _ : state) {
        std::vector<std::string> sorted = rows;
        std::sort(sorted.begin(), sorted.end(),
                  [&](const std::string& a, const std::string& b) { return order.compare(a, b) < 0; });
        benchmark::DoNotOptimize(sorted.data());
    }
}

void MendOnce(benchmark::State& state)
{
    bench::useLedger(int(state.range(0)), bench::Descriptions::Many);
    const QString& file = ledger::Shared().DbFileName;
    for (auto _ : state) {
        state.PauseTiming();
        store::Connection(file).exec(QStringLiteral("PRAGMA user_version = 0"));
        state.ResumeTiming();
        store::Connection db(file);
        if (!store::keepLedgerAids(db, ledger::Shared().LedgerTable))
            state.SkipWithError("not mended");
    }
}

void registerBenchmarks()
{
    for (auto* b : {benchmark::RegisterBenchmark("Sort", Sort), benchmark::RegisterBenchmark("SortBytes", SortBytes),
                    benchmark::RegisterBenchmark("IndexBuild", IndexBuild),
                    benchmark::RegisterBenchmark("IcuDirect", IcuDirect)})
        b->Arg(30)->Arg(2'000)->Arg(6'000)->Arg(40'000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MendOnce", MendOnce)
        ->Arg(100'000)
        ->Arg(1'000'000)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv, registerBenchmarks); }
