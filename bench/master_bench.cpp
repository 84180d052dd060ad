// Timings of the category master screens, shown for real on the offscreen
// platform over the entry screen, with a description master (適用) of 5,000
// names:
//
//   MasterList/100000      the master list RBN_LIST of 適用 opened: from
//                          ShowMasterList(適用) (what the entry screen's
//                          "適用" button runs: the list request set, then
//                          ui::ShowScreen<MasterListScreen>()) — the screen
//                          made, its load reading the master and filling
//                          the list with one row per name — until the list
//                          has been painted once
//   PickList/100000        the same for the pick list RBN_LIS2 in ten
//                          columns, opened with request code 10 as the "◎"
//                          beside the entry's description field does
//   Rename/Screen/1000000  "変更" on the maintenance screen RBN_MENT: with
//                          the entry screen loaded and the master list and
//                          the maintenance screen open over it, the fields
//                          holding the current name, its remark and a new
//                          name, a mouse click on Command4 (QTest) — which
//                          runs ChangeMasterName (the new name registered or
//                          given the remark, and every ledger entry of the
//                          current name moved to the new one, in one
//                          transaction), then unloads and shows again the
//                          entry screen (whose load lists the whole ledger
//                          and computes its totals) and the master list,
//                          and unloads the maintenance screen — until the
//                          click returns, when all of that is done
//                          (the busy pointer is on from the click to
//                          its end)
//   Rename/Logic/1000000   ChangeMasterName alone, on fields without
//                          widgets holding the same three texts
//   Rename/Plain/1000000   beside them, the change's statements as they
//                          stand on a connection of their own in one
//                          transaction: the new name's existence query
//                          and its register, then the ledger's UPDATE of
//                          the current name's entries, the kept sums'
//                          triggers following each entry, no history
//   Rename/*/Skewed/1000000 the same three on the skewed ledger
//                          (BenchLedger.h), where ｼｮｸﾋ holds about 72 in
//                          100 entries
//   Rename/Reloads/1000000 the two reloads that follow a rename alone, with
//                          no rename before them: the entry screen unloaded
//                          and shown again, then the master list likewise;
//                          the counters entry_ms and list_ms split the time
//
// "Painted once" is waited for in the event loop, as on a screen: events
// are processed until the list's viewport has received its first paint
// event, which the toolkit delivers only after the window has been exposed
// and laid out (the maximised size given, the items placed in the list's
// rows or columns); the rest of the window is painted in the same pass.
// Unloading the list again, letting its widget go and waiting until the
// entry screen is the active window once more stay outside the timed
// region, so every iteration makes and loads the screen afresh, as a user
// opening it again would.
//
// A rename moves exactly 100,000 of the 1,000,000 entries: before the first
// benchmark of that ledger, 100,000 entries spread evenly over the ones
// booked under ｼｮｸﾋ are given the description ｲｵﾝ 食料品, and both it and
// イオン 食料品 are registered with the same remark. Iterations alternate
// between moving the entries to イオン 食料品 and moving them back, so each
// really moves 100,000 entries and the master keeps its 5,000 names. Before
// every screen iteration, outside the timed region, the current name's row
// is selected in the master list and "選択" clicked, which opens the
// maintenance screen with the name and its remark; the new name is then put
// into its third field and the screen waited for until it is active. After
// the click, also outside the timed region, the screens it unloaded are let
// go, the ledger's entries of the new name are counted (exactly 100,000, or
// the benchmark fails) and the reloaded master list is waited for until it
// is active and painted.
//
// The master of 5,000 names holds the twenty descriptions the ledgers use,
// the two names above and names like "ﾏﾂﾓﾄｷﾖｼ 医薬品 駅前店" or
// "イトーヨーカドー 冷凍食品 横浜ﾎﾟｰﾀｰｽﾞ店" (shop, item and sometimes a
// branch or a note) in half-width and full-width kana, kanji and Latin
// letters, about one in twelve longer than the list's 30-byte name column,
// most with a remark. Ledgers of 100,000 and 1,000,000 entries (BenchLedger.h),
// each built once per process; today is 20261220, the tests' fixed day. The
// program starts on the ledger as it does for a user (ledger::Main) before
// each benchmark, the interaction answering every question with OK and
// recording every message, and ends with all its screens unloaded.
//
// Every run reports its fastest and slowest iteration (the counters
// fastest_ms and slowest_ms) beside its mean. Run it with repetitions to see
// the spread between runs, e.g.
//   build/bench/master_bench --benchmark_repetitions=5
// which adds the mean, median, standard deviation, minimum and maximum of
// the repetitions' means (and of each counter).
#include "BenchLedger.h"
#include "BenchScreens.h"
#include "LedgerFixture.h"
#include "ScriptedInteraction.h"

#include "app/LedgerApp.h"
#include "program/Startup.h"
#include "core/TextBytes.h"
#include "screens/entry/EntryScreen.h"
#include "screens/masters/MasterEditScreen.h"
#include "logic/masters/MasterEditing.h"
#include "screens/masters/MasterListScreen.h"
#include "logic/masters/MasterLists.h"
#include "screens/masters/PickListScreen.h"
#include "store/Connection.h"
#include "ui/ScreenSlot.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QtTest>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using bench::checkNothingShown;
using bench::failed;
using bench::isActive;
using bench::IterationSpread;
using bench::processEventsUntil;
using bench::settle;
using bench::startProgram;
using bench::timed;
using bench::secondsSince;
using bench::Spread;
using bench::useLedger;
using ledger::EntryScreen;
using ledger::MasterEditScreen;
using ledger::MasterListScreen;
using ledger::PickListScreen;
using ledger::Shared;

constexpr int kListLedger = 100'000;
constexpr int kRenameLedger = 1'000'000;
constexpr int kMasterNames = 5'000;
constexpr int kMovedEntries = 100'000;

// The two names the rename alternates between, both within the list's
// 30-byte name column so that a row picked from the list gives them whole,
// and the remark both carry.
const std::array<QString, 2> kRenamed = {QStringLiteral("ｲｵﾝ 食料品"), QStringLiteral("イオン 食料品")};
const QString kRenamedRemark = QStringLiteral("近所のｲｵﾝ 週末まとめ買い");
// The description the moved entries are taken from.
const QString kSourceDescription = QStringLiteral("ｼｮｸﾋ");

// ---- The master of 5,000 names ------------------------------------------

// The twenty descriptions the generated ledgers use, with their remarks.
const char* const kLedgerDescriptions[][2] = {
    {"ｼｮｸﾋ", "食費"},         {"ｼｭｳﾆｭｳ", "収入"},   {"光熱費", "電気・ガス・水道"}, {"通信費", "携帯と光回線"},
    {"住居費", "家賃 管理費込み"}, {"交際費", ""},       {"外食費", "ﾗﾝﾁ含む"},          {"教養娯楽", "本・映画"},
    {"被服費", ""},           {"日用品費", "消耗品"}, {"保健医療", "通院・薬"},       {"交通費", "定期以外"},
    {"車両費", "ｶﾞｿﾘﾝ 駐車場"}, {"教育費", "塾・教材"}, {"趣味", ""},                 {"贈答", "お中元・お歳暮"},
    {"旅行", "年2回"},        {"税金", "住民税 固定資産税"}, {"保険", "生命・自動車"}, {"雑費", ""},
};

const char* const kShops[] = {
    "ｾﾌﾞﾝｲﾚﾌﾞﾝ", "ﾛｰｿﾝ",       "ﾌｧﾐﾘｰﾏｰﾄ",    "ミニストップ",   "イオン",       "西友",
    "イトーヨーカドー", "ライフ",  "サミット",      "業務スーパー",   "成城石井",     "まいばすけっと",
    "コープ",     "ｺｽﾄｺ",       "Amazon",      "楽天市場",       "Yahoo!ショッピング", "ﾏﾂﾓﾄｷﾖｼ",
    "ウエルシア", "ツルハ",     "ユニクロ",    "GU",             "無印良品",     "ダイソー",
    "セリア",     "ニトリ",     "IKEA",        "ビックカメラ",   "ヨドバシカメラ", "ｹｰｽﾞﾃﾞﾝｷ",
    "JR東日本",   "東京メトロ", "都営バス",    "ENEOS",          "出光",         "スターバックス",
    "ﾄﾞﾄｰﾙ",      "ﾏｸﾄﾞﾅﾙﾄﾞ",   "吉野家",      "すき家",         "サイゼリヤ",   "くら寿司",
    "紀伊國屋書店", "TSUTAYA",  "ABCマート",   "しまむら",       "ｱｶﾁｬﾝﾎﾝﾎﾟ",    "トイザらス",
    "郵便局",     "市役所",
};

const char* const kItems[] = {
    "食料品", "日用品", "雑貨",   "衣料品", "家電",     "書籍",   "雑誌",   "文房具", "医薬品", "化粧品",
    "飲料",   "お菓子", "冷凍食品", "惣菜", "弁当",     "ﾊﾟﾝ",    "米",     "野菜",   "果物",   "肉",
    "魚",     "ｶﾞｿﾘﾝ",  "定期券", "ﾁｬｰｼﾞ",  "外食",     "ﾗﾝﾁ",    "ｺｰﾋｰ",   "おむつ", "おもちゃ", "手数料",
};

// Most names have no third part.
const char* const kQualifiers[] = {
    "",         "",         "",           "",           "",          "",           "",
    "(家族分)", "まとめ買い", "ﾈｯﾄ注文",    "駅前店",     "本店",      "新宿店",     "渋谷東口店",
    "横浜ﾎﾟｰﾀｰｽﾞ店", "ﾎﾟｲﾝﾄ払い", "ｸｰﾎﾟﾝ利用", "子供用",   "来客用",    "会社帰り",   "週末",
    "2号店",    "ｾｰﾙ",      "定期便",     "ふるさと納税", "立替分",   "Web限定",    "お歳暮",
    "ネットスーパー配達", "ポイント10倍デー", "年末年始セール", "ﾀｲﾑｾｰﾙ(夕方)",
};

const char* const kRemarks[] = {
    "",           "",           "",           "毎月",         "月末締め",   "ﾎﾟｲﾝﾄ5%還元", "VISAで払う",
    "現金のみ",   "家族共用",   "子供の分",   "レシート保管", "確定申告で使う", "年会費あり", "Suica払い",
    "PayPay",     "立替→精算済み", "たまに使う", "週1回",      "セール時のみ", "ネット定期便 毎月15日到着",
};

template <typename T, size_t N>
constexpr size_t countOf(const T (&)[N])
{
    return N;
}

struct MasterRow {
    QString name;
    QString remark;
};

// The 5,000 names of the description master with their remarks, the same
// in every run.
std::vector<MasterRow> masterRows()
{
    std::vector<MasterRow> rows;
    std::set<QString> names;
    const auto add = [&](const QString& name, const QString& remark) {
        if (names.insert(name).second)
            rows.push_back({name, remark});
    };
    for (const auto& d : kLedgerDescriptions)
        add(QString::fromUtf8(d[0]), QString::fromUtf8(d[1]));
    for (const QString& name : kRenamed)
        add(name, kRenamedRemark);
    std::mt19937_64 rng(5000);
    const auto pick = [&](const auto& list) { return QString::fromUtf8(list[rng() % countOf(list)]); };
    while (rows.size() < static_cast<size_t>(kMasterNames)) {
        QString name = pick(kShops) + QLatin1Char(' ') + pick(kItems);
        const QString qualifier = pick(kQualifiers);
        if (!qualifier.isEmpty())
            name += QLatin1Char(' ') + qualifier;
        add(name, pick(kRemarks));
    }
    return rows;
}

// The names of the master longer than the list's name column.
int longNames()
{
    static const int n = [] {
        int count = 0;
        for (const MasterRow& row : masterRows())
            count += ledger::ByteLen(row.name) > ledger::kMasterNameBytes ? 1 : 0;
        return count;
    }();
    return n;
}

void fillDescriptionMaster(store::Connection& db)
{
    store::Transaction t(db);
    db.exec(QStringLiteral("DELETE FROM 適用"));
    for (const MasterRow& row : masterRows())
        db.exec(QStringLiteral("INSERT INTO 適用 ( 適用名,備考 ) VALUES ( ?,? )"), {row.name, row.remark});
    t.commit();
}


// Gives kMovedEntries entries, spread evenly over those under
// kSourceDescription, the first of the renamed names.
void makeRenamedEntries(store::Connection& db)
{
    const QString table = Shared().LedgerTable;
    std::vector<long long> rowids;
    {
        store::Query q = db.select(QStringLiteral("SELECT rowid FROM ") + table +
                                       QStringLiteral(" WHERE 適用=? ORDER BY rowid"),
                                   {kSourceDescription});
        for (; !q.atEnd(); q.next())
            rowids.push_back(q.value(0).toLongLong());
    }
    if (rowids.size() < static_cast<size_t>(kMovedEntries))
        return;
    store::Transaction t(db);
    const QString sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET 適用=? WHERE rowid=?");
    for (int i = 0; i < kMovedEntries; ++i) {
        const size_t at = static_cast<size_t>(static_cast<double>(i) * static_cast<double>(rowids.size()) / kMovedEntries);
        db.exec(sql, {kRenamed[0], rowids[at]});
    }
    t.commit();
}

// Which of kRenamed carries the moved entries now, on the even and on the
// skewed rename ledger.
std::map<Spread, int> g_holders;
Spread g_spread = Spread::Even;
int& holder() { return g_holders[g_spread]; }

// Makes the ledger of `count` entries current and gives it, once per
// process, the master of 5,000 names and (on the rename ledgers) the
// entries to move.
void useMasterLedger(int count, Spread spread = Spread::Even)
{
    static std::set<std::pair<int, Spread>> prepared;
    useLedger(count, bench::Descriptions::Twenty, spread);
    g_spread = spread;
    if (prepared.insert({count, spread}).second) {
        store::Connection db(Shared().DbFileName);
        fillDescriptionMaster(db);
        if (count == kRenameLedger)
            makeRenamedEntries(db);
    }
}

// ---- Driving the screens --------------------------------------------------


// Notes the first paint of the viewport of any list box, whatever screen
// it is on; installed on the application, since the screen it waits for
// does not exist yet when the timed region starts.
class ListPaintWatch : public QObject {
public:
    ListPaintWatch() { qApp->installEventFilter(this); }
    ~ListPaintWatch() override { qApp->removeEventFilter(this); }
    ListPaintWatch(const ListPaintWatch&) = delete;
    ListPaintWatch& operator=(const ListPaintWatch&) = delete;

    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            if (auto* list = qobject_cast<ui::ListBoxWidget*>(watched->parent()); list && list->viewport() == watched)
                painted = true;
        }
        return false;
    }
};


// Unloads every screen the benchmarks open, the entry screen last.
void endProgram()
{
    ui::UnloadScreen<MasterEditScreen>();
    ui::UnloadScreen<MasterListScreen>();
    ui::UnloadScreen<PickListScreen>();
    ui::UnloadScreen<EntryScreen>();
    settle();
    QCoreApplication::processEvents();
}


// ---- The list screens -----------------------------------------------------

template <class S>
void ShowList(benchmark::State& state, const std::function<void()>& open)
{
    useMasterLedger(kListLedger);
    testing::ScriptedInteraction ui;
    if (failed(state, startProgram() != nullptr, "the program did not start")) {
        for (auto _ : state) {
        }
        endProgram();
        return;
    }
    int items = 0;
    IterationSpread spread;
    for (auto _ : state) {
        ListPaintWatch watch;
        const auto t0 = std::chrono::steady_clock::now();
        open();
        const bool painted = processEventsUntil([&] { return watch.painted; });
        spread.record(state, secondsSince(t0));
        S* screen = ui::LoadedScreen<S>();
        if (failed(state, painted && screen, "the list was not painted"))
            break;
        items = screen->List1->count();
        ui::UnloadScreen<S>();
        settle();
        if (failed(state, processEventsUntil(isActive<EntryScreen>), "the entry screen did not come back"))
            break;
    }
    checkNothingShown(state, ui);
    spread.report(state);
    if (items != kMasterNames)
        state.SkipWithError("the list did not hold every name");
    state.counters["items"] = items;
    state.counters["long_names"] = longNames();
    endProgram();
}

// ---- 変更 -------------------------------------------------------------------

// The row of the master list that stands for `name`, or -1.
int rowOf(const ui::ListBoxWidget& list, const QString& name)
{
    for (int i = 0; i < list.count(); ++i)
        if (ledger::PickedNameOf(list.item(i)) == name)
            return i;
    return -1;
}

// Opens the maintenance screen over the master list as the user does: the
// name's row selected, then "選択".
MasterEditScreen* openMaintenance(const QString& name)
{
    MasterListScreen* list = ui::LoadedScreen<MasterListScreen>();
    if (!list)
        return nullptr;
    const int row = rowOf(*list->List1, name);
    if (row < 0)
        return nullptr;
    list->List1->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    QTest::mouseClick(list->Command2, Qt::LeftButton);
    return processEventsUntil(isActive<MasterEditScreen>) ? ui::LoadedScreen<MasterEditScreen>() : nullptr;
}

void setRenameLabel(benchmark::State& state)
{
    state.counters["moved"] = static_cast<double>(bench::entriesOfDescription(kRenamed[static_cast<size_t>(holder())]));
    state.SetLabel((kRenamed[0] + QStringLiteral(" <-> ") + kRenamed[1]).toStdString());
}

void RenameFromTheScreen(benchmark::State& state, Spread ledgerSpread)
{
    useMasterLedger(kRenameLedger, ledgerSpread);
    testing::ScriptedInteraction ui;
    bool ready = startProgram() != nullptr;
    if (ready) {
        ListPaintWatch watch;
        ledger::ShowMasterList(ledger::Description);
        ready = processEventsUntil([&] { return isActive<MasterListScreen>() && watch.painted; });
    }
    if (failed(state, ready, "the master list did not open")) {
        for (auto _ : state) {
        }
        endProgram();
        return;
    }
    IterationSpread spread;
    for (auto _ : state) {
        const QString& current = kRenamed[static_cast<size_t>(holder())];
        const QString& next = kRenamed[static_cast<size_t>(1 - holder())];
        MasterEditScreen* edit = openMaintenance(current);
        if (failed(state, edit && edit->Text1->text() == current && edit->Text2->text() == kRenamedRemark,
                   "the maintenance screen did not open on the name"))
            break;
        edit->Text3->setText(next);
        const EntryScreen* entryBefore = ui::LoadedScreen<EntryScreen>();
        const MasterListScreen* listBefore = ui::LoadedScreen<MasterListScreen>();
        ListPaintWatch watch;  // for the reloaded list, painted once the click is over

        const auto t0 = std::chrono::steady_clock::now();
        QTest::mouseClick(edit->Command4, Qt::LeftButton);
        spread.record(state, secondsSince(t0));

        holder() = 1 - holder();
        const EntryScreen* entryAfter = ui::LoadedScreen<EntryScreen>();
        const MasterListScreen* listAfter = ui::LoadedScreen<MasterListScreen>();
        if (failed(state,
                   !ui::LoadedScreen<MasterEditScreen>() && entryAfter && entryAfter != entryBefore && listAfter &&
                       listAfter != listBefore,
                   "the click did not reload the entry screen and the master list"))
            break;
        settle();
        if (failed(state, bench::entriesOfDescription(next) == kMovedEntries && bench::entriesOfDescription(current) == 0,
                   "the entries did not all take the new name"))
            break;
        if (failed(state, processEventsUntil([&] { return isActive<MasterListScreen>() && watch.painted; }),
                   "the master list did not come back"))
            break;
        if (failed(state, ui::LoadedScreen<MasterListScreen>()->List1->count() == kMasterNames,
                   "the master list did not hold every name"))
            break;
    }
    checkNothingShown(state, ui);
    spread.report(state);
    setRenameLabel(state);
    endProgram();
}

void RenameLogic(benchmark::State& state, Spread ledgerSpread)
{
    useMasterLedger(kRenameLedger, ledgerSpread);
    testing::ScriptedInteraction ui;
    Shared().ListRequest = ledger::RequestCode(ledger::MaintainMaster, ledger::Description);
    IterationSpread spread;
    for (auto _ : state) {
        testing::PlainField current(nullptr, kRenamed[static_cast<size_t>(holder())]);
        testing::PlainField remark(nullptr, kRenamedRemark);
        testing::PlainField next(nullptr, kRenamed[static_cast<size_t>(1 - holder())]);
        const ledger::MasterForm form{.Text1 = &current, .Text2 = &remark, .Text3 = &next};

        const auto t0 = std::chrono::steady_clock::now();
        const ledger::MasterOutcome outcome = ledger::ChangeMasterName(form, ledger::RequestedMaster());
        spread.record(state, secondsSince(t0));

        holder() = 1 - holder();
        if (failed(state, outcome == ledger::MasterOutcome::ReloadEntryAndList, "the change did not go through"))
            break;
    }
    checkNothingShown(state, ui);
    spread.report(state);
    if (bench::entriesOfDescription(kRenamed[static_cast<size_t>(holder())]) != kMovedEntries)
        state.SkipWithError("the entries did not all take the new name");
    setRenameLabel(state);
}

void RenameReloads(benchmark::State& state)
{
    useMasterLedger(kRenameLedger);
    testing::ScriptedInteraction ui;
    bool ready = startProgram() != nullptr;
    if (ready) {
        ledger::ShowMasterList(ledger::Description);
        ready = processEventsUntil(isActive<MasterListScreen>);
    }
    if (failed(state, ready, "the master list did not open")) {
        for (auto _ : state) {
        }
        endProgram();
        return;
    }
    double entrySeconds = 0;
    double listSeconds = 0;
    IterationSpread spread;
    for (auto _ : state) {
        ListPaintWatch watch;
        const auto t0 = std::chrono::steady_clock::now();
        ui::UnloadScreen<EntryScreen>();
        ui::ShowScreen<EntryScreen>();
        const double entry = secondsSince(t0);
        const auto t1 = std::chrono::steady_clock::now();
        ui::UnloadScreen<MasterListScreen>();
        ui::ShowScreen<MasterListScreen>();
        const double list = secondsSince(t1);
        spread.record(state, entry + list);
        entrySeconds += entry;
        listSeconds += list;
        settle();
        if (failed(state, processEventsUntil([&] { return isActive<MasterListScreen>() && watch.painted; }),
                   "the master list did not come back"))
            break;
    }
    checkNothingShown(state, ui);
    spread.report(state);
    state.counters["entry_ms"] = benchmark::Counter(entrySeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["list_ms"] = benchmark::Counter(listSeconds * 1000, benchmark::Counter::kAvgIterations);
    endProgram();
}

// The statements of a change of name as they stand, on a connection of
// their own in one transaction: the new name's existence query and its
// register (or remark), then the ledger's UPDATE of every entry of the
// current name; no history, the kept sums' triggers following each entry.
void RenamePlain(benchmark::State& state, Spread ledgerSpread)
{
    useMasterLedger(kRenameLedger, ledgerSpread);
    IterationSpread spreadOfRuns;
    for (auto _ : state) {
        const QString& current = kRenamed[static_cast<size_t>(holder())];
        const QString& next = kRenamed[static_cast<size_t>(1 - holder())];
        const auto t0 = std::chrono::steady_clock::now();
        {
            store::Connection db(Shared().DbFileName);
            store::Transaction t(db);
            const bool registered =
                !db.select(QStringLiteral("SELECT 適用名,COUNT(*) AS CNT FROM 適用 WHERE 適用名=? GROUP BY 適用名 ORDER BY 適用名 ;"),
                           {next})
                     .atEnd();
            if (registered)
                db.exec(QStringLiteral("UPDATE 適用 SET 適用名=?,備考=? WHERE 適用名=? ;"), {next, kRenamedRemark, next});
            else
                db.exec(QStringLiteral("INSERT INTO 適用 ( 適用名,備考 ) VALUES ( ?,? );"), {next, kRenamedRemark});
            db.exec(QStringLiteral("UPDATE ") + Shared().LedgerTable + QStringLiteral(" SET 適用=? WHERE 適用=? ;"),
                    {next, current});
            t.commit();
        }
        spreadOfRuns.record(state, secondsSince(t0));
        holder() = 1 - holder();
    }
    spreadOfRuns.report(state);
    if (bench::entriesOfDescription(kRenamed[static_cast<size_t>(holder())]) != kMovedEntries)
        state.SkipWithError("the entries did not all take the new name");
    setRenameLabel(state);
}

// ---- Registration ---------------------------------------------------------


void registerBenchmarks()
{
    const std::string list = std::to_string(kListLedger);
    const std::string rename = std::to_string(kRenameLedger);
    timed(benchmark::RegisterBenchmark(("MasterList/" + list).c_str(),
                                       [](benchmark::State& st) {
                                           ShowList<MasterListScreen>(
                                               st, [] { ledger::ShowMasterList(ledger::Description); });
                                       }),
          20);
    timed(benchmark::RegisterBenchmark(("PickList/" + list).c_str(),
                                       [](benchmark::State& st) {
                                           ShowList<PickListScreen>(st, [] {
                                               ledger::ShowPickList(
                                                   ledger::RequestCode(ledger::PickIntoEntry, ledger::Description));
                                           });
                                       }),
          20);
    for (const auto& [spread, name] : {std::pair{Spread::Even, std::string()}, std::pair{Spread::Skewed, std::string("Skewed/")}}) {
        const Spread sp = spread;
        timed(benchmark::RegisterBenchmark(("Rename/Screen/" + name + rename).c_str(),
                                           [sp](benchmark::State& st) { RenameFromTheScreen(st, sp); }),
              4);
        timed(benchmark::RegisterBenchmark(("Rename/Logic/" + name + rename).c_str(),
                                           [sp](benchmark::State& st) { RenameLogic(st, sp); }),
              4);
        timed(benchmark::RegisterBenchmark(("Rename/Plain/" + name + rename).c_str(),
                                           [sp](benchmark::State& st) { RenamePlain(st, sp); }),
              4);
    }
    timed(benchmark::RegisterBenchmark(("Rename/Reloads/" + rename).c_str(), RenameReloads), 4);
}

}  // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv, registerBenchmarks, bench::Toolkit::Widgets);
}
