#pragma once
// What the benchmark programs share: large ledgers built once per process,
// and the entry screen's fields without widgets with the grid's data source.
//
// A ledger of `count` entries spreads them evenly over kFirstDay..kLastDay
// in date order, as they would have been typed in: about 96 in 100 expenses
// under some thirty expense names, twenty descriptions and five payment
// methods, the rest income under five names. Every ledger is built in a
// temporary directory of its own and kept until dropLedgers().
//
// A ledger with many descriptions (Descriptions::Many) is made the same way
// but books its expenses under kManyDescriptions descriptions: the twenty
// above and names like "ｾﾌﾞﾝｲﾚﾌﾞﾝ 弁当" or "イオン 食料品 駅前店" (shop,
// item and sometimes a branch or a note) in half-width and full-width kana,
// kanji and Latin letters, the twenty and the first names more often than
// the last; its income entries are booked under ｼｭｳﾆｭｳ as in the other.
//
// A ledger with a hundred thousand descriptions (Descriptions::HundredThousand)
// is made the same way with kHundredThousandDescriptions of them, each
// name of the parts above numbered as a branch ("... #7"), so that about
// five entries share one.
//
// A skewed ledger (Spread::Skewed) books three in four expenses under one
// expense name (ﾀﾞｲｺﾝ), one description (ｼｮｸﾋ) and one payment method
// (ｹﾞﾝｷﾝ), the others as above: one name of each kind holds about 72 in
// 100 entries, as a household's everyday shopping does.
//
// With LEDGER_TEST_FILE_SYSTEM=0x6969 in the environment (store/TestHooks.h)
// the ledgers are made as in a network folder, in the rollback journal, and
// the benchmarks measure the program as it works there.
#include "PlainFields.h"

#include "data/Entries.h"
#include "logic/entry/EntryCommands.h"

#include <QDate>
#include <QString>

#include <array>
#include <chrono>
#include <functional>

namespace bench {

inline const QDate kFirstDay(2000, 1, 1);
inline const QDate kLastDay(2026, 12, 31);

// The descriptions a ledger's expenses are booked under.
enum class Descriptions { Twenty, Many, HundredThousand };
inline constexpr int kManyDescriptions = 2'000;
inline constexpr int kHundredThousandDescriptions = 100'000;

// How the expenses spread over the names of each kind.
enum class Spread { Even, Skewed };

// The four ledgers the benchmarks of a million entries compare, by name.
struct LedgerKind {
    const char* name;
    Descriptions descriptions;
    Spread spread;
};
inline constexpr LedgerKind kLedgerKinds[] = {
    {"Even", Descriptions::Twenty, Spread::Even},
    {"Skewed", Descriptions::Twenty, Spread::Skewed},
    {"Descriptions2000", Descriptions::Many, Spread::Even},
    {"Descriptions100000", Descriptions::HundredThousand, Spread::Even},
};

// Makes the ledger of `count` entries the current one, building it on first
// use; the working directory (where the program finds its file) is moved
// into its folder.
void useLedger(int count, Descriptions descriptions = Descriptions::Twenty, Spread spread = Spread::Even);

// Gives the entries of the ledger useLedger makes, one by one in date
// order, the same in every run.
void forEachEntry(int count, Descriptions descriptions, Spread spread,
                  const std::function<void(const data::Entry&)>& take);

// Puts the entries of forEachEntry into the current file's ledger at once:
// its indexes (and the sums beside it, where the file keeps them) are taken
// away for the insert and made again from their own definitions afterwards,
// which is much quicker than keeping them up to date row by row and leaves
// the file as one filled at once does. useLedger's ledgers are made so.
void fillAtOnce(int count, Descriptions descriptions, Spread spread);

// Removes every ledger built so far; to be called while the application
// object still exists.
void dropLedgers();

// What the application object of a benchmark program offers: the database
// layer alone, or the widgets too, for benchmarks that show real screens.
enum class Toolkit { None, Widgets };

// The main of a benchmark program: an application object for the database
// layer (with arguments of its own, so that the benchmark flags stay with the
// benchmark library), the benchmarks registered and run, the ledgers dropped
// while the application object still exists.
//
// With the widgets, the application runs on the offscreen platform unless
// QT_QPA_PLATFORM names another one, and has the font substitutes and the
// toolkit's translation that the program installs at start-up.
int runBenchmarks(int argc, char** argv, void (*registerBenchmarks)(), Toolkit toolkit = Toolkit::None);

// The entry screen's fields without widgets, and its grid's data source.
struct Form {
    const ui::Field* focus = nullptr;
    testing::PlainField Text1{&focus}, Text2{&focus}, Text3{&focus}, Text4{&focus}, Text5{&focus},
        Text6{&focus}, Text7{&focus}, Text8{&focus}, Text9{&focus}, Text10{&focus}, Text11{&focus},
        Text12{&focus}, Text13{&focus};
    testing::PlainCaption Label1;
    std::array<testing::PlainCaption, 6> totals;
    testing::PlainChoice sortOrder;  // 日付順, as at every load
    testing::PlainChoice mode;       // 登録, as at every load
    ledger::LedgerGrid grid;
    ledger::EntryForm form;

    Form();
    QString totalsText() const;
};

// The rows the grid shows on its first screen, more than fit its height.
constexpr int kFirstScreenRows = 30;

// Reads the first screen of the listing as the grid would paint it; returns
// the number of rows the model has fetched so far.
int readFirstScreen(ledger::LedgerGrid& grid);

double secondsSince(std::chrono::steady_clock::time_point t0);

// The entries of the current ledger dated start..end, both included.
long long entriesBetween(const QString& start, const QString& end);

// The entries of the current ledger that carry a description.
long long entriesOfDescription(const QString& description);

}  // namespace bench
