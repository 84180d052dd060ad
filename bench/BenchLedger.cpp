/*
 * Makes generated ledgers for the benchmarks and runs the benchmarks over them. useLedger builds a
 * ledger at the first request for its size and kind, keeps it for later requests and makes its
 * folder the working directory, where a relative file name is looked up. The rows come from
 * forEachEntry, whose generators have fixed seeds, and fillAtOnce writes them in one transaction.
 * runBenchmarks needs the application object in place before anything else and drops the ledgers
 * before that object goes.
 */
#include "BenchLedger.h"

#include "LedgerFixture.h"

#include "app/LedgerApp.h"
#include "store/Connection.h"
#include "store/LedgerSummary.h"
#include "ui/Fonts.h"
#include "ui/Translation.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace bench {
namespace {

using ledger::Shared;

// An expense's place in its table sets how often it is picked: low indexes come up more, and index
// 0 is the everyday name of a skewed ledger.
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
    // Varied for each entry: 300000 gives 240000 to 359880.
    int amount;
};
const IncomeName kIncomes[] = {
    {"ｷｭｳﾘｮｳ", 300000}, {"賞与", 600000}, {"利息", 120}, {"臨時収入", 20000}, {"還付金", 15000},
};

// About five payment methods.
const char* const kPayments[] = {"ｹﾞﾝｷﾝ", "VISAｶｰﾄﾞ", "口座振替", "電子マネー", "デビット"};

// Taking the array by reference lets the compiler deduce its length; a plain pointer is rejected
// instead of giving a wrong count.
template <typename T, size_t N>
constexpr int countOf(const T (&)[N])
{
    return static_cast<int>(N);
}

// The parts of the descriptions of a ledger with many of them: a shop, an
// item and, for some, a branch or a note.
const char* const kShops[] = {
    "ｾﾌﾞﾝｲﾚﾌﾞﾝ", "ﾛｰｿﾝ",     "ﾌｧﾐﾘｰﾏｰﾄ", "ミニストップ", "イオン",     "西友",       "イトーヨーカドー",
    "ライフ",     "サミット", "業務スーパー", "成城石井", "コープ",     "ｺｽﾄｺ",       "Amazon",
    "楽天市場",   "ﾏﾂﾓﾄｷﾖｼ", "ウエルシア", "ツルハ",     "ユニクロ",   "無印良品",   "ダイソー",
    "ニトリ",     "IKEA",     "ビックカメラ", "ｹｰｽﾞﾃﾞﾝｷ", "JR東日本",   "東京メトロ", "ENEOS",
    "スターバックス", "ﾄﾞﾄｰﾙ", "吉野家",   "サイゼリヤ", "紀伊國屋書店", "しまむら", "郵便局",
};
const char* const kItems[] = {
    "食料品", "日用品", "雑貨",   "衣料品", "家電", "書籍", "文房具", "医薬品", "化粧品", "飲料",
    "お菓子", "冷凍食品", "惣菜", "弁当",   "ﾊﾟﾝ",  "米",   "野菜",   "果物",   "肉",     "魚",
    "ｶﾞｿﾘﾝ",  "定期券", "ﾁｬｰｼﾞ",  "外食",   "ﾗﾝﾁ",  "ｺｰﾋｰ", "おむつ", "手数料",
};
// Six of the fifteen notes are empty, so about two names in five end after the item.
const char* const kNotes[] = {
    "", "", "", "", "", "", "(家族分)", "まとめ買い", "ﾈｯﾄ注文", "駅前店", "本店", "新宿店", "ｾｰﾙ", "週末", "2号店",
};

// The twenty descriptions followed by names made of the parts above, up to
// `count` in all, the same in every run; past the names the parts make
// alone, each is numbered as a branch.
std::vector<QString> manyDescriptions(int count)
{
    std::vector<QString> names;
    // The set only detects repeats; the vector keeps the order in which the names were made, on
    // which picking by index depends.
    std::set<QString> seen;
    const auto add = [&](const QString& name) {
        if (seen.insert(name).second)
            names.push_back(name);
    };
    for (const char* d : kDescriptions)
        add(QString::fromUtf8(d));
    // The fixed seed repeats the same number sequence in every run. Taking a remainder avoids the
    // standard distributions, whose results may differ between libraries.
    std::mt19937_64 rng(2000);
    const auto pick = [&](const auto& list) { return QString::fromUtf8(list[rng() % std::size(list)]); };
    const bool numbered = count > kManyDescriptions;
    // Repeats are dropped, so this takes more rounds than names. It ends only if the parts can
    // make enough: 35 shops, 28 items and 10 different notes give 9800 names, or 294000 with the
    // 30 branch numbers. A larger count needs more parts.
    while (names.size() < static_cast<size_t>(count)) {
        QString name = pick(kShops) + QLatin1Char(' ') + pick(kItems);
        const QString note = pick(kNotes);
        if (!note.isEmpty())
            name += QLatin1Char(' ') + note;
        if (numbered)
            name += QStringLiteral(" #%1").arg(1 + rng() % 30);
        add(name);
    }
    return names;
}

// A skewed pick in [0, n): low indexes come up more often, as the everyday
// names of a household do.
int skewed(std::mt19937_64& rng, int n)
{
    const int a = static_cast<int>(rng() % static_cast<unsigned>(n));
    const int b = static_cast<int>(rng() % static_cast<unsigned>(n));
    // The smaller of two even picks: for n = 5, index 0 comes up in 9 of 25 cases and index 4 in 1
    // of 25. n must be above zero, as it is a divisor.
    return std::min(a, b);
}

}  // namespace

// Hands the rows to `take` in date order. One entry object is rewritten for every row, so a
// callback that wants to keep a row must copy it.
void forEachEntry(int count, Descriptions kind, Spread spread, const std::function<void(const data::Entry&)>& take)
{
    // The added 1 counts the last day as well as the first.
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
    const std::vector<QString> many = kind == Descriptions::Many              ? manyDescriptions(kManyDescriptions)
                                      : kind == Descriptions::HundredThousand ? manyDescriptions(kHundredThousandDescriptions)
                                                                              : std::vector<QString>();
    for (const auto& i : kIncomes)
        incomes.push_back(QString::fromUtf8(i.name));
    for (const char* p : kPayments)
        payments.push_back(QString::fromUtf8(p));
    const QString empty = QStringLiteral("");

    std::mt19937_64 rng(20261220);
    data::Entry entry;
    for (int row = 0; row < count; ++row) {
        // Spreads the rows evenly over the days: with 1000 days and 4000 rows, rows 0 to 3 fall on
        // day 0 and row 3999 on day 999. The product is taken in 64 bits because rows times days
        // can exceed an int.
        const int day = static_cast<int>(static_cast<int64_t>(row) * days / count);
        entry.date = dayTexts[static_cast<size_t>(day)];
        // About four rows in a hundred are income, the others expenses. Each draw advances the one
        // generator, so adding or reordering draws changes all the rows after it.
        if (rng() % 100 < 4) {
            const int i = skewed(rng, countOf(kIncomes));
            const double amount = std::round(kIncomes[i].amount * (0.8 + 0.4 * (rng() % 1000) / 1000.0));
            entry.income = incomes[static_cast<size_t>(i)];
            entry.expense = empty;
            entry.unitPrice = amount;
            entry.quantity = 1.0;
            entry.amount = amount;
            entry.description = descriptions[1];  // ｼｭｳﾆｭｳ
            entry.payment = rng() % 2 ? payments[2] : empty;
        } else {
            // The everyday name of a skewed ledger, or one picked as usual.
            const auto usual = [&](int n) { return spread == Spread::Skewed && rng() % 4 != 0 ? 0 : skewed(rng, n); };
            // In a skewed ledger three picks in four are index 0 outright and the fourth may still
            // land there, which gives the first of the 30 expenses about 77 percent of the expense
            // rows.
            const int e = usual(countOf(kExpenses));
            // A factor from 0.5 to 1.499, rounded to tens and never below 10: a typical price of
            // 150 becomes 80 to 220.
            const double price =
                std::max(10.0, std::round(kExpenses[e].price * (0.5 + (rng() % 1000) / 1000.0) / 10.0) * 10.0);
            const unsigned q = static_cast<unsigned>(rng() % 20);
            // Of the twenty values of q, fourteen give 1, four give 2, one gives 3 and one a half.
            // Prices are multiples of ten, so the amount stays a whole number even for a half.
            const double quantity = q < 14 ? 1.0 : (q < 18 ? 2.0 : (q < 19 ? 3.0 : 0.5));
            // Outside the everyday share of a skewed ledger, eight rows in ten take the usual
            // description of their expense and the others any of the twenty, evenly.
            const int d = spread == Spread::Skewed && rng() % 4 != 0 ? 0
                          : rng() % 10 < 8                          ? kExpenses[e].description
                                                                    : static_cast<int>(rng() % countOf(kDescriptions));
            entry.income = empty;
            entry.expense = expenses[static_cast<size_t>(e)];
            entry.unitPrice = price;
            entry.quantity = quantity;
            entry.amount = price * quantity;
            // Half of the expense rows take a name from the long list when there is one. Without a
            // list the test draws no number, so ledgers of different kinds differ in more than
            // their descriptions.
            if (!many.empty() && rng() % 2)
                entry.description = many[static_cast<size_t>(rng() % many.size())];
            else
                entry.description = descriptions[static_cast<size_t>(d)];
            entry.payment = payments[static_cast<size_t>(usual(countOf(kPayments)))];
        }
        take(entry);
    }
}

// Takes the indexes and sums away, inserts the rows and puts both back, so that neither has to be
// kept up row by row. All of it is one transaction: the file shows either the old state or the
// finished ledger.
void fillAtOnce(int count, Descriptions kind, Spread spread)
{
    const QString table = Shared().LedgerTable;
    store::Connection db(Shared().DbFileName);

    std::vector<std::pair<QString, QString>> indexes;
    {
        // Indexes without an SQL text are those SQLite makes itself for a constraint; they cannot
        // be dropped or created by statement. The inner block ends the query before the drops,
        // which SQLite refuses while a read is still open on the connection.
        store::Query q = db.select(
            QStringLiteral("SELECT name,sql FROM sqlite_master WHERE type='index' AND tbl_name=? AND sql IS NOT NULL"),
            {table});
        for (; !q.atEnd(); q.next())
            indexes.emplace_back(q.value(0).toString(), q.value(1).toString());
    }
    // Asked before anything is dropped, so the sums are rebuilt only in a file that had them.
    const bool sums = store::ledgerSummaryInPlace(db, table);

    store::Transaction transaction(db);
    for (const auto& index : indexes)
        db.exec(QStringLiteral("DROP INDEX ") + index.first);
    if (sums)
        store::dropLedgerSummary(db, table);

    // Prepared once and run for every row, on the connection that holds the transaction; on
    // another connection the rows would fall outside it.
    QSqlQuery insert(db.database());
    insert.prepare(QStringLiteral("INSERT INTO ") + table +
                   QStringLiteral(" (日付,収入,支出,単価,個数,金額,適用,支払) VALUES (?,?,?,?,?,?,?,?)"));
    forEachEntry(count, kind, spread, [&](const data::Entry& e) {
        for (int c = 0; const QVariant& value : {QVariant(e.date), QVariant(e.income), QVariant(e.expense),
                                                 QVariant(e.unitPrice), QVariant(e.quantity), QVariant(e.amount),
                                                 QVariant(e.description), QVariant(e.payment)})
            insert.bindValue(c++, value);
        if (!insert.exec()) {
            // A partly filled ledger would falsify every measurement, so the run ends here, with
            // the transaction not committed.
            std::fprintf(stderr, "%s: insert failed: %s\n", qPrintable(QCoreApplication::applicationName()),
                         qPrintable(insert.lastError().text()));
            std::abort();
        }
    });
    // Lets go of the insert statement before the schema is changed again on the same connection.
    insert.finish();
    // Created again from the texts read at the start, since the drop removed them from
    // sqlite_master.
    for (const auto& index : indexes)
        db.exec(index.second);
    if (sums)
        store::buildLedgerSummary(db, table);
    transaction.commit();
}

namespace {

struct BenchLedger {
    // Owns the ledger, which is given up when dropLedgers clears the map.
    std::unique_ptr<testing::LedgerFixture> fixture;
    QString dir;
};

// The directory the program started in, where every new ledger's folder is
// made and where the program returns at the end.
QString& originalDir()
{
    // The path is taken at the first call only, so that call must come before any change of
    // directory; useLedger makes it before its first fixture.
    static QString dir = QDir::currentPath();
    return dir;
}

// Keyed by everything that shapes the rows, so benchmarks asking for the same ledger share one,
// including whatever changes an earlier one made to it.
std::map<std::tuple<int, Descriptions, Spread>, std::unique_ptr<BenchLedger>>& ledgers()
{
    static std::map<std::tuple<int, Descriptions, Spread>, std::unique_ptr<BenchLedger>> all;
    return all;
}

}  // namespace

void useLedger(int count, Descriptions descriptions, Spread spread)
{
    auto& slot = ledgers()[{count, descriptions, spread}];
    if (!slot) {
        // Goes back first, as the directory may still be the folder of the ledger used before.
        QDir::setCurrent(originalDir());
        slot = std::make_unique<BenchLedger>();
        slot->fixture = std::make_unique<testing::LedgerFixture>();
        slot->dir = slot->fixture->dir();
        // The table must exist before fillAtOnce, which looks up its indexes and inserts into it.
        slot->fixture->createEmptyLedger();
        const auto t0 = std::chrono::steady_clock::now();
        fillAtOnce(count, descriptions, spread);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::fprintf(stderr, "%s: ledger of %d entries%s%s built in %.1f s\n",
                     qPrintable(QCoreApplication::applicationName()), count,
                     descriptions == Descriptions::Many              ? " with many descriptions"
                     : descriptions == Descriptions::HundredThousand ? " with a hundred thousand descriptions"
                                                                     : "",
                     spread == Spread::Skewed ? ", skewed" : "", s);
    }
    // Done for a ledger already built too, since another one may have been in use since.
    QDir::setCurrent(slot->dir);
}

void dropLedgers()
{
    ledgers().clear();
    QDir::setCurrent(originalDir());
}

// Points the entry form at the members of this object, so a copied or moved Form would still refer
// to the fields of its source.
Form::Form()
{
    form = ledger::EntryForm{
        .Text1 = &Text1,
        .Text2 = &Text2,
        .Text3 = &Text3,
        .names = {.description = &Text6, .income = &Text4, .expense = &Text5, .payment = &Text7},
        .Label1 = &Label1,
        .Text9 = &Text9,
        .Text8 = &Text8,
        .filters = {.description = &Text12, .income = &Text10, .expense = &Text11, .payment = &Text13},
        .totals = {&totals[0], &totals[1], &totals[2], &totals[3], &totals[4], &totals[5]},
        .sortOrder = &sortOrder,
        .mode = &mode,
        .grid = &grid,
        .waitingTotals = {},
    };
}

QString Form::totalsText() const
{
    QStringList texts;
    for (const auto& t : totals)
        texts << t.text();
    return texts.join(QLatin1Char(' '));
}

// Reads the cells of at most kFirstScreenRows rows, with DoNotOptimize keeping the compiler from
// discarding the reads. The result is the model's full row count, not the number of rows read.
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
    // The steady clock is not moved by changes of the system time, so the difference cannot turn
    // negative.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

long long entriesBetween(const QString& start, const QString& end)
{
    store::Connection db(Shared().DbFileName);
    // Both ends are included and compared as texts. COUNT yields one row even when nothing
    // matches, so the value can be read without an atEnd test.
    store::Query q = db.select(QStringLiteral("SELECT COUNT(*) FROM ") + Shared().LedgerTable +
                                   QStringLiteral(" WHERE 日付>=? AND 日付<=?"),
                               {start, end});
    return q.value(0).toLongLong();
}

long long entriesOfDescription(const QString& description)
{
    store::Connection db(Shared().DbFileName);
    return db
        .select(QStringLiteral("SELECT COUNT(*) FROM ") + Shared().LedgerTable + QStringLiteral(" WHERE 適用=?"),
                {description})
        .value(0)
        .toLongLong();
}

int runBenchmarks(int argc, char** argv, void (*registerBenchmarks)(), Toolkit toolkit)
{
    // Qt is given the program name alone, which leaves the benchmark options to the library below.
    // It keeps references to both variables, so they are declared before `app` and outlive it.
    int appArgc = 1;
    char* appArgv[] = {argv[0], nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (toolkit == Toolkit::Widgets) {
        // Qt reads this variable while the application is constructed, so it must be set before. A
        // platform chosen by the caller is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(appArgc, appArgv);
        ui::installFontSubstitutes();
        ui::installToolkitTranslation();
    } else {
        app = std::make_unique<QCoreApplication>(appArgc, appArgv);
    }

    registerBenchmarks();
    // Removes the options it knows from argv; what remains is reported as unrecognized and ends
    // the run before any benchmark starts.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The map of ledgers is static and would otherwise be destroyed only after `app`, so the
    // fixtures are given up here while Qt's application object still exists.
    dropLedgers();
    return 0;
}

}  // namespace bench
