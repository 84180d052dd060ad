// Start-up from the program's point of view: the question about a missing
// file, what each answer leads to, the end of the program on a failure, and
// the entry screen shown last.
#include "LedgerFixture.h"
#include "OldLedgerFile.h"
#include "ScriptedInteraction.h"
#include "app/LedgerApp.h"
#include "app/Startup.h"
#include "screens/entry/EntryScreen.h"
#include "ui/Fonts.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using testing::LedgerFixture;
using testing::ScriptedInteraction;

namespace {
const QString kQuestion = QStringLiteral("ルバノ.MDBが見つかりません､新規作成しますか?");

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::installFontSubstitutes(); }
    void cleanup() { ui::UnloadScreen<ledger::EntryScreen>(); }

    void setsTheSharedStartValues();
    void cancelEndsAfterTheMissingFileMessage();
    void okCreatesTheFileAndShowsTheEntryScreen();
    void damagedFileEndsWithoutTouchingIt();
    void settingsWithoutRowAreReportedAndStartUpGoesOn();
    void previousVersionIsListedAfterConversion();
    void fileOfAnotherKindEndsStartUpUntouched();
};

void TestStartup::setsTheSharedStartValues()
{
    LedgerFixture f;
    f.createSampleFile();
    ledger::Shared().PickedName = "left over";
    ScriptedInteraction ui;
    QCOMPARE(ledger::Main(testing::kLocale), std::nullopt);
    const ledger::LedgerApp& s = ledger::Shared();
    QCOMPARE(s.DbFileName, QString("ルバノ.MDB"));
    QCOMPARE(s.LedgerTable, QString("ルバノ3"));
    QCOMPARE(s.OldLedgerTable, QString("ルバノ"));
    QCOMPARE(s.WorkId, s.LedgerTable);
    QCOMPARE(s.CentreOffsetX, 0.0);
    QCOMPARE(s.CentreOffsetY, -140.0);
    QCOMPARE(s.ListRequest, std::nullopt);
    QCOMPARE(s.PickedName, QString());
    QCOMPARE(s.SelectedEntry, (std::array<QString, 8>{}));
    QCOMPARE(s.LedgerMinDate, testing::kSampleDayText);
    QCOMPARE(s.LedgerMaxDate, testing::kSampleDayText);
    QCOMPARE(s.SchemeColours[1], QString("65535"));
}

void TestStartup::cancelEndsAfterTheMissingFileMessage()
{
    LedgerFixture f;
    ScriptedInteraction ui;
    ui.answer(false);
    QCOMPARE(ledger::Main(testing::kLocale), std::optional<int>(1));
    QCOMPARE(ui.questions, QStringList({kQuestion}));
    QCOMPARE(ui.shown.size(), 2);
    QVERIFY(ui.shown[1].contains("ルバノ.MDB"));
    QVERIFY(ui.shown[1].contains("unable to open database file"));
    QCOMPARE(f.fileNames(), QStringList());
    QCOMPARE(ui::LoadedScreen<ledger::EntryScreen>(), nullptr);
}

void TestStartup::okCreatesTheFileAndShowsTheEntryScreen()
{
    LedgerFixture f;
    ScriptedInteraction ui;
    ui.answer(true);
    QCOMPARE(ledger::Main(testing::kLocale), std::nullopt);
    QCOMPARE(ui.shown, QStringList({kQuestion}));
    ledger::EntryScreen* screen = ui::LoadedScreen<ledger::EntryScreen>();
    QVERIFY(screen);
    QVERIFY(screen->isVisible());
    QCOMPARE(screen->windowTitle(), QString("ルバノ入力"));
    QCOMPARE(screen->DBGrid1->model()->rowCount(), 3);
}

void TestStartup::damagedFileEndsWithoutTouchingIt()
{
    LedgerFixture f;
    const QByteArray bytes("this is not a ledger\n");
    {
        QFile file(f.filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    ScriptedInteraction ui;
    ui.answer(true);
    QCOMPARE(ledger::Main(testing::kLocale), std::optional<int>(1));
    QCOMPARE(ui.shown.size(), 2);
    QCOMPARE(ui.shown[0], kQuestion);
    QVERIFY(ui.shown[1].contains("作成できません"));
    QCOMPARE(f.fileBytes(), bytes);
    QCOMPARE(f.fileNames(), QStringList({"ルバノ.MDB"}));
}

void TestStartup::settingsWithoutRowAreReportedAndStartUpGoesOn()
{
    LedgerFixture f;
    f.createSampleFile();
    f.exec("DELETE FROM 設定");
    ScriptedInteraction ui;
    QCOMPARE(ledger::Main(testing::kLocale), std::nullopt);
    QCOMPARE(ui.shown, QStringList({"設定ﾃｰﾌﾞﾙのﾚｺｰﾄﾞがありません"}));
    ledger::EntryScreen* screen = ui::LoadedScreen<ledger::EntryScreen>();
    QVERIFY(screen);
    // Every role converts to 0: the headings are drawn in black.
    QCOMPARE(screen->Label3->palette().color(QPalette::WindowText), QColor(Qt::black));
}

void TestStartup::previousVersionIsListedAfterConversion()
{
    LedgerFixture f;
    testing::createOldLedgerFile(ledger::Shared().DbFileName,
                                 {{"20240105", "ｷｭｳﾘｮｳ", "", 300000, 1, 300000, "ｷｭｳﾖ"},
                                  {"20240106", "", "ﾀﾞｲｺﾝ", 100, 2, 200, "ｼｮｸﾋ"}});
    ScriptedInteraction ui;
    QCOMPARE(ledger::Main(testing::kLocale), std::nullopt);
    QCOMPARE(ui.shown, QStringList());
    ledger::EntryScreen* screen = ui::LoadedScreen<ledger::EntryScreen>();
    QVERIFY(screen);
    QCOMPARE(screen->Text9->text(), QString("20240105"));
    QCOMPARE(screen->Text8->text(), QString("20240106"));
    QCOMPARE(screen->DBGrid1->model()->rowCount(), 2);
}

void TestStartup::fileOfAnotherKindEndsStartUpUntouched()
{
    LedgerFixture f;
    f.createSampleFile();
    f.exec("DROP TABLE 設定");
    const QByteArray bytes = f.fileBytes();
    ScriptedInteraction ui;
    QCOMPARE(ledger::Main(testing::kLocale), std::optional<int>(1));
    QCOMPARE(ui.shown.size(), 1);
    QVERIFY(ui.shown[0].startsWith("ルバノ.MDB はこのプログラムの家計簿ファイルではありません。"));
    QCOMPARE(f.fileBytes(), bytes);
    QCOMPARE(f.fileNames(), QStringList({"ルバノ.MDB"}));
    QCOMPARE(ui::LoadedScreen<ledger::EntryScreen>(), nullptr);
}

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
