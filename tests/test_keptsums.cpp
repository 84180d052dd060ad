// The sums kept beside the ledger: the figures read from them are those of
// the plain statements over the ledger to the last bit, and the sums stay
// what a fresh making from the ledger gives, whatever writes the file.
#include "AnalysisReference.h"
#include "KeptSumsCheck.h"
#include "LedgerFixture.h"
#include "OldLedgerFile.h"
#include "ScriptedInteraction.h"
#include "app/LedgerApp.h"
#include "app/OpenLedger.h"
#include "app/Period.h"
#include "app/SharedLedgerFile.h"
#include "data/History.h"
#include "data/ImportApply.h"
#include "data/ImportPlan.h"
#include "data/KeptSums.h"
#include "data/Masters.h"
#include "store/Connection.h"
#include "store/JapaneseCollation.h"
#include "store/LedgerAids.h"
#include "store/LedgerSummary.h"
#include "store/PairSums.h"
#include "store/TestHooks.h"

#include <QDate>
#include <QtTest>

#include <sqlite3.h>

#include <bit>
#include <functional>
#include <random>

using testing::Entry;
using testing::LedgerFixture;

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// Entries in one year from which a name or a description and an expense
// together is frequent in these tests.
constexpr long long kFrequentTogether = 10;

// Names that only the Japanese order's tie-break tells apart, and blanks.
const QStringList kDescriptions = {u8("ｼｮｸﾋ"), u8("ショクヒ"), u8("しょくひ"), u8("ｼｮｸﾋ "), u8("光熱費"), u8("ＡＢＣ"), u8("ABC")};
const QStringList kExpenses = {u8("ﾀﾞｲｺﾝ"), u8("ダイコン"), u8("だいこん"), u8("米"), u8("ﾊﾟﾝ"), u8("ハ\u309Aン")};
const QStringList kPayments = {u8("ｹﾞﾝｷﾝ"), u8("げんきん"), u8("VISA"), u8("VISA "), u8("")};
const QStringList kIncomes = {u8("ｷｭｳﾘｮｳ"), u8("きゅうりょう"), u8("賞与"), u8("賞与 ")};

// Dates from 20231215 to 20260120, so that the periods below have whole
// years, whole months and days at their ends; whole yen and half
// quantities, some refunds below zero, a few entries in no figure.
std::vector<Entry> ledgerEntries(int count, unsigned seed)
{
    std::mt19937 rng(seed);
    const auto pick = [&](const QStringList& names) { return names[static_cast<qsizetype>(rng() % names.size())]; };
    std::vector<Entry> out;
    for (int i = 0; i < count; ++i) {
        Entry e;
        e.date = QDate(2023, 12, 15).addDays(static_cast<int>(rng() % 768)).toString(QStringLiteral("yyyyMMdd"));
        const unsigned kind = rng() % 100;
        const double quantities[] = {1, 1, 2, 3, 0.5};
        e.quantity = quantities[rng() % 5];
        e.unitPrice = 10.0 * (1 + rng() % 500);
        e.amount = kind < 10 ? -e.unitPrice : e.unitPrice * e.quantity;
        e.description = pick(kDescriptions);
        e.payment = pick(kPayments);
        if (kind >= 90)
            e.income = pick(kIncomes);
        if (kind < 95)
            e.expense = pick(kExpenses);
        if (kind == 99)
            e.expense = e.income = QString();  // in no figure
        out.push_back(e);
    }
    return out;
}

quint64 bits(double v) { return std::bit_cast<quint64>(v); }

bool sumsUsable()
{
    store::Connection db(ledger::Shared().DbFileName);
    return store::summaryUsable(db, ledger::Shared().LedgerTable);
}

struct Period {
    QString start, end;
};
const std::vector<Period> kPeriods = {
    {"00000000", "99999999"}, {"20231215", "20260120"}, {"20240101", "20241231"}, {"20240115", "20240115"},
    {"20240201", "20240229"}, {"20240131", "20240301"}, {"20231220", "20250110"}, {"20240300", "20240399"},
    {"20250101", "20241231"}, {"20300101", "20301231"}, {"20240000", "20249999"}, {"20231231", "20260101"},
};

// The groups by name of the kept sums over a period held to the plain
// statements, each name by its bytes and each sum to the last bit.
void compareGroupsWithStatements(store::Connection& db, const data::KeptSums& kept, const Period& p)
{
    using store::SumGroup;
    for (const auto& [group, column, kind] : {std::tuple(SumGroup::ExpensesByDescription, "適用", "支出"),
                                              std::tuple(SumGroup::ExpensesByExpense, "支出", "支出"),
                                              std::tuple(SumGroup::ExpensesByPayment, "支払", "支出"),
                                              std::tuple(SumGroup::IncomesByIncome, "収入", "収入")}) {
        const auto ours = kept.groups(group);
        const auto plain = testing::referenceGroups(db, column, kind, p.start, p.end, {});
        QCOMPARE(ours.size(), plain.size());
        for (size_t i = 0; i < ours.size(); ++i) {
            QCOMPARE(ours[i].name, plain[i].name);
            QCOMPARE(bits(ours[i].sum), bits(plain[i].sum));
        }
    }
}

ledger::CategoryNames only(ledger::MasterKind kind, const QString& name)
{
    ledger::CategoryNames f;
    f[kind] = name;
    return f;
}

// No filter, each filter alone (with names tied in the Japanese order, an
// unknown one and a blank one), pairs, triples and all four.
std::vector<ledger::CategoryNames> filterTable()
{
    using namespace ledger;
    std::vector<CategoryNames> out = {{}};
    for (const QString& name : {u8("ｼｮｸﾋ"), u8("ショクヒ"), u8("ｼｮｸﾋ "), u8("なし"), u8("  ")})
        out.push_back(only(Description, name));
    for (const QString& name : {u8("ﾀﾞｲｺﾝ"), u8("ハ\u309Aン")})
        out.push_back(only(Expense, name));
    for (const QString& name : {u8("VISA"), u8("げんきん")})
        out.push_back(only(Payment, name));
    for (const QString& name : {u8("賞与"), u8("きゅうりょう")})
        out.push_back(only(Income, name));
    out.push_back({.description = u8("ｼｮｸﾋ"), .payment = u8("VISA")});
    out.push_back({.description = u8("光熱費"), .income = u8("賞与"), .expense = u8("米")});
    out.push_back({.description = u8("ショクヒ"), .expense = u8("ﾀﾞｲｺﾝ")});
    out.push_back({.expense = u8("ﾀﾞｲｺﾝ"), .payment = u8("げんきん")});
    out.push_back({.description = u8("ｼｮｸﾋ"), .expense = u8("  "), .payment = u8("なし")});
    out.push_back({.description = u8("ｼｮｸﾋ"), .income = u8("賞与"), .expense = u8("ﾀﾞｲｺﾝ"), .payment = u8("VISA")});
    return out;
}

QString describe(const Period& p, const ledger::CategoryNames& f)
{
    return QStringLiteral("%1-%2 [%3|%4|%5|%6]").arg(p.start, p.end, f.description, f.income, f.expense, f.payment);
}

// The totals of the program against the plain statements, bit for bit,
// over every period and filter of the tables.
void compareTotalsWithStatements(const std::vector<Period>& periods)
{
    store::Connection db(ledger::Shared().DbFileName);
    for (const Period& p : periods) {
        for (const ledger::CategoryNames& f : filterTable()) {
            const data::PeriodTotals ours = ledger::ComputePeriodTotals(p.start, p.end, f);
            const data::PeriodTotals plain = testing::referenceTotals(db, p.start, p.end, f);
            const QByteArray what = describe(p, f).toUtf8();
            QVERIFY2(bits(ours.expenseQuantity) == bits(plain.expenseQuantity), what);
            QVERIFY2(bits(ours.expenseAmount) == bits(plain.expenseAmount), what);
            QVERIFY2(bits(ours.incomeAmount) == bits(plain.incomeAmount), what);
        }
    }
}

// An outside program's connection: the engine itself with the Japanese
// order registered, nothing of this program's statements.
class OutsideConnection {
public:
    OutsideConnection()
    {
        const QByteArray path = QFile::encodeName(ledger::Shared().DbFileName);
        if (sqlite3_open_v2(path.constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            !store::registerJapaneseCollation(db_))
            qFatal("cannot open the file");
    }
    ~OutsideConnection() { sqlite3_close(db_); }
    void exec(const char* sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const QString message = QString::fromUtf8(error);
            sqlite3_free(error);
            QFAIL(qPrintable(message));
        }
    }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace

class TestKeptSums : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup() { fixture_.reset(); }

    void piecesHoldExactlyThePeriod_data();
    void piecesHoldExactlyThePeriod();
    void totalsAreThoseOfThePlainStatements();
    void groupsAreThoseOfThePlainStatements();
    void outsideWritesKeepTheSums();
    void entriesTheSumsCannotHoldLeaveTheFiguresToTheLedger_data();
    void entriesTheSumsCannotHoldLeaveTheFiguresToTheLedger();
    void missingOrAlteredSumsAreMadeAtStartUp_data();
    void missingOrAlteredSumsAreMadeAtStartUp();
    void convertedFileKeepsItsSums();
    void renameMovesTheSums_data();
    void renameMovesTheSums();
    void combinationsStayRightThroughEveryWriter_data();
    void combinationsStayRightThroughEveryWriter();
    void renamedFrequentNameIsMarkedAgainAtTheNextStart();
    void renameOfBlanksAndEntriesWithoutANameKeepsTheSums_data();
    void renameOfBlanksAndEntriesWithoutANameKeepsTheSums();
    void oddTextsAreKeptAsTheStatementsTakeThem_data();
    void oddTextsAreKeptAsTheStatementsTakeThem();
    void oddTriggerNamesAreReplacedAtStartUp_data();
    void oddTriggerNamesAreReplacedAtStartUp();
    void aFailingRebuildAtStartUpIsToldAndTheProgramGoesOn();

private:
    std::unique_ptr<LedgerFixture> fixture_;
    QByteArray ledgerFile_;
};

void TestKeptSums::initTestCase()
{
    LedgerFixture f;
    f.createEmptyLedger();
    // A bound that some descriptions and expenses together reach in a year
    // and others do not.
    store::testing::setFrequentEntries(kFrequentTogether);
    f.insert(ledgerEntries(1500, 5));
    // The names grown frequent entry by entry are marked at the next start.
    {
        store::Connection db(ledger::Shared().DbFileName);
        QVERIFY(!store::pairSumsInPlace(db, ledger::Shared().LedgerTable));
    }
    testing::ScriptedInteraction ui;
    QVERIFY(ledger::OpenLedgerDatabase());
    QVERIFY(ui.shown.isEmpty());
    ledgerFile_ = f.fileBytes();
}

// Every test starts from a copy of the same ledger.
void TestKeptSums::init()
{
    fixture_ = std::make_unique<LedgerFixture>();
    QFile file(fixture_->filePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(ledgerFile_), ledgerFile_.size());
    file.close();
    ledger::Shared().LedgerAidsKept = true;
}

void TestKeptSums::piecesHoldExactlyThePeriod_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    for (const Period& p : kPeriods)
        QTest::newRow(qPrintable(p.start + "-" + p.end)) << p.start << p.end;
    QTest::newRow("one month to the next") << "20241130" << "20241201";
    QTest::newRow("to the end of a year") << "20240315" << "20241299";
}

void TestKeptSums::piecesHoldExactlyThePeriod()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    const auto pieces = data::PeriodPieces(start, end);
    // Every day of some years and the texts of no real day at the edges
    // of months and years: each lies in exactly one piece when it lies in
    // the period, in none otherwise.
    QStringList texts = {"00000000", "99999999", "20240000", "20240099", "20240100", "20241300", "20249999", "20241299"};
    for (QDate d(2023, 1, 1); d <= QDate(2026, 12, 31); d = d.addDays(1))
        texts << d.toString("yyyyMMdd");
    for (const QString& t : texts) {
        int holders = 0;
        for (const data::PeriodPiece& p : pieces) {
            QCOMPARE(p.low.size(), p.level);
            QCOMPARE(p.high.size(), p.level);
            const QString prefix = t.left(p.level);
            if (p.low <= prefix && prefix <= p.high)
                ++holders;
        }
        QCOMPARE(holders, start <= t && t <= end ? 1 : 0);
    }
    // A run of days never reaches beyond its month, so it is read from
    // the entries of at most a month.
    for (const data::PeriodPiece& p : pieces)
        if (p.level == 8)
            QCOMPARE(p.low.left(6), p.high.left(6));
}

void TestKeptSums::totalsAreThoseOfThePlainStatements()
{
    {
        store::Connection db(ledger::Shared().DbFileName);
        QVERIFY(data::KeptSums::of(db, ledger::SharedLedgerFile(), "20231220", "20250110"));  // the sums are what is read
    }
    std::vector<Period> periods = kPeriods;
    periods.push_back({" 20240101", "20241231 "});  // trimmed by the totals
    compareTotalsWithStatements(periods);
}

void TestKeptSums::groupsAreThoseOfThePlainStatements()
{
    store::Connection db(ledger::Shared().DbFileName);
    for (const Period& p : kPeriods) {
        const auto kept = data::KeptSums::of(db, ledger::SharedLedgerFile(), p.start, p.end);
        QVERIFY(kept);
        compareGroupsWithStatements(db, *kept, p);
    }
}

void TestKeptSums::outsideWritesKeepTheSums()
{
    OutsideConnection outside;
    outside.exec("INSERT INTO ルバノ3 VALUES ('20240505','','ダイコン',100,2,200,'ショクヒ','げんきん'),"
                 "('20240505','賞与','',0,1,500000,'',''),('20251231','','米',-3000,1,-3000,'ｼｮｸﾋ','VISA'),"
                 "('20240506','','',1,1,1,'ｼｮｸﾋ','')");
    COMPARE_SUMS_WITH_LEDGER();
    // Dates across months and years, names, amounts, an expense turned
    // into an income, and a row into no figure.
    outside.exec("UPDATE ルバノ3 SET 日付='20250102' WHERE 日付 LIKE '202402%'");
    outside.exec("UPDATE ルバノ3 SET 適用='光熱費', 金額=金額*2 WHERE 支出='米'");
    outside.exec("UPDATE ルバノ3 SET 収入='ｷｭｳﾘｮｳ', 支出='' WHERE rowid IN (SELECT rowid FROM ルバノ3 WHERE 支出='ﾊﾟﾝ' LIMIT 20)");
    outside.exec("UPDATE ルバノ3 SET 支出='' WHERE rowid=(SELECT min(rowid) FROM ルバノ3 WHERE 収入='')");
    COMPARE_SUMS_WITH_LEDGER();
    outside.exec("DELETE FROM ルバノ3 WHERE 支払='VISA ' OR 日付 LIKE '202512%'");
    COMPARE_SUMS_WITH_LEDGER();
    QVERIFY(sumsUsable());
    compareTotalsWithStatements(kPeriods);
}

void TestKeptSums::entriesTheSumsCannotHoldLeaveTheFiguresToTheLedger_data()
{
    QTest::addColumn<QString>("values");
    QTest::addColumn<bool>("madeAgain");  // held back until the sums are made afresh
    QTest::newRow("a fraction of a yen") << "'20240505','','米',0.1,1,0.1,'ｼｮｸﾋ','VISA'" << false;
    QTest::newRow("a tenth of a quantity") << "'20240505','','米',10,0.1,1,'ｼｮｸﾋ','VISA'" << false;
    QTest::newRow("an amount that is no number") << "'20240505','','米',1,1,'abc','ｼｮｸﾋ','VISA'" << false;
    QTest::newRow("no amount") << "'20240505','賞与','',1,1,NULL,'',''" << false;
    QTest::newRow("a date of another form") << "'2024-05-05','','米',1,1,1,'ｼｮｸﾋ','VISA'" << false;
    QTest::newRow("no date") << "NULL,'','米',1,1,1,'ｼｮｸﾋ','VISA'" << false;
    QTest::newRow("eight digits of no month") << "'20241300','','米',1,1,1,'ｼｮｸﾋ','VISA'" << false;
    QTest::newRow("eight digits of no day") << "'20240132','','米',1,1,1,'ｼｮｸﾋ','VISA'" << false;
    QTest::newRow("a description that is no text") << "'20240505','','米',1,1,1,NULL,'VISA'" << false;
    QTest::newRow("a name as bytes") << "'20240505',x'E8B39EE4B88E','',1,1,1,'',''" << false;
    QTest::newRow("amounts too large to add exactly") << "'20240505','','米',1,1,5e12,'ｼｮｸﾋ','VISA'" << true;
}

void TestKeptSums::entriesTheSumsCannotHoldLeaveTheFiguresToTheLedger()
{
    QFETCH(QString, values);
    QFETCH(bool, madeAgain);
    OutsideConnection outside;
    outside.exec(("INSERT INTO ルバノ3 VALUES (" + values + ")").toUtf8().constData());
    QVERIFY(!sumsUsable());
    compareTotalsWithStatements({{"20240101", "20241231"}, {"00000000", "99999999"}});

    outside.exec("DELETE FROM ルバノ3 WHERE rowid=(SELECT max(rowid) FROM ルバノ3)");
    store::Connection db(ledger::Shared().DbFileName);
    QCOMPARE(store::ledgerAidsInPlace(db, ledger::Shared().LedgerTable), !madeAgain);
    QVERIFY(store::keepLedgerAids(db, ledger::Shared().LedgerTable));
    QVERIFY(sumsUsable());
    COMPARE_SUMS_WITH_LEDGER();
}

void TestKeptSums::missingOrAlteredSumsAreMadeAtStartUp_data()
{
    QTest::addColumn<QString>("change");
    QString dropAll;
    for (const char* name : {"追加", "削除", "変更"})
        dropAll += QStringLiteral("DROP TRIGGER ルバノ3_集計_%1; ").arg(u8(name));
    QTest::newRow("no sums, as an older version left the file") << dropAll + "DROP TABLE ルバノ3_集計";
    QTest::newRow("a trigger of an older form beside the current ones")
        << "CREATE TRIGGER ルバノ3_集計_変更前 AFTER UPDATE ON ルバノ3 BEGIN SELECT 1; END";
    QTest::newRow("a trigger gone") << "DROP TRIGGER ルバノ3_集計_削除";
    QTest::newRow("a trigger of another form")
        << "DROP TRIGGER ルバノ3_集計_追加; CREATE TRIGGER ルバノ3_集計_追加 AFTER INSERT ON ルバノ3 BEGIN SELECT 1; END";
    QTest::newRow("the counts row gone") << "DELETE FROM ルバノ3_集計 WHERE 区分=9";
}

void TestKeptSums::missingOrAlteredSumsAreMadeAtStartUp()
{
    QFETCH(QString, change);
    {
        OutsideConnection outside;
        outside.exec(change.toUtf8().constData());
        // Written meanwhile: the sums made at start-up hold it too.
        outside.exec("DELETE FROM ルバノ3 WHERE 支出='米'");
    }
    QVERIFY(ledger::OpenLedgerDatabase());
    QVERIFY(ledger::Shared().LedgerAidsKept);
    COMPARE_SUMS_WITH_LEDGER();
    compareTotalsWithStatements({{"20231220", "20250110"}});
}

void TestKeptSums::convertedFileKeepsItsSums()
{
    fixture_.reset();  // its directory given back before the next one is taken
    fixture_ = std::make_unique<LedgerFixture>();
    std::vector<QVariantList> rows;
    for (const Entry& e : ledgerEntries(400, 9))
        rows.push_back({e.date, e.income, e.expense, e.unitPrice, e.quantity, e.amount, e.description});
    testing::createOldLedgerFile(ledger::Shared().DbFileName, rows);
    QVERIFY(ledger::OpenLedgerDatabase());
    QVERIFY(ledger::Shared().LedgerAidsKept);
    QVERIFY(sumsUsable());
    COMPARE_SUMS_WITH_LEDGER();
    compareTotalsWithStatements(kPeriods);
}

void TestKeptSums::renameMovesTheSums_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("description to a new name") << "適用" << u8("ｼｮｸﾋ") << u8("食費");
    QTest::newRow("description onto a name in use") << "適用" << u8("ｼｮｸﾋ") << u8("ショクヒ");
    QTest::newRow("expense") << "支出" << u8("ﾀﾞｲｺﾝ") << u8("大根");
    QTest::newRow("payment") << "支払" << u8("VISA ") << u8("VISA");
    QTest::newRow("income") << "収入" << u8("賞与") << u8("ボーナス");
    QTest::newRow("from the empty name") << "支払" << u8("") << u8("ｹﾞﾝｷﾝ");
    QTest::newRow("onto itself") << "支出" << u8("米") << u8("米");
}

void TestKeptSums::renameMovesTheSums()
{
    QFETCH(QString, column);
    QFETCH(QString, from);
    QFETCH(QString, to);
    const auto count = [&](const QString& name) {
        return fixture_->column("SELECT count(*) FROM ルバノ3 WHERE " + column + "=?", {name}).value(0).toInt();
    };
    const int expected = from == to ? count(from) : count(from) + count(to);
    {
        store::Connection db(ledger::Shared().DbFileName);
        store::Transaction t(db);
        store::renameInLedger(db, ledger::Shared().LedgerTable, column, from, to);
        t.commit();
    }
    QCOMPARE(count(to), expected);
    COMPARE_SUMS_WITH_LEDGER();
    QVERIFY(sumsUsable());
}

using LedgerWrite = std::function<void(const data::LedgerFile&)>;
Q_DECLARE_METATYPE(LedgerWrite)

namespace {

// The rows of the sums by combinations: marks below kind 20, sums above.
int pairRowCount(LedgerFixture& f, const char* condition)
{
    return f.column(QStringLiteral("SELECT count(*) FROM ルバノ3_組集計 WHERE ") + QString::fromUtf8(condition))
        .value(0)
        .toInt();
}

}  // namespace

void TestKeptSums::combinationsStayRightThroughEveryWriter_data()
{
    using Write = LedgerWrite;
    QTest::addColumn<Write>("write");
    // Each write, then its undo and its redo.
    QTest::newRow("a rename of a frequent name") << Write([](const data::LedgerFile& f) {
        data::MasterWrites(f, ledger::Expense).rename(u8("ﾀﾞｲｺﾝ"), u8("大根"), {}, u8("支出 変更"));
    });
    QTest::newRow("a rename onto a frequent name") << Write([](const data::LedgerFile& f) {
        data::MasterWrites(f, ledger::Description).rename(u8("光熱費"), u8("ｼｮｸﾋ"), {}, u8("適用 変更"));
    });
    QTest::newRow("a rename of a payment") << Write([](const data::LedgerFile& f) {
        data::MasterWrites(f, ledger::Payment).rename(u8("VISA"), u8("ＶＩＳＡ"), {}, u8("支払 変更"));
    });
    QTest::newRow("an import of frequent and new names") << Write([](const data::LedgerFile& f) {
        const QString text = u8("日付,収入,支出,単価,個数,金額,適用,支払\r\n"
                                "20240610,,ﾀﾞｲｺﾝ,100,2,200,ｼｮｸﾋ,ｹﾞﾝｷﾝ\r\n"
                                "20250101,,ﾀﾞｲｺﾝ,30,0.5,15,ｼｮｸﾋ,ｹﾞﾝｷﾝ\r\n"
                                "20241231,,米,-40,1,-40,光熱費,VISA\r\n"
                                "20240611,,ｷｸｲﾓ,10,1,10,ｼｮｸﾋ,ｷﾞﾌﾄｹﾝ\r\n");
        const auto plan = data::PlanImport(f, text.toUtf8());
        QCOMPARE(data::ApplyImport(f, plan, u8("/home/u/家計.csv")).added, 4);
    });
}

void TestKeptSums::combinationsStayRightThroughEveryWriter()
{
    QFETCH(LedgerWrite, write);
    // The file keeps pairs, frequent descriptions and expenses together,
    // and the three names of some of those.
    QVERIFY(pairRowCount(*fixture_, "区分=12") > 0);
    for (const char* kind : {"区分=21", "区分=22", "区分=23", "区分=24"})
        QVERIFY2(pairRowCount(*fixture_, kind) > 0, kind);
    const std::vector<Period> periods = {{"00000000", "99999999"}, {"20231220", "20250110"}, {"20240101", "20241231"}};
    const data::LedgerFile file = ledger::SharedLedgerFile();
    write(file);
    COMPARE_SUMS_WITH_LEDGER();
    compareTotalsWithStatements(periods);
    QCOMPARE(data::UndoStep(file).kind, data::StepOutcome::Done);
    COMPARE_SUMS_WITH_LEDGER();
    compareTotalsWithStatements(periods);
    QCOMPARE(data::RedoStep(file).kind, data::StepOutcome::Done);
    COMPARE_SUMS_WITH_LEDGER();
    compareTotalsWithStatements(periods);
    QVERIFY(sumsUsable());
}

void TestKeptSums::renamedFrequentNameIsMarkedAgainAtTheNextStart()
{
    QCOMPARE(pairRowCount(*fixture_, "区分=2 AND 名1='ﾀﾞｲｺﾝ'"), 1);
    const data::LedgerFile file = ledger::SharedLedgerFile();
    data::MasterWrites(file, ledger::Expense).rename(u8("ﾀﾞｲｺﾝ"), u8("大根"), {}, u8("支出 変更"));
    // Neither name is kept in any combination until the sums are made
    // again; the figures of both come from the ledger meanwhile.
    QCOMPARE(pairRowCount(*fixture_, "(区分=2 AND 名1 IN ('ﾀﾞｲｺﾝ','大根')) OR (区分=23 AND 名1 IN ('ﾀﾞｲｺﾝ','大根'))"), 0);
    COMPARE_SUMS_WITH_LEDGER();
    {
        store::Connection db(ledger::Shared().DbFileName);
        QVERIFY(!store::pairSumsInPlace(db, ledger::Shared().LedgerTable));
        QVERIFY(!store::keptPairTotal(db, ledger::Shared().LedgerTable, store::PairKind::ExpensePayment,
                                      {u8("大根"), u8("VISA")}, "2024", "2024"));
    }
    compareTotalsWithStatements(kPeriods);
    testing::ScriptedInteraction ui;
    QVERIFY(ledger::OpenLedgerDatabase());
    QVERIFY(ui.shown.isEmpty());
    QVERIFY(ledger::Shared().LedgerAidsKept);
    QCOMPARE(pairRowCount(*fixture_, "区分=2 AND 名1='大根'"), 1);
    QVERIFY(pairRowCount(*fixture_, "区分=23 AND 名1='大根'") > 0);
    {
        store::Connection db(ledger::Shared().DbFileName);
        QVERIFY(store::pairSumsInPlace(db, ledger::Shared().LedgerTable));
    }
    COMPARE_SUMS_WITH_LEDGER();
    compareTotalsWithStatements(kPeriods);
}

void TestKeptSums::renameOfBlanksAndEntriesWithoutANameKeepsTheSums_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("usable");  // no entry left that the sums only count
    // Entries without a value in the column take a blank name's new name:
    // an expense without a description or payment then counts in full, an
    // entry without an expense or income name enters that figure.
    QTest::newRow("description from blanks") << "適用" << u8("  ") << u8("食費") << true;
    QTest::newRow("expense from a blank") << "支出" << u8(" ") << u8("米") << true;
    QTest::newRow("income from a full-width blank") << "収入" << u8("\u3000") << u8("賞与") << true;
    QTest::newRow("payment from a tab") << "支払" << u8("\t") << u8("VISA") << true;
    QTest::newRow("payment from the empty name") << "支払" << u8("") << u8("VISA") << true;
    // A name that is not blank leaves the entries without a value alone.
    QTest::newRow("description to blanks") << "適用" << u8("ｼｮｸﾋ") << u8("  ") << false;
    QTest::newRow("expense to the empty name") << "支出" << u8("米") << u8("") << true;
    QTest::newRow("income onto the blank name") << "収入" << u8("賞与") << u8("\u3000") << true;
}

void TestKeptSums::renameOfBlanksAndEntriesWithoutANameKeepsTheSums()
{
    QFETCH(QString, column);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, usable);
    // Entries of the blank name and entries without a value in the column:
    // expenses, incomes, and entries in no figure until they take a name.
    const QString text = QStringLiteral("'%1'").arg(from);
    const QStringList values = {"'20240505','','ダイコン',100,2,200,'ｼｮｸﾋ','げんきん'",
                                "'20240506','賞与','',0,1,500000,'ｼｮｸﾋ',''",
                                "'20250102','','',0,1,300,'光熱費','VISA'",
                                "'20240110','','米',10,1,10,'ABC','VISA'"};
    OutsideConnection outside;
    const auto run = [&](const QString& sql) { outside.exec(sql.toUtf8().constData()); };
    // The last entry once more, with `value` in the column.
    const auto copyLastWith = [&](const QString& value) {
        run("INSERT INTO ルバノ3 SELECT * FROM ルバノ3 WHERE rowid=(SELECT max(rowid) FROM ルバノ3)");
        run("UPDATE ルバノ3 SET " + column + "=" + value + " WHERE rowid=(SELECT max(rowid) FROM ルバノ3)");
    };
    for (const QString& v : values) {
        run("INSERT INTO ルバノ3 VALUES (" + v + ")");
        copyLastWith("NULL");
        if (from.trimmed().isEmpty())
            copyLastWith(text);
    }
    const auto withoutValue = [&] {
        return fixture_->column("SELECT count(*) FROM ルバノ3 WHERE " + column + " IS NULL").value(0).toInt();
    };
    const int nullsBefore = withoutValue();
    QVERIFY(nullsBefore > 0);
    {
        store::Connection db(ledger::Shared().DbFileName);
        store::Transaction t(db);
        store::renameInLedger(db, ledger::Shared().LedgerTable, column, from, to);
        t.commit();
    }
    QCOMPARE(withoutValue(), from.trimmed().isEmpty() ? 0 : nullsBefore);
    COMPARE_SUMS_WITH_LEDGER();
    QCOMPARE(sumsUsable(), usable);
    if (usable) {
        store::Connection db(ledger::Shared().DbFileName);
        QVERIFY(data::KeptSums::of(db, ledger::SharedLedgerFile(), "20231220", "20250110"));  // the sums are what is read
    }
    compareTotalsWithStatements({{"00000000", "99999999"}, {"20240101", "20241231"}, {"20231220", "20250110"}});
}

void TestKeptSums::oddTextsAreKeptAsTheStatementsTakeThem_data()
{
    // One or more rows of the ledger (日付,収入,支出,単価,個数,金額,適用,支払),
    // and whether the sums still stand for the whole ledger with them: only
    // while they do are the figures read from the sums.
    QTest::addColumn<QString>("rows");
    QTest::addColumn<bool>("usable");
    const QString expense = "'','米',1,1,1,'ｼｮｸﾋ','VISA'";
    const auto dated = [&](const QString& date) { return "(" + date + "," + expense + ")"; };
    // Dates: the period conditions compare every byte; a date of the sums
    // is exactly eight digits.
    QTest::newRow("date, NUL and more after the day") << dated("'20240101'||char(0)||'X'") << false;
    QTest::newRow("date, NUL at the end") << dated("'20241231'||char(0)") << false;
    QTest::newRow("date, NUL inside") << dated("'2024'||char(0)||'101'") << false;
    QTest::newRow("date, a control character at the end") << dated("'20240101'||char(9)") << false;
    QTest::newRow("date, a control character inside") << dated("'202401'||char(1)||'1'") << false;
    QTest::newRow("date, a line break before") << dated("char(10)||'20240101'") << false;
    QTest::newRow("date, bytes that are no UTF-8") << dated("CAST(x'32303234303130FF' AS TEXT)") << false;
    QTest::newRow("date, digits and bytes that are no UTF-8") << dated("CAST(x'3230323430313031FF' AS TEXT)") << false;
    QTest::newRow("date, digits as bytes") << dated("CAST(x'3230323430313031' AS TEXT)") << true;
    QTest::newRow("date, a blob") << dated("x'3230323430313031'") << false;
    QTest::newRow("date, an integer") << dated("20240101") << true;
    QTest::newRow("date, a real") << dated("20240101.0") << false;
    // Names: a text of any bytes is a name the statements tell apart by
    // its bytes; a blob is no name.
    const auto entry = [](const QString& income, const QString& expenseName, const QString& description,
                          const QString& payment) {
        return "('20240101'," + income + "," + expenseName + ",1,1,1," + description + "," + payment + ")";
    };
    const QString withNul = "'ｼｮｸﾋ'||char(0)||'X'";
    QTest::newRow("description, NUL inside") << entry("''", "'米'", withNul, "'VISA'") << true;
    QTest::newRow("description, NUL at the end")
        << entry("''", "'米'", "'ｼｮｸﾋ'||char(0)", "'VISA'") + "," + entry("''", "'米'", "'ｼｮｸﾋ'", "'VISA'") << true;
    QTest::newRow("expense, NUL inside") << entry("''", "'米'||char(0)||'X'", "'ｼｮｸﾋ'", "'VISA'") << true;
    QTest::newRow("expense, NUL alone") << entry("''", "char(0)", "'ｼｮｸﾋ'", "'VISA'") << true;
    QTest::newRow("payment, NUL alone") << entry("''", "'米'", "'ｼｮｸﾋ'", "char(0)") << true;
    QTest::newRow("income, NUL inside") << entry("'賞与'||char(0)||'X'", "''", "''", "''") << true;
    QTest::newRow("income, NUL alone") << entry("char(0)", "''", "''", "''") << true;
    QTest::newRow("names, control characters")
        << entry("'賞与'||char(27)", "'米'||char(7)", "char(13,10)||'ｼｮｸﾋ'", "'VISA'||char(127)") << true;
    QTest::newRow("names, bytes that are no UTF-8, each its own name")
        << entry("CAST(x'FF' AS TEXT)", "CAST(x'C0B0' AS TEXT)", "CAST(x'FE' AS TEXT)", "CAST(x'E8B3' AS TEXT)") + "," +
               entry("CAST(x'FE' AS TEXT)", "CAST(x'FF' AS TEXT)", "CAST(x'FF' AS TEXT)", "CAST(x'FF' AS TEXT)") + "," +
               entry("''", "CAST(x'EFBFBD' AS TEXT)", "CAST(x'EFBFBD' AS TEXT)", "''")
        << true;
    QTest::newRow("description, a blob") << entry("''", "'米'", "x'EFBDBCEFBDAEEFBDB8EFBE8B'", "'VISA'") << false;
    QTest::newRow("expense, a blob") << entry("''", "x'E7B1B3'", "'ｼｮｸﾋ'", "'VISA'") << false;
    QTest::newRow("income, a blob") << entry("x'E8B39EE4B88E'", "''", "''", "''") << false;
    QTest::newRow("payment of an income, a blob") << entry("'賞与'", "''", "''", "x'00'") << true;
    QTest::newRow("expense of an income, none") << entry("'賞与'", "NULL", "''", "''") << true;
    // Numbers: a multiple of 1/1024 is kept up to the magnitudes the sums
    // add exactly; what lies beyond them the engine itself judges.
    const auto amounts = [](const QString& quantity, const QString& amount) {
        return "('20240101','','米',1," + quantity + "," + amount + ",'ｼｮｸﾋ','VISA')";
    };
    QTest::newRow("amount, a large multiple of 1/1024") << amounts("1", "2199023255552.5") << true;
    QTest::newRow("amount, a small negative step") << amounts("1", "-0.0009765625") << true;
    QTest::newRow("amount, far below a step") << amounts("1", "1e-300") << false;
    QTest::newRow("amount, past the magnitudes") << amounts("1", "4398046511104.5") << false;
    QTest::newRow("quantity, past the magnitudes, odd") << amounts("4503599627370497.0", "1") << false;
    QTest::newRow("quantity, a text") << amounts("'abc'", "1") << false;
}

void TestKeptSums::oddTextsAreKeptAsTheStatementsTakeThem()
{
    QFETCH(QString, rows);
    QFETCH(bool, usable);
    {
        OutsideConnection outside;
        outside.exec(("INSERT INTO ルバノ3 VALUES " + rows).toUtf8().constData());
    }
    QCOMPARE(sumsUsable(), usable);
    COMPARE_SUMS_WITH_LEDGER();
    // Periods that take in the odd rows' day and periods that end on it or
    // start after it, with the filters of the table and on the odd names
    // as they read back.
    const std::vector<Period> periods = {{"00000000", "99999999"}, {"20240101", "20240101"}, {"20231231", "20240101"},
                                         {"20240102", "20241231"}, {"20240101", "20241231"}};
    std::vector<ledger::CategoryNames> filters = {{}};
    for (const QVariantList& row : fixture_->rows("SELECT 適用,収入,支出,支払 FROM ルバノ3 ORDER BY rowid DESC LIMIT 3"))
        filters.push_back({.description = row[0].toString(), .income = row[1].toString(), .expense = row[2].toString(),
                           .payment = row[3].toString()});
    const QString nul(QChar(0)), unreadable(QChar::ReplacementCharacter);
    const std::pair<ledger::MasterKind, QStringList> names[] = {
        {ledger::Description, {u8("ｼｮｸﾋ"), u8("ｼｮｸﾋ") + nul + u8("X"), u8("ｼｮｸﾋ") + nul, nul, unreadable}},
        {ledger::Expense, {u8("米"), u8("米") + nul + u8("X"), nul, unreadable}},
        {ledger::Income, {u8("賞与"), u8("賞与") + nul + u8("X"), nul, unreadable}},
        {ledger::Payment, {u8("VISA"), nul}},
    };
    for (const auto& [kind, list] : names)
        for (const QString& name : list)
            filters.push_back(only(kind, name));
    store::Connection db(ledger::Shared().DbFileName);
    for (const Period& p : periods) {
        const auto kept = data::KeptSums::of(db, ledger::SharedLedgerFile(), p.start, p.end);
        QCOMPARE(kept.has_value(), usable);
        for (const ledger::CategoryNames& f : filters) {
            const data::PeriodTotals ours = ledger::ComputePeriodTotals(p.start, p.end, f);
            const data::PeriodTotals plain = testing::referenceTotals(db, p.start, p.end, f);
            const QByteArray what = describe(p, f).toUtf8().toPercentEncoding(" |[]-");
            QVERIFY2(bits(ours.expenseQuantity) == bits(plain.expenseQuantity), what);
            QVERIFY2(bits(ours.expenseAmount) == bits(plain.expenseAmount), what);
            QVERIFY2(bits(ours.incomeAmount) == bits(plain.incomeAmount), what);
        }
        if (!kept)
            continue;
        // The groups by name, each name by its bytes.
        compareGroupsWithStatements(db, *kept, p);
    }
}

void TestKeptSums::oddTriggerNamesAreReplacedAtStartUp_data()
{
    // Triggers named after the sums, as an older form or another tool may
    // have left them, under names that need quoting.
    QTest::addColumn<QString>("quotedName");
    QTest::newRow("a space") << u8("\"ルバノ3_集計_旧 形\"");
    QTest::newRow("a double quote") << u8("\"ルバノ3_集計_\"\"旧\"\"\"");
    QTest::newRow("a single quote") << u8("\"ルバノ3_集計_it's\"");
    QTest::newRow("a statement after it") << u8("\"ルバノ3_集計_x; DROP TABLE 設定\"");
    QTest::newRow("a closing word and a comment") << u8("[ルバノ3_集計_ END --]");
}

void TestKeptSums::oddTriggerNamesAreReplacedAtStartUp()
{
    QFETCH(QString, quotedName);
    {
        OutsideConnection outside;
        outside.exec(("CREATE TRIGGER " + quotedName +
                      " AFTER INSERT ON ルバノ3 BEGIN UPDATE ルバノ3_集計 SET 件数=件数+1 WHERE 区分=9; END")
                         .toUtf8()
                         .constData());
        outside.exec("INSERT INTO ルバノ3 VALUES ('20240505','','米',1,1,1,'ｼｮｸﾋ','VISA')");
    }
    const auto triggers = [&] {
        return fixture_->column("SELECT name FROM sqlite_master WHERE type='trigger' ORDER BY name");
    };
    QCOMPARE(triggers().size(), 7);  // the sums', the sums by combinations' and the odd one
    testing::ScriptedInteraction ui;
    QVERIFY(ledger::OpenLedgerDatabase());
    QVERIFY(ui.shown.isEmpty());
    QVERIFY(ledger::Shared().LedgerAidsKept);
    QCOMPARE(triggers(), (QStringList{u8("ルバノ3_組集計_削除"), u8("ルバノ3_組集計_変更"), u8("ルバノ3_組集計_追加"),
                                      u8("ルバノ3_集計_削除"), u8("ルバノ3_集計_変更"), u8("ルバノ3_集計_追加")}));
    QCOMPARE(fixture_->column("SELECT count(*) FROM sqlite_master WHERE name='設定'"), QStringList{"1"});
    {
        store::Connection db(ledger::Shared().DbFileName);
        QVERIFY(store::ledgerAidsInPlace(db, ledger::Shared().LedgerTable));  // the next start finds them in place
    }
    QVERIFY(sumsUsable());
    COMPARE_SUMS_WITH_LEDGER();
    compareTotalsWithStatements({{"20240101", "20241231"}});
}

void TestKeptSums::aFailingRebuildAtStartUpIsToldAndTheProgramGoesOn()
{
    // A view under the name of the sums: the sums cannot be made afresh.
    {
        OutsideConnection outside;
        outside.exec("DROP TABLE ルバノ3_集計; CREATE VIEW ルバノ3_集計 AS SELECT 1 AS 区分");
    }
    testing::ScriptedInteraction ui;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("DROP VIEW"));  // the engine's own words
    QVERIFY(ledger::OpenLedgerDatabase());
    QCOMPARE(ui.shown.size(), 1);
    QVERIFY2(ui.shown[0].startsWith(u8("ルバノ.MDB の集計と一覧用の索引を作り直せませんでした。")), qPrintable(ui.shown[0]));
    QVERIFY(!ui.endStatus);
    QVERIFY(!ledger::Shared().LedgerAidsKept);
    // Nothing of the rebuild is left; the figures come from the ledger.
    QCOMPARE(fixture_->column("SELECT type FROM sqlite_master WHERE name='ルバノ3_集計'"), QStringList{"view"});
    // The triggers of the sums and of the sums by combinations as they were.
    QCOMPARE(fixture_->column("SELECT count(*) FROM sqlite_master WHERE type='trigger'"), QStringList{"6"});
    compareTotalsWithStatements({{"20240101", "20241231"}});
}

QTEST_GUILESS_MAIN(TestKeptSums)
#include "test_keptsums.moc"
