// The export's lines made on several threads by parts of the order: the
// same lines in the same order, ties included, as the whole statement gives
// them, for every entry and for the listing in each sort order, with and
// without filters, whatever the parts' size, the threads' number and how
// far they run ahead; null and blank keys; a stop asked for in the middle;
// a failing part; a write between the snapshots and during the reading;
// and the files written through them in each encoding.
#include "LedgerFixture.h"
#include "app/SharedLedgerFile.h"
#include "data/CsvFile.h"
#include "data/CsvTables.h"
#include "data/Listing.h"
#include "data/OrderedParts.h"
#include "data/ParallelCsvLines.h"
#include "store/Connection.h"
#include "store/TestHooks.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using testing::LedgerFixture;

namespace {

constexpr int kColumns = 8;
bool isNumberColumn(int column) { return column >= 3 && column <= 5; }

// Entries over a few days with many ties in every order's keys: one
// description and one payment hold most entries, incomes have no expense,
// half the entries no payment (a null); rows that agree in every key told
// apart by their numbers only.
void fillTiedLedger(LedgerFixture& f, int count, int days)
{
    f.insertGenerated(count, QStringLiteral("'202603'||printf('%02d',1+(i*7)%") + QString::number(days) +
                                 QStringLiteral("),CASE WHEN i%10=0 THEN 'ｷｭｳﾘｮｳ' ELSE '' END,"
                                                "CASE WHEN i%10=0 THEN '' WHEN i%3=0 THEN 'ﾀﾞｲｺﾝ' "
                                                "WHEN i%3=1 THEN '電気' ELSE 'ガス' END,"
                                                "(i%5)+0.5,1+i%4,((i%5)+0.5)*(1+i%4),"
                                                "CASE i%4 WHEN 3 THEN '交際費' ELSE 'ｼｮｸﾋ' END,"
                                                "CASE WHEN i%2=0 THEN 'ｹﾞﾝｷﾝ' WHEN i%5=1 THEN 'ｶｰﾄﾞ' ELSE NULL END"));
}

QString selectAll(const data::LedgerFile& file)
{
    return QStringLiteral("SELECT 日付,収入,支出,単価,個数,金額,適用,支払 FROM ") + file.ledger();
}

// The statement of a listing of the whole ledger with the grid's columns,
// in `sortOrder`, with the filters given.
data::ListingQuery listingWithColumns(const data::LedgerFile& file, int sortOrder,
                                      const ledger::CategoryNames& filters)
{
    const data::DateRange range{QStringLiteral("20260301"), QStringLiteral("20260331")};
    return data::ListingColumnsQuery(file,
                                     data::PlanListing(file, range.first, range.last, filters, sortOrder, range));
}

// The lines of the whole statement, one connection, one after the other.
QByteArrayList wholeLines(const data::LedgerFile& file, const data::ListingQuery& query)
{
    store::Connection db(file.fileName);
    store::Cursor rows(db, query.sql);
    QByteArrayList lines;
    rows.start(query.values);
    while (rows.next()) {
        QByteArray line;
        data::AppendCsvRow(line, rows, kColumns, isNumberColumn);
        lines << line;
    }
    rows.stop();
    return lines;
}

data::RowPartsPlan partsOf(const data::ListingQuery& query, long long partRows)
{
    return [query, partRows](store::Connection& db, const data::RowPartSink& part) {
        return data::OrderedParts(db, query.sql, query.values, partRows, part);
    };
}

// The lines handed on in parts; none when the rows were left to be read
// in one piece.
std::optional<QByteArrayList> linesInParts(const data::LedgerFile& file, const data::RowPartsPlan& plan,
                                           const data::ParallelLines& how,
                                           const std::function<bool(int lines)>& goOn = {})
{
    QByteArrayList lines;
    const bool inParts = data::StepLinesInParts(
        file.fileName, plan, kColumns, isNumberColumn,
        [&](QByteArrayView line) {
            lines << line.toByteArray();
            return !goOn || goOn(static_cast<int>(lines.size()));
        },
        how);
    if (!inParts) {
        if (!lines.isEmpty())
            return QByteArrayList{"lines handed on, yet read in one piece"};
        return std::nullopt;
    }
    return lines;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Which statement is read: every entry in 日付順, or the listing in a sort
// order with a filter perhaps.
enum class Rows { EveryEntry, Listing };

}  // namespace

Q_DECLARE_METATYPE(Rows)

class TestCsvExportParts : public QObject {
    Q_OBJECT
private slots:
    void linesAsTheWholeGivesThem_data();
    void linesAsTheWholeGivesThem();
    void stopsWhereTheLineSaysSo_data();
    void stopsWhereTheLineSaysSo();
    void failingPartIsThrownHere();
    void writeBeforeTheSnapshotsLeavesItWhole();
    void writeDuringTheReadingIsNotSeen();
    void fileAsReadInOnePiece_data();
    void fileAsReadInOnePiece();

    void cleanup() { f_.reset(); }

private:
    data::LedgerFile makeLedger(int count, int days)
    {
        f_ = std::make_unique<LedgerFixture>();
        f_->createEmptyLedger();
        fillTiedLedger(*f_, count, days);
        return ledger::SharedLedgerFile();
    }
    std::unique_ptr<LedgerFixture> f_;
};

void TestCsvExportParts::linesAsTheWholeGivesThem_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("sortOrder");
    QTest::addColumn<QString>("filterColumn");  // the filter's master table, or none
    QTest::addColumn<QString>("filterName");
    QTest::addColumn<QString>("change");         // made to the ledger before
    QTest::addColumn<int>("count");
    QTest::addColumn<long long>("partRows");
    QTest::addColumn<int>("workers");
    QTest::addColumn<int>("partsAhead");
    QTest::addColumn<bool>("inParts");
    const QString none;
    QTest::newRow("every entry, a part a day") << Rows::EveryEntry << 0 << none << none << none << 600 << 1LL << 4
                                               << 8 << true;
    QTest::newRow("every entry, one thread ahead")
        << Rows::EveryEntry << 0 << none << none << none << 2000 << 150LL << 2 << 1 << true;
    QTest::newRow("every entry, blank dates")
        << Rows::EveryEntry << 0 << none << none << QStringLiteral("UPDATE ルバノ3 SET 日付='' WHERE rowid%7=0")
        << 900 << 100LL << 4 << 4 << true;
    // Undated entries come last in 日付順, where no bound reaches them:
    // their part steps over the dated ones.
    QTest::newRow("every entry, undated entries")
        << Rows::EveryEntry << 0 << none << none << QStringLiteral("UPDATE ルバノ3 SET 日付=NULL WHERE rowid%7=0")
        << 900 << 100LL << 4 << 4 << true;
    QTest::newRow("日付順") << Rows::Listing << 0 << none << none << none << 3000 << 170LL << 3 << 2 << true;
    // One description holds three in four entries: its rows are cut by
    // the expense, the income and the day.
    QTest::newRow("適用順") << Rows::Listing << 1 << none << none << none << 3000 << 170LL << 3 << 2 << true;
    QTest::newRow("支出順") << Rows::Listing << 2 << none << none << none << 3000 << 170LL << 4 << 3 << true;
    // Entries without a payment (nulls) come first, in one part.
    QTest::newRow("支払順") << Rows::Listing << 3 << none << none << none << 3000 << 170LL << 4 << 3 << true;
    QTest::newRow("支払順, null payments cut by day")
        << Rows::Listing << 3 << none << none << none << 3000 << 40LL << 4 << 3 << true;
    // Stored as bytes, such payments come after every text.
    QTest::newRow("支払順, payments that are no text")
        << Rows::Listing << 3 << none << none
        << QStringLiteral("UPDATE ルバノ3 SET 支払=CAST(支払 AS BLOB) WHERE rowid%11=0") << 3000 << 100LL << 4 << 3
        << true;
    // Read through the filter's index and sorted whole: the order of rows
    // that agree in every key is the sort's own, so it is read in one piece.
    QTest::newRow("日付順, description filter")
        << Rows::Listing << 0 << QStringLiteral("適用") << QStringLiteral("ｼｮｸﾋ") << none << 3000 << 170LL << 3
        << 2 << false;
    QTest::newRow("適用順, description filter")
        << Rows::Listing << 1 << QStringLiteral("適用") << QStringLiteral("ｼｮｸﾋ") << none << 3000 << 170LL << 3
        << 2 << true;
    QTest::newRow("支払順, payment filter")
        << Rows::Listing << 3 << QStringLiteral("支払") << QStringLiteral("ｹﾞﾝｷﾝ") << none << 3000 << 170LL << 3
        << 2 << true;
    // No index of 支払順 holds the description: the counts for the parts
    // would read every entry (or the engine sorts all the rows it finds
    // through the description's index), so it is read in one piece.
    QTest::newRow("支払順, description filter")
        << Rows::Listing << 3 << QStringLiteral("適用") << QStringLiteral("ｼｮｸﾋ") << none << 3000 << 170LL << 3
        << 2 << false;
    QTest::newRow("more threads than parts")
        << Rows::Listing << 2 << none << none << none << 500 << 200LL << 8 << 8 << true;
}

void TestCsvExportParts::linesAsTheWholeGivesThem()
{
    QFETCH(Rows, rows);
    QFETCH(int, sortOrder);
    QFETCH(QString, filterColumn);
    QFETCH(QString, filterName);
    QFETCH(QString, change);
    QFETCH(int, count);
    QFETCH(long long, partRows);
    QFETCH(int, workers);
    QFETCH(int, partsAhead);
    QFETCH(bool, inParts);
    const data::LedgerFile file = makeLedger(count, 27);
    if (!change.isEmpty())
        f_->exec(change);
    ledger::CategoryNames filters;
    for (ledger::MasterKind kind : ledger::kMasterKinds)
        if (ledger::MasterTable(kind) == filterColumn)
            filters[kind] = filterName;
    const data::ListingQuery query =
        rows == Rows::EveryEntry
            ? data::ListingQuery{selectAll(file) + QLatin1Char(' ') + data::OrderClause(data::ByDate), {}}
            : listingWithColumns(file, sortOrder, filters);
    const QByteArrayList expected = wholeLines(file, query);
    QVERIFY(expected.size() > 100);

    const std::optional<QByteArrayList> lines = linesInParts(file, partsOf(query, partRows), {workers, partsAhead});
    QCOMPARE(lines.has_value(), inParts);
    if (lines)
        QCOMPARE(*lines, expected);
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
    const data::LedgerFile file = makeLedger(2000, 27);
    const data::ListingQuery query = listingWithColumns(file, data::ByDescription, {});
    const QByteArrayList expected = wholeLines(file, query);
    const auto lines = linesInParts(file, partsOf(query, 50), {4, 2}, [&](int n) { return n < stopAt; });
    QVERIFY(lines);
    QCOMPARE(*lines, expected.mid(0, stopAt));
}

// A part whose read fails on its thread: the failure comes to the caller,
// after no more than the lines of the parts before it.
void TestCsvExportParts::failingPartIsThrownHere()
{
    const data::LedgerFile file = makeLedger(2000, 27);
    const data::ListingQuery query = listingWithColumns(file, data::ByExpense, {});
    const QByteArrayList expected = wholeLines(file, query);
    long long before = 0;
    int parts = 0;
    const data::RowPartsPlan plan = [&](store::Connection& db, const data::RowPartSink& part) {
        return data::OrderedParts(db, query.sql, query.values, 100, [&](data::RowPart p) {
            if (++parts == 4)
                p.sql = QStringLiteral("SELECT 無い列 FROM ルバノ3");
            else if (parts < 4)
                before += p.rows;
            return part(std::move(p));
        });
    };
    QByteArrayList lines;
    QVERIFY_THROWS_EXCEPTION(store::DbError, data::StepLinesInParts(file.fileName, plan, kColumns, isNumberColumn,
                                                                    [&](QByteArrayView line) {
                                                                        lines << line.toByteArray();
                                                                        return true;
                                                                    },
                                                                    {4, 8}));
    QVERIFY(parts >= 4);
    QVERIFY(lines.size() <= before);
    QCOMPARE(lines, expected.mid(0, lines.size()));
}

// Another connection commits after the export noted the file's state and
// while the snapshots begin: the threads might read two states of the
// file, so nothing is handed on and the rows are left to be read in one
// piece.
// Under the write-ahead log a reader does not keep a writer out, so the
// threads' snapshots may begin on either side of a commit; under the
// rollback journal the reading keeps every writer out until it ends.
void TestCsvExportParts::writeBeforeTheSnapshotsLeavesItWhole()
{
    const store::testing::FileSystemAs local(testing::kLocalFileSystem);
    const data::LedgerFile file = makeLedger(2000, 27);
    const data::ListingQuery query = listingWithColumns(file, data::ByDate, {});
    bool written = false;
    const data::RowPartsPlan plan = [&](store::Connection& db, const data::RowPartSink& part) {
        f_->exec(QStringLiteral("DELETE FROM ルバノ3 WHERE rowid%2=0"));
        written = true;
        return partsOf(query, 100)(db, part);
    };
    QCOMPARE(linesInParts(file, plan, {4, 4}), std::nullopt);
    QVERIFY(written);
    QVERIFY(linesInParts(file, partsOf(query, 100), {4, 4}));
}

// Once every thread reads the same state, a commit of another connection
// changes nothing of what is handed on.
void TestCsvExportParts::writeDuringTheReadingIsNotSeen()
{
    const store::testing::FileSystemAs local(testing::kLocalFileSystem);
    const data::LedgerFile file = makeLedger(3000, 27);
    const data::ListingQuery query = listingWithColumns(file, data::ByPayment, {});
    const QByteArrayList expected = wholeLines(file, query);
    const auto lines = linesInParts(file, partsOf(query, 100), {4, 2}, [&](int n) {
        if (n == 1)
            f_->exec(QStringLiteral("UPDATE ルバノ3 SET 適用='変更' WHERE rowid%3=0"));
        return true;
    });
    QVERIFY(lines);
    QCOMPARE(*lines, expected);
    QVERIFY(wholeLines(file, query) != expected);
}

void TestCsvExportParts::fileAsReadInOnePiece_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<data::CsvEncoding>("encoding");
    QTest::addColumn<bool>("unencodable");
    QTest::newRow("every entry, UTF-8") << Rows::EveryEntry << data::CsvEncoding::Utf8 << false;
    QTest::newRow("every entry, Shift_JIS") << Rows::EveryEntry << data::CsvEncoding::CodePage932 << false;
    QTest::newRow("every entry, Shift_JIS refused")
        << Rows::EveryEntry << data::CsvEncoding::CodePage932 << true;
    QTest::newRow("listing, UTF-8") << Rows::Listing << data::CsvEncoding::Utf8 << false;
    QTest::newRow("listing, Shift_JIS refused") << Rows::Listing << data::CsvEncoding::CodePage932 << true;
}

// Large enough a ledger for the exports to read it in parts; the same
// table's rows as fields, read in one piece, make the reference.
void TestCsvExportParts::fileAsReadInOnePiece()
{
    QFETCH(Rows, rows);
    QFETCH(data::CsvEncoding, encoding);
    QFETCH(bool, unencodable);
    const data::LedgerFile file = makeLedger(45000, 27);
    if (unencodable) {
        // Two texts no code page 932 holds, in parts far apart, the later
        // one in the listing's order in an earlier row: the first in order
        // is the one named.
        f_->exec(QStringLiteral("UPDATE ルバノ3 SET 適用='😀後' WHERE rowid=(SELECT min(rowid) FROM ルバノ3 "
                                "WHERE 日付='20260301')"));
        f_->exec(QStringLiteral("UPDATE ルバノ3 SET 適用='😀先' WHERE rowid=(SELECT max(rowid) FROM ルバノ3 "
                                "WHERE 日付='20260327')"));
    }
    const data::DateRange range{QStringLiteral("20260301"), QStringLiteral("20260331")};
    const data::CsvTable table =
        rows == Rows::EveryEntry
            ? data::EveryEntryCsv(file)
            : data::ListedEntriesCsv(file, data::PlanListing(file, range.first, range.last, {}, data::ByDate, range));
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
