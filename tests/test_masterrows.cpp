// The rows of the master list laid out in code page 932 bytes, and the name
// taken back from a chosen row.
#include "core/TextBytes.h"
#include "logic/masters/MasterLists.h"
#include "logic/masters/MasterTexts.h"

#include <QtTest>

class TestMasterRows : public QObject {
    Q_OBJECT
private slots:
    void rowsLineTheRemarksUp_data();
    void rowsLineTheRemarksUp();
    void headingsPutTheRemarkCaptionOverTheRemarks();
};

void TestMasterRows::rowsLineTheRemarksUp_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("picked");
    // Half-width characters take one byte each in code page 932 and full-width ones two. ｼｮｸﾋ and
    // 食費 are both 4 bytes, so both need 26 blanks to fill the 30 bytes of the name; one more blank
    // parts it from the remark.
    const QString blanks26(26, ' ');
    const QString thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
    QTest::newRow("short") << "ｼｮｸﾋ" << "食費" << "ｼｮｸﾋ" + blanks26 + " 食費" << "ｼｮｸﾋ";
    QTest::newRow("exactly 30 bytes") << thirty << "x" << thirty + " x" << thirty;
    // 35 characters are cut to the first 30, and the name taken back from the row is the cut one:
    // what lies beyond 30 bytes cannot be recovered from a row.
    QTest::newRow("longer") << thirty + "45678" << "x" << thirty + " x" << thirty;
    QTest::newRow("full-width") << "食費" << "毎日" << "食費" + blanks26 + " 毎日" << "食費";
    // 1 + 15 full-width = 31 bytes: the 15th character does not fit and its
    // first byte becomes a blank.
    QTest::newRow("cut inside a full-width character")
        << "a" + QString(15, QChar(0x98DF)) << "x" << "a" + QString(14, QChar(0x98DF)) + "  x"
        << "a" + QString(14, QChar(0x98DF));
    QTest::newRow("empty remark") << "ｹﾞﾝｷﾝ" << "" << "ｹﾞﾝｷﾝ" + QString(25, ' ') + " " << "ｹﾞﾝｷﾝ";
    // Blanks at either end of the name and of the remark are dropped, while those inside the
    // remark stay. ｹﾞﾝｷﾝ is 5 bytes, its voicing mark being a character of its own, hence 25
    // blanks.
    QTest::newRow("remark with blanks") << " ｹﾞﾝｷﾝ " << "  朝 と 夜  " << "ｹﾞﾝｷﾝ" + QString(25, ' ') + " 朝 と 夜"
                                        << "ｹﾞﾝｷﾝ";
    QTest::newRow("remark shaped like a name") << "A" << "B                                C"
                                               << "A" + QString(29, ' ') + " B                                C" << "A";
    QTest::newRow("empty name") << "" << "x" << QString(30, ' ') + " x" << "";
}

void TestMasterRows::rowsLineTheRemarksUp()
{
    QFETCH(QString, name);
    QFETCH(QString, remark);
    QFETCH(QString, row);
    QFETCH(QString, picked);
    const QString formatted = ledger::FormatMasterRow(name, remark);
    QCOMPARE(formatted, row);
    // The remark begins after 31 bytes in every row.
    QCOMPARE(ledger::ByteLen(ledger::ByteLeft(formatted, 31)), 31);
    QCOMPARE(ledger::PickedNameOf(formatted), picked);
}

void TestMasterRows::headingsPutTheRemarkCaptionOverTheRemarks()
{
    for (ledger::MasterKind kind : ledger::kMasterKinds) {
        const QString heading = ledger::MasterListHeading(kind);
        QVERIFY(heading.startsWith(ledger::MasterNameColumn(kind)));
        // The caption has to begin where the remarks of the rows do. For 支払名 that is 6 bytes, 17
        // blanks and 4 full-width blanks of 2 bytes, 31 in all.
        QCOMPARE(ledger::ByteLen(heading.left(heading.indexOf("備考"))), 31);
    }
    QCOMPARE(ledger::MasterListHeading(ledger::Payment), "支払名                 　　　　備考");
    QCOMPARE(ledger::MasterListCaption(ledger::Income), "収入一覧選択");
    QCOMPARE(ledger::MasterEditCaption(ledger::Expense), "支出設定");
    QCOMPARE(ledger::MasterNewNameCaption(ledger::Description), "変更適用名");
    QCOMPARE(ledger::NotRegisteredMessage(ledger::Payment), "支払名がありません");
}

// No widget is made here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestMasterRows)
#include "test_masterrows.moc"
