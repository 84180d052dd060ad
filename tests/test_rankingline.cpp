// The rows of the ranking lists laid out in code page 932 bytes, and the
// name taken back from a row.
#include "core/TextBytes.h"
#include "logic/analysis/RankingLine.h"

#include <QtTest>

// A row has the name in bytes 1 to 20, the share in 21 to 25, the percent sign at 26, the yen sign
// at 32 and the sum after it. RankingNameOf relies on this layout to get the name back.
class TestRankingLine : public QObject {
    Q_OBJECT
private slots:
    void columnsStandInTheirBytes_data();
    void columnsStandInTheirBytes();
};

void TestRankingLine::columnsStandInTheirBytes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("share");  // NaN: no share
    QTest::addColumn<double>("sum");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("taken");
    const QString yen = "%     ¥";
    // Half-width kana take one byte each, so 4 of them need 16 blanks to fill the 20 bytes.
    QTest::newRow("example") << "ｼｮｸﾋ" << 62.5 << 12500.0 << "ｼｮｸﾋ" + QString(16, ' ') + "62.50" + yen + "12500"
                             << "ｼｮｸﾋ";
    // Two decimals would make 100.00 six characters long; the share is cut to its five.
    QTest::newRow("one group of 100 %") << "ｷｭｳﾘｮｳ" << 100.0 << 300000.0
                                        << "ｷｭｳﾘｮｳ" + QString(14, ' ') + "100.0" + yen + "300000" << "ｷｭｳﾘｮｳ";
    // Two kanji take 4 bytes, hence 16 blanks again, though the name has only 2 characters.
    QTest::newRow("share below 10") << "食費" << 5.0 << 50.0 << "食費" + QString(16, ' ') + "5.00 " + yen + "50"
                                    << "食費";
    QTest::newRow("share rounded") << "x" << 33.33333 << 1.0 << "x" + QString(19, ' ') + "33.33" + yen + "1" << "x";
    // What was cut off is lost: the name taken back is the shortened one, not the original.
    QTest::newRow("name over 20 bytes") << "ABCDEFGHIJKLMNOPQRSTUVWXYZ" << 10.0 << 7.0
                                        << "ABCDEFGHIJKLMNOPQRST10.00" + yen + "7" << "ABCDEFGHIJKLMNOPQRST";
    // 1 + 10 full-width = 21 bytes: the tenth does not fit, a blank stands in for its first byte.
    QTest::newRow("cut inside a full-width character")
        << "a" + QString(10, QChar(0x98DF)) << 20.0 << 2.0 << "a" + QString(9, QChar(0x98DF)) + " 20.00" + yen + "2"
        << "a" + QString(9, QChar(0x98DF));
    QTest::newRow("blank name") << "   " << 25.0 << 100.0 << QString(20, ' ') + "25.00" + yen + "100" << "";
    QTest::newRow("half a yen") << "x" << 50.0 << 0.5 << "x" + QString(19, ' ') + "50.00" + yen + ".5" << "x";
    // The minus sign uses one of the five places, so a decimal is dropped.
    QTest::newRow("negative sum") << "x" << -50.0 << -300.0 << "x" + QString(19, ' ') + "-50.0" + yen + "-300" << "x";
    QTest::newRow("sums adding up to 0") << "x" << qQNaN() << 300.0 << "x" + QString(19, ' ') + "-    " + yen + "300"
                                         << "x";
}

void TestRankingLine::columnsStandInTheirBytes()
{
    QFETCH(QString, name);
    QFETCH(double, share);
    QFETCH(double, sum);
    QFETCH(QString, row);
    QFETCH(QString, taken);
    // The table's column holds a plain double, so NaN stands for the missing share and is turned
    // into an empty optional here.
    const QString made = ledger::RankingLine(name, qIsNaN(share) ? std::nullopt : std::optional(share), sum);
    QCOMPARE(made, row);
    // The percent sign always stands at byte 26, the sum from byte 33.
    QCOMPARE(ledger::ByteMid(made, 26, 1), "%");
    // The length is exact only if no two-byte character straddles the border before the sum.
    QCOMPARE(ledger::ByteLen(ledger::ByteLeft(made, 32)), 32);
    QCOMPARE(ledger::RankingNameOf(made), taken);
}

QTEST_GUILESS_MAIN(TestRankingLine)
#include "test_rankingline.moc"
