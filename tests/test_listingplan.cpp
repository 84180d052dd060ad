// The listing's statement as the entry screen's grid runs it, built from
// the period, the filters, the sort order and the counts of the sums kept
// beside the ledger, without reading any file: which index the statement
// tells the engine to read, and every condition in its order.
#include "data/Listing.h"

#include <QtTest>

namespace {

// A file that cannot be opened: a builder that read it would fail.
data::LedgerFile unreadableFile()
{
    // The table is called 台帳 here, so the expected statements also show that the ledger's name is
    // taken from this record and not fixed in the builder.
    return {.fileName = QStringLiteral("/nonexistent-folder/ルバノ.MDB"),
            .tables = {.ledger = QStringLiteral("台帳"), .oldLedger = QString()},
            .sumsKept = true};
}

// Handed to the builder as the span of the whole ledger. The wide rows below ask for exactly this
// span, while the narrow one asks for a single month of it.
const data::DateRange kLedgerRange{QStringLiteral("20000101"), QStringLiteral("20261231")};

// Negative, so that it can't be mistaken for a real count, zero included.
constexpr long long kNoCounts = -1;
// Compared with each kind while the counts are filled in, so it must equal none of the values in
// kMasterKinds.
constexpr int kNoRareFilter = -1;

}  // namespace

// Qt Test calls the _data slot first and then runs the slot of the same name once for each row it
// added, so the pair must keep matching names.
class TestListingPlan : public QObject {
    Q_OBJECT
private slots:
    void statementFollowsThePlan_data();
    void statementFollowsThePlan();
    void rowStatementReadsTheFilesLedger();
};

// The expected plan shows in the unary plus signs. SQLite does not use an index for a condition
// whose column is written as +column, though the condition still filters the rows. Reading a row
// therefore means looking for the columns left bare: those are the ones an index may serve. With
// +日付 and +支出, for example, only the ORDER BY is left to suggest an index.
void TestListingPlan::statementFollowsThePlan_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("income");
    QTest::addColumn<QString>("expense");
    QTest::addColumn<QString>("payment");
    QTest::addColumn<int>("sortOrder");
    QTest::addColumn<qlonglong>("entries");  // of the period, kNoCounts for none
    QTest::addColumn<qlonglong>("named");    // by each filter that is set
    QTest::addColumn<int>("rare");           // a filter naming a single entry
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("values");

    const QString wideStart = QStringLiteral("20000101"), wideEnd = QStringLiteral("20261231");
    // Only the rowid is selected; the eight columns come from the separate statement checked in
    // rowStatementReadsTheFilesLedger.
    const QString head = QStringLiteral("SELECT rowid FROM 台帳 WHERE ");
    // Each order ends in rowid, which is unique, so entries that agree in all the other keys still
    // have one fixed order.
    const QString byDate = QStringLiteral(" ORDER BY 日付 DESC,支出,支払,rowid ;");
    const QString byDescription = QStringLiteral(" ORDER BY 適用,支出,収入,日付 DESC,支払,rowid ;");
    const QString byExpense = QStringLiteral(" ORDER BY 支出,収入,日付 DESC,支払,rowid ;");
    const QString byPayment = QStringLiteral(" ORDER BY 支払,日付 DESC,支出,収入,rowid ;");
    const QStringList wide{wideStart, wideEnd};

    QTest::newRow("whole range by date: the date index")
        << wideStart << wideEnd << "" << "" << "" << "" << int(data::ByDate) << kNoCounts << 0LL << kNoRareFilter
        << head + "日付>=? AND 日付<=?" + byDate << wide;
    // With the dates marked and no filter set, no condition can draw the engine to an index, which
    // leaves the one that supplies the order.
    QTest::newRow("whole range by payment: the payment index in order")
        << wideStart << wideEnd << "" << "" << "" << "" << int(data::ByPayment) << kNoCounts << 0LL
        << kNoRareFilter << head + "+日付>=? AND +日付<=?" + byPayment << wide;
    // The blanks around the start date must be gone from the bound value. The period is one month
    // of the ledger's 27 years, so the dates stay bare and the filter, naming 900 of 1000 entries,
    // is marked.
    QTest::newRow("narrow period: the date index, the filters kept off theirs")
        << " 20260301 " << "20260331" << "ｼｮｸﾋ" << "" << "" << "" << int(data::ByDescription) << 1000LL << 900LL
        << kNoRareFilter << head + "日付>=? AND 日付<=? AND +適用=?" + byDescription
        << QStringList{"20260301", "20260331", "ｼｮｸﾋ"};
    // The filters are given with income before expense, but the statement puts 支出 before 収入. The
    // placeholders are positional, so the values have to follow the statement: ﾀﾞｲｺﾝ comes before
    // ｷｭｳﾖ.
    QTest::newRow("conditions in the listing's order, texts trimmed")
        << wideStart << wideEnd << " ｼｮｸﾋ" << "ｷｭｳﾖ " << "ﾀﾞｲｺﾝ" << "ｹﾞﾝｷﾝ" << int(data::ByDate) << kNoCounts << 0LL
        << kNoRareFilter << head + "日付>=? AND 日付<=? AND 適用=? AND 支出=? AND 収入=? AND 支払=?" + byDate
        << QStringList{wideStart, wideEnd, "ｼｮｸﾋ", "ﾀﾞｲｺﾝ", "ｷｭｳﾖ", "ｹﾞﾝｷﾝ"};
    QTest::newRow("a frequent filter: read in the order's index")
        << wideStart << wideEnd << "" << "" << "ﾀﾞｲｺﾝ" << "" << int(data::ByDescription) << 1000LL << 900LL
        << kNoRareFilter << head + "+日付>=? AND +日付<=? AND +支出=?" + byDescription
        << QStringList{wideStart, wideEnd, "ﾀﾞｲｺﾝ"};
    QTest::newRow("a frequent filter by date: the date index, the filter off its own")
        << wideStart << wideEnd << "" << "" << "ﾀﾞｲｺﾝ" << "" << int(data::ByDate) << 1000LL << 900LL << kNoRareFilter
        << head + "日付>=? AND 日付<=? AND +支出=?" + byDate << QStringList{wideStart, wideEnd, "ﾀﾞｲｺﾝ"};
    // The same 900 of 1000 as above, yet the filter stays bare: it fixes the column the order
    // begins with, so one index can serve both the filter and the order.
    QTest::newRow("a frequent filter on the order's own column keeps its index")
        << wideStart << wideEnd << "" << "" << "" << "ｹﾞﾝｷﾝ" << int(data::ByPayment) << 1000LL << 900LL
        << kNoRareFilter << head + "+日付>=? AND +日付<=? AND 支払=?" + byPayment
        << QStringList{wideStart, wideEnd, "ｹﾞﾝｷﾝ"};
    QTest::newRow("an infrequent filter: read through the filter's index")
        << wideStart << wideEnd << "" << "" << "ﾀﾞｲｺﾝ" << "" << int(data::ByDescription) << 1000LL << 100LL
        << kNoRareFilter << head + "+日付>=? AND +日付<=? AND 支出=?" + byDescription
        << QStringList{wideStart, wideEnd, "ﾀﾞｲｺﾝ"};
    // Expects the same statement as the row before it: without counts the filter is not taken to
    // be frequent.
    QTest::newRow("no counts: read through the filter's index")
        << wideStart << wideEnd << "" << "" << "ﾀﾞｲｺﾝ" << "" << int(data::ByDescription) << kNoCounts << 0LL
        << kNoRareFilter << head + "+日付>=? AND +日付<=? AND 支出=?" + byDescription
        << QStringList{wideStart, wideEnd, "ﾀﾞｲｺﾝ"};
    // The payment names 1 entry and the description 900. The dates stay bare beside 支払 because an
    // index on payment and then date can take the equality and the date range together.
    QTest::newRow("a rare payment among frequent filters: its index, in date order")
        << wideStart << wideEnd << "ｼｮｸﾋ" << "" << "" << "ｹﾞﾝｷﾝ" << int(data::ByDate) << 1000LL << 900LL
        << int(ledger::Payment) << head + "日付>=? AND 日付<=? AND +適用=? AND 支払=?" + byDate
        << QStringList{wideStart, wideEnd, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"};
    QTest::newRow("a rare income among frequent filters: its index, sorted")
        << wideStart << wideEnd << "" << "ｷｭｳﾖ" << "" << "ｹﾞﾝｷﾝ" << int(data::ByPayment) << 1000LL << 900LL
        << int(ledger::Income) << head + "+日付>=? AND +日付<=? AND 収入=? AND +支払=?" + byPayment
        << QStringList{wideStart, wideEnd, "ｷｭｳﾖ", "ｹﾞﾝｷﾝ"};
    // Two filters of 950 in 1000 still share at least 900 entries, so going through either one's
    // index would spare little reading and would lose the date order.
    QTest::newRow("frequent filters together by date: the date index in order")
        << wideStart << wideEnd << "ｼｮｸﾋ" << "" << "ﾀﾞｲｺﾝ" << "" << int(data::ByDate) << 1000LL << 950LL
        << kNoRareFilter << head + "日付>=? AND 日付<=? AND +適用=? AND +支出=?" + byDate
        << QStringList{wideStart, wideEnd, "ｼｮｸﾋ", "ﾀﾞｲｺﾝ"};
    QTest::newRow("frequent filters with a payment by date: the payment's run in date order")
        << wideStart << wideEnd << "ｼｮｸﾋ" << "" << "ﾀﾞｲｺﾝ" << "ｹﾞﾝｷﾝ" << int(data::ByDate) << 1000LL << 950LL
        << kNoRareFilter << head + "日付>=? AND 日付<=? AND +適用=? AND +支出=? AND 支払=?" + byDate
        << QStringList{wideStart, wideEnd, "ｼｮｸﾋ", "ﾀﾞｲｺﾝ", "ｹﾞﾝｷﾝ"};
    QTest::newRow("frequent filters together on the order's column: its run in order")
        << wideStart << wideEnd << "ｼｮｸﾋ" << "" << "" << "ｹﾞﾝｷﾝ" << int(data::ByPayment) << 1000LL << 900LL
        << kNoRareFilter << head + "+日付>=? AND +日付<=? AND +適用=? AND 支払=?" + byPayment
        << QStringList{wideStart, wideEnd, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"};
    // An index that starts with 適用 and 支出 can take both equalities at once, so neither is marked.
    // The result still has to be sorted by date.
    QTest::newRow("description and expense, rarely together: both on the index of 適用")
        << wideStart << wideEnd << "ｼｮｸﾋ" << "" << "ﾀﾞｲｺﾝ" << "" << int(data::ByDate) << 1000LL << 100LL
        << kNoRareFilter << head + "+日付>=? AND +日付<=? AND 適用=? AND 支出=?" + byDate
        << QStringList{wideStart, wideEnd, "ｼｮｸﾋ", "ﾀﾞｲｺﾝ"};
    // Once 適用 and 支出 are fixed, the order that remains is 収入 and then 日付, which are the next keys
    // of that index.
    QTest::newRow("description and expense by description: their run is in the order")
        << wideStart << wideEnd << "ｼｮｸﾋ" << "" << "ﾀﾞｲｺﾝ" << "" << int(data::ByDescription) << 1000LL << 300LL
        << kNoRareFilter << head + "+日付>=? AND +日付<=? AND 適用=? AND 支出=?" + byDescription
        << QStringList{wideStart, wideEnd, "ｼｮｸﾋ", "ﾀﾞｲｺﾝ"};
    QTest::newRow("three frequent filters by description: the description's run in order")
        << wideStart << wideEnd << "ｼｮｸﾋ" << "" << "ﾀﾞｲｺﾝ" << "ｹﾞﾝｷﾝ" << int(data::ByDescription) << 1000LL << 700LL
        << kNoRareFilter << head + "+日付>=? AND +日付<=? AND 適用=? AND +支出=? AND +支払=?" + byDescription
        << QStringList{wideStart, wideEnd, "ｼｮｸﾋ", "ﾀﾞｲｺﾝ", "ｹﾞﾝｷﾝ"};
    QTest::newRow("income and expense together: all three on the index of 適用")
        << wideStart << wideEnd << "ｼｮｸﾋ" << "ｷｭｳﾖ" << "ﾀﾞｲｺﾝ" << "" << int(data::ByDate) << 1000LL << 900LL
        << kNoRareFilter << head + "+日付>=? AND +日付<=? AND 適用=? AND 支出=? AND 収入=?" + byDate
        << QStringList{wideStart, wideEnd, "ｼｮｸﾋ", "ﾀﾞｲｺﾝ", "ｷｭｳﾖ"};
    QTest::newRow("income with a frequent payment: the income's index, not the payment's")
        << wideStart << wideEnd << "" << "ｷｭｳﾖ" << "" << "ｹﾞﾝｷﾝ" << int(data::ByDate) << 1000LL << 100LL
        << int(ledger::Payment) << head + "+日付>=? AND +日付<=? AND 収入=? AND +支払=?" + byDate
        << QStringList{wideStart, wideEnd, "ｷｭｳﾖ", "ｹﾞﾝｷﾝ"};
    // This row and the next enclose the point where the choice turns: 400 of 1000 entries keeps
    // the date index, 300 goes to the income's own.
    QTest::newRow("an income of a few hundred by date: the date index in order, not a sort")
        << wideStart << wideEnd << "" << "ｷｭｳﾖ" << "" << "" << int(data::ByDate) << 1000LL << 400LL << kNoRareFilter
        << head + "日付>=? AND 日付<=? AND +収入=?" + byDate << QStringList{wideStart, wideEnd, "ｷｭｳﾖ"};
    QTest::newRow("a rarer income by date: its own index, sorted")
        << wideStart << wideEnd << "" << "ｷｭｳﾖ" << "" << "" << int(data::ByDate) << 1000LL << 300LL << kNoRareFilter
        << head + "+日付>=? AND +日付<=? AND 収入=?" + byDate << QStringList{wideStart, wideEnd, "ｷｭｳﾖ"};
    // With 適用 fixed, its index goes on with 支出, 収入 and 日付, the leading keys of this order, so even
    // 900 of 1000 leaves the filter bare.
    QTest::newRow("a description filter by expense: its index is in the order already")
        << wideStart << wideEnd << "ｼｮｸﾋ" << "" << "" << "" << int(data::ByExpense) << 1000LL << 900LL
        << kNoRareFilter << head + "+日付>=? AND +日付<=? AND 適用=?" + byExpense
        << QStringList{wideStart, wideEnd, "ｼｮｸﾋ"};
    // Two blanks trim to nothing, so the filter must add neither a condition nor a bound value.
    QTest::newRow("a blank filter is none")
        << wideStart << wideEnd << "  " << "" << "" << "" << int(data::ByDate) << 1000LL << 900LL << kNoRareFilter
        << head + "日付>=? AND 日付<=?" + byDate << wide;
}

void TestListingPlan::statementFollowsThePlan()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, description);
    QFETCH(QString, income);
    QFETCH(QString, expense);
    QFETCH(QString, payment);
    QFETCH(int, sortOrder);
    QFETCH(qlonglong, entries);
    QFETCH(qlonglong, named);
    QFETCH(int, rare);
    QFETCH(QString, sql);
    QFETCH(QStringList, values);

    const ledger::CategoryNames filters{
        .description = description, .income = income, .expense = expense, .payment = payment};
    // Stays empty for kNoCounts, which is a different case from counts that are all zero.
    std::optional<data::ListingCounts> counts;
    if (entries != kNoCounts) {
        counts.emplace();
        counts->entries = entries;
        // An unset or blank filter counts 0, the rare one 1 and the others the row's figure. For
        // the rare payment row that gives description 900, payment 1, and income and expense 0.
        for (ledger::MasterKind kind : ledger::kMasterKinds)
            counts->named[kind] = filters[kind].trimmed().isEmpty() ? 0 : (kind == rare ? 1 : named);
    }
    const data::ListingQuery q =
        data::BuildListingQuery(unreadableFile(), start, end, filters, sortOrder, kLedgerRange, counts);
    // The whole text is compared, so a change of spacing or of the order of conditions fails the
    // row just as a change of plan does.
    QCOMPARE(q.sql, sql);
    // The bound values are variants; they are turned into text to be compared with the row's
    // string list.
    QStringList bound;
    for (const QVariant& v : q.values)
        bound << v.toString();
    QCOMPARE(bound, values);
}

// The counterpart of the rowid listing: it fetches the columns of one entry by its rowid. Whoever
// reads the result by position depends on this column order, in which 収入 comes before 支出.
void TestListingPlan::rowStatementReadsTheFilesLedger()
{
    QCOMPARE(data::ListingRowSql(unreadableFile()),
             QStringLiteral("SELECT 日付,収入,支出,単価,個数,金額,適用,支払 FROM 台帳 WHERE rowid=? ;"));
}

QTEST_GUILESS_MAIN(TestListingPlan)
#include "test_listingplan.moc"
