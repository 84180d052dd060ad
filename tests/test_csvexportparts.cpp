// The export's lines made on several threads by ranges of dates: the same
// lines in the same order, ties included, as the whole statement gives
// them, whatever the parts' size, the threads' number and how far they run
// ahead; a ledger with an undated entry left whole, a stop asked for in the middle, and the file
// written through them in each encoding.
#include "LedgerFixture.h"
#include "app/SharedLedgerFile.h"
#include "data/CsvFile.h"
#include "data/CsvTables.h"
#include "data/DateParts.h"
#include "data/Listing.h"
#include "data/ParallelCsvLines.h"
#include "store/Connection.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using testing::LedgerFixture;

namespace {

constexpr int kColumns = 8;
bool isNumberColumn(int column) { return column >= 3 && column <= 5; }

// Entries over a few days with many ties in the order's keys (the same
// day, expense and payment), told apart by their description only.
void fillTiedLedger(LedgerFixture& f, int count, int days)
{
    f.insertGenerated(count, QStringLiteral("'202603'||printf('%02d',1+(i*7)%") + QString::number(days) +
                                 QStringLiteral("),'',CASE i%3 WHEN 0 THEN 'ﾀﾞｲｺﾝ' ELSE '電気' END,"
                                                "(i%5)+0.5,1+i%4,((i%5)+0.5)*(1+i%4),'第'||i||'件',"
                                                "CASE WHEN i%2=0 THEN 'ｹﾞﾝｷﾝ' ELSE NULL END"));
}

QString selectAll(const data::LedgerFile& file)
{
    return QStringLiteral("SELECT 日付,収入,支出,単価,個数,金額,適用,支払 FROM ") + file.ledger();
}

// The lines of the whole statement, one connection, one after the other.
QByteArrayList wholeLines(const data::LedgerFile& file)
{
    store::Connection db(file.fileName);
    store::Cursor rows(db, selectAll(file) + QLatin1Char(' ') + data::OrderClause(data::ByDate));
    QByteArrayList lines;
    rows.start();
    while (rows.next()) {
        QByteArray line;
        data::AppendCsvRow(line, rows, kColumns, isNumberColumn);
        lines << line;
    }
    rows.stop();
    return lines;
}

data::RowPartsPlan byDays(const data::LedgerFile& file, long long partRows)
{
    return [file, partRows](store::Connection& db) {
        return data::DateParts(db, selectAll(file), file.ledger(), data::OrderClause(data::ByDate), partRows);
    };
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestCsvExportParts : public QObject {
    Q_OBJECT
private slots:
    void linesAsTheWholeGivesThem_data();
    void linesAsTheWholeGivesThem();
    void stopsWhereTheLineSaysSo_data();
    void stopsWhereTheLineSaysSo();
    void fileAsReadInOnePiece_data();
    void fileAsReadInOnePiece();

    void cleanup() { f_.reset(); }

private:
    void makeLedger(int count, int days)
    {
        f_ = std::make_unique<LedgerFixture>();
        f_->createEmptyLedger();
        fillTiedLedger(*f_, count, days);
    }
    std::unique_ptr<LedgerFixture> f_;
};

void TestCsvExportParts::linesAsTheWholeGivesThem_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("days");
    QTest::addColumn<long long>("partRows");
    QTest::addColumn<int>("workers");
    QTest::addColumn<int>("partsAhead");
    QTest::addColumn<bool>("undated");
    QTest::newRow("a part a day") << 600 << 30 << 1LL << 4 << 8 << false;
    QTest::newRow("parts of some days") << 3000 << 28 << 400LL << 3 << 2 << false;
    QTest::newRow("one thread, one part ahead") << 2000 << 20 << 150LL << 1 << 1 << false;
    QTest::newRow("more threads than parts") << 500 << 3 << 100LL << 8 << 8 << false;
    QTest::newRow("undated entries") << 900 << 9 << 100LL << 4 << 4 << true;
}

void TestCsvExportParts::linesAsTheWholeGivesThem()
{
    QFETCH(int, count);
    QFETCH(int, days);
    QFETCH(long long, partRows);
    QFETCH(int, workers);
    QFETCH(int, partsAhead);
    QFETCH(bool, undated);
    makeLedger(count, days);
    const data::LedgerFile file = ledger::SharedLedgerFile();
    if (undated)
        f_->exec(QStringLiteral("UPDATE ルバノ3 SET 日付=NULL WHERE rowid%7=0"));
    const QByteArrayList expected = wholeLines(file);
    QCOMPARE(expected.size(), count);

    QByteArrayList lines;
    const bool inParts = data::StepLinesInParts(
        file.fileName, byDays(file, partRows), kColumns, isNumberColumn,
        [&](QByteArrayView line) {
            lines << line.toByteArray();
            return true;
        },
        {workers, partsAhead});
    // A ledger with undated entries is left to be read in one piece, and
    // nothing is handed on.
    QCOMPARE(inParts, !undated);
    QCOMPARE(lines, inParts ? expected : QByteArrayList());
}

void TestCsvExportParts::stopsWhereTheLineSaysSo_data()
{
    QTest::addColumn<int>("stopAt");
    QTest::newRow("first line") << 1;
    QTest::newRow("inside a part") << 250;
    QTest::newRow("far ahead of the threads") << 1999;
}

void TestCsvExportParts::stopsWhereTheLineSaysSo()
{
    QFETCH(int, stopAt);
    makeLedger(2000, 40);
    const data::LedgerFile file = ledger::SharedLedgerFile();
    const QByteArrayList expected = wholeLines(file);
    QByteArrayList lines;
    QVERIFY(data::StepLinesInParts(
        file.fileName, byDays(file, 50), kColumns, isNumberColumn,
        [&](QByteArrayView line) {
            lines << line.toByteArray();
            return lines.size() < stopAt;
        },
        {4, 2}));
    QCOMPARE(lines, expected.mid(0, stopAt));
}

void TestCsvExportParts::fileAsReadInOnePiece_data()
{
    QTest::addColumn<data::CsvEncoding>("encoding");
    QTest::addColumn<bool>("unencodable");
    QTest::newRow("UTF-8") << data::CsvEncoding::Utf8 << false;
    QTest::newRow("Shift_JIS") << data::CsvEncoding::CodePage932 << false;
    QTest::newRow("Shift_JIS refused in two parts") << data::CsvEncoding::CodePage932 << true;
}

// Large enough a ledger for the whole-ledger export to read it in parts;
// the same table's rows as fields, read in one piece, make the reference.
void TestCsvExportParts::fileAsReadInOnePiece()
{
    QFETCH(data::CsvEncoding, encoding);
    QFETCH(bool, unencodable);
    makeLedger(45000, 60);
    if (unencodable) {
        // Two texts no code page 932 holds, in parts far apart: the latest
        // day comes first in 日付順, so it is the one named.
        f_->exec(QStringLiteral("UPDATE ルバノ3 SET 適用='😀後' WHERE rowid=(SELECT max(rowid) FROM ルバノ3 WHERE 日付='20260301')"));
        f_->exec(QStringLiteral("UPDATE ルバノ3 SET 適用='😀先' WHERE rowid=(SELECT min(rowid) FROM ルバノ3 WHERE 日付='20260330')"));
    }
    const data::CsvTable table = data::EveryEntryCsv(ledger::SharedLedgerFile());
    data::CsvTable inOnePiece = table;
    inOnePiece.forEachLine = nullptr;
    const QString parted = QDir(f_->dir()).filePath(QStringLiteral("parts.csv"));
    const QString whole = QDir(f_->dir()).filePath(QStringLiteral("whole.csv"));
    const auto all = [](long long) { return true; };
    const data::CsvWritten a = data::WriteCsvFile(table, parted, encoding, all);
    const data::CsvWritten b = data::WriteCsvFile(inOnePiece, whole, encoding, all);
    QCOMPARE(a.outcome, b.outcome);
    QCOMPARE(a.detail, b.detail);
    QCOMPARE(a.rows, b.rows);
    QCOMPARE(readFile(parted), readFile(whole));
    if (unencodable) {
        QCOMPARE(a.outcome, data::CsvWritten::NotEncodable);
        QVERIFY2(a.detail.contains(QStringLiteral("😀先")), qPrintable(a.detail));
    } else {
        QCOMPARE(a.rows, 45000);
    }
}

QTEST_GUILESS_MAIN(TestCsvExportParts)
#include "test_csvexportparts.moc"
