// Every entry and the four masters written to CSV files and imported into a
// new file give the same rows: the ledger's rows column by column (the type
// the engine keeps and the value, texts exact, numbers by their bits) and
// each master's names with their remarks, the kept sums exact. On the
// sample file and on a fixture of awkward texts and numbers, in UTF-8 and
// in Shift_JIS.
#include "KeptSumsCheck.h"
#include "LedgerFixture.h"
#include "app/LedgerApp.h"
#include "app/SharedLedgerFile.h"
#include "data/CsvFile.h"
#include "data/CsvTables.h"
#include "data/ImportApply.h"
#include "data/ImportPlan.h"
#include "data/MasterImport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

using testing::LedgerFixture;

namespace {

const QString kColumns = "日付,収入,支出,単価,個数,金額,適用,支払";

// A row to put into a table as it stands: a null QVariant is NULL.
using Row = QVariantList;

struct Fixture {
    std::vector<Row> entries;
    ledger::ByCategory<std::vector<Row>> masters;
};

const QVariant kNull;

// Texts with a comma, a quote, line breaks, blanks (half and full width) at
// either end, a tab, half-width katakana, kanji, a formula, digits; NULLs
// where the ledger can hold them; numbers whose shortest decimal is long
// (0.1, 1/3, 1e-300, the smallest subnormal, the largest finite, 2^53 + 1
// which is stored as 2^53), negative, an amount that is not the product,
// minus zero (which the engine keeps as zero). `withUtf8Only` adds the
// texts code page 932 cannot hold.
Fixture awkwardFixture(bool withUtf8Only)
{
    Fixture f;
    f.masters.description = {
        {"ｼｮｸﾋ", "食費"},
        {"外食, 居酒屋", "\"ほろ酔い\"と書く"},
        {" 空白の前後 ", "  両端  "},
        {"改行\nあり", "一行目\r\n二行目"},
        {"007", kNull},
        {"=1+2", "式に見える"},
        {"ｼｭｳﾆｭｳ", ""},
    };
    f.masters.income = {{"ｷｭｳﾘｮｳ", "給料"}, {"　全角空白　", " 半角空白 "}, {"賞与\t夏", "\""}};
    f.masters.expense = {{"ﾀﾞｲｺﾝ", "大根"}, {"ﾆﾝｼﾞﾝ,人参", "\"\",\"\""}, {"\"引用\"", "ﾊﾝｶｸ ｶﾅ"}};
    f.masters.payment = {{"ｹﾞﾝｷﾝ", "現金"}, {"VISAｶｰﾄﾞ", "VISA"}, {"ﾃﾞﾋﾞｯﾄ ", kNull}};
    f.entries = {
        {"20241231", "", "ﾀﾞｲｺﾝ", 0.1, 3.0, 0.1 * 3, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"},
        {"20240101", "", "ﾆﾝｼﾞﾝ,人参", 1.0 / 3, 3.0, 1.0, "外食, 居酒屋", "VISAｶｰﾄﾞ"},
        {"20240229", "", "\"引用\"", 1e-300, std::numeric_limits<double>::denorm_min(), 0.0, " 空白の前後 ", kNull},
        {"19890108", "ｷｭｳﾘｮｳ", kNull, 9007199254740993.0, 1.0, 9007199254740992.0, "改行\nあり", ""},
        {"20991231", "　全角空白　", "", -1234.5678, 2.0, -2469.1356, "007", "ﾃﾞﾋﾞｯﾄ "},
        {"20000101", "", "ﾀﾞｲｺﾝ", std::numeric_limits<double>::max(), 1.0, std::numeric_limits<double>::max(), "=1+2",
         "ｹﾞﾝｷﾝ"},
        {"20240315", "賞与\t夏", "", 123456789012345.67, 0.5, 61728394506172.836, "ｼｭｳﾆｭｳ", ""},
        {"20241231", "", "ﾀﾞｲｺﾝ", 150.0, -1.0, 200.0, "ｼｮｸﾋ", "VISAｶｰﾄﾞ"},
        {"20241230", "", "ﾀﾞｲｺﾝ", -0.0, 7.0, -0.0, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"},
    };
    if (withUtf8Only) {
        f.masters.description.push_back({"𠮷野家🍣", "絵文字 ☃"});
        f.masters.payment.push_back({"Ｓｕｉｃａ①", "ⅰⅱ～〜"});
        f.entries.push_back({"20240501", "", "ﾀﾞｲｺﾝ", 980.0, 1.0, 980.0, "𠮷野家🍣", "Ｓｕｉｃａ①"});
    }
    return f;
}

// The file's ledger and masters replaced by the fixture's rows.
void fill(LedgerFixture& file, const Fixture& f)
{
    file.exec("DELETE FROM " + ledger::Shared().LedgerTable);
    for (const Row& e : f.entries)
        file.exec("INSERT INTO " + ledger::Shared().LedgerTable + " (" + kColumns + ") VALUES (?,?,?,?,?,?,?,?)", e);
    for (ledger::MasterKind kind : ledger::kMasterKinds) {
        file.exec("DELETE FROM " + ledger::MasterTable(kind));
        for (const Row& m : f.masters[kind])
            file.exec("INSERT INTO " + ledger::MasterTable(kind) + " (" + ledger::MasterNameColumn(kind) +
                          ",備考) VALUES (?,?)",
                      m);
    }
}

// Each value as the engine's type and the value: a text as it stands, a
// real by its bits. `nullAsText`: a NULL as the empty text, as a CSV file
// (whose empty field is both) brings it back.
QString valueText(const QVariant& type, const QVariant& value, bool nullAsText)
{
    const QString t = type.toString();
    if (t == "real")
        return "real:" + QString::number(std::bit_cast<quint64>(value.toDouble()), 16);
    if (t == "null" && nullAsText)
        return "text:";
    return t + ":" + value.toString();
}

// Every row of a table (its columns given), sorted: the import adds the
// rows in the export's order, not in the order they were inserted.
QStringList tableRows(const LedgerFixture& file, const QString& table, const QStringList& columns, bool nullAsText)
{
    QStringList select;
    for (const QString& c : columns)
        select << "typeof(" + c + ")" << c;
    QStringList out;
    for (const QVariantList& row : file.rows("SELECT " + select.join(',') + " FROM " + table)) {
        QStringList values;
        for (qsizetype i = 0; i < row.size(); i += 2)
            values << valueText(row[i], row[i + 1], nullAsText);
        out << values.join(" | ");
    }
    std::sort(out.begin(), out.end());
    return out;
}

struct FileRows {
    QStringList ledger;
    ledger::ByCategory<QStringList> masters;
};

FileRows fileRows(const LedgerFixture& file, bool nullAsText)
{
    FileRows out;
    out.ledger = tableRows(file, ledger::Shared().LedgerTable, kColumns.split(','), nullAsText);
    for (ledger::MasterKind kind : ledger::kMasterKinds)
        out.masters[kind] = tableRows(file, ledger::MasterTable(kind), {ledger::MasterNameColumn(kind), "備考"}, nullAsText);
    return out;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString masterFile(const QTemporaryDir& dir, ledger::MasterKind kind)
{
    return dir.filePath(ledger::MasterNameColumn(kind) + ".csv");
}

// The reasons of the refused rows, for a failure's message.
QString refusedRows(const data::ImportPlan& plan)
{
    QStringList out;
    for (const data::ImportRow& row : plan.rows)
        if (row.status != data::ImportStatus::ToAdd)
            out << QString::number(row.line) + ": " + QString::number(int(row.status)) + " " + row.reason + " " + row.fields.join(",");
    return out.join('\n');
}

}  // namespace

class TestCsvRoundTrip : public QObject {
    Q_OBJECT

private slots:
    void sameRowsInTheNewFile_data()
    {
        QTest::addColumn<int>("fixture");  // 0 the sample file, 1 awkward texts
        QTest::addColumn<int>("encoding");
        QTest::addColumn<bool>("keepNewFileSamples");
        const auto utf8 = int(data::CsvEncoding::Utf8);
        const auto sjis = int(data::CsvEncoding::CodePage932);
        QTest::newRow("sample file, UTF-8") << 0 << utf8 << false;
        QTest::newRow("sample file, Shift_JIS") << 0 << sjis << false;
        // The new file's own sample rows are the sample file's: its entries
        // are all found in the ledger and its names held alike, and the file
        // ends as it began.
        QTest::newRow("sample file into a new file keeping its samples") << 0 << utf8 << true;
        QTest::newRow("awkward texts, UTF-8") << 1 << utf8 << false;
        QTest::newRow("awkward texts, Shift_JIS") << 1 << sjis << false;
    }

    void sameRowsInTheNewFile()
    {
        QFETCH(int, fixture);
        QFETCH(int, encoding);
        QFETCH(bool, keepNewFileSamples);
        const auto csvEncoding = data::CsvEncoding(encoding);
        QTemporaryDir out;
        QVERIFY(out.isValid());
        const QString entriesPath = out.filePath("全件.csv");

        // The file exported.
        FileRows exported;
        FileRows expected;
        {
            LedgerFixture source;
            source.createSampleFile();
            if (fixture == 1)
                fill(source, awkwardFixture(csvEncoding == data::CsvEncoding::Utf8));
            exported = fileRows(source, false);
            expected = fileRows(source, true);
            QVERIFY(!exported.ledger.isEmpty());
            const auto written =
                data::WriteCsvFile(data::EveryEntryCsv(ledger::SharedLedgerFile()), entriesPath, csvEncoding,
                                   [](long long) { return true; });
            QVERIFY2(written.outcome == data::CsvWritten::Written, qPrintable(written.detail));
            QCOMPARE(written.rows, exported.ledger.size());
            for (ledger::MasterKind kind : ledger::kMasterKinds) {
                const auto master =
                    data::WriteCsvFile(data::MasterCsv(ledger::SharedLedgerFile(), kind), masterFile(out, kind),
                                       csvEncoding, [](long long) { return true; });
                QVERIFY2(master.outcome == data::CsvWritten::Written, qPrintable(master.detail));
            }
        }

        // A new file, without its sample rows unless they are kept: every
        // row has to come through the files.
        LedgerFixture target;
        target.createSampleFile();
        if (!keepNewFileSamples)
            fill(target, {});

        // The masters first, so that the entries find their names there
        // and do not add them with an empty remark.
        for (ledger::MasterKind kind : ledger::kMasterKinds) {
            const auto plan = data::PlanMasterImport(ledger::SharedLedgerFile(), kind, readFile(masterFile(out, kind)));
            QVERIFY2(!plan.refusal, qPrintable(plan.refusal.value_or(QString())));
            QCOMPARE(plan.count(data::MasterImportStatus::Refused), 0);
            QCOMPARE(plan.count(data::MasterImportStatus::OtherRemark), 0);
            QCOMPARE(qsizetype(plan.rows.size()), exported.masters[kind].size());
            data::ApplyMasterImport(ledger::SharedLedgerFile(), plan);
        }
        const auto plan = data::PlanImport(ledger::SharedLedgerFile(), readFile(entriesPath));
        QVERIFY2(!plan.refusal, qPrintable(plan.refusal.value_or(QString())));
        QCOMPARE(plan.encoding, csvEncoding == data::CsvEncoding::Utf8 ? ledger::CsvEncoding::Utf8WithMark
                                                                       : ledger::CsvEncoding::CodePage932);
        QCOMPARE(plan.mapping, ledger::OwnExportMapping());
        const int inLedger = keepNewFileSamples ? int(exported.ledger.size()) : 0;
        QVERIFY2(plan.count(data::ImportStatus::ToAdd) == int(exported.ledger.size()) - inLedger,
                 qPrintable(refusedRows(plan)));
        QCOMPARE(plan.count(data::ImportStatus::InLedger), inLedger);
        QCOMPARE(data::ApplyImport(ledger::SharedLedgerFile(), plan, entriesPath).added,
                 int(exported.ledger.size()) - inLedger);

        const FileRows imported = fileRows(target, false);
        QCOMPARE(imported.ledger, expected.ledger);
        for (ledger::MasterKind kind : ledger::kMasterKinds)
            QCOMPARE(imported.masters[kind], expected.masters[kind]);
        COMPARE_SUMS_WITH_LEDGER();
    }

    // Blanks at either end of a text come back only from a file of this
    // program's own export (its header, its mapping), whose quotes keep
    // them; a file of another header given the same mapping is trimmed as
    // the entry row trims what is typed.
    void textsAsStoredOnlyFromTheOwnExport_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("texts");
        const QString row = "20241201,\"\",\" ﾀﾞｲｺﾝ \",100,2,200,\"　ｼｮｸﾋ　\",\"ｹﾞﾝｷﾝ \"\r\n";
        QTest::newRow("own export") << "日付,収入,支出,単価,個数,金額,適用,支払\r\n" + row
                                    << QStringList{"", " ﾀﾞｲｺﾝ ", "　ｼｮｸﾋ　", "ｹﾞﾝｷﾝ "};
        QTest::newRow("another header") << "date,in,out,price,qty,amount,desc,pay\r\n" + row
                                        << QStringList{"", "ﾀﾞｲｺﾝ", "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"};
    }
    void textsAsStoredOnlyFromTheOwnExport()
    {
        QFETCH(QString, header);
        QFETCH(QStringList, texts);
        LedgerFixture file;
        file.createEmptyLedger();
        const auto plan = data::PlanImport(ledger::SharedLedgerFile(), header.toUtf8(),
                                           {.mapping = ledger::OwnExportMapping()});
        QCOMPARE(plan.rows.size(), std::size_t(1));
        QCOMPARE(plan.rows.front().status, data::ImportStatus::ToAdd);
        const data::Entry& e = plan.rows.front().entry;
        QCOMPARE((QStringList{e.income, e.expense, e.description, e.payment}), texts);
    }
};

QTEST_GUILESS_MAIN(TestCsvRoundTrip)
#include "test_csvroundtrip.moc"
