// The period of the entry and analysis screens: completing and checking the
// two date fields, and the six totals over a period of a real ledger file.
#include "LedgerFixture.h"
#include "PlainFields.h"
#include "ScriptedInteraction.h"
#include "app/LedgerApp.h"
#include "app/Period.h"
#include "core/Clock.h"
#include "logic/PeriodTotalsText.h"

#include <QtTest>

using testing::Entry;
using testing::LedgerFixture;

namespace {

// The tests compare the messages shown with these texts in full and in order, so a change of
// wording in CheckPeriod has to be made here too.
const QString kStartBad = QStringLiteral("開始日が誤っています");
const QString kEndBad = QStringLiteral("終了日が誤っています");
const QString kStartAfterEnd = QStringLiteral("開始日が終了日より後になっています");

// Keeps the array's order, which is the order in which sampleTotals hands the captions to
// ShowPeriodTotals: pieces per day, expense per day, pieces, expense, income, balance.
QStringList captionTexts(const std::array<testing::PlainCaption, 6>& labels)
{
    QStringList out;
    for (const auto& label : labels)
        out << label.text();
    return out;
}

QStringList asList(const std::array<QString, 6>& texts) { return QStringList(texts.begin(), texts.end()); }

}  // namespace

// checkPeriod runs CheckPeriod on two plain fields against ledger bounds set by hand. sampleTotals
// goes through ShowPeriodTotals to the captions, with filters, on the sample file.
// totalsOverPeriods calls ComputePeriodTotals directly, without filters, on rows of its own, and
// so can also see the day count. Each test function reads the table built by the _data function of
// its name.
class TestPeriod : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void checkPeriod_data();
    void checkPeriod();
    void sampleTotals_data();
    void sampleTotals();
    void totalsOverPeriods_data();
    void totalsOverPeriods();
};

// Qt Test runs this after every data row. The bounds and the day set by checkPeriod are global and
// would otherwise reach the next row or test.
void TestPeriod::cleanup()
{
    ledger::Shared().LedgerMinDate.clear();
    ledger::Shared().LedgerMaxDate.clear();
    ledger::SetTodayForTesting(QDate());
}

void TestPeriod::checkPeriod_data()
{
    QTest::addColumn<QString>("minDate");
    QTest::addColumn<QString>("maxDate");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("startAfter");
    QTest::addColumn<QString>("endAfter");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("focus");  // "start", "end" or "" for untouched
    QTest::addColumn<int>("result");

    const QString lo = QStringLiteral("20260101");
    const QString hi = QStringLiteral("20261231");
    // The expected result follows from the messages: 0 when there are none, 1 as soon as there is
    // one. All rows made here share the bounds lo and hi, so the empty ledger needs a row written
    // out by hand.
    auto row = [&](const char* name, const QString& start, const QString& end, const QString& startAfter,
                   const QString& endAfter, const QStringList& messages, const QString& focus) {
        QTest::newRow(name) << lo << hi << start << end << startAfter << endAfter << messages << focus
                            << (messages.isEmpty() ? 0 : 1);
    };

    row("empty start takes the first date", "", "20260315", lo, "20260315", {}, "");
    row("blank start takes the first date", "   ", "20260315", lo, "20260315", {}, "");
    // A date outside the ledger is moved to the nearest bound without a message, and the result
    // stays 0.
    row("start before the ledger is raised", "20251231", "20260315", lo, "20260315", {}, "");
    row("start on the first date stays", lo, "20260315", lo, "20260315", {}, "");
    row("empty end takes the last date", "20260315", "", "20260315", hi, {}, "");
    row("end after the ledger is lowered", "20260315", "20270101", "20260315", hi, {}, "");
    row("end after the ledger with a blank after it", "20260315", "20270101 ", "20260315", hi, {}, "");
    row("both empty", "", "", lo, hi, {}, "");
    row("one day", "20260315", "20260315", "20260315", "20260315", {}, "");
    // Accepted and left as typed. As text it still comes before the end, since the sixth character
    // 3 is below 4, so the order test passes too.
    row("nine-digit start", "202603151", "20260415", "202603151", "20260415", {}, "");
    // As text 20260231 lies within the bounds and before the end, so only the date test can object
    // to it.
    row("31st of February", "20260231", "20260315", "20260231", "20260315", {kStartBad}, "start");
    row("seven-digit start", "2026031", "20260415", "2026031", "20260415", {kStartBad}, "start");
    // A typed date of any form the fields take is tidied first, blanks
    // around it gone, so the range test compares 8-digit texts.
    row("blank in front of a good start", " 20260315", "20260415", "20260315", "20260415", {}, "");
    row("slashes", "2026/3/15", "2026/4/15", "20260315", "20260415", {}, "");
    // The missing year comes from the day checkPeriod sets, in 2026, so 12/31 becomes 20261231,
    // exactly the last date.
    row("month and day of this year", "3/15", "12/31", "20260315", hi, {}, "");
    // Reiwa 8 is 2026, as year 1 of the era is 2019.
    row("era and kanji", "R8.3.15", "令和8年4月15日", "20260315", "20260415", {}, "");
    row("full width", "２０２６／３／１５", "２０２６０４１５", "20260315", "20260415", {}, "");
    // The text must be converted before it is compared with the bounds: 2025/12/31 becomes
    // 20251231, which is below 20260101 and is raised.
    row("typed start before the ledger is raised", "2025/12/31", "2026/3/15", lo, "20260315", {}, "");
    // R9.1.1 becomes 20270101, one day past the last date, and is lowered to it.
    row("typed end after the ledger is lowered", "2026/3/15", "R9.1.1", "20260315", hi, {}, "");
    row("typed start after the end", "2026/4/15", "2026/3/15", "20260415", "20260315", {kStartAfterEnd}, "start");
    // A text that names no day stays as typed for the date test (and as a
    // text these two come after the end and before the start).
    row("era date that is no day", "R8.2.30", "20260415", "R8.2.30", "20260415", {kStartBad, kStartAfterEnd}, "start");
    // The slash sorts before the digit 0, so at the fifth character this end comes before the
    // start, which brings the second message. The focus ends on the field of the last message,
    // here the start.
    row("end that is no day", "20260315", "2026/4/31", "20260315", "2026/4/31", {kEndBad, kStartAfterEnd}, "start");
    row("31st of April as end", "20260301", "20260431", "20260301", "20260431", {kEndBad}, "end");
    row("start a month after the end", "20260415", "20260315", "20260415", "20260315", {kStartAfterEnd}, "start");
    row("both bad, in order", "20260230", "20260431", "20260230", "20260431", {kStartBad, kEndBad}, "end");
    // The tests do not stop at the first failure: both dates are bad, and as text 20261131 also
    // comes after 20260230, so three messages appear in this order.
    row("both bad and start after end", "20261131", "20260230", "20261131", "20260230",
        {kStartBad, kEndBad, kStartAfterEnd}, "start");
    // The raised start is written back to its field even though the call ends with result 1.
    row("correction stays when the end is bad", "20250101", "20260230", lo, "20260230", {kEndBad}, "end");
    // As typed the two dates are in order. Raising the start to 20260101 puts it after the end, so
    // the order test has to see the corrected texts. An end before the ledger's first date is not
    // raised.
    row("start raised above the end", "20250101", "20251231", lo, "20251231", {kStartAfterEnd}, "start");

    // An empty ledger has no dates to complete the fields with.
    QTest::newRow("empty ledger") << QString() << QString() << QString() << QString() << QString() << QString()
                                  << QStringList{kStartBad, kEndBad} << "end" << 1;
}

void TestPeriod::checkPeriod()
{
    QFETCH(QString, minDate);
    QFETCH(QString, maxDate);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, startAfter);
    QFETCH(QString, endAfter);
    QFETCH(QStringList, messages);
    QFETCH(QString, focus);
    QFETCH(int, result);

    ledger::Shared().LedgerMinDate = minDate;
    ledger::Shared().LedgerMaxDate = maxDate;
    ledger::SetTodayForTesting(testing::kSampleDay);  // the year of "3/15"
    testing::ScriptedInteraction ui;
    // Both fields get the address of this one pointer, so it tells which of them took the focus
    // last and stays null if neither did.
    const ui::Field* focused = nullptr;
    testing::PlainField startBox(&focused, start);
    testing::PlainField endBox(&focused, end);

    QCOMPARE(ledger::CheckPeriod(startBox, endBox), result);
    QCOMPARE(startBox.text(), startAfter);
    QCOMPARE(endBox.text(), endAfter);
    QCOMPARE(ui.shown, messages);
    QVERIFY(ui.questions.isEmpty());
    // An empty focus text means that neither field may have taken the focus.
    const ui::Field* expectedFocus = focus == "start" ? &startBox : focus == "end" ? &endBox : nullptr;
    QCOMPARE(focused, expectedFocus);
}

// The three sample entries of a new file, dated 20261220: an income of
// 300000 (ｷｭｳﾘｮｳ, ｼｭｳﾆｭｳ) and two expenses of 200 each, ﾀﾞｲｺﾝ (2 pieces,
// ｼｮｸﾋ, ｹﾞﾝｷﾝ) and ﾆﾝｼﾞﾝ (1 piece, ｼｮｸﾋ, VISAｶｰﾄﾞ).
void TestPeriod::sampleTotals_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("income");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("expense");
    QTest::addColumn<QString>("payment");
    QTest::addColumn<QStringList>("labels");

    const QString day = testing::kSampleDayText;
    // Over a single day the averages equal the sums: 2 + 1 = 3 pieces, 200 + 200 = 400 spent, and
    // 300000 - 400 = 299600 left.
    const QStringList all = {"3", "400", "3", "400", "300000", "299600"};
    const QStringList noExpense = {"0", "0", "0", "0", "300000", "300000"};
    const QStringList daikon = {"2", "200", "2", "200", "300000", "299800"};

    QTest::newRow("the sample day") << day << day << "" << "" << "" << "" << all;
    // The day without entries counts as well: 3 pieces / 2 days = 1.5 and 400 / 2 = 200, while the
    // sums stay as they were.
    QTest::newRow("two days") << day << "20261221" << "" << "" << "" << ""
                              << QStringList{"1.5", "200", "3", "400", "300000", "299600"};
    QTest::newRow("days before the entries") << "20261201" << "20261219" << "" << "" << "" << ""
                                             << QStringList{"0", "0", "0", "0", "0", "0"};
    QTest::newRow("income filter of the income") << day << day << "ｷｭｳﾘｮｳ" << "" << "" << "" << all;
    // The income filter acts on the income sum alone. No income has this name, so the balance is 0
    // - 400 = -400.
    QTest::newRow("income filter leaves the expenses") << day << day << "ﾎﾞｰﾅｽ" << "" << "" << ""
                                                       << QStringList{"3", "400", "3", "400", "0", "-400"};
    QTest::newRow("description filter leaves the income") << day << day << "" << "ｼｮｸﾋ" << "" << "" << all;
    // Only the income row carries this description. It has no expense to add up, and the income
    // sum ignores the description filter.
    QTest::newRow("description of the income row") << day << day << "" << "ｼｭｳﾆｭｳ" << "" << "" << noExpense;
    QTest::newRow("expense filter") << day << day << "" << "" << "ﾀﾞｲｺﾝ" << "" << daikon;
    QTest::newRow("payment filter") << day << day << "" << "" << "" << "VISAｶｰﾄﾞ"
                                    << QStringList{"1", "200", "1", "200", "300000", "299800"};
    // The filters must hold together: ﾆﾝｼﾞﾝ was paid by VISAｶｰﾄﾞ, so no expense meets both.
    QTest::newRow("expense and payment filters together") << day << day << "" << "" << "ﾆﾝｼﾞﾝ" << "ｹﾞﾝｷﾝ"
                                                          << noExpense;
    QTest::newRow("filters of blanks") << day << day << "  " << " " << "   " << " " << all;
    QTest::newRow("filters with blanks around") << day << day << " ｷｭｳﾘｮｳ " << "" << " ﾀﾞｲｺﾝ " << "" << daikon;
    // Read as part of a query, this text would add a condition that both expenses meet. Read as a
    // name it matches no row, so the expense sums are 0.
    QTest::newRow("a quote in a filter is part of the name")
        << day << day << "" << "" << "ﾀﾞｲｺﾝ' OR 支出<>'" << "" << noExpense;
    // The sums take the dates trimmed, the day count as given: a blank in
    // front of the start leaves no day count.
    QTest::newRow("dates with blanks around") << " " + day << day + " " << "" << "" << "" << ""
                                              << QStringList{"0", "0", "3", "400", "300000", "299600"};
}

void TestPeriod::sampleTotals()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, income);
    QFETCH(QString, description);
    QFETCH(QString, expense);
    QFETCH(QString, payment);
    QFETCH(QStringList, labels);

    LedgerFixture f;
    f.createSampleFile();
    testing::ScriptedInteraction ui;
    std::array<testing::PlainCaption, 6> captions;
    // The order of the six pointers decides which total lands in which caption, and the expected
    // lists follow the same order.
    ledger::ShowPeriodTotals(start, end,
                             {.description = description, .income = income, .expense = expense, .payment = payment},
                             {&captions[0], &captions[1], &captions[2], &captions[3], &captions[4], &captions[5]});

    QCOMPARE(captionTexts(captions), labels);
    // The busy state is entered exactly once, and the depth of 0 below shows that it has been left
    // again by the time the call returns.
    QCOMPARE(ui.busyCount, 1);
    QCOMPARE(ui.busyDepth, 0);
    QVERIFY(ui.shown.isEmpty());
}

void TestPeriod::totalsOverPeriods_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // -1 cannot clash with a real count, because a period whose end lies before its start has no
    // count at all.
    QTest::addColumn<qlonglong>("days");  // -1: no day count
    QTest::addColumn<QStringList>("labels");

    // Both ends count: 28 and 29 February and 1 March make 3 days. The expenses are 100 + 300 =
    // 400, and 400 / 3 gives the average to 15 significant digits.
    QTest::newRow("over a leap day") << "20240228" << "20240301" << 3LL
                                     << QStringList{"1", "133.333333333333", "3", "400", "1000", "600"};
    QTest::newRow("one day, expenses only") << "20240229" << "20240229" << 1LL
                                            << QStringList{"2", "300", "2", "300", "0", "-300"};
    QTest::newRow("income only") << "20240301" << "20240301" << 1LL
                                 << QStringList{"0", "0", "0", "0", "1000", "1000"};
    // The rows of 1 and 15 March lie just outside, so a bound that is off by one day would show up
    // in the sums.
    QTest::newRow("no row") << "20240302" << "20240314" << 13LL << QStringList{"0", "0", "0", "0", "0", "0"};
    QTest::newRow("a row of both income and expense") << "20240320" << "20240320" << 1LL
                                                      << QStringList{"1", "50", "1", "50", "50", "0"};
    // 2 / 3 is written with 15 digits, the last one rounded up, and without a zero before the
    // point.
    QTest::newRow("average of two thirds")
        << "20240401" << "20240403" << 3LL
        << QStringList{".666666666666667", ".666666666666667", "2", "2", "0", "-2"};
    // The pieces are 3 + 1 = 4, as the piece of the pure income row of 1 March is not counted. The
    // expenses are 3000 + 50, the income 1000 + 50.
    QTest::newRow("month of 31 days") << "20240301" << "20240331" << 31LL
                                      << QStringList{".129032258064516", "98.3870967741936", "4", "3050", "1050",
                                                     "-2000"};
    // Without a day count the averages are 0; the sums still follow the
    // dates as texts.
    QTest::newRow("start not a date") << "2024" << "20240229" << -1LL
                                      << QStringList{"0", "0", "3", "400", "0", "-400"};
    // Z sorts after the digits, so every row from 1 March on lies before this end: 3 + 1 + 2 = 6
    // pieces and 3000 + 50 + 2 = 3052 spent.
    QTest::newRow("end not a date") << "20240301" << "2024ZZ" << -1LL
                                    << QStringList{"0", "0", "6", "3052", "1050", "-2002"};
    QTest::newRow("end before start") << "20240315" << "20240301" << -1LL
                                      << QStringList{"0", "0", "0", "0", "0", "0"};
    QTest::newRow("empty dates") << "" << "" << -1LL << QStringList{"0", "0", "0", "0", "0", "0"};
}

void TestPeriod::totalsOverPeriods()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(qlonglong, days);
    QFETCH(QStringList, labels);

    LedgerFixture f;
    f.createEmptyLedger();
    // In each row the third number is the product of the first two, as in 1000 * 3 = 3000. The
    // expected sums above are worked out from these rows, so a change here changes them too.
    f.insert({
        {"20240228", "", "ﾀﾞｲｺﾝ", 100, 1, 100, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"},
        {"20240229", "", "ﾆﾝｼﾞﾝ", 150, 2, 300, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"},
        {"20240301", "ｷｭｳﾘｮｳ", "", 1000, 1, 1000, "ｼｭｳﾆｭｳ", ""},
        {"20240315", "", "ﾀﾞｲｺﾝ", 1000, 3, 3000, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"},
        {"20240320", "ｷｭｳﾘｮｳ", "ﾀﾞｲｺﾝ", 50, 1, 50, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"},
        {"20240401", "", "ﾀﾞｲｺﾝ", 1, 2, 2, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"},
    });

    const data::PeriodTotals totals = ledger::ComputePeriodTotals(start, end, {});
    QCOMPARE(totals.days.has_value(), days >= 0);
    // The line above has already failed if a count is missing or unexpected. This guard only keeps
    // an empty optional from being read in the rows that expect no count.
    if (totals.days)
        QCOMPARE(*totals.days, days);
    QCOMPARE(asList(totals.texts()), labels);
}

QTEST_GUILESS_MAIN(TestPeriod)
#include "test_period.moc"
