// Timings of the entry screen on large ledgers, without widgets:
//
//   EntryLoad              the load sequence: date range, fields, listing and
//                          totals, then the first screen of the grid read
//   Calculate/OneMonth     "計算" over one month in the middle of the ledger,
//                          then the first screen of the grid read
//   Calculate/WholeRange   "計算" over the whole date range, likewise
//   Calculate/.../ByDescription, ByExpense, ByPayment
//                          the same after a click on another sort order
//   LoadStep/...           the date range, the listing and the totals of the
//                          load each on its own, over the whole range
//
// Each ledger (10,000, 100,000 and 1,000,000 entries over 2000 to 2026) is
// built once per process in a temporary directory and kept for every
// benchmark of its size. Times are wall-clock times of the region named
// above only; building the form and closing the grid stay outside.
#include "LedgerFixture.h"
#include "PlainFields.h"

#include "app/LedgerApp.h"
#include "app/LedgerRange.h"
#include "app/Period.h"
#include "screens/entry/EntryCommands.h"
#include "screens/entry/LedgerListing.h"
#include "store/Connection.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using ledger::Shared;

// ---- The ledgers -------------------------------------------------------

const QDate kFirstDay(2000, 1, 1);
const QDate kLastDay(2026, 12, 31);
// The month that "計算" over one month lists: the middle of the range.
const QString kMonthStart = QStringLiteral("20130601");
const QString kMonthEnd = QStringLiteral("20130630");

struct ExpenseName {
    const char* name;
    int price;        // a typical unit price in yen
    int description;  // index into kDescriptions it is usually booked under
};

// About thirty expense names, the most frequent first.
const ExpenseName kExpenses[] = {
    {"ﾀﾞｲｺﾝ", 150, 0},    {"ﾆﾝｼﾞﾝ", 120, 0},   {"米", 2500, 0},       {"パン", 250, 0},
    {"牛乳", 200, 0},     {"卵", 230, 0},       {"豚肉", 450, 0},      {"鶏肉", 380, 0},
    {"魚", 500, 0},       {"野菜", 300, 0},     {"果物", 400, 0},      {"調味料", 300, 0},
    {"菓子", 150, 14},    {"飲料", 130, 0},     {"酒", 900, 6},        {"外食", 1200, 6},
    {"弁当", 550, 0},     {"電気代", 8000, 2},  {"ガス代", 5000, 2},   {"水道代", 4000, 2},
    {"電話代", 6000, 3},  {"家賃", 75000, 4},   {"新聞", 4000, 7},     {"書籍", 1500, 7},
    {"衣類", 4000, 8},    {"日用品", 600, 9},   {"医療費", 2000, 10},  {"交通費", 400, 11},
    {"ガソリン", 140, 12}, {"雑費", 500, 19},
};

// About twenty descriptions.
const char* const kDescriptions[] = {
    "ｼｮｸﾋ",   "ｼｭｳﾆｭｳ", "光熱費", "通信費",   "住居費", "交際費", "外食費",
    "教養娯楽", "被服費", "日用品費", "保健医療", "交通費", "車両費", "教育費",
    "趣味",   "贈答",   "旅行",   "税金",     "保険",   "雑費",
};

// About five income names, the most frequent first, with a typical amount.
struct IncomeName {
    const char* name;
    int amount;
};
const IncomeName kIncomes[] = {
    {"ｷｭｳﾘｮｳ", 300000}, {"賞与", 600000}, {"利息", 120}, {"臨時収入", 20000}, {"還付金", 15000},
};

// About five payment methods.
const char* const kPayments[] = {"ｹﾞﾝｷﾝ", "VISAｶｰﾄﾞ", "口座振替", "電子マネー", "デビット"};

template <typename T, size_t N>
constexpr int countOf(const T (&)[N])
{
    return static_cast<int>(N);
}

// A skewed pick in [0, n): low indexes come up more often, as the everyday
// names of a household do.
int skewed(std::mt19937_64& rng, int n)
{
    const int a = static_cast<int>(rng() % static_cast<unsigned>(n));
    const int b = static_cast<int>(rng() % static_cast<unsigned>(n));
    return std::min(a, b);
}

// Inserts `count` entries, spread evenly over kFirstDay..kLastDay in date
// order as they would have been typed in: about 96 in 100 expenses, the rest
// income. The ledger's indexes are dropped for the insert and made again from
// their own definitions afterwards, which is much quicker than keeping them
// up to date row by row and leaves the same file layout behind.
void fillLedger(int count)
{
    const QString table = Shared().LedgerTable;
    store::Connection db(Shared().DbFileName);

    std::vector<std::pair<QString, QString>> indexes;
    {
        store::Query q = db.select(
            QStringLiteral("SELECT name,sql FROM sqlite_master WHERE type='index' AND tbl_name=? AND sql IS NOT NULL"),
            {table});
        for (; !q.atEnd(); q.next())
            indexes.emplace_back(q.value(0).toString(), q.value(1).toString());
    }

    const int days = static_cast<int>(kFirstDay.daysTo(kLastDay)) + 1;
    std::vector<QString> dayTexts;
    dayTexts.reserve(static_cast<size_t>(days));
    for (int d = 0; d < days; ++d)
        dayTexts.push_back(kFirstDay.addDays(d).toString(QStringLiteral("yyyyMMdd")));

    std::vector<QString> expenses, descriptions, incomes, payments;
    for (const auto& e : kExpenses)
        expenses.push_back(QString::fromUtf8(e.name));
    for (const char* d : kDescriptions)
        descriptions.push_back(QString::fromUtf8(d));
    for (const auto& i : kIncomes)
        incomes.push_back(QString::fromUtf8(i.name));
    for (const char* p : kPayments)
        payments.push_back(QString::fromUtf8(p));
    const QString empty = QStringLiteral("");

    std::mt19937_64 rng(20261220);
    store::Transaction transaction(db);
    for (const auto& index : indexes)
        db.exec(QStringLiteral("DROP INDEX ") + index.first);

    QSqlQuery insert(db.database());
    insert.prepare(QStringLiteral("INSERT INTO ") + table +
                   QStringLiteral(" (日付,収入,支出,単価,個数,金額,適用,支払) VALUES (?,?,?,?,?,?,?,?)"));
    for (int row = 0; row < count; ++row) {
        const int day = static_cast<int>(static_cast<int64_t>(row) * days / count);
        insert.bindValue(0, dayTexts[static_cast<size_t>(day)]);
        if (rng() % 100 < 4) {
            const int i = skewed(rng, countOf(kIncomes));
            const double amount = std::round(kIncomes[i].amount * (0.8 + 0.4 * (rng() % 1000) / 1000.0));
            insert.bindValue(1, incomes[static_cast<size_t>(i)]);
            insert.bindValue(2, empty);
            insert.bindValue(3, amount);
            insert.bindValue(4, 1.0);
            insert.bindValue(5, amount);
            insert.bindValue(6, descriptions[1]);  // ｼｭｳﾆｭｳ
            insert.bindValue(7, rng() % 2 ? payments[2] : empty);
        } else {
            const int e = skewed(rng, countOf(kExpenses));
            const double price =
                std::max(10.0, std::round(kExpenses[e].price * (0.5 + (rng() % 1000) / 1000.0) / 10.0) * 10.0);
            const unsigned q = static_cast<unsigned>(rng() % 20);
            const double quantity = q < 14 ? 1.0 : (q < 18 ? 2.0 : (q < 19 ? 3.0 : 0.5));
            const int d = rng() % 10 < 8 ? kExpenses[e].description : static_cast<int>(rng() % countOf(kDescriptions));
            insert.bindValue(1, empty);
            insert.bindValue(2, expenses[static_cast<size_t>(e)]);
            insert.bindValue(3, price);
            insert.bindValue(4, quantity);
            insert.bindValue(5, price * quantity);
            insert.bindValue(6, descriptions[static_cast<size_t>(d)]);
            insert.bindValue(7, payments[static_cast<size_t>(skewed(rng, countOf(kPayments)))]);
        }
        if (!insert.exec()) {
            std::fprintf(stderr, "listing_bench: insert failed: %s\n", qPrintable(insert.lastError().text()));
            std::abort();
        }
    }
    insert.finish();
    for (const auto& index : indexes)
        db.exec(index.second);
    transaction.commit();
}

struct BenchLedger {
    std::unique_ptr<testing::LedgerFixture> fixture;
    QString dir;
};

QString& originalDir()
{
    static QString dir = QDir::currentPath();
    return dir;
}

std::map<int, std::unique_ptr<BenchLedger>>& ledgers()
{
    static std::map<int, std::unique_ptr<BenchLedger>> all;
    return all;
}

// The ledger of `count` entries, built on first use; the working directory
// (where the program finds its file) is moved into its folder.
void useLedger(int count)
{
    auto& slot = ledgers()[count];
    if (!slot) {
        QDir::setCurrent(originalDir());
        slot = std::make_unique<BenchLedger>();
        slot->fixture = std::make_unique<testing::LedgerFixture>();
        slot->dir = slot->fixture->dir();
        slot->fixture->createEmptyLedger();
        const auto t0 = std::chrono::steady_clock::now();
        fillLedger(count);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::fprintf(stderr, "listing_bench: ledger of %d entries built in %.1f s\n", count, s);
    }
    QDir::setCurrent(slot->dir);
}

// ---- The form ----------------------------------------------------------

// The entry screen's fields without widgets, and its grid's data source.
struct Form {
    const ui::Field* focus = nullptr;
    testing::PlainField Text1{&focus}, Text2{&focus}, Text3{&focus}, Text4{&focus}, Text5{&focus},
        Text6{&focus}, Text7{&focus}, Text8{&focus}, Text9{&focus}, Text10{&focus}, Text11{&focus},
        Text12{&focus}, Text13{&focus};
    testing::PlainCaption Label1;
    std::array<testing::PlainCaption, 6> totals;
    testing::PlainChoice sortOrder;  // 日付順, as at every load
    ledger::LedgerGrid grid;
    ledger::EntryForm form;

    Form()
    {
        form = ledger::EntryForm{&Text1,  &Text2,  &Text3,  &Text4,  &Text5,  &Text6,  &Text7,
                                 &Text8,  &Text9,  &Text10, &Text11, &Text12, &Text13, &Label1,
                                 {&totals[0], &totals[1], &totals[2], &totals[3], &totals[4], &totals[5]},
                                 &sortOrder, &grid};
    }

    QString totalsText() const
    {
        QStringList texts;
        for (const auto& t : totals)
            texts << t.text();
        return texts.join(QLatin1Char(' '));
    }
};

// The rows the grid shows on its first screen, more than fit its height.
constexpr int kFirstScreenRows = 30;

// Reads the first screen of the listing as the grid would paint it; returns
// the number of rows the model has fetched so far.
int readFirstScreen(ledger::LedgerGrid& grid)
{
    ledger::LedgerGridModel* model = grid.model();
    const int rows = std::min(model->rowCount(), kFirstScreenRows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            benchmark::DoNotOptimize(model->data(model->index(r, c)));
    return model->rowCount();
}

double secondsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

long long entriesBetween(const QString& start, const QString& end)
{
    store::Connection db(Shared().DbFileName);
    store::Query q = db.select(QStringLiteral("SELECT COUNT(*) FROM ") + Shared().LedgerTable +
                                   QStringLiteral(" WHERE 日付>=? AND 日付<=?"),
                               {start, end});
    return q.value(0).toLongLong();
}

// ---- The benchmarks ----------------------------------------------------
//
// Each benchmark's label is the six totals it left in the labels (Q/D, A/D,
// Q, A, I, I-A), and its counters the entries of the period ("listed") and
// the rows the grid had fetched ("fetched"), so that a change made for speed
// can be seen to give the same figures.

void EntryLoad(benchmark::State& state, int count)
{
    useLedger(count);
    int fetched = 0;
    QString totals;
    for (auto _ : state) {
        Form f;  // a screen loaded afresh: a new grid with no connection yet
        const auto t0 = std::chrono::steady_clock::now();
        ledger::LoadEntryFields(f.form);
        fetched = readFirstScreen(f.grid);
        state.SetIterationTime(secondsSince(t0));
        totals = f.totalsText();
    }
    state.counters["listed"] = static_cast<double>(entriesBetween(Shared().LedgerMinDate, Shared().LedgerMaxDate));
    state.counters["fetched"] = fetched;
    state.SetLabel(totals.toStdString());
}

void Calculate(benchmark::State& state, int count, bool oneMonth, int sortOrder = ledger::ByDate)
{
    useLedger(count);
    Form f;
    ledger::LoadEntryFields(f.form);  // the screen as it stands after its load
    f.sortOrder.value = sortOrder;
    const QString start = oneMonth ? kMonthStart : Shared().LedgerMinDate;
    const QString end = oneMonth ? kMonthEnd : Shared().LedgerMaxDate;
    int fetched = 0;
    for (auto _ : state) {
        f.Text9.setText(start);
        f.Text8.setText(end);
        const auto t0 = std::chrono::steady_clock::now();
        ledger::ReListWithTotals(f.form);
        fetched = readFirstScreen(f.grid);
        state.SetIterationTime(secondsSince(t0));
    }
    if (f.focus != nullptr)
        state.SkipWithError("the period check refused the period");
    state.counters["listed"] = static_cast<double>(entriesBetween(start, end));
    state.counters["fetched"] = fetched;
    state.SetLabel(f.totalsText().toStdString());
}

// The steps of the load on their own, over the whole date range, to show
// where its time goes.
void LoadStep(benchmark::State& state, int count, int step)
{
    useLedger(count);
    Form f;
    ledger::LoadEntryFields(f.form);
    const QString start = Shared().LedgerMinDate;
    const QString end = Shared().LedgerMaxDate;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        switch (step) {
        case 0:
            ledger::LoadLedgerDateRange();
            break;
        case 1:
            ledger::RefreshLedgerList(f.grid, ledger::ByDate, start, end, {}, {}, {}, {});
            readFirstScreen(f.grid);
            break;
        case 2:
            ledger::ShowPeriodTotals(start, end, {}, {}, {}, {}, f.form.totals);
            break;
        }
        state.SetIterationTime(secondsSince(t0));
    }
}

struct Size {
    int entries;
    int loadIterations;
    int monthIterations;
    int wholeIterations;
    int wholeSortedIterations;  // the three orders that sort every row of the period
};

constexpr Size kSizes[] = {
    {10'000, 50, 200, 50, 20},
    {100'000, 20, 100, 20, 5},
    {1'000'000, 5, 50, 5, 2},
};

const char* const kOrderNames[] = {"ByDate", "ByDescription", "ByExpense", "ByPayment"};
const char* const kStepNames[] = {"DateRange", "Listing", "Totals"};

benchmark::internal::Benchmark* timed(benchmark::internal::Benchmark* b, int iterations)
{
    return b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(iterations);
}

void registerBenchmarks()
{
    for (const Size& s : kSizes) {
        const std::string n = std::to_string(s.entries);
        timed(benchmark::RegisterBenchmark(("EntryLoad/" + n).c_str(),
                                           [s](benchmark::State& st) { EntryLoad(st, s.entries); }),
              s.loadIterations);
        timed(benchmark::RegisterBenchmark(("Calculate/OneMonth/" + n).c_str(),
                                           [s](benchmark::State& st) { Calculate(st, s.entries, true); }),
              s.monthIterations);
        timed(benchmark::RegisterBenchmark(("Calculate/WholeRange/" + n).c_str(),
                                           [s](benchmark::State& st) { Calculate(st, s.entries, false); }),
              s.wholeIterations);
        for (int order = ledger::ByDescription; order <= ledger::ByPayment; ++order) {
            const std::string o = kOrderNames[order];
            timed(benchmark::RegisterBenchmark(
                      ("Calculate/OneMonth/" + o + "/" + n).c_str(),
                      [s, order](benchmark::State& st) { Calculate(st, s.entries, true, order); }),
                  s.monthIterations);
            timed(benchmark::RegisterBenchmark(
                      ("Calculate/WholeRange/" + o + "/" + n).c_str(),
                      [s, order](benchmark::State& st) { Calculate(st, s.entries, false, order); }),
                  s.wholeSortedIterations);
        }
        for (int step = 0; step < 3; ++step)
            timed(benchmark::RegisterBenchmark(("LoadStep/" + std::string(kStepNames[step]) + "/" + n).c_str(),
                                               [s, step](benchmark::State& st) { LoadStep(st, s.entries, step); }),
                  step == 0 ? 200 : s.wholeIterations);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // The database layer needs an application object; it gets arguments of
    // its own so that the benchmark flags stay with the benchmark library.
    int appArgc = 1;
    char* appArgv[] = {argv[0], nullptr};
    QCoreApplication app(appArgc, appArgv);
    originalDir();

    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The temporary ledgers go while the application object still exists.
    ledgers().clear();
    QDir::setCurrent(originalDir());
    return 0;
}
