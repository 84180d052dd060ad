// The export's lines written from the engine's own bytes: each field and
// number as the text functions give it, the listing's rows in the listing's
// own order (ties included) in every sort order and plan, and a text code
// page 932 cannot hold found at its entry when the file is encoded a chunk
// at a time.
#include "LedgerFixture.h"
#include "app/SharedLedgerFile.h"
#include "core/CodePage932.h"
#include "core/CsvFieldBytes.h"
#include "core/CsvFields.h"
#include "core/NumberText.h"
#include "data/CsvFile.h"
#include "data/CsvTables.h"
#include "data/Listing.h"
#include "data/ListingSource.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

#include <bit>
#include <cmath>
#include <cstdlib>

using data::CsvEncoding;
using data::CsvWritten;
using testing::LedgerFixture;

namespace {

// Opens the expected text of the listing test. The names stand in the order the rows' texts are
// joined in, and the line ends in CR LF because the comparison runs over the raw text of the file.
const QString kHeader = QStringLiteral("日付,収入,支出,単価,個数,金額,適用,支払\r\n");

// A file that cannot be opened gives empty bytes, so a missing export shows up as a mismatch with
// the expected text, which holds at least the header.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Checks the export from its smallest piece up: single fields and numbers against the text
// functions, then a listing's whole file against lines built from the grid's own texts, then what
// a refused or cancelled export reports and leaves on disk. Each test is paired with a _data
// function whose columns it fetches by name, so the names and types in the two must agree. The
// tests that write a file build their own ledger in f_, and exportPath() can be called only once
// that is done.
class TestCsvExportLines : public QObject {
    Q_OBJECT
private slots:
    void fieldBytes_data();
    void fieldBytes();
    void illFormedBytesAreLeftToTheText_data();
    void illFormedBytesAreLeftToTheText();
    void numberBytes_data();
    void numberBytes();

    void listingInItsOwnOrder_data();
    void listingInItsOwnOrder();

    void codePage932RefusalNamesItsEntry_data();
    void codePage932RefusalNamesItsEntry();

    // Qt Test calls this after each data row, also when a failed check has returned early, so no
    // ledger outlives the row that made it.
    void cleanup() { f_.reset(); }

private:
    QString exportPath() const { return QDir(f_->dir()).filePath(QStringLiteral("out.csv")); }
    std::unique_ptr<LedgerFixture> f_;
};

void TestCsvExportLines::fieldBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "ｼｮｸﾋ";
    QTest::newRow("empty") << "";
    QTest::newRow("comma") << "a,b";
    QTest::newRow("quotes") << "\"特売\" 卵";
    QTest::newRow("crlf") << "光熱費\r\n11月";
    QTest::newRow("lone carriage return") << "a\rb";
    QTest::newRow("blank first") << " 食費";
    QTest::newRow("tab last") << "a\t";
    // This blank takes three bytes in UTF-8 and the no-break space two, so looking at a field's
    // first or last byte alone would not recognise them.
    QTest::newRow("full-width blank first") << "\u3000食費";
    QTest::newRow("full-width blank last") << "食費\u3000";
    QTest::newRow("no-break space last") << "a\u00a0";
    QTest::newRow("only a blank") << " ";
    QTest::newRow("beyond the basic plane") << "😀";
    QTest::newRow("beyond the basic plane, then a blank") << "😀 ";
    // The length is given because a conversion without one would stop at the NUL and test only
    // "a".
    QTest::newRow("nul inside") << QString::fromUtf16(u"a\0b", 3);
}

void TestCsvExportLines::fieldBytes()
{
    QFETCH(QString, text);
    // The line already holds something, which shows that the field is added to it and does not
    // replace it.
    QByteArray line = "x,";
    QVERIFY(ledger::AppendCsvField(line, text.toUtf8().toStdString()));
    QCOMPARE(line, "x," + ledger::CsvField(text).toUtf8());
}

void TestCsvExportLines::illFormedBytesAreLeftToTheText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("a byte no character begins with") << QByteArray("a\xff");
    // These bytes follow the three-byte pattern and would decode to U+D800, half of a surrogate
    // pair, which UTF-8 does not allow on its own.
    QTest::newRow("a surrogate") << QByteArray("\xed\xa0\x80");
    QTest::newRow("a character cut short") << QByteArray("\xe3\x81");
    // Decoded loosely, C0 AF gives 2F, a slash, which well-formed UTF-8 writes as one byte.
    QTest::newRow("an overlong form") << QByteArray("\xc0\xaf");
}

void TestCsvExportLines::illFormedBytesAreLeftToTheText()
{
    QFETCH(QByteArray, bytes);
    QByteArray line = "x,";
    QVERIFY(!ledger::AppendCsvField(line, bytes.toStdString()));
    // A refusal has to leave the line exactly as it was, with no separator, quote or part of the
    // field added.
    QCOMPARE(line, QByteArray("x,"));
}

void TestCsvExportLines::numberBytes_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("any bit pattern") << 0;
    QTest::newRow("yen and sen") << 1;
    QTest::newRow("whole numbers") << 2;
}

// Many values of each kind: every text reads back bit for bit, carries no
// exponent, no zero before the point, and is the grid's text wherever the
// grid shows no exponent.
void TestCsvExportLines::numberBytes()
{
    QFETCH(int, kind);
    // The seed is fixed for each kind (19, 20 or 21), so a failing value comes up again on the
    // next run.
    QRandomGenerator random(19 + static_cast<quint32>(kind));
    int checked = 0;
    for (int n = 0; n < 20000; ++n) {
        double value = 0;
        // Kind 0 reaches very small, very large and negative values alike, and now and then an
        // infinity or a NaN, which the finite check below skips. Kind 1 runs from -100000.00 to
        // 99999.99, since the upper bound is exclusive. Kind 2 shifts a signed 64-bit number right
        // by 0 to 62 places, so whole numbers of every length occur: a shift of 62 leaves only -2
        // to 1.
        if (kind == 0)
            value = std::bit_cast<double>(random.generate64());
        else if (kind == 1)
            value = static_cast<double>(random.bounded(-10'000'000, 10'000'000)) / 100.0;
        else
            value = static_cast<double>(static_cast<qint64>(random.generate64()) >> random.bounded(0, 63));
        if (!std::isfinite(value))
            continue;
        const QString text = ledger::CsvNumber(value);
        const QByteArray latin = text.toLatin1();
        QVERIFY2(!text.contains(u'e') && !text.contains(u'E'), qPrintable(text));
        QVERIFY2(!text.startsWith(QStringLiteral("0.")) && !text.startsWith(QStringLiteral("-0.")), qPrintable(text));
        // Comparing the bits and not the values also tells -0.0 from 0.0, which compare as equal.
        QCOMPARE(std::bit_cast<quint64>(std::strtod(latin.constData(), nullptr)), std::bit_cast<quint64>(value));
        // Zero is left out of the comparison with the grid, as are values the grid shows with an
        // exponent. For those only the checks above apply.
        const QString grid = ledger::ExactDecimal(value);
        if (!grid.contains(u'E') && value != 0)
            QCOMPARE(text, grid);
        ++checked;
    }
    // Guards against a run that skips nearly everything and so passes without having tested much.
    QVERIFY(checked > 10000);
}

void TestCsvExportLines::listingInItsOwnOrder_data()
{
    QTest::addColumn<int>("sortOrder");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("expenseFilter");
    QTest::addColumn<QString>("descriptionFilter");
    QTest::addColumn<QString>("incomeFilter");
    QTest::addColumn<bool>("otherStatement");
    // The position in this array is the sort order handed to PlanListing, so the names have to
    // stay in the order of those numbers.
    const char* orders[] = {"日付順", "適用順", "支出順", "支払順"};
    for (int order = 0; order < 4; ++order) {
        const auto name = [&](const char* what) { return QByteArray(orders[order]) + ", " + what; };
        QTest::newRow(name("whole year")) << order << "20260101" << "20261231" << "" << "" << "" << false;
        QTest::newRow(name("a fortnight")) << order << "20260301" << "20260314" << "" << "" << "" << false;
        QTest::newRow(name("a common expense")) << order << "20260101" << "20261231" << "ﾀﾞｲｺﾝ" << "" << "" << false;
        QTest::newRow(name("a common description")) << order << "20260101" << "20261231" << "" << "ｼｮｸﾋ" << "" << false;
        QTest::newRow(name("a rare income")) << order << "20260101" << "20261231" << "" << "" << "ｷｭｳﾘｮｳ" << false;
        QTest::newRow(name("a fortnight, an expense")) << order << "20260301" << "20260314" << "電気" << "" << "" << false;
        // A statement of another form than the listing's own makes: its rows
        // are read by rowid, in its order all the same.
        QTest::newRow(name("a statement of another form"))
            << order << "20260101" << "20261231" << "ﾀﾞｲｺﾝ" << "" << "" << true;
    }
}

// Rows that agree in every key of a sort order but differ in the others,
// typed in no order: the export lists them exactly as the grid does.
void TestCsvExportLines::listingInItsOwnOrder()
{
    QFETCH(int, sortOrder);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, expenseFilter);
    QFETCH(QString, descriptionFilter);
    QFETCH(QString, incomeFilter);
    QFETCH(bool, otherStatement);
    // The old fixture goes first; assignment alone would build the new one while the old still
    // stood.
    f_.reset();
    f_ = std::make_unique<LedgerFixture>();
    f_->createEmptyLedger();
    // Month and day repeat together every 84 entries (i=0 gives 20260101, i=1 gives 20260814), so
    // 3000 entries share 84 dates, 35 or 36 on each, and ties are plentiful. The descriptions
    // include one with a comma and one with a leading blank, and every seventeenth payment is
    // null.
    f_->insertGenerated(
        3000,
        "'2026'||printf('%02d%02d',1+(i*7)%12,1+(i*13)%28),"
        "CASE WHEN i%10=0 THEN 'ｷｭｳﾘｮｳ' ELSE '' END,"
        "CASE WHEN i%10=0 THEN '' ELSE (CASE i%3 WHEN 0 THEN 'ﾀﾞｲｺﾝ' WHEN 1 THEN 'ﾆﾝｼﾞﾝ' ELSE '電気' END) END,"
        "(i%5)+0.5, 1+i%4, ((i%5)+0.5)*(1+i%4),"
        "CASE (i/3)%3 WHEN 0 THEN 'ｼｮｸﾋ' WHEN 1 THEN '光熱費, 毎月' ELSE ' 雑費' END,"
        "CASE WHEN i%17=0 THEN NULL WHEN i%2=0 THEN 'ｹﾞﾝｷﾝ' ELSE 'VISAｶｰﾄﾞ' END");
    const data::LedgerFile file = ledger::SharedLedgerFile();
    // UNION ALL keeps both rows even when the first and last date are equal, where UNION would
    // merge them into one.
    const QStringList range = f_->column(QStringLiteral("SELECT MIN(日付) FROM ルバノ3 UNION ALL SELECT MAX(日付) FROM ルバノ3"));
    QCOMPARE(range.size(), 2);
    ledger::CategoryNames filters;
    filters.expense = expenseFilter;
    filters.description = descriptionFilter;
    filters.income = incomeFilter;
    data::ListingQuery listing =
        data::PlanListing(file, start, end, filters, sortOrder, data::DateRange{range[0], range[1]});
    // SQL reads both spellings as the same column, so the rows and their order stay the same and
    // only the statement's text differs.
    if (otherStatement)
        listing.sql.replace(QStringLiteral("SELECT rowid"), QStringLiteral("SELECT ROWID"));

    QString expected = kHeader;
    int listed = 0;
    {
        data::ListingSource source(file);
        const std::unique_ptr<data::ListingRows> rows = source.open(listing);
        // Fetches until nothing more comes, so that count() below covers the whole listing and not
        // just the first 256 rows.
        while (rows->fetch(256) > 0) {
        }
        for (int r = 0; r < rows->count(); ++r) {
            const data::RowTexts& texts = rows->texts(r);
            // The reference is built by the text route, from the strings the listing gives, while
            // the export under test writes its lines from bytes.
            expected += ledger::CsvLine(QStringList(texts.begin(), texts.end()));
        }
        listed = rows->count();
    }
    // An empty or tiny listing would match too easily and prove nothing about order.
    QVERIFY(listed > 10);
    const CsvWritten written = data::WriteCsvFile(data::ListedEntriesCsv(file, listing), exportPath(),
                                                  CsvEncoding::Utf8, [](long long) { return true; });
    QCOMPARE(written.outcome, CsvWritten::Written);
    QCOMPARE(written.rows, listed);
    // The first three bytes, the length of a UTF-8 byte order mark, are left out of the
    // comparison.
    QCOMPARE(QString::fromUtf8(readFile(exportPath()).mid(3)), expected);
}

void TestCsvExportLines::codePage932RefusalNamesItsEntry_data()
{
    QTest::addColumn<QList<int>>("refused");  // rows of the generated entries they follow
    QTest::addColumn<int>("cancelAt");         // 0: never
    QTest::addColumn<QString>("named");
    QTest::addColumn<long long>("rowsBefore");
    QTest::addColumn<bool>("cancelled");
    // The generated rows are listed newest first: row k of the export (from
    // 1) is generated entry 40000-k; a refused entry after generated entry g
    // stands before it.
    QTest::newRow("the first row") << QList<int>{39999} << 0 << "10079999 ｵｶｼ 1" << 0LL << false;
    // A refused entry after generated entry g has the date 10000000+2g+1 and 39999-g rows before
    // it: for g=35000 that is 10070001 and 4999.
    QTest::newRow("in the first chunk") << QList<int>{35000} << 0 << "10070001 ｵｶｼ 1" << 4999LL << false;
    QTest::newRow("in the second chunk, after a good one")
        << QList<int>{5000} << 0 << "10010001 ｵｶｼ 1" << 34999LL << false;
    QTest::newRow("the last row") << QList<int>{0} << 0 << "10000001 ｵｶｼ 1" << 39999LL << false;
    // The entry listed first is inserted second, so going by the order of insertion would name the
    // wrong one.
    QTest::newRow("the earlier of two") << QList<int>{20000, 30000} << 0 << "10060001 ｵｶｼ 1" << 9999LL << false;
    // The cancel would come only after the refused entry's place in the order, so the refusal is
    // what has to be reported, with its own row count.
    QTest::newRow("cancelled after it") << QList<int>{35000} << 5100 << "10070001 ｵｶｼ 1" << 4999LL << false;
    // The callback first returns false at 4000 rows, ahead of the refused entry, so no entry is
    // named and the count stays at 4000.
    QTest::newRow("cancelled before it") << QList<int>{35000} << 4000 << "" << 4000LL << true;
}

void TestCsvExportLines::codePage932RefusalNamesItsEntry()
{
    QFETCH(QList<int>, refused);
    QFETCH(int, cancelAt);
    QFETCH(QString, named);
    QFETCH(long long, rowsBefore);
    QFETCH(bool, cancelled);
    f_.reset();
    f_ = std::make_unique<LedgerFixture>();
    f_->createEmptyLedger();
    // About 50 bytes a line: two chunks of the file.
    f_->insertGenerated(40000, "printf('%08d',10000000+2*i),'','ﾀﾞｲｺﾝ',1.5,2,3,'ｼｮｸﾋ',''");
    // Generated dates are even numbers, so an odd one falls strictly between two of them and the
    // refused entry's place does not depend on how ties are ordered.
    for (int after : refused)
        f_->exec("INSERT INTO ルバノ3 (日付,収入,支出,単価,個数,金額,適用,支払) VALUES (?,'','😀',1,1,1,'ｵｶｼ','')",
                 {QStringLiteral("%1").arg(10000000 + 2 * after + 1, 8, 10, QLatin1Char('0'))});
    const CsvWritten written =
        data::WriteCsvFile(data::EveryEntryCsv(ledger::SharedLedgerFile()), exportPath(), CsvEncoding::CodePage932,
                           [&](long long rows) { return cancelAt == 0 || rows < cancelAt; });
    QCOMPARE(written.outcome, cancelled ? CsvWritten::Cancelled : CsvWritten::NotEncodable);
    QCOMPARE(written.detail, named);
    QCOMPARE(written.rows, rowsBefore);
    QVERIFY(!QFile::exists(exportPath()));
    // The pattern also catches names that go on after ".csv", and hidden files, so a temporary
    // file left beside the target would fail the test as well.
    QCOMPARE(QDir(f_->dir()).entryList({QStringLiteral("*.csv*")}, QDir::Files | QDir::Hidden), QStringList{});
}

// Runs the tests with a core application and no GUI. The generated moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCsvExportLines)
#include "test_csvexportlines.moc"
