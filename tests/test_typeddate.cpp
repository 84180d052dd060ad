// Dates as the user types them: every form the date and period fields take,
// read into the 8-digit text, and every text that names no real day refused.
#include "core/TypedDate.h"

#include <QtTest>

namespace {

// The day the tests run on: the year of a date typed without one.
const QDate kToday(2026, 12, 21);

}  // namespace

// Checks ledger::ReadDateText against a table of typed texts. Qt Test pairs the two slots by name:
// the one ending in _data fills the table, then the other runs once for each row and fetches that
// row's values. A row with an empty stored text expects a refusal, so one test body serves both
// outcomes.
class TestTypedDate : public QObject {
    Q_OBJECT
private slots:
    void readDateText_data();
    void readDateText();
};

void TestTypedDate::readDateText_data()
{
    // Column names and types must match the QFETCH lines in readDateText, which look them up by
    // name at run time.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");  // empty: refused

    auto accepted = [](const char* name, const QString& typed, const QString& stored) {
        QTest::newRow(name) << typed << stored;
    };
    // A null QString counts as empty, which the test body reads as "no value expected".
    auto refused = [](const char* name, const QString& typed) { QTest::newRow(name) << typed << QString(); };

    accepted("eight digits", "20261221", "20261221");
    accepted("slashes", "2026/12/21", "20261221");
    accepted("hyphens", "2026-12-21", "20261221");
    accepted("points", "2026.12.21", "20261221");
    accepted("one-digit month and day", "2026/1/5", "20260105");
    // Only the year comes from kToday, so 1/5 below gives 20260105 although that day is already
    // past on 2026-12-21.
    accepted("month and day take this year", "12/21", "20261221");
    accepted("one-digit month and day take this year", "1/5", "20260105");
    accepted("kanji", "2026年12月21日", "20261221");
    accepted("kanji without the year", "1月5日", "20260105");
    accepted("blanks at both ends", "  2026/12/21 ", "20261221");
    accepted("full-width blanks at both ends", "\u3000" "20261221" "\u3000", "20261221");
    accepted("full width", "２０２６／１２／２１", "20261221");
    accepted("full-width digits in kanji", "２０２６年１２月２１日", "20261221");
    accepted("full-width hyphens", "２０２６－１－５", "20260105");

    // Reiwa 1 is 2019, so year 8 is 2018 + 8 = 2026.
    accepted("Reiwa letter, points", "R8.12.21", "20261221");
    accepted("Reiwa letter, slashes", "R8/12/21", "20261221");
    accepted("Reiwa lower case", "r8.12.21", "20261221");
    accepted("Reiwa full-width letter", "Ｒ８．１２．２１", "20261221");
    accepted("Reiwa in kanji", "令和8年12月21日", "20261221");
    accepted("first year of Reiwa", "令和元年5月1日", "20190501");
    accepted("first day of Reiwa as year 1", "R1.5.1", "20190501");
    accepted("last day of Heisei", "平成31年4月30日", "20190430");
    accepted("Heisei letter", "H31/4/30", "20190430");
    accepted("Heisei lower case", "h1.1.8", "19890108");
    // Showa 64 is 1925 + 64 = 1989 and lasted seven days; the next day is refused under Showa
    // further down.
    accepted("last day of Showa", "昭和64年1月7日", "19890107");
    accepted("Showa letter", "S64.1.7", "19890107");
    accepted("Taisho", "大正15年12月24日", "19261224");
    // First day of Taisho; the Meiji row below holds the day before it, so the two pin the change
    // of era from both sides.
    accepted("Taisho letter", "T1.7.30", "19120730");
    accepted("Meiji", "明治45年7月29日", "19120729");
    accepted("Meiji letter", "m6.1.1", "18730101");

    accepted("leap day", "20240229", "20240229");
    accepted("leap day with slashes", "2024/2/29", "20240229");
    accepted("leap day of a century divisible by 400", "20000229", "20000229");

    refused("leap day of a common year", "20230229");
    // 2100 divides by 100 but not by 400, so it has no 29 February, unlike 2000 above.
    refused("leap day of a century", "21000229");
    refused("month 13", "20261301");
    refused("30th of February", "20260230");
    refused("month 13 with slashes", "2026/13/1");
    refused("day 0", "2026/12/0");
    refused("letters", "abc");
    refused("empty", "");
    refused("blanks", "   ");
    refused("year 0", "00000101");
    refused("seven digits", "2026122");
    refused("nine digits", "202612211");
    refused("blank inside", "2026 12 21");
    refused("three-digit day", "2026/12/210");
    refused("year alone", "2026");
    refused("number", "1.5.");
    // 30 April 2019 is a real day, but it belongs to Heisei 31: an era date must fall within its
    // own era.
    refused("Reiwa before it began", "令和1年4月30日");
    refused("Reiwa letter before it began", "R1.4.30");
    refused("Heisei after it ended", "平成32年1月1日");
    refused("Heisei letter after it ended", "H31.5.1");
    refused("Showa after it ended", "昭和64年1月8日");
    refused("Heisei before it began", "平成1年1月7日");
    refused("era year 0", "令和0年5月1日");
    refused("unknown era letter", "X8.12.21");
    refused("era before the Gregorian calendar", "慶応3年1月1日");
    refused("unknown era name", "未来8年1月1日");
    refused("first year without an era", "元年5月1日");
    // R8 is 2026, a common year.
    refused("era day that does not exist", "R8.2.29");
    refused("era month 13", "R8.13.1");
}

void TestTypedDate::readDateText()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    const std::optional<QString> read = ledger::ReadDateText(typed, kToday);
    // A mismatch ends the row here, so the text is compared only when a value was expected.
    QCOMPARE(read.has_value(), !stored.isEmpty());
    if (read)
        QCOMPARE(*read, stored);
}

// Runs under QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestTypedDate)
#include "test_typeddate.moc"
