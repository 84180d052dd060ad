// The names a master offers while a name is typed, over a master of 5,000
// names: half-width katakana readings, each with a kanji remark (one in
// ten with Latin letters as well), in the Japanese order of the names, as a
// household's masters hold them.
//
//   Build                     the matcher made at each reading of the
//                             master (every name and remark folded)
//   Keystroke/<word>/<typed>  one keystroke: the names for the text typed
//                             so far, the word growing by one character
//                             per step (the budget is 5 ms a keystroke)
//   Typing/<word>             the whole word typed, one keystroke after
//                             another; the counter gives the mean per key
//   Screen/<word>             the same word typed into the entry screen's
//                             支出 field, shown for real on the offscreen
//                             platform over a ledger whose expense master
//                             holds those names: each key sent as the
//                             keyboard or the input method sends it, until
//                             the list under the field is filled and
//                             painted; the time is the mean per key, the
//                             counter slowest_ms the slowest key of all
#include "BenchLedger.h"
#include "BenchScreens.h"

#include "core/NameMatcher.h"
#include "app/LedgerApp.h"
#include "store/Connection.h"
#include "store/JapaneseCollation.h"

#include <benchmark/benchmark.h>

#include <QInputMethodEvent>
#include <QListView>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kNames = 5'000;

// Names any household has, so the words typed find something.
const std::vector<ledger::MatchableName> kKnownNames{
    {"ﾀﾞｲｺﾝ", "大根"}, {"ｼｮｸﾋ", "食費"}, {"ｹﾞﾝｷﾝ", "現金"},     {"ｷｯﾌﾟ", "切符"},
    {"ｷｭｳﾘｮｳ", "給料"}, {"ﾆﾝｼﾞﾝ", "人参"}, {"ｺｳﾂｳﾋ", "交通費"}, {"ﾃﾞﾝｷﾀﾞｲ", "電気代"},
};

// Half-width syllables, voiced ones included, of which readings are made.
const QStringList kSyllables = QStringLiteral(
    "ｱ ｲ ｳ ｴ ｵ ｶ ｷ ｸ ｹ ｺ ｻ ｼ ｽ ｾ ｿ ﾀ ﾁ ﾂ ﾃ ﾄ ﾅ ﾆ ﾇ ﾈ ﾉ ﾊ ﾋ ﾌ ﾍ ﾎ ﾏ ﾐ ﾑ ﾒ ﾓ ﾔ ﾕ ﾖ ﾗ ﾘ ﾙ ﾚ ﾛ ﾜ ﾝ "
    "ｶﾞ ｷﾞ ｸﾞ ｹﾞ ｺﾞ ｻﾞ ｼﾞ ｽﾞ ｾﾞ ｿﾞ ﾀﾞ ﾃﾞ ﾄﾞ ﾊﾞ ﾋﾞ ﾌﾞ ﾍﾞ ﾎﾞ ﾊﾟ ﾋﾟ ﾌﾟ ﾍﾟ ﾎﾟ ｷｮ ｼｬ ｼｭ ｼｮ ﾁｬ ﾁｮ ﾘｮ ｯ ｰ")
                                .split(u' ');

std::vector<ledger::MatchableName> sampleMaster()
{
    QRandomGenerator random(21);
    std::set<QString> taken;
    std::vector<ledger::MatchableName> names = kKnownNames;
    for (const auto& n : names)
        taken.insert(n.name);
    while (int(names.size()) < kNames) {
        QString reading;
        const int syllables = 2 + int(random.bounded(5));
        for (int i = 0; i < syllables; ++i)
            reading += kSyllables[int(random.bounded(quint32(kSyllables.size())))];
        if (!taken.insert(reading).second)
            continue;
        QString remark;
        const int kanji = 1 + int(random.bounded(4));
        for (int i = 0; i < kanji; ++i)
            remark += QChar(char16_t(0x4E00 + random.bounded(0x1000)));
        // One remark in ten names a shop or a card in Latin letters too.
        if (random.bounded(10) == 0) {
            const int letters = 3 + int(random.bounded(5));
            for (int i = 0; i < letters; ++i)
                remark += QChar(char16_t(u'A' + random.bounded(26)));
        }
        names.push_back({reading, remark});
    }
    const store::JapaneseOrder order;
    std::sort(names.begin(), names.end(), [&](const auto& a, const auto& b) {
        return order.compare(a.name.toStdString(), b.name.toStdString()) < 0;
    });
    return names;
}

const std::vector<ledger::MatchableName>& master()
{
    static const std::vector<ledger::MatchableName> names = sampleMaster();
    return names;
}

const ledger::NameMatcher& matcher()
{
    static const ledger::NameMatcher built(master());
    return built;
}

// The words typed: Latin readings, kana of each kind, a kanji remark, and
// one that matches nothing (every name walked at every step).
const QStringList kWords{"daikon", "kyuuryou", "だいこん", "ｼｮｸﾋ", "デンキダイ", "交通費", "zyxwvq", "ｚｙｘｗｖｑ"};

void Build(benchmark::State& state)
{
    for (auto _ : state) {
        const ledger::NameMatcher built(master());
        benchmark::DoNotOptimize(built.names().data());
    }
}

void Keystroke(benchmark::State& state, const QString& typed)
{
    const ledger::NameMatcher& m = matcher();
    size_t shown = 0;
    for (auto _ : state) {
        const std::vector<int> found = m.matches(typed);
        shown = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["shown"] = double(shown);
}

void Typing(benchmark::State& state, const QString& word)
{
    const ledger::NameMatcher& m = matcher();
    for (auto _ : state) {
        for (qsizetype typed = 1; typed <= word.size(); ++typed)
            benchmark::DoNotOptimize(m.matches(word.left(typed)).data());
    }
    state.counters["per_key"] =
        benchmark::Counter(double(word.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
}

// The program started on a small ledger whose expense master holds the
// sample names, the focus in the entry screen's 支出 field.
ledger::EntryScreen* screenWithMaster()
{
    static ledger::EntryScreen* shown = [] () -> ledger::EntryScreen* {
        bench::useLedger(10'000);
        {
            store::Connection db(ledger::Shared().DbFileName);
            store::Transaction t(db);
            for (const ledger::MatchableName& n : master())
                db.exec(QStringLiteral("INSERT OR IGNORE INTO 支出 ( 支出名,備考 ) VALUES ( ?,? )"), {n.name, n.remark});
            t.commit();
        }
        static testing::ScriptedInteraction ui;
        ledger::EntryScreen* s = bench::startProgram();
        if (!s)
            return nullptr;
        QTest::mouseClick(s->Text5, Qt::LeftButton);
        // The field reads its master once nothing else waits.
        QCoreApplication::processEvents();
        return s;
    }();
    return shown;
}

// One key as the keyboard sends it, or a character the input method commits.
void typeKey(QWidget* field, QChar c)
{
    if (c.unicode() < 0x80) {
        QTest::keyClick(field, c.toLatin1());
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(c);
    QCoreApplication::sendEvent(field, &commit);
}

void Screen(benchmark::State& state, const QString& word)
{
    ledger::EntryScreen* s = screenWithMaster();
    if (bench::failed(state, s != nullptr, "the program did not start"))
        return;
    QListView* list = s->findChild<QListView*>(QStringLiteral("Text5_候補"));
    if (bench::failed(state, list != nullptr, "the expense field offers no names"))
        return;
    bench::IterationSpread spread;
    double slowest = 0;
    for (auto _ : state) {
        s->Text5->clear();
        double typing = 0;
        for (QChar c : word) {
            const auto t0 = std::chrono::steady_clock::now();
            typeKey(s->Text5, c);
            QCoreApplication::processEvents();
            const double key = bench::secondsSince(t0);
            typing += key;
            slowest = std::max(slowest, key);
        }
        spread.record(state, typing / double(word.size()));
    }
    spread.report(state);
    state.counters["slowest_key_ms"] = slowest * 1000;
    state.counters["shown"] = list->isVisible() ? list->model()->rowCount() : 0;
}

void registerBenchmarks()
{
    benchmark::RegisterBenchmark("Build", Build)->Unit(benchmark::kMillisecond);
    for (const QString& word : kWords) {
        for (qsizetype typed = 1; typed <= word.size(); ++typed) {
            const QString text = word.left(typed);
            const std::string name = "Keystroke/" + word.toStdString() + "/" + text.toStdString();
            benchmark::RegisterBenchmark(name.c_str(), Keystroke, text)->Unit(benchmark::kMicrosecond);
        }
    }
    for (const QString& word : kWords)
        benchmark::RegisterBenchmark(("Typing/" + word.toStdString()).c_str(), Typing, word)->Unit(benchmark::kMicrosecond);
    for (const QString& word : kWords)
        benchmark::RegisterBenchmark(("Screen/" + word.toStdString()).c_str(), Screen, word)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv, registerBenchmarks, bench::Toolkit::Widgets);
}
