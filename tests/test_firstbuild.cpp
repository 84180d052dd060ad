// The first start on a file whose aids beside the ledger are missing: the
// entry screen shows first, then the steps are taken with a progress that
// names each one and how far the build is; a cancel in the middle ends the
// program with the file sound and the figures right, and the next start
// takes the steps left. After the build the sums, listings and totals are
// those of the plain statements.
#include "AnalysisReference.h"
#include "KeptSumsCheck.h"
#include "LedgerFixture.h"
#include "PlainListing.h"
#include "ScreenTest.h"
#include "ScriptedInteraction.h"
#include "app/LedgerAidsAtStart.h"
#include "app/LedgerApp.h"
#include "app/LedgerRange.h"
#include "app/OpenLedger.h"
#include "app/Period.h"
#include "core/DateText.h"
#include "program/Startup.h"
#include "screens/entry/EntryScreen.h"
#include "store/Connection.h"
#include "store/IndexName.h"
#include "store/LedgerAids.h"
#include "store/LedgerSummary.h"
#include "ui/Screen.h"
#include "ui/ScreenSlot.h"

#include <QtTest>

using testing::LedgerFixture;

namespace {

// What a file lacks at its first start.
enum class Lacks { Sums, SingleColumnIndexes };

// Drops the kept sums; for the other schema also puts single-column
// indexes in place of the listing indexes and leaves the file unmarked.
void takeAway(LedgerFixture& f, Lacks lacks)
{
    store::Connection db(f.filePath());
    store::Transaction transaction(db);
    store::dropLedgerSummary(db, ledger::Shared().LedgerTable);
    if (lacks == Lacks::SingleColumnIndexes) {
        for (const char* column : {"支出", "適用", "支払"}) {
            const QString name = store::indexName(ledger::Shared().LedgerTable, column);
            db.exec("DROP INDEX " + name);
            db.exec("CREATE INDEX " + name + " ON ルバノ3 ( " + column + " )");
        }
        db.exec("PRAGMA user_version = 0");
    }
    transaction.commit();
}

const QString kIndexes = "一覧用の索引を作成しています";
const QString kSums = "集計を作成しています";
const QString kMend = "索引の並びを確かめています";
const QString kMark = "索引の確認を記録しています";

// The texts a build of `steps` shows: its title, then each step with its
// place among `total`, from step `first` (counting from 1) on.
QStringList progressOf(const QStringList& steps, int first, int total)
{
    QStringList texts{"台帳の索引と集計を作成しています"};
    for (int i = 0; i < steps.size(); ++i)
        texts << steps[i] + QString("（%1/%2）").arg(first + i).arg(total);
    return texts;
}

const std::vector<testing::Entry> kEntries = {
    {"20250301", "", "ﾀﾞｲｺﾝ", 100, 1, 100, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"},
    {"20250302", "ｷｭｳﾘｮｳ", "", 300000, 1, 300000, "ｼｭｳﾆｭｳ", ""},
    {"20251231", "", "ｶﾞｿﾘﾝ", 150, 20, 3000, "ｸﾙﾏ", "VISAｶｰﾄﾞ"},
    {"20260101", "", "ﾀﾞｲｺﾝ", 120, 2, 240, "ｼｮｸﾋ", "VISAｶｰﾄﾞ"},
    {"20260303", "", "あめ", 50, 2, 100, "ｵﾔﾂ", "ｹﾞﾝｷﾝ"},
};

// The figures the screens show over the whole ledger and each year, held
// to the plain statements; and the listing in 適用順.
void compareFiguresWithStatements()
{
    store::Connection db(ledger::Shared().DbFileName);
    for (const auto& [start, end] : {std::pair{"00000000", "99999999"}, std::pair{"20250101", "20251231"}}) {
        const data::PeriodTotals ours = ledger::ComputePeriodTotals(start, end, {});
        const data::PeriodTotals plain = testing::referenceTotals(db, start, end, {});
        QCOMPARE(ours.expenseAmount, plain.expenseAmount);
        QCOMPARE(ours.expenseQuantity, plain.expenseQuantity);
        QCOMPARE(ours.incomeAmount, plain.incomeAmount);
    }
    ledger::LoadLedgerDateRange();
    ledger::LedgerGrid grid;
    ledger::RefreshLedgerList(grid, data::ByDescription, "00000000", "99999999", {});
    QCOMPARE(testing::ListedRows(grid),
             testing::RowTexts(testing::PlainListingQuery("00000000", "99999999", {}, data::ByDescription)));
}

bool aidsInPlace()
{
    store::Connection db(ledger::Shared().DbFileName);
    return store::ledgerAidsInPlace(db, ledger::Shared().LedgerTable);
}

// The six totals of the entry screen over the whole ledger, as the plain
// statements give them.
QStringList plainTotalTexts(const ledger::CategoryNames& filters = {})
{
    store::Connection db(ledger::Shared().DbFileName);
    const QString& start = ledger::Shared().LedgerMinDate;
    const QString& end = ledger::Shared().LedgerMaxDate;
    data::PeriodTotals plain = testing::referenceTotals(db, start, end, filters);
    plain.days = ledger::DayCount(start, end);
    const auto texts = plain.texts();
    return QStringList(texts.begin(), texts.end());
}

// An interaction that notes, as the progress starts, whether the entry
// screen is already on view and the totals it shows then; and, at every
// painting of the screen, the totals painted.
class WatchingInteraction : public testing::ScriptedInteraction, public QObject {
public:
    WatchingInteraction() { QCoreApplication::instance()->installEventFilter(this); }
    ~WatchingInteraction() override { QCoreApplication::instance()->removeEventFilter(this); }

    std::unique_ptr<ui::Progress> startProgress(const QString& text, long long total) override
    {
        const auto* screen = ui::LoadedScreen<ledger::EntryScreen>();
        screenShown = screen && screen->isVisible();
        if (screen)
            totalsAtStart = testing::totals(*screen);
        return ScriptedInteraction::startProgress(text, total);
    }
    std::optional<bool> screenShown;
    QStringList totalsAtStart;
    QList<QStringList> totalsPainted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The screen looked for only at a painting: other events come while
        // it is taken down too.
        if (event->type() != QEvent::Paint)
            return false;
        const auto* screen = ui::LoadedScreen<ledger::EntryScreen>();
        if (screen && watched == screen)
            totalsPainted << testing::totals(*screen);
        return false;
    }
};

const QStringList kNoTotals(6, QString());

}  // namespace

class TestFirstBuild : public QObject {
    Q_OBJECT
private slots:
    void theScreenShowsFirstAndTheProgressNamesEachStep_data();
    void theScreenShowsFirstAndTheProgressNamesEachStep();
    void aCancelInTheMiddleLosesNothingAndTheNextStartGoesOn();
    void totalsAskedForDuringTheBuildStay();
    void aFileWithEveryAidStartsWithoutABuild();
};

void TestFirstBuild::theScreenShowsFirstAndTheProgressNamesEachStep_data()
{
    QTest::addColumn<Lacks>("lacks");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("the sums") << Lacks::Sums << QStringList{kSums};
    QTest::newRow("single-column indexes alone") << Lacks::SingleColumnIndexes
                                       << QStringList{kMend, kIndexes, kIndexes, kIndexes, kSums, kMark};
}

void TestFirstBuild::theScreenShowsFirstAndTheProgressNamesEachStep()
{
    QFETCH(Lacks, lacks);
    QFETCH(QStringList, steps);
    LedgerFixture f;
    f.createEmptyLedger();
    f.insert(kEntries);
    takeAway(f, lacks);
    QVERIFY(!aidsInPlace());

    WatchingInteraction ui;
    QCOMPARE(ledger::Main(testing::kLocale), std::nullopt);
    QCOMPARE(ui.screenShown, std::optional<bool>(true));
    QCOMPARE(ui.progressTexts, progressOf(steps, 1, int(steps.size())));
    QCOMPARE(ui.progressTotals, QList<long long>{steps.size()});
    QCOMPARE(ui.shown, QStringList());
    // The screen came without its totals, which did not hold the window
    // back; they came once the sums were made, and whenever the screen was
    // painted it showed either none or the right ones.
    QCOMPARE(ui.totalsAtStart, kNoTotals);
    const QStringList right = plainTotalTexts();
    const auto* screen = ui::LoadedScreen<ledger::EntryScreen>();
    QVERIFY(screen);
    QCOMPARE(testing::totals(*screen), right);
    QTRY_VERIFY(!ui.totalsPainted.isEmpty());
    for (const QStringList& painted : ui.totalsPainted)
        QVERIFY2(painted == kNoTotals || painted == right, qPrintable(painted.join(',')));
    ui::dropWindows();

    QVERIFY(ledger::Shared().LedgerAidsKept);
    QVERIFY(aidsInPlace());
    COMPARE_SUMS_WITH_LEDGER();
    compareFiguresWithStatements();
}

void TestFirstBuild::aCancelInTheMiddleLosesNothingAndTheNextStartGoesOn()
{
    LedgerFixture f;
    f.createEmptyLedger();
    f.insert(kEntries);
    takeAway(f, Lacks::SingleColumnIndexes);
    const QStringList rowsBefore = f.ledgerRows();
    const QStringList all{kMend, kIndexes, kIndexes, kIndexes, kSums, kMark};
    {
        // Cancelled as the third step begins: the mending and the first
        // listing index are taken, nothing of the rest.
        testing::ScriptedInteraction ui;
        ui.cancelAtPart = 3;
        QVERIFY(ledger::OpenLedgerDatabase(ledger::AidsAtOpen::Later));
        ledger::KeepLedgerAidsInView();
        QCOMPARE(ui.endStatus, std::optional<int>(0));
        QCOMPARE(ui.progressTexts, progressOf(all.mid(0, 3), 1, 6));
        QVERIFY(!ledger::Shared().LedgerAidsKept);
    }
    QCOMPARE(f.column("PRAGMA integrity_check"), QStringList{"ok"});
    QCOMPARE(f.ledgerRows(), rowsBefore);
    {
        store::Connection db(f.filePath());
        QCOMPARE(store::missingListingIndexes(db, ledger::Shared().LedgerTable).size(), size_t(2));
        QVERIFY(!store::ledgerSummaryInPlace(db, ledger::Shared().LedgerTable));
    }
    // Until the next start the figures come from the ledger itself.
    compareFiguresWithStatements();

    // The next start takes the steps left, the mending again since the file
    // was not yet marked.
    testing::ScriptedInteraction ui;
    QVERIFY(ledger::OpenLedgerDatabase(ledger::AidsAtOpen::Later));
    ledger::KeepLedgerAidsInView();
    QCOMPARE(ui.endStatus, std::nullopt);
    QCOMPARE(ui.progressTexts, progressOf({kMend, kIndexes, kIndexes, kSums, kMark}, 1, 5));
    QVERIFY(ledger::Shared().LedgerAidsKept);
    QVERIFY(aidsInPlace());
    QCOMPARE(f.ledgerRows(), rowsBefore);
    COMPARE_SUMS_WITH_LEDGER();
    compareFiguresWithStatements();
}

void TestFirstBuild::totalsAskedForDuringTheBuildStay()
{
    LedgerFixture f;
    f.createEmptyLedger();
    f.insert(kEntries);
    takeAway(f, Lacks::SingleColumnIndexes);
    testing::ScriptedInteraction ui;
    QVERIFY(ledger::OpenLedgerDatabase(ledger::AidsAtOpen::Later));
    ui::ShowScreen<ledger::EntryScreen>();
    auto* s = ui::LoadedScreen<ledger::EntryScreen>();
    QVERIFY(s);
    QCOMPARE(testing::totals(*s), kNoTotals);
    // 計算 with an expense filter before the build's end: its totals come
    // from the ledger itself, and the load's waiting totals are let go.
    testing::typeInto(s->Text11, "ﾀﾞｲｺﾝ");
    QTest::mouseClick(s->Command8, Qt::LeftButton);
    ledger::CategoryNames filters;
    filters[ledger::Expense] = "ﾀﾞｲｺﾝ";
    const QStringList filtered = plainTotalTexts(filters);
    QVERIFY(filtered != plainTotalTexts());
    QCOMPARE(testing::totals(*s), filtered);
    ledger::KeepLedgerAidsInView();
    QVERIFY(ledger::Shared().LedgerAidsKept);
    QCOMPARE(testing::totals(*s), filtered);
    ui::dropWindows();
}

void TestFirstBuild::aFileWithEveryAidStartsWithoutABuild()
{
    LedgerFixture f;
    f.createEmptyLedger();
    f.insert(kEntries);
    testing::ScriptedInteraction ui;
    QCOMPARE(ledger::Main(testing::kLocale), std::nullopt);
    QCOMPARE(ui.progressTexts, QStringList());
    QVERIFY(ledger::Shared().LedgerAidsKept);
    ui::dropWindows();
}

QTEST_MAIN(TestFirstBuild)
#include "test_firstbuild.moc"
