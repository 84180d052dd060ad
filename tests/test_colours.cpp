// Loading the colour scheme from 設定 and turning stored texts into colours.
#include "LedgerFixture.h"
#include "ScriptedInteraction.h"
#include "app/LedgerApp.h"
#include "logic/colours/ColourScheme.h"

#include <QtTest>

using testing::LedgerFixture;

// Each test builds its own sample file and calls the loader or the text conversion directly, with
// no screen in between. Stored texts are decimal numbers with red in the lowest byte, then green,
// then blue.
class TestColours : public QObject {
    Q_OBJECT
private slots:
    void newFileGivesTheDefaultRoles();
    void storedTextsAreTrimmed();
    void noRowKeepsTheRolesAndSaysSo();
    void textsBecomeColours_data();
    void textsBecomeColours();
};

void TestColours::newFileGivesTheDefaultRoles()
{
    LedgerFixture f;
    f.createSampleFile();
    // Stands ready before the load, so that a message shown by it would land in ui.shown.
    testing::ScriptedInteraction ui;
    ledger::LoadColourScheme();
    QCOMPARE(ui.shown, QStringList());
    const QList<QColor> expected = {Qt::black, Qt::yellow, Qt::black, Qt::cyan,  Qt::black,
                                    Qt::white, Qt::black,  Qt::white, Qt::green, Qt::red};
    for (int role = 0; role < 10; ++role)
        QCOMPARE(ledger::RoleColour(static_cast<ledger::ColourRole>(role)), expected[role]);
}

void TestColours::storedTextsAreTrimmed()
{
    LedgerFixture f;
    f.createSampleFile();
    // Blanks on both sides and at the end only. 33023 is 255 + 128 x 256, so red 255, green 128,
    // blue 0.
    f.exec("UPDATE 設定 SET 画面背景=' 16711680 ', 支出ｸﾞﾗﾌ='33023  '");
    ledger::LoadColourScheme();
    QCOMPARE(ledger::Shared().SchemeColours[0], QString("16711680"));
    QCOMPARE(ledger::Shared().SchemeColours[9], QString("33023"));
    QCOMPARE(ledger::RoleColour(ledger::ScreenBackground), QColor(0, 0, 255));
    QCOMPARE(ledger::RoleColour(ledger::ExpenseBar), QColor(255, 128, 0));
}

void TestColours::noRowKeepsTheRolesAndSaysSo()
{
    LedgerFixture f;
    f.createSampleFile();
    f.exec("DELETE FROM 設定");
    // Set by hand to a value the load has no row to supply, so that finding it again shows the
    // role was left alone.
    ledger::Shared().SchemeColours[1] = "255";
    testing::ScriptedInteraction ui;
    ledger::LoadColourScheme();
    QCOMPARE(ui.shown, QStringList({"設定ﾃｰﾌﾞﾙのﾚｺｰﾄﾞがありません"}));
    QCOMPARE(ledger::Shared().SchemeColours[1], QString("255"));
    // Roles never loaded are black.
    QCOMPARE(ledger::RoleColour(ledger::ListText), QColor(Qt::black));
}

void TestColours::textsBecomeColours_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("red is the low byte") << "255" << QColor(255, 0, 0);
    QTest::newRow("green") << "65280" << QColor(0, 255, 0);
    QTest::newRow("blue") << "16711680" << QColor(0, 0, 255);
    // 255 + 224 x 256 + 192 x 65536 = 12640511, three different bytes, so a swapped order would
    // show.
    QTest::newRow("mixed") << "12640511" << QColor(255, 224, 192);
    // Both this text and one that is no number must come out black.
    QTest::newRow("empty") << "" << QColor(0, 0, 0);
    QTest::newRow("not a number") << "red" << QColor(0, 0, 0);
}

void TestColours::textsBecomeColours()
{
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    QCOMPARE(ledger::ColourFromText(text), colour);
}

// Runs with a QCoreApplication only, so a test added here can use QColor but cannot create
// widgets.
QTEST_GUILESS_MAIN(TestColours)
#include "test_colours.moc"
