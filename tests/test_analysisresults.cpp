// The analysis screen's figures held to the straightforward statements
// (AnalysisReference.h) on ledgers of a few thousand entries, for a table of
// periods and filters: the six totals, every row of the three rankings and
// what they leave in 計算 (names, order, ties, sums to the last bit), and
// the chart's values and bar widths of each year of the period.
//
// The names include ones that only the Japanese order's tie-break tells
// apart (katakana, hiragana and half-width forms, a decomposed voiced mark,
// a zero-width space, full-width Latin letters) and ones that differ in
// their blanks alone; the entries are stored out of date order, so that
// reading by date and reading by name visit them in different orders. One
// ledger holds whole yen and half quantities only, whose sums the screen
// takes from its one reading of the period; the other also holds fractions
// and amounts too large to add up exactly, whose sums depend on the order of
// the rows and come from the statements. A third, skewed one books three in
// four entries under the first name of each kind, as a household's everyday
// shopping does: a filter on such a name then covers most of the period, and
// the figures come from the one reading rather than from that name's
// entries, while a rare name's come from its own.
#include "AnalysisReference.h"
#include "LedgerFixture.h"
#include "PlainAnalysis.h"
#include "ScriptedInteraction.h"
#include "app/LedgerApp.h"
#include "app/SharedLedgerFile.h"
#include "data/Changes.h"
#include "data/Entries.h"
#include "data/History.h"
#include "data/PeriodRows.h"
#include "logic/analysis/AnalysisCommands.h"
#include "logic/analysis/KeptPass.h"
#include "logic/analysis/Rankings.h"
#include "logic/analysis/SummaryScope.h"
#include "logic/analysis/YearChart.h"
#include "store/Connection.h"

#include <QDate>
#include <QDir>
#include <QtTest>

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <random>

using testing::Entry;
using testing::LedgerFixture;

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

const QStringList kDescriptions = {
    u8("ｼｮｸﾋ"),  u8("ショクヒ"), u8("しょくひ"), u8("ｼｮｸﾋ "), u8(" ｼｮｸﾋ"), u8("ｼｮｸﾋ　"), u8("ｼｮｸ\u200Bﾋ"),
    u8(""),      u8(" "),        u8("　"),       u8("ガス"),   u8("カ\u3099ス"), u8("ｶﾞｽ"), u8("光熱費"),
    u8("ＡＢＣ"), u8("ABC"),      u8("abc"),
};
const QStringList kExpenses = {u8("ﾀﾞｲｺﾝ"), u8("ダイコン"), u8("だいこん"), u8("ﾀﾞｲｺﾝ "), u8("米"),
                               u8("パン"),  u8("ﾊﾟﾝ"),     u8("ハ\u309Aン"), u8("ガス代"),  u8("電気")};
const QStringList kPayments = {u8("ｹﾞﾝｷﾝ"), u8("げんきん"), u8("VISA"), u8("VISA "), u8("")};
const QStringList kIncomes = {u8("ｷｭｳﾘｮｳ"), u8("きゅうりょう"), u8("賞与"), u8("賞与 "), u8(" 賞与")};

const QDate kFirst(2024, 1, 1);
constexpr int kDays = 731;  // to 20251231
constexpr int kEntries = 3000;

// The entries of one ledger in the order they are stored: dates in no
// order, about one in fourteen an income, a few both an income and an
// expense, some refunds below zero. With fractions, about one in twenty
// amounts is a fraction of a yen or a quantity a tenth, and an expense and
// an income hold amounts beyond what adds up exactly. Skewed, three in four
// names are the first of their list.
std::vector<Entry> ledgerEntries(bool fractions, bool skewed = false)
{
    std::mt19937 rng(fractions ? 77 : skewed ? 78 : 76);
    const auto pick = [&](const QStringList& names) {
        if (skewed && rng() % 4 != 0)
            return names.front();
        return names[static_cast<qsizetype>(rng() % names.size())];
    };
    std::vector<Entry> out;
    for (int i = 0; i < kEntries; ++i) {
        Entry e;
        e.date = kFirst.addDays(static_cast<int>(rng() % kDays)).toString(QStringLiteral("yyyyMMdd"));
        const unsigned kind = rng() % 100;
        const double price = 10.0 * (1 + rng() % 500);
        const double quantities[] = {1, 1, 1, 2, 3, 0.5};
        e.quantity = quantities[rng() % 6];
        e.unitPrice = price;
        e.amount = kind >= 7 && kind < 10 ? -price : price * e.quantity;
        if (fractions && rng() % 20 == 0) {
            e.quantity = 0.1 * (1 + rng() % 9);
            e.amount = price * e.quantity + 0.01 * (rng() % 100);
        }
        e.description = pick(kDescriptions);
        e.payment = pick(kPayments);
        if (kind < 7) {
            e.income = pick(kIncomes);
            e.amount = 1000.0 * (1 + rng() % 300);
        }
        if (kind >= 7 || kind == 5)
            e.expense = pick(kExpenses);
        out.push_back(e);
    }
    // Two groups of equal sums, for the ties of the ranking.
    out.push_back({u8("20250305"), u8(""), u8("ダイコン"), 500, 1, 500, u8("ＡＢＣ"), u8("ｹﾞﾝｷﾝ")});
    out.push_back({u8("20250306"), u8(""), u8("ダイコン"), 500, 1, 500, u8("ABC"), u8("ｹﾞﾝｷﾝ")});
    if (fractions) {
        out.push_back({u8("20250310"), u8(""), u8("米"), 1e16, 1, 1e16, u8("光熱費"), u8("VISA")});
        out.push_back({u8("20250311"), u8(""), u8("米"), 1, 1, 1, u8("光熱費"), u8("VISA")});
        out.push_back({u8("20250309"), u8(""), u8("米"), 1, 1, 1, u8("光熱費"), u8("VISA")});
        out.push_back({u8("20250312"), u8("賞与"), u8(""), 1e16, 1, 1e16, u8(""), u8("")});
        out.push_back({u8("20250313"), u8("ｷｭｳﾘｮｳ"), u8(""), 0.1, 1, 0.1, u8(""), u8("")});
    }
    std::shuffle(out.begin(), out.end(), rng);
    return out;
}

using testing::PlainAnalysis;

// A filter text no ranking row equals, so that no row is marked and no row
// handling changes the filters while the rankings are compared.
const QString kNoRow = u8("（印なし）");

quint64 bits(double v) { return std::bit_cast<quint64>(v); }

// The rows of 計算 in the order they went in, each sum as its bits.
QStringList workRows(store::Connection& db)
{
    QStringList out;
    for (store::Query q = db.select(QStringLiteral("SELECT 適用,金額 FROM 計算 WHERE ID=? ORDER BY rowid"),
                                    {ledger::Shared().WorkId});
         !q.atEnd(); q.next())
        out << q.value(0).toString() + QLatin1Char('=') + QString::number(bits(q.value(1).toDouble()), 16);
    return out;
}

QStringList figureTexts(const ledger::ChartFigures& f)
{
    QStringList out{f.caption};
    for (size_t i = 0; i < 12; ++i)
        out << QString::number(bits(f.incomeWidth[i]), 16) + QLatin1Char('/') + QString::number(bits(f.expenseWidth[i]), 16) +
                   QLatin1Char(' ') + f.incomeValue[i] + QLatin1Char('/') + f.expenseValue[i];
    return out;
}

QStringList totalsBits(const data::PeriodTotals& t)
{
    return {QString::number(bits(t.expenseQuantity), 16), QString::number(bits(t.expenseAmount), 16),
            QString::number(bits(t.incomeAmount), 16)};
}

}  // namespace

class TestAnalysisResults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void figures_data();
    void figures();
    void keptPassFollowsTheFile();

private:
    // By the kind of ledger: whole yen, fractions, skewed.
    std::array<std::unique_ptr<LedgerFixture>, 3> ledgers_;
    std::unique_ptr<testing::ScriptedInteraction> ui_;
};

void TestAnalysisResults::initTestCase()
{
    ui_ = std::make_unique<testing::ScriptedInteraction>();
    for (int kind = 0; kind < 3; ++kind) {
        auto f = std::make_unique<LedgerFixture>();
        f->createEmptyLedger();
        f->insertAtOnce(ledgerEntries(kind == 1, kind == 2));
        ledgers_[static_cast<size_t>(kind)] = std::move(f);
    }
}

void TestAnalysisResults::cleanupTestCase()
{
    for (auto& l : ledgers_)
        l.reset();
    ui_.reset();
}

void TestAnalysisResults::figures_data()
{
    QTest::addColumn<int>("ledger");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("income");
    QTest::addColumn<QString>("expense");
    QTest::addColumn<QString>("payment");

    struct Period {
        const char* name;
        const char* start;
        const char* end;
    };
    const Period periods[] = {
        {"whole", "20240101", "20251231"},   {"month", "20250301", "20250331"},
        {"mid-month", "20240715", "20250214"}, {"three days", "20250309", "20250311"},
        {"typed with blanks", " 20240301", "20250131 "}, {"no entries", "20260101", "20261231"},
    };
    struct Filters {
        const char* name;
        const char* description;
        const char* income;
        const char* expense;
        const char* payment;
    };
    const Filters filters[] = {
        {"none", "", "", "", ""},
        {"description", "ｼｮｸﾋ", "", "", ""},
        {"description with blanks", " ｼｮｸﾋ ", "", "", ""},
        {"blank description", "　", "", "", ""},
        {"expense and payment", "", "", "ダイコン", "ｹﾞﾝｷﾝ"},
        {"blank payment", "", "", "", " "},
        {"income", "", "賞与", "", ""},
        {"all four", "光熱費", "ｷｭｳﾘｮｳ", "米", "VISA"},
        {"all four everyday", "ｼｮｸﾋ", "ｷｭｳﾘｮｳ", "ﾀﾞｲｺﾝ", "ｹﾞﾝｷﾝ"},
        {"no such name", "ﾅｲ", "ﾅｲ", "", ""},
        {"payment", "", "", "", "ｹﾞﾝｷﾝ"},
        {"expense", "", "", "ﾀﾞｲｺﾝ", ""},
        {"expense with a blank", "", "", "ﾀﾞｲｺﾝ ", ""},
        {"unknown expense", "", "", "ﾅｲ", ""},
        {"description and payment", "ｼｮｸﾋ", "", "", "ｹﾞﾝｷﾝ"},
        {"description and expense", "ｼｮｸﾋ", "", "ﾀﾞｲｺﾝ", ""},
        {"description, expense and payment", "ｼｮｸﾋ", "", "ﾀﾞｲｺﾝ", "ｹﾞﾝｷﾝ"},
        {"names the tie-break tells apart", "ショクヒ", "きゅうりょう", "だいこん", "げんきん"},
        {"an unknown name beside an everyday one", "ｼｮｸﾋ", "", "ﾅｲ", "ｹﾞﾝｷﾝ"},
    };
    const char* const ledgerNames[] = {"whole yen", "fractions", "skewed"};
    for (int ledger = 0; ledger < 3; ++ledger)
        for (const Period& p : periods)
            for (const Filters& f : filters)
                QTest::addRow("%s, %s, %s", ledgerNames[ledger], p.name, f.name)
                    << ledger << u8(p.start) << u8(p.end) << u8(f.description) << u8(f.income) << u8(f.expense)
                    << u8(f.payment);
}

void TestAnalysisResults::figures()
{
    QFETCH(int, ledger);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, description);
    QFETCH(QString, income);
    QFETCH(QString, expense);
    QFETCH(QString, payment);
    QDir::setCurrent(ledgers_[static_cast<size_t>(ledger)]->dir());
    const bool fractions = ledger == 1;
    const ledger::CategoryNames filters{
        .description = description, .income = income, .expense = expense, .payment = payment};
    const bool wholePeriod = start == u8("20240101") && end == u8("20251231");

    PlainAnalysis a;
    a.Text1.setText(start);
    a.Text2.setText(end);
    store::Connection db(ledger::Shared().DbFileName);
    // The reading the screen makes of the period, to tell which sums it gives.
    data::LedgerSession session(ledger::SharedLedgerFile());
    const auto summary = data::PeriodRows::read(session, {start, end}, {u8("20240101"), u8("20251231")});

    // The totals.
    a.setFilters(filters);
    {
        ledger::SummaryScope scope(a.form);
        ledger::ShowAnalysisTotals(a.form);
        scope.commit();
    }
    const data::PeriodTotals expected = testing::referenceTotals(db, start, end, filters);
    QStringList shown;
    for (const auto& t : a.totals)
        shown << t.text();
    const auto texts = expected.texts();
    QCOMPARE(shown, QStringList(texts.begin(), texts.end()));
    if (const auto own = summary->totals(filters))
        QCOMPARE(totalsBits(*own), totalsBits(expected));
    else
        QVERIFY2(fractions, "whole yen are summed from the reading");
    if (fractions && wholePeriod && filters.description.isEmpty())
        QVERIFY2(!summary->totals(filters), "fractions are not summed from the reading");

    // The chart of each year the period reaches.
    for (const QString& year : {u8("2024"), u8("2025")}) {
        a.form.ChartYear = year;
        ledger::DrawYearChart(a.form, year);
        QCOMPARE(figureTexts(a.chart.last),
                 figureTexts(testing::chartFigures(year, testing::referenceChart(db, start, end, year, filters))));
    }

    // The rankings, each through 計算 in a scope of its own, with no row
    // marked.
    a.setFilters({.description = kNoRow, .income = kNoRow, .expense = kNoRow, .payment = kNoRow});
    struct Ranked {
        std::function<void()> rank;
        std::function<testing::Ranking()> reference;
        const testing::PlainList* list;
        ledger::MasterKind column;
        data::EntryKind kind;
        ledger::CategoryNames filters;
        data::CategoryList order;
    };
    const std::vector<Ranked> rankings = {
        {[&] { ledger::RankDescription(a.form, description, expense, payment); },
         [&] { return testing::referenceDescriptionRanking(db, start, end, payment); }, &a.List1, ledger::Description,
         data::EntryKind::Expense,
         {.description = QString(), .income = QString(), .expense = QString(), .payment = payment},
         {ledger::Payment}},
        {[&] { ledger::RankExpense(a.form, description, expense, payment); },
         [&] { return testing::referenceExpenseRanking(db, start, end, description, expense, payment); }, &a.List2,
         ledger::Expense, data::EntryKind::Expense,
         {.description = description, .income = QString(), .expense = expense, .payment = payment},
         {ledger::Description, ledger::Expense, ledger::Payment}},
        {[&] { ledger::RankIncome(a.form); }, [&] { return testing::referenceIncomeRanking(db, start, end); }, &a.List3,
         ledger::Income, data::EntryKind::Income, {}, {}},
    };
    for (const Ranked& r : rankings) {
        {
            ledger::SummaryScope scope(a.form);
            r.rank();
            scope.commit();
        }
        const QStringList items = r.list->items;
        const QStringList ownWork = workRows(db);
        QCOMPARE(r.list->selected, -1);
        const testing::Ranking reference = r.reference();
        QCOMPARE(items, testing::rankingLines(reference));
        QCOMPARE(ownWork, workRows(db));
        const bool fromReading = summary->groups(r.column, r.kind, r.filters, r.order).has_value();
        QVERIFY2(fromReading || fractions, "whole yen are grouped from the reading");
        if (fractions && wholePeriod && r.order.empty())
            QVERIFY2(!fromReading, "fractions are not grouped from the reading");
    }
    QVERIFY(ui_->shown.isEmpty());
}

namespace {

// Everything the screen shows after "計算" over the whole period with two
// filters that a pass over the period sums (the description's row is
// marked, so the expense filter ends empty).
QStringList shownFigures(PlainAnalysis& a)
{
    a.Text1.setText(u8("20240101"));
    a.Text2.setText(u8("20251231"));
    a.setFilters({.description = u8("ｼｮｸﾋ"), .income = QString(), .expense = u8("ﾀﾞｲｺﾝ"), .payment = u8("ｹﾞﾝｷﾝ")});
    ledger::CalculateAnalysis(a.form);
    QStringList out;
    for (const auto& t : a.totals)
        out << t.text();
    out << a.List1.items << a.List2.items << a.List3.items << figureTexts(a.chart.last);
    for (const ui::Field* f : {&a.Text10, &a.Text11, &a.Text12, &a.Text13})
        out << f->text();
    return out;
}

// The same on a screen that has kept nothing.
QStringList freshFigures()
{
    PlainAnalysis b;
    ledger::LoadAnalysis(b.form);
    return shownFigures(b);
}

const data::PeriodRows::Pass* heldPass(const PlainAnalysis& a)
{
    return a.form.keptPass ? a.form.keptPass->held() : nullptr;
}

}  // namespace

// The pass over the period's rows that one "計算" made is taken by the next
// one of the same period, and let go when the file may hold other entries:
// an entry written by this program, and an undo or a redo whose
// announcement never came here (as another copy of the program's steps),
// which the file's write mark tells. After each, the figures are those of a
// screen that reads everything afresh.
void TestAnalysisResults::keptPassFollowsTheFile()
{
    LedgerFixture fixture;
    fixture.createEmptyLedger();
    fixture.insertAtOnce(ledgerEntries(false));
    PlainAnalysis a;
    ledger::LoadAnalysis(a.form);
    const QStringList before = shownFigures(a);
    const data::PeriodRows::Pass* first = heldPass(a);
    QVERIFY2(first, "two filters are summed from a pass over the period");
    QCOMPARE(shownFigures(a), before);
    QCOMPARE(heldPass(a), first);
    QCOMPARE(before, freshFigures());

    const data::LedgerFile file = ledger::SharedLedgerFile();
    const data::Entry added{u8("20250101"), QString(), u8("ﾀﾞｲｺﾝ"), 700, 1, 700, u8("ｼｮｸﾋ"), u8("ｹﾞﾝｷﾝ")};
    // Announced.
    data::EntryWrites(file).insert(added, u8("登録"));
    const QStringList withEntry = shownFigures(a);
    QVERIFY(withEntry != before);
    QCOMPARE(withEntry, freshFigures());
    // Not announced here: only the mark tells.
    {
        data::ChangeHold hold;
        QCOMPARE(data::UndoStep(file).kind, data::StepOutcome::Done);
    }
    QCOMPARE(shownFigures(a), before);
    {
        data::ChangeHold hold;
        QCOMPARE(data::RedoStep(file).kind, data::StepOutcome::Done);
    }
    QCOMPARE(shownFigures(a), withEntry);
    QCOMPARE(withEntry, freshFigures());
    // Written by a tool straight into the file: no announcement, no
    // history step, so no mark; only the file's version tells.
    fixture.exec(u8("UPDATE ルバノ3 SET 金額=金額+1 WHERE 日付=? AND 支出=?"), {u8("20250101"), u8("ﾀﾞｲｺﾝ")});
    const QStringList written = shownFigures(a);
    QVERIFY(written != withEntry);
    QCOMPARE(written, freshFigures());
    QVERIFY(ui_->shown.isEmpty());
}

QTEST_MAIN(TestAnalysisResults)
#include "test_analysisresults.moc"
