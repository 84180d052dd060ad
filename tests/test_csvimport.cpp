// Importing entries from a CSV file: the plan of what would be added,
// refused (with the line and the entry row's reason), already in the
// ledger or repeated within the file; its rows stored as one step that one
// undo takes back, the names added to their masters, the kept sums exact,
// a failure in the middle leaving the file as it was; a statement's
// mapping remembered for its header.
#include "KeptSumsCheck.h"
#include "LedgerFixture.h"
#include "app/LedgerApp.h"
#include "app/SharedLedgerFile.h"
#include "core/CodePage932.h"
#include "data/History.h"
#include "data/ImportApply.h"
#include "data/ImportPlan.h"
#include "store/Connection.h"
#include "store/DbError.h"
#include "store/TestHooks.h"

#include <QtTest>

#include <bit>

using data::ImportStatus;
using testing::Entry;
using testing::LedgerFixture;

namespace {

const QByteArray kMark("\xEF\xBB\xBF");
const QString kOwnHeader = "日付,収入,支出,単価,個数,金額,適用,支払\r\n";

const std::vector<Entry> kLedgerRows = {
    {"20261201", "", "ﾀﾞｲｺﾝ", 100, 2, 200, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"},
    {"20261202", "ｷｭｳﾘｮｳ", "", 300000, 1, 300000, "ｼｭｳﾆｭｳ", ""},
};

QString statusText(ImportStatus s)
{
    switch (s) {
    case ImportStatus::ToAdd: return "add";
    case ImportStatus::Refused: return "refused";
    case ImportStatus::InLedger: return "in ledger";
    case ImportStatus::Repeated: return "repeated";
    case ImportStatus::Combined: return "combined";
    }
    return {};
}

// Each row of a plan as "line status[ reason][ =line]".
QStringList described(const data::ImportPlan& plan)
{
    QStringList out;
    for (const auto& row : plan.rows) {
        QString s = QString::number(row.line) + " " + statusText(row.status);
        if (!row.reason.isEmpty())
            s += " " + row.reason;
        if (row.sameAs)
            s += " =" + QString::number(row.sameAs);
        out << s;
    }
    return out;
}

QString bits(double v) { return QString::number(std::bit_cast<quint64>(v), 16); }

QString entryText(const Entry& e)
{
    return QStringList{e.date, e.income, e.expense, bits(e.unitPrice), bits(e.quantity), bits(e.amount),
                       e.description, e.payment}
        .join("|");
}

// Every row of the ledger and the masters, numbers by their bits.
QStringList fileRows()
{
    QStringList out;
    store::Connection db(ledger::Shared().DbFileName);
    for (store::Query q = db.select("SELECT 日付,収入,支出,単価,個数,金額,適用,支払 FROM " +
                                    ledger::Shared().LedgerTable + " ORDER BY rowid");
         !q.atEnd(); q.next())
        out << entryText({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble(),
                          q.value(4).toDouble(), q.value(5).toDouble(), q.value(6).toString(), q.value(7).toString()});
    for (const QString& master : {"収入", "支出", "適用", "支払"})
        for (store::Query q = db.select("SELECT * FROM " + master + " ORDER BY rowid"); !q.atEnd(); q.next())
            out << master + ": " + q.value(0).toString() + "|" + q.value(1).toString();
    return out;
}

}  // namespace

class TestCsvImport : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        fixture_.emplace();
        fixture_->createEmptyLedger();
        fixture_->insert(kLedgerRows);
    }
    void cleanup()
    {
        store::testing::failAtStatement(0);
        fixture_.reset();
    }

    void rowsAreCheckedAsTheEntryRowChecks_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fine") << "2024/12/31,,ﾀﾞｲｺﾝ,100,2,200,ｼｮｸﾋ," << "2 add";
        QTest::newRow("no real day") << "2023/2/29,,ﾀﾞｲｺﾝ,100,2,200,ｼｮｸﾋ," << "2 refused 日付が誤っています";
        QTest::newRow("no year") << "12/31,,ﾀﾞｲｺﾝ,100,2,200,ｼｮｸﾋ," << "2 refused 日付に年がありません";
        QTest::newRow("neither income nor expense")
            << "20241231,,,100,2,200,ｼｮｸﾋ," << "2 refused 収入か支出のいずれかを必ず入力して下さい";
        QTest::newRow("both") << "20241231,ｷｭｳﾘｮｳ,ﾀﾞｲｺﾝ,100,2,200,ｼｮｸﾋ,"
                              << "2 refused 収入か支出のいずれかを入力して下さい";
        QTest::newRow("no unit price") << "20241231,,ﾀﾞｲｺﾝ,,2,200,ｼｮｸﾋ," << "2 refused 金額を必ず入力して下さい";
        QTest::newRow("no quantity") << "20241231,,ﾀﾞｲｺﾝ,100,,200,ｼｮｸﾋ," << "2 refused 個数を必ず入力して下さい";
        QTest::newRow("no description") << "20241231,,ﾀﾞｲｺﾝ,100,2,200,," << "2 refused 適用を必ず入力して下さい";
        QTest::newRow("blank description") << "20241231,,ﾀﾞｲｺﾝ,100,2,200,\"  \"," << "2 refused 適用を必ず入力して下さい";
        QTest::newRow("unit price no number") << "20241231,,ﾀﾞｲｺﾝ,abc,2,200,ｼｮｸﾋ," << "2 refused 数値のみ入力可能です";
        QTest::newRow("amount no number") << "20241231,,ﾀﾞｲｺﾝ,100,2,x,ｼｮｸﾋ," << "2 refused 数値のみ入力可能です";
        QTest::newRow("amount beyond double")
            << "20241231,,ﾀﾞｲｺﾝ,1e300,1e300,,ｼｮｸﾋ," << "2 refused 数値のみ入力可能です";
        QTest::newRow("too few fields") << "20241231,,ﾀﾞｲｺﾝ,100" << "2 refused 項目の数が4個あります（8個のはずです）";
        QTest::newRow("too many fields")
            << "20241231,,ﾀﾞｲｺﾝ,100,2,200,ｼｮｸﾋ,,x" << "2 refused 項目の数が9個あります（8個のはずです）";
        QTest::newRow("in the ledger") << "20261201,,ﾀﾞｲｺﾝ,100,2,999,ｼｮｸﾋ,ｹﾞﾝｷﾝ" << "2 in ledger";
        QTest::newRow("differs in payment only") << "20261201,,ﾀﾞｲｺﾝ,100,2,200,ｼｮｸﾋ,ｶｰﾄﾞ" << "2 add";
        QTest::newRow("ledger's date in another form") << "2026/12/01,,ﾀﾞｲｺﾝ,100,2,200,ｼｮｸﾋ,ｹﾞﾝｷﾝ" << "2 in ledger";
    }
    void rowsAreCheckedAsTheEntryRowChecks()
    {
        QFETCH(QString, row);
        QFETCH(QString, expected);
        const auto plan = data::PlanImport(ledger::SharedLedgerFile(), (kOwnHeader + row + "\r\n").toUtf8());
        QVERIFY(!plan.refusal);
        QCOMPARE(described(plan), QStringList{expected});
    }

    // A refused row keeps its line in the file, counted past line breaks
    // inside quoted fields and past empty lines.
    void refusedRowsKeepTheirLines()
    {
        const QString text = kOwnHeader + "20241201,,ﾀﾞｲｺﾝ,100,1,100,\"two\r\nlines\",\r\n\r\n" +
                             "20241202,,ﾀﾞｲｺﾝ,100,1,100,,\r\n";
        const auto plan = data::PlanImport(ledger::SharedLedgerFile(), text.toUtf8());
        QCOMPARE(described(plan), (QStringList{"2 add", "5 refused 適用を必ず入力して下さい"}));
    }

    void theFileIsReadInItsEncodingAndSeparator_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QChar>("separator");
        const QString rows = "20241231,,ﾀﾞｲｺﾝ,100,2,200,ｼｮｸﾋ,現金\r\n";
        QTest::newRow("utf-8 with mark") << kMark + (kOwnHeader + rows).toUtf8() << QChar(',');
        QTest::newRow("shift_jis")
            << std::get<QByteArray>(ledger::EncodeCodePage932(kOwnHeader + rows)) << QChar(',');
        QString tabbed = kOwnHeader + rows;
        tabbed.replace(',', '\t');
        QTest::newRow("tabs") << tabbed.toUtf8() << QChar('\t');
    }
    void theFileIsReadInItsEncodingAndSeparator()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QChar, separator);
        const auto plan = data::PlanImport(ledger::SharedLedgerFile(), bytes);
        QVERIFY(!plan.refusal);
        QCOMPARE(plan.separator, separator);
        QCOMPARE(plan.rows.size(), size_t(1));
        QCOMPARE(entryText(plan.rows[0].entry), entryText({"20241231", "", "ﾀﾞｲｺﾝ", 100, 2, 200, "ｼｮｸﾋ", "現金"}));
    }

    void aFileOfNoKnownEncodingIsRefused()
    {
        const auto plan = data::PlanImport(ledger::SharedLedgerFile(), QByteArray("a,b\r\n\x81\x20,1\r\n"));
        QCOMPARE(plan.refusal.value_or(QString()), QString("ファイルの文字コードがUTF-8でもShift_JISでもありません"));
        QVERIFY(plan.rows.empty());
    }

    // A bank's statement: withdrawals become expenses, deposits incomes,
    // named by 摘要, each of unit price = the amount and quantity 1.
    void aStatementGivesExpensesAndIncomes()
    {
        const QString text = "取引日,摘要,出金,入金,残高\r\n"
                             "2024/12/01,ｺﾝﾋﾞﾆ,\"1,280\",,98720\r\n"
                             "2024/12/02,ｷｭｳﾘｮｳ,0,\"¥250,000\",348720\r\n"
                             "2024/12/03,ﾍﾝｷﾝ,△300,,348420\r\n"
                             "2024/12/04,ｺﾝﾋﾞﾆ,500,600,0\r\n"
                             "2024/12/05,ｺﾝﾋﾞﾆ,,,0\r\n";
        auto plan = data::PlanImport(ledger::SharedLedgerFile(), text.toUtf8());
        QVERIFY(!plan.mappingRemembered);
        QCOMPARE(described(plan), (QStringList{"2 add", "3 add", "4 add", "5 refused 収入か支出のいずれかを入力して下さい",
                                               "6 refused 収入か支出のいずれかを必ず入力して下さい"}));
        QCOMPARE(entryText(plan.rows[0].entry), entryText({"20241201", "", "ｺﾝﾋﾞﾆ", 1280, 1, 1280, "ｺﾝﾋﾞﾆ", ""}));
        QCOMPARE(entryText(plan.rows[1].entry),
                 entryText({"20241202", "ｷｭｳﾘｮｳ", "", 250000, 1, 250000, "ｷｭｳﾘｮｳ", ""}));
        QCOMPARE(entryText(plan.rows[2].entry), entryText({"20241203", "", "ﾍﾝｷﾝ", -300, 1, -300, "ﾍﾝｷﾝ", ""}));

        // Fixed names chosen in the mapping, and the payment method: the
        // mapping is remembered for the header when the import is stored.
        plan.mapping.categoryName = ledger::ImportMapping::kNone;
        plan.mapping.expenseName = "ｼｮｸﾋ";
        plan.mapping.incomeName = "ｷｭｳﾘｮｳ";
        plan.mapping.paymentText = "ｷﾞﾝｺｳ";
        const auto mapping = plan.mapping;
        plan = data::PlanImport(ledger::SharedLedgerFile(), text.toUtf8(), {.mapping = mapping});
        QCOMPARE(entryText(plan.rows[0].entry), entryText({"20241201", "", "ｼｮｸﾋ", 1280, 1, 1280, "ｺﾝﾋﾞﾆ", "ｷﾞﾝｺｳ"}));
        QCOMPARE(data::ApplyImport(ledger::SharedLedgerFile(), plan, "/tmp/meisai.csv").added, 3);

        const QString next = "取引日,摘要,出金,入金,残高\r\n2025/01/10,ﾃﾞﾝｷ,\"8,000\",,0\r\n";
        plan = data::PlanImport(ledger::SharedLedgerFile(), next.toUtf8());
        QVERIFY(plan.mappingRemembered);
        QCOMPARE(plan.mapping, mapping);
        QCOMPARE(entryText(plan.rows[0].entry), entryText({"20250110", "", "ｼｮｸﾋ", 8000, 1, 8000, "ﾃﾞﾝｷ", "ｷﾞﾝｺｳ"}));
    }

    // A file of one amount column: the amount is the unit price of quantity 1.
    void anAmountAloneIsTheUnitPriceOfOne()
    {
        ledger::ImportMapping m;
        m.date = 0;
        m.expense = 1;
        m.amount = 2;
        m.description = 1;
        const auto plan = data::PlanImport(ledger::SharedLedgerFile(), QString("20241201,ﾊﾟﾝ,\"1,000\"\r\n").toUtf8(),
                                           {.mapping = m, .firstLineIsHeader = false});
        QCOMPARE(described(plan), QStringList{"1 add"});
        QCOMPARE(entryText(plan.rows[0].entry), entryText({"20241201", "", "ﾊﾟﾝ", 1000, 1, 1000, "ﾊﾟﾝ", ""}));
    }

    // Two equal purchases on one day are one identity: the second is shown,
    // never dropped, and combining makes one entry of both quantities.
    void repeatedRowsAreShownAndCombined()
    {
        const QString text = kOwnHeader + "20241201,,ﾊﾟﾝ,150,1,150,ｼｮｸﾋ,\r\n" + "20241201,,ﾊﾟﾝ,150,1,150,ｼｮｸﾋ,\r\n" +
                             "20241201,,ﾊﾟﾝ,150,2,300,ｼｮｸﾋ,\r\n" + "20241202,,ﾊﾟﾝ,150,1,150,ｼｮｸﾋ,\r\n" +
                             "20241201,,ﾊﾟﾝ,150,1,150,ｼｮｸﾋ,\r\n";
        auto plan = data::PlanImport(ledger::SharedLedgerFile(), text.toUtf8());
        QCOMPARE(described(plan), (QStringList{"2 add", "3 repeated =2", "4 add", "5 add", "6 repeated =2"}));
        // The three purchases of line 2's identity make quantity 3, which
        // line 4 does not have: both stay.
        data::CombineRepeatedRows(ledger::SharedLedgerFile(), plan);
        QCOMPARE(described(plan), (QStringList{"2 add", "3 combined =2", "4 add", "5 add", "6 combined =2"}));
        QCOMPARE(entryText(plan.rows[0].entry), entryText({"20241201", "", "ﾊﾟﾝ", 150, 3, 450, "ｼｮｸﾋ", ""}));
        const auto before = fileRows();
        QCOMPARE(data::ApplyImport(ledger::SharedLedgerFile(), plan, "pan.csv").added, 3);
        QCOMPARE(fileRows().size() - before.size(), 3 + 1);  // three entries, and ﾊﾟﾝ in the expense master
        // No money lost: the file's 900 yen are all in the ledger.
        store::Connection db(ledger::Shared().DbFileName);
        QCOMPARE(db.select("SELECT SUM(金額) FROM " + ledger::Shared().LedgerTable + " WHERE 支出='ﾊﾟﾝ'").value(0).toDouble(),
                 900.0);
    }

    // A combined entry that the ledger already holds is marked so.
    void aCombinedRowMayMeetTheLedger()
    {
        fixture_->insert({{"20241201", "", "ﾊﾟﾝ", 150, 2, 300, "ｼｮｸﾋ", ""}});
        const QString text = kOwnHeader + "20241201,,ﾊﾟﾝ,150,1,150,ｼｮｸﾋ,\r\n" + "20241201,,ﾊﾟﾝ,150,1,150,ｼｮｸﾋ,\r\n";
        auto plan = data::PlanImport(ledger::SharedLedgerFile(), text.toUtf8());
        data::CombineRepeatedRows(ledger::SharedLedgerFile(), plan);
        QCOMPARE(described(plan), (QStringList{"2 in ledger", "3 combined =2"}));
    }

    // The own export comes back to the last bit, its names to their masters,
    // the sums exact; one undo takes it all back, one redo makes it again.
    void anImportIsOneStepOfTheHistory()
    {
        const QString text = kOwnHeader + "20241201,,ｷｸｲﾓ,0.1,3,0.30000000000000004,ﾔｻｲﾙｲ,ｷﾞﾌﾄｹﾝ\r\n" +
                             "20270105,ｻﾞｯｼｭｳﾆｭｳ,,0.3333333333333333,7,2.333333333333333,\"a,\"\"b\"\"\r\nc\",\r\n" +
                             "20261201,,ﾀﾞｲｺﾝ,100,2,200,ｼｮｸﾋ,ｹﾞﾝｷﾝ\r\n" + "bad,,ﾀﾞｲｺﾝ,100,2,200,ｼｮｸﾋ,\r\n";
        const auto before = fileRows();
        const auto plan = data::PlanImport(ledger::SharedLedgerFile(), text.toUtf8());
        QCOMPARE(described(plan), (QStringList{"2 add", "3 add", "5 in ledger", "6 refused 日付が誤っています"}));
        const auto outcome = data::ApplyImport(ledger::SharedLedgerFile(), plan, "/home/u/家計.csv");
        QCOMPARE(outcome.added, 2);
        QCOMPARE(outcome.earliest, std::optional<QString>("20241201"));
        QCOMPARE(outcome.latest, std::optional<QString>("20270105"));
        const auto after = fileRows();
        QVERIFY(after.contains(entryText({"20241201", "", "ｷｸｲﾓ", 0.1, 3, 0.30000000000000004, "ﾔｻｲﾙｲ", "ｷﾞﾌﾄｹﾝ"})));
        QVERIFY(after.contains(
            entryText({"20270105", "ｻﾞｯｼｭｳﾆｭｳ", "", 1.0 / 3, 7, 2.333333333333333, "a,\"b\"\r\nc", ""})));
        for (const QString& name : {"支出: ｷｸｲﾓ|", "適用: ﾔｻｲﾙｲ|", "支払: ｷﾞﾌﾄｹﾝ|", "収入: ｻﾞｯｼｭｳﾆｭｳ|"}) {
            QVERIFY2(!before.contains(name), qPrintable(name));
            QVERIFY2(after.contains(name), qPrintable(name));
        }
        COMPARE_SUMS_WITH_LEDGER();

        const auto file = ledger::SharedLedgerFile();
        QCOMPARE(data::UndoStepName(file), std::optional<QString>("取込 家計.csv 2件"));
        QCOMPARE(data::UndoStep(file).kind, data::StepOutcome::Done);
        QCOMPARE(fileRows(), before);
        COMPARE_SUMS_WITH_LEDGER();
        QCOMPARE(data::RedoStep(file).kind, data::StepOutcome::Done);
        QCOMPARE(fileRows(), after);
        COMPARE_SUMS_WITH_LEDGER();
    }

    // The imported rows follow the ledger's rows in the file's order,
    // whatever their dates, as if each had been entered in turn.
    void rowsEnterInTheFilesOrder()
    {
        const QStringList rows = {"20241203,,ｷｸｲﾓ,100,1,100,ｼｮｸﾋ,ｹﾞﾝｷﾝ", "20270105,,ﾀﾞｲｺﾝ,200,1,200,ｼｮｸﾋ,ｹﾞﾝｷﾝ",
                                  "20241203,,ﾆﾝｼﾞﾝ,300,1,300,ｼｮｸﾋ,ｹﾞﾝｷﾝ", "20200101,,ｺﾞﾎﾞｳ,400,1,400,ｼｮｸﾋ,ｹﾞﾝｷﾝ"};
        const auto before = fileRows();
        const auto plan = data::PlanImport(ledger::SharedLedgerFile(), (kOwnHeader + rows.join("\r\n") + "\r\n").toUtf8());
        QCOMPARE(data::ApplyImport(ledger::SharedLedgerFile(), plan, "順.csv").added, 4);
        const auto after = fileRows();
        const qsizetype entriesBefore = kLedgerRows.size();
        QCOMPARE(after.mid(0, entriesBefore), before.mid(0, entriesBefore));
        QStringList expected;
        for (const QString& row : rows) {
            const QStringList f = row.split(',');
            expected << entryText({f[0], f[1], f[2], f[3].toDouble(), f[4].toDouble(), f[5].toDouble(), f[6], f[7]});
        }
        QCOMPARE(after.mid(entriesBefore, rows.size()), expected);
        COMPARE_SUMS_WITH_LEDGER();
    }

    // A failure at any statement of the import leaves the file as it was:
    // no entry, no master name, no remembered mapping, no history step.
    void aFailureInTheMiddleLeavesTheLedgerUnchanged_data()
    {
        QTest::addColumn<int>("failing");
        for (int n : {1, 2, 5, 12, 20, 24, 40, 55})
            QTest::newRow(qPrintable(QString("statement %1").arg(n))) << n;
    }
    void aFailureInTheMiddleLeavesTheLedgerUnchanged()
    {
        QFETCH(int, failing);
        QString text = "取引日,摘要,出金,入金\r\n";
        for (int i = 1; i <= 9; ++i)
            text += "2024/12/" + QString::number(i) + ",ﾐｾ" + QString::number(i) + "," + QString::number(i * 1000) + ",\r\n";
        const auto file = ledger::SharedLedgerFile();
        const auto plan = data::PlanImport(file, text.toUtf8());
        QCOMPARE(plan.count(ImportStatus::ToAdd), 9);
        const auto before = fileRows();
        store::testing::failAtStatement(failing);
        QVERIFY_THROWS_EXCEPTION(store::DbError, data::ApplyImport(file, plan, "x.csv"));
        store::testing::failAtStatement(0);
        QCOMPARE(fileRows(), before);
        QCOMPARE(data::UndoStepName(file), std::nullopt);
        QVERIFY(!data::PlanImport(file, text.toUtf8()).mappingRemembered);
        COMPARE_SUMS_WITH_LEDGER();
    }

    // Rows the ledger came to hold after the plan was made are skipped.
    void rowsWrittenMeanwhileAreSkipped()
    {
        const auto file = ledger::SharedLedgerFile();
        const auto plan = data::PlanImport(file, (kOwnHeader + "20241201,,ﾊﾟﾝ,150,1,150,ｼｮｸﾋ,\r\n").toUtf8());
        fixture_->insert({{"20241201", "", "ﾊﾟﾝ", 150, 1, 150, "ｼｮｸﾋ", ""}});
        const auto outcome = data::ApplyImport(file, plan, "x.csv");
        QCOMPARE(outcome.added, 0);
        QCOMPARE(outcome.inLedgerSince, 1);
        QCOMPARE(fixture_->column("SELECT COUNT(*) FROM " + ledger::Shared().LedgerTable + " WHERE 支出='ﾊﾟﾝ'"),
                 QStringList{"1"});
    }

private:
    std::optional<LedgerFixture> fixture_;
};

QTEST_MAIN(TestCsvImport)
#include "test_csvimport.moc"
