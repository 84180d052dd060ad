// Reading a CSV file's text before any of it reaches the ledger: its
// encoding and separator found, its records split as RFC 4180 says, the
// dates and amounts of real statements read into stored values or refused
// with their reason, and its columns mapped by their header.
#include "core/CodePage932.h"
#include "core/CsvRecords.h"
#include "core/CsvText.h"
#include "core/ImportMapping.h"
#include "core/ImportValues.h"

#include <QtTest>

#include <bit>

using ledger::CsvEncoding;

// Lets an optional encoding be the type of a data column and be fetched again. It has to stand
// outside any namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(std::optional<CsvEncoding>)

namespace {

// std::get throws when the text has a character the code page lacks, so a badly chosen sample
// fails at once instead of testing other bytes.
QByteArray shiftJis(const QString& text)
{
    return std::get<QByteArray>(ledger::EncodeCodePage932(text));
}

// Writes records as one string, such as "1:[a|b] 2:[c|d]", where the number is the line a record
// is given. Fields are joined by "|", so a sample text must not contain that character itself.
QString records(const ledger::CsvRecords& r)
{
    QStringList out;
    for (const auto& rec : r.records)
        out << QString::number(rec.line) + ":[" + rec.fields.join("|") + "]";
    return out.join(" ");
}

}  // namespace

// The functions under test take text or bytes and return a value, so there is no fixture and the
// tests do not depend on their order. Most are tables: a function ending in _data lists the cases
// and its partner runs once per row.
class TestCsvReading : public QObject {
    Q_OBJECT

private slots:
    void encodingIsDetected_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<std::optional<CsvEncoding>>("expected");
        QTest::addColumn<QString>("text");
        const QString jp = "日付,金額\r\n20241231,1000\r\n";
        // The expected text is the one without the mark: decoding has to drop it, or it would
        // stick to the first heading and "日付" would not be recognised.
        QTest::newRow("mark") << QByteArray("\xEF\xBB\xBF") + jp.toUtf8()
                              << std::optional(CsvEncoding::Utf8WithMark) << jp;
        QTest::newRow("utf-8 without mark") << jp.toUtf8() << std::optional(CsvEncoding::Utf8) << jp;
        // Plain ASCII reads the same in both encodings, and UTF-8 is the answer expected.
        QTest::newRow("ascii") << QByteArray("a,b\n") << std::optional(CsvEncoding::Utf8) << "a,b\n";
        QTest::newRow("shift_jis") << shiftJis(jp) << std::optional(CsvEncoding::CodePage932) << jp;
        // Half-width kana are single bytes in this code page. The first one here, 0xB6, cannot
        // begin a character in UTF-8, which rules that encoding out.
        QTest::newRow("half-width kana in shift_jis")
            << shiftJis("ｶﾞｿﾘﾝ,5055") << std::optional(CsvEncoding::CodePage932) << "ｶﾞｿﾘﾝ,5055";
        // 0x81 cannot begin a character in UTF-8, and in code page 932 it needs a second byte that
        // 0x20 cannot be. No encoding is reported rather than a best guess.
        QTest::newRow("neither") << QByteArray("abc,\x81\x20,1") << std::optional<CsvEncoding>() << QString();
    }
    void encodingIsDetected()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(std::optional<CsvEncoding>, expected);
        QFETCH(QString, text);
        const auto found = ledger::DetectCsvEncoding(bytes);
        QCOMPARE(found, expected);
        // For bytes that fit neither encoding there is nothing to decode, so the text column of
        // that row is not used.
        if (found) {
            const auto decoded = ledger::DecodeCsvText(bytes, *found);
            // The result holds either the text, at index 0, or a message, at index 1. Checking the
            // index first keeps std::get from throwing.
            QCOMPARE(decoded.index(), 0u);
            QCOMPARE(std::get<0>(decoded), text);
        }
    }

    // An encoding chosen by hand that does not fit is refused, never read
    // into replacement characters.
    void wrongEncodingIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QString>("message");
        // Bytes are counted from 1. The two letters take bytes 1 and 2, and byte 3 is the first
        // half of 日, which cannot begin a character in UTF-8.
        QTest::newRow("shift_jis as utf-8") << shiftJis("ab日付") << int(CsvEncoding::Utf8)
                                            << "ファイルをUTF-8として読めません（3バイト目）";
        // The position given is that of the first byte of the broken pair, byte 3, and not of the
        // 0x20 after it.
        QTest::newRow("broken shift_jis") << QByteArray("ab\x81\x20") << int(CsvEncoding::CodePage932)
                                          << "ファイルをShift_JISとして読めません（3バイト目）";
    }
    void wrongEncodingIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        QFETCH(QString, message);
        const auto decoded = ledger::DecodeCsvText(bytes, CsvEncoding(encoding));
        QCOMPARE(decoded.index(), 1u);
        QCOMPARE(std::get<1>(decoded), message);
    }

    void separatorIsDetected_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("separator");
        QTest::newRow("comma") << "a,b\tc\n" << QChar(',');
        // The comma in "1,000" groups digits in a data line; the header has only tabs, and the tab
        // is expected.
        QTest::newRow("tab") << "a\tb\tc\n1,000\t2\t3\n" << QChar('\t');
        // A comma inside quotes belongs to the field and must not count as a separator.
        QTest::newRow("tab, comma quoted") << "\"a,b\"\tc\n" << QChar('\t');
        // With no separator at all the comma is the default, and the text still reads as one
        // column.
        QTest::newRow("one column") << "a\n" << QChar(',');
        // One tab and one comma, and the comma wins although the tab comes first, so the choice
        // does not simply go to whichever appears earlier.
        QTest::newRow("comma after a tab") << "a\tb,c\n" << QChar(',');
    }
    void separatorIsDetected()
    {
        QFETCH(QString, text);
        QFETCH(QChar, separator);
        QCOMPARE(ledger::DetectCsvSeparator(text), separator);
    }

    void recordsAreSplit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("expected");
        QTest::newRow("crlf") << "a,b\r\nc,d\r\n" << QChar(',') << "1:[a|b] 2:[c|d]";
        QTest::newRow("lf, no last line end") << "a,b\nc,d" << QChar(',') << "1:[a|b] 2:[c|d]";
        QTest::newRow("comma in quotes") << "\"a,b\",c\r\n" << QChar(',') << "1:[a,b|c]";
        QTest::newRow("doubled quote") << "\"say \"\"hi\"\"\",x\r\n" << QChar(',') << "1:[say \"hi\"|x]";
        QTest::newRow("line break in quotes") << "\"one\r\ntwo\",x\r\nnext,y\r\n" << QChar(',')
                                              << "1:[one\r\ntwo|x] 3:[next|y]";
        QTest::newRow("empty fields") << ",,\r\n" << QChar(',') << "1:[||]";
        QTest::newRow("empty quoted field") << "\"\",a\r\n" << QChar(',') << "1:[|a]";
        QTest::newRow("blanks kept") << " a , b \r\n" << QChar(',') << "1:[ a | b ]";
        // The empty line is kept as a record, while the line end after the last record does not
        // start another. In this notation "[]" could mean no field or one empty field.
        QTest::newRow("trailing empty line") << "a\r\n\r\n" << QChar(',') << "1:[a] 2:[]";
        // Short and long rows are neither padded nor cut here, so code that uses the fields must
        // expect fewer of them than the header has.
        QTest::newRow("uneven rows kept as they are") << "a,b\r\nc\r\nd,e,f\r\n" << QChar(',')
                                                      << "1:[a|b] 2:[c] 3:[d|e|f]";
        QTest::newRow("tab") << "a\tb,c\n" << QChar('\t') << "1:[a|b,c]";
        QTest::newRow("empty text") << "" << QChar(',') << "";
    }
    void recordsAreSplit()
    {
        QFETCH(QString, text);
        QFETCH(QChar, separator);
        QFETCH(QString, expected);
        const auto r = ledger::ReadCsvRecords(text, separator);
        QVERIFY(!r.error);
        QCOMPARE(records(r), expected);
    }

    void openQuoteIsReportedWithItsLine()
    {
        const auto r = ledger::ReadCsvRecords("a,b\r\nc,\"d\r\ne\r\n", ',');
        QCOMPARE(records(r), QString("1:[a|b]"));
        // value_or() turns a missing error into an empty string, so the test then fails on the
        // comparison and does not throw.
        QCOMPARE(r.error.value_or(QString()), QString("2行目の引用符が閉じられていません"));
    }

    void datesAreRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("date");    // empty: refused
        QTest::addColumn<QString>("reason");  // for a refused one
        QTest::newRow("eight digits") << "20241231" << "20241231" << "";
        QTest::newRow("slashes") << "2024/12/31" << "20241231" << "";
        QTest::newRow("hyphens") << "2024-12-31" << "20241231" << "";
        QTest::newRow("one-digit month and day") << "2024/1/5" << "20240105" << "";
        QTest::newRow("kanji") << "2024年1月5日" << "20240105" << "";
        // Reiwa 1 is 2019, so year 6 is 2018 + 6 = 2024.
        QTest::newRow("R letter") << "R6.12.31" << "20241231" << "";
        QTest::newRow("令和") << "令和6年12月31日" << "20241231" << "";
        // Heisei 1 is 1989, so year 31 is 1988 + 31 = 2019. 30 April 2019 was the last day of that
        // era.
        QTest::newRow("H letter") << "H31.4.30" << "20190430" << "";
        QTest::newRow("平成") << "平成31年4月30日" << "20190430" << "";
        QTest::newRow("full width") << "２０２４／１２／３１" << "20241231" << "";
        QTest::newRow("blanks around") << " 2024/12/31 " << "20241231" << "";
        QTest::newRow("leap day") << "2024/2/29" << "20240229" << "";
        QTest::newRow("no leap day") << "2023/2/29" << "" << "日付が誤っています";
        QTest::newRow("month 13") << "20241301" << "" << "日付が誤っています";
        // One day after the era's end. The date is refused and not carried over to 2019-05-01.
        QTest::newRow("平成 past its end") << "平成31年5月1日" << "" << "日付が誤っています";
        // A date without a year gets a reason of its own, and no year is filled in. The next row
        // shows that this also goes for a day that exists only in leap years.
        QTest::newRow("no year") << "12/31" << "" << "日付に年がありません";
        QTest::newRow("no year, leap day") << "2/29" << "" << "日付に年がありません";
        QTest::newRow("words") << "昨日" << "" << "日付が誤っています";
        QTest::newRow("empty") << "" << "" << "日付が誤っています";
        QTest::newRow("eight digits, no real day") << "20240230" << "" << "日付が誤っています";
        // Year 0 is refused and year 1, in the next row, is the first one accepted.
        QTest::newRow("eight digits, year 0") << "00000101" << "" << "日付が誤っています";
        QTest::newRow("eight digits, first year") << "00010101" << "00010101" << "";
        QTest::newRow("eight digits, one full width") << "2024123１" << "20241231" << "";
        // Without separators exactly eight digits are needed, because with seven or nine the parts
        // could not be told apart.
        QTest::newRow("seven digits") << "2024123" << "" << "日付が誤っています";
        QTest::newRow("nine digits") << "202412310" << "" << "日付が誤っています";
    }
    void datesAreRead()
    {
        QFETCH(QString, text);
        QFETCH(QString, date);
        QFETCH(QString, reason);
        const auto read = ledger::ReadImportedDate(text);
        QCOMPARE(read.value.value_or(QString()), date);
        // The reason is compared for accepted dates too, where it must be empty.
        QCOMPARE(read.reason, reason);
    }

    void amountsAreRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "1000" << true << 1000.0;
        QTest::newRow("grouping") << "1,000" << true << 1000.0;
        QTest::newRow("grouping twice") << "1,234,567" << true << 1234567.0;
        QTest::newRow("yen sign") << "¥1,000" << true << 1000.0;
        QTest::newRow("full-width yen sign") << "￥1,000" << true << 1000.0;
        QTest::newRow("backslash") << "\\1000" << true << 1000.0;
        QTest::newRow("円 after") << "1,000円" << true << 1000.0;
        QTest::newRow("full-width digits") << "１，０００" << true << 1000.0;
        QTest::newRow("minus") << "-500" << true << -500.0;
        QTest::newRow("minus before yen") << "-¥500" << true << -500.0;
        QTest::newRow("full-width minus") << "－５００" << true << -500.0;
        QTest::newRow("white triangle") << "△500" << true << -500.0;
        QTest::newRow("black triangle") << "▲1,500" << true << -1500.0;
        QTest::newRow("parentheses") << "(2,000)" << true << -2000.0;
        QTest::newRow("full-width parentheses") << "（２０００）" << true << -2000.0;
        QTest::newRow("decimal") << "0.1" << true << 0.1;
        // The nearest double to these digits is the one just above that of 0.3, so a reader that
        // rounds to fewer digits would be caught.
        QTest::newRow("exact digits") << "0.30000000000000004" << true << 0.30000000000000004;
        QTest::newRow("blanks around") << "  1000　" << true << 1000.0;
        QTest::newRow("empty") << "" << false << 0.0;
        // After a comma there must be three digits; "1,00" is refused and not read as 100.
        QTest::newRow("unsound grouping") << "1,00" << false << 0.0;
        // A triangle already means minus, so a second sign is refused instead of cancelling the
        // first.
        QTest::newRow("two signs") << "△-500" << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("number then text") << "100個" << false << 0.0;
        QTest::newRow("open parenthesis") << "(100" << false << 0.0;
        QTest::newRow("yen alone") << "¥" << false << 0.0;
        // Larger than a double can hold. The amount is refused and must not become infinity.
        QTest::newRow("beyond double") << "1e400" << false << 0.0;
        QTest::newRow("minus zero") << "-0" << true << -0.0;
        QTest::newRow("plus sign") << "+12.5" << true << 12.5;
        QTest::newRow("point first") << ".5" << true << 0.5;
        QTest::newRow("signed point first") << "-.25" << true << -0.25;
        QTest::newRow("point last") << "5." << true << 5.0;
        QTest::newRow("point alone") << "." << false << 0.0;
        QTest::newRow("sign alone") << "-" << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << false << 0.0;
        QTest::newRow("leading zeros") << "007" << true << 7.0;
        QTest::newRow("seventeen digits") << "1234.5678901234567" << true << 1234.5678901234567;
        // A 1 and 69 zeros make seventy digits, far more than a double keeps, yet the result must
        // be the very double that 1e69 gives.
        QTest::newRow("seventy digits")
            << "1" + QString(69, '0') << true << 1e69;
        QTest::newRow("beyond double in digits") << "1" + QString(400, '0') << false << 0.0;
    }
    void amountsAreRead()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, value);
        const auto read = ledger::ReadImportedAmount(text);
        QCOMPARE(read.value.has_value(), valid);
        if (valid) {
            // The bits are compared because QCOMPARE allows a small difference between doubles,
            // and because -0.0 and 0.0 count as equal otherwise. An amount wrong in its last digit
            // would go unnoticed.
            QCOMPARE(std::bit_cast<quint64>(*read.value), std::bit_cast<quint64>(value));
            QVERIFY(read.reason.isEmpty());
        } else {
            QCOMPARE(read.reason, QString("数値のみ入力可能です"));
        }
    }

    void headersAreMapped_data()
    {
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QString>("mapping");
        // The numbers are columns counted from 0, unlike the preview's lists, which count from 1.
        // The keys stand in alphabetical order, and the text is compared as a whole, so this order
        // is part of what is expected.
        QTest::newRow("own export") << QStringList{"日付", "収入", "支出", "単価", "個数", "金額", "適用", "支払"}
                                    << R"({"amount":5,"date":0,"description":6,"expense":2,"income":1,"payment":7,"quantity":4,"unitPrice":3})";
        // 摘要 is used twice, for the category and for the description. The balance in column 4 has
        // no use and is left out.
        QTest::newRow("bank statement") << QStringList{"取引日", "摘要", "出金", "入金", "残高"}
                                        << R"({"categoryName":1,"date":0,"deposit":3,"description":1,"withdrawal":2})";
        QTest::newRow("card statement") << QStringList{"ご利用日", "ご利用店名", "ご利用金額"}
                                        << R"({"categoryName":1,"date":0,"description":1,"withdrawal":2})";
        // A lone 金額 column is taken as a signed amount here, while in the program's own export,
        // beside 収入 and 支出, the same heading maps to "amount".
        QTest::newRow("one signed amount") << QStringList{"日付", "内容", "金額"}
                                           << R"({"categoryName":1,"date":0,"description":1,"signedAmount":2})";
        QTest::newRow("unknown") << QStringList{"a", "b"} << "{}";
    }
    void headersAreMapped()
    {
        QFETCH(QStringList, header);
        QFETCH(QString, mapping);
        const auto m = ledger::GuessedMapping(header);
        QCOMPARE(ledger::MappingText(m), mapping);
        // The text must read back to an equal mapping, also for "{}", where no column was
        // recognised.
        QCOMPARE(ledger::MappingFromText(ledger::MappingText(m)), std::optional(m));
    }

    void mappingTextRefusesNonsense()
    {
        QVERIFY(!ledger::MappingFromText("not json"));
        // Valid JSON is not enough: a negative column and a column given as text are refused as
        // well.
        QVERIFY(!ledger::MappingFromText(R"({"date":-3})"));
        QVERIFY(!ledger::MappingFromText(R"({"date":"x"})"));
        ledger::ImportMapping m;
        m.withdrawal = 2;
        // The quotation mark has to be escaped when it is written as JSON. Left as it is, it would
        // end the string early and the mapping could not be read back.
        m.expenseName = "ｶｰﾄﾞ\"払い";
        m.paymentText = "銀行";
        QCOMPARE(ledger::MappingFromText(ledger::MappingText(m)), std::optional(m));
    }
};

// No application object is made, since the tests use neither widgets nor an event loop.
QTEST_APPLESS_MAIN(TestCsvReading)
#include "test_csvreading.moc"
