// Entries and masters out to CSV: the fields and numbers of a line, code
// page 932 both ways, what each export holds, and the file written whole
// or not at all (a text the encoding cannot hold, a cancel, no permission,
// a full disk).
#include "LedgerFixture.h"
#include "ScriptedInteraction.h"
#include "Unprivileged.h"
#include "app/Period.h"
#include "app/SharedLedgerFile.h"
#include "core/CodePage932.h"
#include "core/CsvFields.h"
#include "core/NumberText.h"
#include "data/CsvFile.h"
#include "data/CsvTables.h"
#include "data/Listing.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <bit>
#include <csignal>
#include <cstdlib>
#include <sys/resource.h>

using data::CsvEncoding;
using data::CsvWritten;
using testing::Entry;
using testing::LedgerFixture;

namespace {

// Every export of entries begins with this line, even one that lists nothing. Its eight names give
// the column order that each line of kLines follows.
const QString kHeader = QStringLiteral("日付,収入,支出,単価,個数,金額,適用,支払\r\n");

// Entries with texts and numbers that need care, and each one's line.
const std::vector<Entry> kEntries = {
    {"20261201", "", "ﾀﾞｲｺﾝ", 7.0 / 3.0, 3, 7, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"},
    {"20261202", "ｷｭｳﾘｮｳ", "", 300000, 1, 300000, "給料, 12月", ""},
    {"20261203", "", "\"特売\" 卵", 0.1, 1e-7, -0.0, " 食費", "VISAｶｰﾄﾞ"},
    {"20261110", "", "電気", 123456789012345678.0, 1, 1e20, "光熱費\r\n11月", "ｶｰﾄﾞ"},
};
// The first four lines stand at the index of their entry in kEntries, so the two lists must change
// together. Index 4 is the row that init() inserts by itself. The tests name lines by these
// indexes when they build the expected file.
const QStringList kLines = {
    "20261201,,ﾀﾞｲｺﾝ,2.3333333333333335,3,7,ｼｮｸﾋ,ｹﾞﾝｷﾝ\r\n",
    "20261202,ｷｭｳﾘｮｳ,,300000,1,300000,\"給料, 12月\",\r\n",
    // the file keeps no negative zero: it reads back as 0
    "20261203,,\"\"\"特売\"\" 卵\",.1,.0000001,0,\" 食費\",VISAｶｰﾄﾞ\r\n",
    "20261110,,電気,123456789012345680,1,100000000000000000000,\"光熱費\r\n11月\",ｶｰﾄﾞ\r\n",
    // the row of nulls added by the fixture
    "20261204,,ﾊﾟﾝ,150,,150,ｼｮｸﾋ,\r\n",
};

// A file that cannot be opened gives an empty array, the same as an empty file. Tests that expect
// no file at all therefore also check filesBeside().
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY returns from this helper only: on a failure the test is marked failed, but the calling
// function runs on. The file is closed on return, so the export finds the bytes complete.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.write(bytes) == bytes.size());
}

// The mark is required of a UTF-8 export, not just tolerated: without it the returned text matches
// no expected file, and the comparison fails with a readable reason.
QString utf8Text(const QByteArray& bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(bytes.mid(3)) : QStringLiteral("(no byte-order mark)");
}

// The progress callback for an export that runs to its end; returning false is what cancels one.
bool goOn(long long) { return true; }

// Every file of a directory but the ledger's own.
QStringList filesBeside(const QString& dir)
{
    // Hidden files are listed too, so that a temporary file with a leading dot would be noticed.
    // Names starting with that of the ledger file are dropped, which also covers its -wal, -shm
    // and -journal files.
    QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    names.removeIf([](const QString& n) { return n.startsWith(QStringLiteral("ルバノ.MDB")); });
    return names;
}

// Files written by this process may grow to `bytes` at most within the
// guard's lifetime: a longer write fails as on a full disk, and the signal
// the system sends for it is ignored.
class FileSizeLimit {
public:
    // The limit holds for the whole process, so everything else that has to write a longer file
    // must be done before the guard is made.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        // Ignored before the limit is lowered, because the default action of SIGXFSZ ends the
        // process. With the signal ignored, the write returns an error that the export can report.
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is changed in this copy. The hard limit keeps its value, so the
        // destructor may raise the soft one again without special rights.
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in reverse order: the limit goes first, so that at no moment a long write could meet
    // the signal's earlier handling.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signal_);
    }
    // A copy would restore the limit at the end of its own life, while the first guard is still
    // meant to hold.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    void (*signal_)(int) = nullptr;
};

}  // namespace

// Qt Test runs init() and cleanup() around each data row of each test, so every row starts with a
// fresh ledger, also in the tests of plain functions that do not use it. The _data functions run
// outside that pair and must not touch f_.
class TestCsvExport : public QObject {
    Q_OBJECT
private slots:
    void field_data();
    void field();
    void number_data();
    void number();
    void codePage932Encoding_data();
    void codePage932Encoding();
    void codePage932Decoding_data();
    void codePage932Decoding();

    void init();
    void cleanup();
    void listingAsShown_data();
    void listingAsShown();
    void everyEntryByDate();
    void masterInJapaneseOrder();
    void codePage932Export();
    void textCodePage932CannotHoldRefusesTheExport_data();
    void textCodePage932CannotHoldRefusesTheExport();
    void cancelLeavesNoFile_data();
    void cancelLeavesNoFile();
    void failedWriteLeavesTheFileAsItWas_data();
    void failedWriteLeavesTheFileAsItWas();

private:
    // The export goes into the ledger's own folder, where filesBeside() sees both the file and
    // anything left next to it. Valid only between init() and cleanup().
    QString exportPath() const { return QDir(f_->dir()).filePath(QStringLiteral("out.csv")); }
    std::unique_ptr<LedgerFixture> f_;
};

// A field is quoted when it holds a comma, a quote or a line break, or when it begins or ends with
// a blank, a tab and the full-width blank included. A blank inside is not enough. Quotes in the
// text are doubled: a lone quote becomes two, and with the enclosing pair the field is four quotes
// long.
void TestCsvExport::field_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << "ｼｮｸﾋ" << "ｼｮｸﾋ";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("blank inside") << "食 費" << "食 費";
    QTest::newRow("comma") << "a,b" << "\"a,b\"";
    QTest::newRow("quote doubled") << "a\"b" << "\"a\"\"b\"";
    QTest::newRow("only a quote") << "\"" << "\"\"\"\"";
    QTest::newRow("line feed") << "a\nb" << "\"a\nb\"";
    QTest::newRow("carriage return") << "a\rb" << "\"a\rb\"";
    QTest::newRow("blank first") << " a" << "\" a\"";
    QTest::newRow("blank last") << "a " << "\"a \"";
    QTest::newRow("tab last") << "a\t" << "\"a\t\"";
    QTest::newRow("full-width blank last") << "食費\u3000" << "\"食費\u3000\"";
}

void TestCsvExport::field()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    QCOMPARE(ledger::CsvField(text), field);
    // The same text in first and last place shows the separator and the line end as well. For the
    // empty text the line is a single comma and the line end.
    QCOMPARE(ledger::CsvLine({text, text}), field + u',' + field + QStringLiteral("\r\n"));
}

// The texts are the digits needed to read back the same double, with no exponent and no zero
// before the point. So 0.1 gives .1, while 0.1+0.2 keeps its last digit, .30000000000000004,
// because it is a different double.
void TestCsvExport::number_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("7/3") << 7.0 / 3.0 << "2.3333333333333335";
    QTest::newRow("0.1") << 0.1 << ".1";
    QTest::newRow("0.1+0.2") << 0.1 + 0.2 << ".30000000000000004";
    QTest::newRow("1e-7") << 1e-7 << ".0000001";
    QTest::newRow("-1.5e-7") << -1.5e-7 << "-.00000015";
    QTest::newRow("123456789012345678") << 123456789012345678.0 << "123456789012345680";
    QTest::newRow("1e20") << 1e20 << "100000000000000000000";
    // The exponent -308 puts 307 zeros between the point and the first digit.
    QTest::newRow("smallest normal") << 2.2250738585072014e-308 << "." + QString(307, u'0') + "22250738585072014";
    QTest::newRow("whole") << 300000.0 << "300000";
    QTest::newRow("negative") << -0.25 << "-.25";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "-0";
}

void TestCsvExport::number()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    const QString written = ledger::CsvNumber(value);
    QCOMPARE(written, text);
    const double back = std::strtod(written.toLatin1().constData(), nullptr);
    // Compared bit by bit, because QCOMPARE on doubles allows a small difference, and an ordinary
    // comparison takes 0 and -0 as equal.
    QCOMPARE(std::bit_cast<quint64>(back), std::bit_cast<quint64>(value));
    // Where the grid shows no exponent, the field is the grid's text.
    const QString grid = ledger::ExactDecimal(value);
    // Zero is left out, so the sign that CsvNumber keeps in "-0" is not held against the grid's
    // text.
    if (!grid.contains(u'E') && value != 0)
        QCOMPARE(written, grid);
}

void TestCsvExport::codePage932Encoding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // -1 means that the whole text can be encoded. Otherwise it is the index of the first
    // character that cannot, counted in the QString and not in bytes: for "食費한" it is 2, although
    // four bytes would come before it. The emoji takes two units of the QString, and the index is
    // that of the first.
    QTest::addColumn<int>("stop");
    QTest::newRow("ascii") << "a,1" << QByteArray("a,1") << -1;
    QTest::newRow("half-width kana") << "ｶﾞｿﾘﾝ" << QByteArray("\xB6\xDE\xBF\xD8\xDD") << -1;
    QTest::newRow("kanji") << "食費" << QByteArray("\x90\x48\x94\xEF") << -1;
    QTest::newRow("circled one") << "①" << QByteArray("\x87\x40") << -1;
    QTest::newRow("hangul") << "食費한" << QByteArray() << 2;
    QTest::newRow("emoji") << "ab😀c" << QByteArray() << 2;
}

void TestCsvExport::codePage932Encoding()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(int, stop);
    const auto encoded = ledger::EncodeCodePage932(text);
    // A refused text gives no bytes, so the way back is checked only for the rows that encode.
    if (stop >= 0) {
        QVERIFY(std::holds_alternative<ledger::CodePageStop>(encoded));
        QCOMPARE(std::get<ledger::CodePageStop>(encoded).at, stop);
        return;
    }
    QVERIFY(std::holds_alternative<QByteArray>(encoded));
    QCOMPARE(std::get<QByteArray>(encoded), bytes);
    const auto decoded = ledger::DecodeCodePage932(bytes);
    QVERIFY(std::holds_alternative<QString>(decoded));
    QCOMPARE(std::get<QString>(decoded), text);
}

// Here the stop is a byte offset. After one two-byte character the bad byte is at 2, not 1. A lead
// byte without a valid second byte is reported at its own place: in the row with the blank that is
// 1, not the 2 of the blank.
void TestCsvExport::codePage932Decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("stop");
    QTest::newRow("lead byte at the end") << QByteArray("ab\x90") << 2;
    QTest::newRow("lead byte before a blank") << QByteArray("a\x90\x20") << 1;
    QTest::newRow("no such byte") << QByteArray("\x90\x48\xFF") << 2;
}

void TestCsvExport::codePage932Decoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, stop);
    const auto decoded = ledger::DecodeCodePage932(bytes);
    QVERIFY(std::holds_alternative<ledger::CodePageStop>(decoded));
    QCOMPARE(std::get<ledger::CodePageStop>(decoded).at, stop);
}

void TestCsvExport::init()
{
    f_ = std::make_unique<LedgerFixture>();
    f_->createEmptyLedger();
    f_->insert(kEntries);
    // Inserted by statement so that three columns are really NULL. In the export each becomes an
    // empty field: the missing 個数 is written as nothing, not as 0.
    f_->exec("INSERT INTO ルバノ3 (日付,収入,支出,単価,個数,金額,適用,支払) VALUES (?,NULL,?,?,NULL,?,?,NULL)",
             {"20261204", "ﾊﾟﾝ", 150.0, 150.0, "ｼｮｸﾋ"});
}

// Qt Test calls this after a failed test too, so the next one never meets the files of the last.
void TestCsvExport::cleanup() { f_.reset(); }

void TestCsvExport::listingAsShown_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("expenseFilter");
    QTest::addColumn<int>("sortOrder");
    QTest::addColumn<QList<int>>("lines");
    QTest::newRow("date order, December") << "20261201" << "20261231" << "" << int(data::ByDate) << QList<int>{4, 2, 1, 0};
    QTest::newRow("description order, all")
        << "20260101" << "20261231" << "" << int(data::ByDescription) << QList<int>{2, 0, 4, 1, 3};
    QTest::newRow("payment order, filtered")
        << "20261201" << "20261231" << "ﾊﾟﾝ" << int(data::ByPayment) << QList<int>{4};
    QTest::newRow("nothing listed") << "20270101" << "20271231" << "" << int(data::ByDate) << QList<int>{};
}

void TestCsvExport::listingAsShown()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, expenseFilter);
    QFETCH(int, sortOrder);
    QFETCH(QList<int>, lines);
    ledger::CategoryNames filters;
    filters.expense = expenseFilter;
    const data::LedgerFile file = ledger::SharedLedgerFile();
    const data::ListingQuery listing =
        data::PlanListing(file, start, end, filters, sortOrder, ledger::SharedLedgerRange());
    const CsvWritten written =
        data::WriteCsvFile(data::ListedEntriesCsv(file, listing), exportPath(), CsvEncoding::Utf8, goOn);
    QCOMPARE(written.outcome, CsvWritten::Written);
    // The count is of entries only. A listing of nothing reports 0 and still writes the header.
    QCOMPARE(written.rows, lines.size());
    QString expected = kHeader;
    for (int i : lines)
        expected += kLines[i];
    QCOMPARE(utf8Text(readFile(exportPath())), expected);
}

void TestCsvExport::everyEntryByDate()
{
    const CsvWritten written = data::WriteCsvFile(data::EveryEntryCsv(ledger::SharedLedgerFile()), exportPath(),
                                                  CsvEncoding::Utf8, goOn);
    QCOMPARE(written.outcome, CsvWritten::Written);
    // No period and no filter apply: the November entry is included and, being the oldest, comes
    // last.
    QCOMPARE(utf8Text(readFile(exportPath())), kHeader + kLines[4] + kLines[2] + kLines[1] + kLines[0] + kLines[3]);
}

void TestCsvExport::masterInJapaneseOrder()
{
    // Emptied first, so that the three names below are the whole master. They are inserted in
    // another order than the one expected, so the order of insertion would not pass.
    f_->exec("DELETE FROM 支出");
    f_->exec("INSERT INTO 支出 (支出名,備考) VALUES ('電気','毎月, 口座'),('ﾀﾞｲｺﾝ','野菜'),('ｶﾞｿﾘﾝ',NULL)");
    const CsvWritten written = data::WriteCsvFile(data::MasterCsv(ledger::SharedLedgerFile(), ledger::Expense),
                                                  exportPath(), CsvEncoding::Utf8, goOn);
    QCOMPARE(written.outcome, CsvWritten::Written);
    QCOMPARE(utf8Text(readFile(exportPath())),
             QStringLiteral("支出名,備考\r\nｶﾞｿﾘﾝ,\r\nﾀﾞｲｺﾝ,野菜\r\n電気,\"毎月, 口座\"\r\n"));
}

void TestCsvExport::codePage932Export()
{
    const CsvWritten written = data::WriteCsvFile(data::EveryEntryCsv(ledger::SharedLedgerFile()), exportPath(),
                                                  CsvEncoding::CodePage932, goOn);
    QCOMPARE(written.outcome, CsvWritten::Written);
    // The whole file is decoded, header included, so any byte-order mark or other prefix would
    // make the comparison fail.
    const auto text = ledger::DecodeCodePage932(readFile(exportPath()));
    QVERIFY(std::holds_alternative<QString>(text));
    QCOMPARE(std::get<QString>(text), kHeader + kLines[4] + kLines[2] + kLines[1] + kLines[0] + kLines[3]);
}

void TestCsvExport::textCodePage932CannotHoldRefusesTheExport_data()
{
    QTest::addColumn<bool>("fileExisted");
    QTest::newRow("new file") << false;
    QTest::newRow("file replaced") << true;
}

void TestCsvExport::textCodePage932CannotHoldRefusesTheExport()
{
    QFETCH(bool, fileExisted);
    f_->exec("INSERT INTO ルバノ3 (日付,収入,支出,単価,個数,金額,適用,支払) VALUES "
             "('20261205','','김치',500,2,1000,'한식',''), ('20261206','','😀',1,1,1,'ｵｶｼ','')");
    if (fileExisted)
        writeFile(exportPath(), "before");
    const CsvWritten written = data::WriteCsvFile(data::EveryEntryCsv(ledger::SharedLedgerFile()), exportPath(),
                                                  CsvEncoding::CodePage932, goOn);
    QCOMPARE(written.outcome, CsvWritten::NotEncodable);
    // Listed newest first, the first such entry is the later one.
    QCOMPARE(written.detail, QStringLiteral("20261206 ｵｶｼ 1"));
    QCOMPARE(readFile(exportPath()), fileExisted ? QByteArray("before") : QByteArray());
    // This tells a missing file from an empty one, and shows that no temporary file is left
    // behind.
    QCOMPARE(filesBeside(f_->dir()), fileExisted ? QStringList{"out.csv"} : QStringList{});
}

void TestCsvExport::cancelLeavesNoFile_data()
{
    QTest::addColumn<bool>("fileExisted");
    // The row count at which the callback first returns false. The ledger holds five entries, so 5
    // cancels when the last one has already been handled, and even then no file may appear.
    QTest::addColumn<int>("cancelAt");
    QTest::newRow("new file, at the first row") << false << 1;
    QTest::newRow("new file, at the last row") << false << 5;
    QTest::newRow("file replaced, in the middle") << true << 3;
}

void TestCsvExport::cancelLeavesNoFile()
{
    QFETCH(bool, fileExisted);
    QFETCH(int, cancelAt);
    if (fileExisted)
        writeFile(exportPath(), "before");
    const CsvWritten written = data::WriteCsvFile(data::EveryEntryCsv(ledger::SharedLedgerFile()), exportPath(),
                                                  CsvEncoding::Utf8, [&](long long rows) { return rows < cancelAt; });
    QCOMPARE(written.outcome, CsvWritten::Cancelled);
    // With cancelAt 3 the callback accepts 1 and 2 and refuses 3, and 3 is the count reported: the
    // refused row is included.
    QCOMPARE(written.rows, cancelAt);
    QCOMPARE(readFile(exportPath()), fileExisted ? QByteArray("before") : QByteArray());
    QCOMPARE(filesBeside(f_->dir()), fileExisted ? QStringList{"out.csv"} : QStringList{});
}

void TestCsvExport::failedWriteLeavesTheFileAsItWas_data()
{
    QTest::addColumn<bool>("diskFull");
    QTest::addColumn<bool>("fileExisted");
    QTest::newRow("no permission") << false << true;
    QTest::newRow("disk full, new file") << true << false;
    QTest::newRow("disk full, file replaced") << true << true;
}

// Each generated line takes at least 50 bytes in UTF-8, so 5000 of them come to some 250,000 bytes
// against a limit of 65,536. The write fails part way, after data has already gone out.
void TestCsvExport::failedWriteLeavesTheFileAsItWas()
{
    QFETCH(bool, diskFull);
    QFETCH(bool, fileExisted);
    // Enough entries that the file outgrows the limit.
    f_->insertGenerated(5000, "'2026'||printf('%04d',1+i%1200),'','ﾀﾞｲｺﾝ'||i,1.5,2,3,'ｼｮｸﾋ',''");
    if (fileExisted)
        writeFile(exportPath(), "before");
    CsvWritten written;
    {
        // Just one of the two guards is set for each row. Both end with this block, before the
        // checks read the folder, and the entries and the old file are written before it, under
        // the usual rights and limit.
        std::optional<testing::Unprivileged> user;
        std::optional<FileSizeLimit> limit;
        if (diskFull)
            limit.emplace(64 * 1024);
        else
            user.emplace(f_->dir(), false);
        written = data::WriteCsvFile(data::EveryEntryCsv(ledger::SharedLedgerFile()), exportPath(),
                                     CsvEncoding::Utf8, goOn);
    }
    QCOMPARE(written.outcome, CsvWritten::Failed);
    // The wording depends on the system's error, so the test asks only that a reason is given.
    QVERIFY(!written.detail.isEmpty());
    QCOMPARE(readFile(exportPath()), fileExisted ? QByteArray("before") : QByteArray());
    QCOMPARE(filesBeside(f_->dir()), fileExisted ? QStringList{"out.csv"} : QStringList{});
}

QTEST_GUILESS_MAIN(TestCsvExport)
#include "test_csvexport.moc"
