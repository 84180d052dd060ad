// The sums kept beside the ledger: the figures read from them are those of
// the plain statements over the ledger to the last bit, and the sums stay
// what a fresh making from the ledger gives, whatever writes the file.
#include "AnalysisReference.h"
#include "LedgerFixture.h"
#include "OldLedgerFile.h"
#include "app/KeptSums.h"
#include "app/LedgerApp.h"
#include "app/OpenLedger.h"
#include "app/Period.h"
#include "store/Connection.h"
#include "store/JapaneseCollation.h"
#include "store/LedgerAids.h"
#include "store/LedgerSummary.h"

#include <QDate>
#include <QtTest>

#include <sqlite3.h>

#include <bit>
#include <random>

using testing::Entry;
using testing::LedgerFixture;

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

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

// Every row of the sums in key order, the numbers by their bits.
QStringList sumRows(store::Connection& db)
{
    QStringList out;
    for (store::Query q = db.select("SELECT 区分,段,期間,名前,件数,個数,金額 FROM ルバノ3_集計 ORDER BY 区分,段,期間,名前");
         !q.atEnd(); q.next())
        out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                   .arg(q.value(0).toInt())
                   .arg(q.value(1).toInt())
                   .arg(q.value(2).toString(), q.value(3).toString())
                   .arg(q.value(4).toLongLong())
                   .arg(bits(q.value(5).toDouble()), 0, 16)
                   .arg(bits(q.value(6).toDouble()), 0, 16);
    return out;
}

// The sums as they are, and as a fresh making from the ledger gives them
// (made inside a transaction that is then undone).
std::pair<QStringList, QStringList> keptAndMadeAfresh()
{
    store::Connection db(ledger::Shared().DbFileName);
    const QStringList kept = sumRows(db);
    store::Transaction t(db);
    store::BuildLedgerSummary(db, ledger::Shared().LedgerTable);
    return {kept, sumRows(db)};
}

#define COMPARE_SUMS_WITH_LEDGER()                         \
    do {                                                   \
        const auto [kept, afresh] = keptAndMadeAfresh();   \
        QVERIFY(!afresh.isEmpty());                        \
        QCOMPARE(kept, afresh);                            \
    } while (false)

bool sumsUsable()
{
    store::Connection db(ledger::Shared().DbFileName);
    return store::SummaryUsable(db, ledger::Shared().LedgerTable);
}

struct Period {
    QString start, end;
};
const std::vector<Period> kPeriods = {
    {"00000000", "99999999"}, {"20231215", "20260120"}, {"20240101", "20241231"}, {"20240115", "20240115"},
    {"20240201", "20240229"}, {"20240131", "20240301"}, {"20231220", "20250110"}, {"20240300", "20240399"},
    {"20250101", "20241231"}, {"20300101", "20301231"}, {"20240000", "20249999"}, {"20231231", "20260101"},
};

ledger::CategoryNames only(ledger::MasterKind kind, const QString& name)
{
    ledger::CategoryNames f;
    f[kind] = name;
    return f;
}

// No filter, each filter alone (with names tied in the Japanese order, an
// unknown one and a blank one), and two at once.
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
            const ledger::PeriodTotals ours = ledger::ComputePeriodTotals(p.start, p.end, f);
            const ledger::PeriodTotals plain = testing::referenceTotals(db, p.start, p.end, f);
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

private:
    std::unique_ptr<LedgerFixture> fixture_;
    QByteArray ledgerFile_;
};

void TestKeptSums::initTestCase()
{
    LedgerFixture f;
    f.createEmptyLedger();
    f.insert(ledgerEntries(1500, 5));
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
    const auto pieces = ledger::PeriodPieces(start, end);
    // Every day of some years and the texts of no real day at the edges
    // of months and years: each lies in exactly one piece when it lies in
    // the period, in none otherwise.
    QStringList texts = {"00000000", "99999999", "20240000", "20240099", "20240100", "20241300", "20249999", "20241299"};
    for (QDate d(2023, 1, 1); d <= QDate(2026, 12, 31); d = d.addDays(1))
        texts << d.toString("yyyyMMdd");
    for (const QString& t : texts) {
        int holders = 0;
        for (const ledger::PeriodPiece& p : pieces) {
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
    for (const ledger::PeriodPiece& p : pieces)
        if (p.level == 8)
            QCOMPARE(p.low.left(6), p.high.left(6));
}

void TestKeptSums::totalsAreThoseOfThePlainStatements()
{
    {
        store::Connection db(ledger::Shared().DbFileName);
        QVERIFY(ledger::KeptSums::of(db, "20231220", "20250110"));  // the sums are what is read
    }
    std::vector<Period> periods = kPeriods;
    periods.push_back({" 20240101", "20241231 "});  // trimmed by the totals
    compareTotalsWithStatements(periods);
}

void TestKeptSums::groupsAreThoseOfThePlainStatements()
{
    using store::SumGroup;
    const std::vector<std::tuple<SumGroup, QString, QString>> groups = {
        {SumGroup::ExpensesByDescription, "適用", "支出"},
        {SumGroup::ExpensesByExpense, "支出", "支出"},
        {SumGroup::ExpensesByPayment, "支払", "支出"},
        {SumGroup::IncomesByIncome, "収入", "収入"},
    };
    store::Connection db(ledger::Shared().DbFileName);
    for (const Period& p : kPeriods) {
        const auto kept = ledger::KeptSums::of(db, p.start, p.end);
        QVERIFY(kept);
        for (const auto& [group, column, kind] : groups) {
            const auto ours = kept->groups(group);
            const auto plain = testing::referenceGroups(db, column, kind, p.start, p.end, {});
            QCOMPARE(ours.size(), plain.size());
            for (size_t i = 0; i < ours.size(); ++i) {
                QCOMPARE(ours[i].name, plain[i].name);
                QCOMPARE(bits(ours[i].sum), bits(plain[i].sum));
            }
        }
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
    QCOMPARE(store::LedgerAidsInPlace(db, ledger::Shared().LedgerTable), !madeAgain);
    QVERIFY(store::KeepLedgerAids(db, ledger::Shared().LedgerTable));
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
        store::RenameInLedger(db, ledger::Shared().LedgerTable, column, from, to);
        t.commit();
    }
    QCOMPARE(count(to), expected);
    COMPARE_SUMS_WITH_LEDGER();
    QVERIFY(sumsUsable());
}

QTEST_GUILESS_MAIN(TestKeptSums)
#include "test_keptsums.moc"
