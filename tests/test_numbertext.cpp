// Numbers and dates as texts: the plain decimal form the screens show, the
// exact form of the grid, reading a number from a field, and 8-digit dates
// with their day counts.
#include "core/DateText.h"
#include "core/NumberText.h"

#include <QtTest>

#include <bit>
#include <limits>

namespace {

// Expected where the number in a text is too large for a double: LeadingNumber has to give
// infinity with the sign of the text, not 0 and not the largest finite value.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

}  // namespace

// The slots work in pairs: Qt Test calls the _data slot to fill a table, then the slot of the same
// name once for each row. Only names tie them together, so a QFETCH has to use the column name and
// type given to addColumn; a mismatch shows up at run time, not when compiling. No state is shared
// between the pairs, so each can run alone.
class TestNumberText : public QObject {
    Q_OBJECT
private slots:
    void plainDecimal_data();
    void plainDecimal();
    void fixedDecimal_data();
    void fixedDecimal();
    void exactDecimalReadsBackExactly_data();
    void exactDecimalReadsBackExactly();
    void leadingNumber_data();
    void leadingNumber();
    void wholeNumber_data();
    void wholeNumber();
    void dateFromText_data();
    void dateFromText();
    void dayCount_data();
    void dayCount();
};

// The rules held here: at most 15 significant digits, no zeros at the end of a fraction, no 0
// before the point, and an exponent of at least two digits once the value leaves the plain range.
void TestNumberText::plainDecimal_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("one half") << 0.5 << ".5";
    QTest::newRow("one hundred") << 100.0 << "100";
    QTest::newRow("two thirds") << 2.0 / 3.0 << ".666666666666667";
    QTest::newRow("negative whole") << -400.0 << "-400";
    QTest::newRow("negative fraction") << -0.25 << "-.25";
    QTest::newRow("zero") << 0.0 << "0";
    // -0.0 equals 0.0 in a comparison but carries a sign bit, so a sign taken from that bit would
    // give "-0".
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("fraction with whole part") << 123.456 << "123.456";
    // The double is 0.30000000000000004; its error sits in the 17th digit, so 15 digits leave
    // .300000000000000 and the zeros go.
    QTest::newRow("sum with binary error") << 0.1 + 0.2 << ".3";
    QTest::newRow("rounded to 15 digits") << 123456789012345.6 << "123456789012346";
    QTest::newRow("rounding carries to one") << 0.9999999999999999 << "1";
    QTest::newRow("largest plain whole") << 999999999999999.0 << "999999999999999";
    // Has 16 digits and rounds up to 1000000000000000. The form must therefore be chosen after
    // rounding: by the unrounded value, still below 1E+15, it would be written plain.
    QTest::newRow("rounding carries to exponent form") << 999999999999999.9 << "1E+15";
    QTest::newRow("1E+15") << 1e15 << "1E+15";
    QTest::newRow("1E+20") << 1e20 << "1E+20";
    QTest::newRow("large with digits") << 1234567890123456.0 << "1.23456789012346E+15";
    QTest::newRow("three-digit exponent") << 1e100 << "1E+100";
    // The small end of the plain range: .00001 is written out and 0.000001 becomes 1E-06. The
    // usual %g format changes one step earlier and would give 1e-05 here.
    QTest::newRow("smallest plain fraction") << 0.00001 << ".00001";
    QTest::newRow("very small") << 0.000001 << "1E-06";
    QTest::newRow("very small with digits") << -1.5e-7 << "-1.5E-07";
}

void TestNumberText::plainDecimal()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(ledger::PlainDecimal(value), text);
}

// Unlike in the plain form, the 0 before the point and the zeros at the end stay. Halves go away
// from zero, judged on the decimal form and not on the stored binary value.
void TestNumberText::fixedDecimal_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::newRow("share") << 62.5 << 2 << "62.50";
    QTest::newRow("below one") << 0.5 << 2 << "0.50";
    QTest::newRow("hundred") << 100.0 << 2 << "100.00";
    QTest::newRow("zero") << 0.0 << 2 << "0.00";
    // 12.125 is exact in binary and so a true tie; rounding to even would give 12.12.
    QTest::newRow("half up at the third place") << 12.125 << 2 << "12.13";
    // 1.005 is stored a little below; its 15-digit form is 1.005.
    QTest::newRow("decimal half") << 1.005 << 2 << "1.01";
    QTest::newRow("carry into a new digit") << 99.999 << 2 << "100.00";
    QTest::newRow("tiny") << 0.001 << 2 << "0.00";
    // The sign has to be settled after rounding, or this would read "-0.00".
    QTest::newRow("negative tiny shows no sign") << -0.001 << 2 << "0.00";
    QTest::newRow("whole, half away from zero") << 2.5 << 0 << "3";
    QTest::newRow("negative whole") << -2.5 << 0 << "-3";
    QTest::newRow("negative rounding to zero") << -0.4 << 0 << "0";
    QTest::newRow("large") << 123456789012.4 << 0 << "123456789012";
    // Has 21 digits, more than a 64-bit integer can hold, and is still written out, where
    // PlainDecimal changes to 1E+20.
    QTest::newRow("beyond 15 digits") << 1e20 << 0 << "100000000000000000000";
    QTest::newRow("fraction of a yen") << 1234.5678 << 0 << "1235";
}

void TestNumberText::fixedDecimal()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(ledger::FixedDecimal(value, decimals), text);
}

// The number of digits follows the value: 17 for 0.1 + 0.2, 16 for two thirds, 2 for -1.1. Layout
// is as in the plain form, with no 0 before the point.
void TestNumberText::exactDecimalReadsBackExactly_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("sum with binary error") << 0.1 + 0.2 << ".30000000000000004";
    QTest::newRow("two thirds") << 2.0 / 3.0 << ".6666666666666666";
    QTest::newRow("one half") << 0.5 << ".5";
    QTest::newRow("whole") << 300000.0 << "300000";
    QTest::newRow("negative") << -1.1 << "-1.1";
    QTest::newRow("beyond 15 digits") << 123456789012345.6 << "123456789012345.6";
    // Above 2^53 = 9007199254740992 doubles lie 2 apart, so this is the next one after 1E+16 and
    // dropping its last digit would name a different value.
    QTest::newRow("large") << 10000000000000002.0 << "1.0000000000000002E+16";
    QTest::newRow("smallest double") << 5e-324 << "5E-324";
}

// Reading back the expected text is as good as reading the function's own result, because a failed
// QCOMPARE has already left the slot.
void TestNumberText::exactDecimalReadsBackExactly()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(ledger::ExactDecimal(value), text);
    // Bit for bit, so a value off in its last digit does not pass.
    QCOMPARE(std::bit_cast<quint64>(ledger::LeadingNumber(text)), std::bit_cast<quint64>(value));
}

// Blanks and tabs in front are skipped, then the longest beginning that forms a number counts and
// the rest is ignored. Without a number the result is 0, so a caller cannot tell "abc" from "0";
// WholeNumber makes that difference.
void TestNumberText::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("no number") << "abc" << 0.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("point alone") << "." << 0.0;
    QTest::newRow("whole") << "12" << 12.0;
    QTest::newRow("letters after") << "12abc" << 12.0;
    QTest::newRow("blank in front, minus") << " -2" << -2.0;
    QTest::newRow("tab in front") << "\t5" << 5.0;
    QTest::newRow("plus") << "+7" << 7.0;
    QTest::newRow("point first") << ".5" << 0.5;
    QTest::newRow("minus and point first") << "-.5" << -0.5;
    QTest::newRow("trailing point") << "5." << 5.0;
    QTest::newRow("second point ends it") << "1.5.3" << 1.5;
    QTest::newRow("blank inside ends it") << "12 34" << 12.0;
    QTest::newRow("digit grouping ends it") << "1,000" << 1.0;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    QTest::newRow("exponent with sign") << "2.5E-1" << 0.25;
    // An e counts only if a digit follows it, with or without a sign between. Otherwise the number
    // ends before the e, so "1e+x" gives 1.
    QTest::newRow("exponent without digits") << "1e" << 1.0;
    QTest::newRow("exponent sign without digits") << "1e+x" << 1.0;
    // QChar::isDigit accepts these characters too, so the digits must be checked against 0 to 9
    // themselves.
    QTest::newRow("full-width digits") << "１２" << 0.0;
    QTest::newRow("overflow") << "1e999" << kInfinity;
    QTest::newRow("negative overflow") << "-1e999" << -kInfinity;
    QTest::newRow("overflow by digits") << QString("1") + QString(400, u'0') << kInfinity;
    QTest::newRow("underflow") << "1e-999" << 0.0;
    QTest::newRow("underflow by digits") << QString(".") + QString(400, u'0') + "1" << 0.0;
    // Digits and exponent must be weighed together. A 1 with 400 zeros is 1E400, so e-10 leaves
    // 1E390, still too large; e-800 leaves 1E-400, which is 0; e-399 leaves 10. Turning the digits
    // into a double first would give infinity in all three rows.
    QTest::newRow("overflow despite a negative exponent") << QString("1") + QString(400, u'0') + "e-10" << kInfinity;
    QTest::newRow("underflow despite many digits") << QString("1") + QString(400, u'0') + "e-800" << 0.0;
    QTest::newRow("in range after a long exponent") << QString("1") + QString(400, u'0') + "e-399" << 10.0;
}

void TestNumberText::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    // Exactly: QCOMPARE on doubles would let a nearby value pass.
    const double read = ledger::LeadingNumber(text);
    // == also holds for two infinities of the same sign, and 17 digits in the message are enough
    // to tell neighbouring doubles apart.
    QVERIFY2(read == value, qPrintable(QString::number(read, 'g', 17)));
}

// Apart from blanks around it, the whole text must be a number: "12abc", read as 12 by
// LeadingNumber, gives none here. The value column is not looked at where isNumber is false.
void TestNumberText::wholeNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");
    QTest::newRow("whole") << "12" << true << 12.0;
    QTest::newRow("blanks at both ends") << "  12 " << true << 12.0;
    QTest::newRow("signed fraction") << "-.5" << true << -0.5;
    QTest::newRow("exponent") << "1e3" << true << 1000.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blanks only") << "   " << false << 0.0;
    QTest::newRow("letters after") << "12abc" << false << 0.0;
    QTest::newRow("blank inside") << "1 2" << false << 0.0;
    QTest::newRow("exponent without digits") << "1e" << false << 0.0;
    QTest::newRow("sign alone") << "+" << false << 0.0;
    QTest::newRow("no number") << "abc" << false << 0.0;
}

void TestNumberText::wholeNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, value);
    const auto number = ledger::WholeNumber(text);
    // Ends the slot on a mismatch, so a missing number cannot pass by skipping the check below.
    QCOMPARE(number.has_value(), isNumber);
    if (number)
        QVERIFY2(*number == value, qPrintable(QString::number(*number, 'g', 17)));
}

// The first eight characters must be digits 0 to 9 and form a date of the calendar. What follows
// them is ignored, but a blank in front is not skipped, unlike in LeadingNumber.
void TestNumberText::dateFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");  // invalid: no date
    QTest::newRow("good date") << "20261220" << QDate(2026, 12, 20);
    QTest::newRow("first day of year 1") << "00010101" << QDate(1, 1, 1);
    QTest::newRow("last day of year 9999") << "99991231" << QDate(9999, 12, 31);
    QTest::newRow("leap day") << "20240229" << QDate(2024, 2, 29);
    QTest::newRow("leap day of a common year") << "20230229" << QDate();
    QTest::newRow("31st of February") << "20260231" << QDate();
    QTest::newRow("month 13") << "20261320" << QDate();
    QTest::newRow("month 00") << "20260020" << QDate();
    QTest::newRow("day 00") << "20261200" << QDate();
    QTest::newRow("year 0000") << "00000101" << QDate();
    QTest::newRow("nine digits") << "202612201" << QDate(2026, 12, 20);
    QTest::newRow("letters after eight digits") << "20261220xyz" << QDate(2026, 12, 20);
    QTest::newRow("blank in front") << " 20261220" << QDate();
    QTest::newRow("seven digits") << "2026122" << QDate();
    QTest::newRow("four digits") << "2026" << QDate();
    QTest::newRow("empty") << "" << QDate();
    QTest::newRow("separators") << "2026-12-20" << QDate();
    QTest::newRow("letter in the day") << "2026122a" << QDate();
    // The month part is "+1", which a general integer parser would take as 1; each character has
    // to be a digit.
    QTest::newRow("sign in the month") << "2026+120" << QDate();
    QTest::newRow("full-width digits") << "２０２６１２２０" << QDate();
    QTest::newRow("kanji in the month") << "2026月120" << QDate();
}

void TestNumberText::dateFromText()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    const auto read = ledger::DateFromText(text);
    QCOMPARE(read.has_value(), date.isValid());
    if (read)
        QCOMPARE(*read, date);
}

// Both the first and the last day count: days = end - start + 1, so the same day twice gives 1.
void TestNumberText::dayCount_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<qlonglong>("days");  // -1: no day count
    QTest::newRow("one day") << "20261220" << "20261220" << 1LL;
    QTest::newRow("two days") << "20261220" << "20261221" << 2LL;
    QTest::newRow("month of 31 days") << "20261201" << "20261231" << 31LL;
    // 28 February, 29 February and 1 March make 3; the next row has no 29th and gives 2.
    QTest::newRow("over a leap day") << "20240228" << "20240301" << 3LL;
    QTest::newRow("same days of a common year") << "20230228" << "20230301" << 2LL;
    QTest::newRow("over the new year") << "20251231" << "20260101" << 2LL;
    QTest::newRow("leap year") << "20240101" << "20241231" << 366LL;
    QTest::newRow("ninth digit not looked at") << "202612201" << "20261221" << 2LL;
    // The formula would give 0 here, but an end before the start must yield no count at all.
    QTest::newRow("end the day before start") << "20261221" << "20261220" << -1LL;
    QTest::newRow("end a year before start") << "20261220" << "20251220" << -1LL;
    QTest::newRow("empty start") << "" << "20261220" << -1LL;
    QTest::newRow("end not a date") << "20261220" << "2026ZZ" << -1LL;
    QTest::newRow("blank in front of start") << " 20261220" << "20261221" << -1LL;
}

void TestNumberText::dayCount()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(qlonglong, days);
    const auto count = ledger::DayCount(start, end);
    // A real count is at least 1, so -1 in the table cannot be mistaken for one.
    QCOMPARE(count.has_value(), days >= 0);
    if (count)
        QCOMPARE(*count, days);
}

// Makes a main with a QCoreApplication, so no display is needed. The .moc include is needed
// because a class with Q_OBJECT stands in a .cpp file.
QTEST_GUILESS_MAIN(TestNumberText)
#include "test_numbertext.moc"
