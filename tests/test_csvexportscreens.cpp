// The CSV exports chosen in the screens' menus on a real file: the listing
// as the entry screen shows it, every entry, a master, in the encoding the
// save dialog's file type chose; the dialog starting in the folder last
// used; a cancelled dialog writing nothing.
#include "ScreenTest.h"
#include "ScriptedInteraction.h"
#include "core/CodePage932.h"
#include "ui/Fonts.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

using ledger::EntryScreen;
using testing::Entry;
using testing::LedgerFixture;
using testing::ScriptedInteraction;

namespace {

// The expected text in everyEntry repeats these rows by hand, so a change here must be made there
// too. The texts are ones code page 932 can hold, which lets the same ledger go through both
// encodings.
const std::vector<Entry> kFixture = {
    {"20261201", "", "ﾀﾞｲｺﾝ", 100, 2, 200, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"},
    {"20261202", "ｷｭｳﾘｮｳ", "", 300000, 1, 300000, "ｼｭｳﾆｭｳ", ""},
    {"20261203", "", "ﾆﾝｼﾞﾝ", 50, 3, 150, "ｼｮｸﾋ", "VISAｶｰﾄﾞ"},
};

// Expected first line of the listing and of the whole ledger's export; a master's file has a
// header of its own. Lines end in CR LF, the last one included.
const QString kHeader = QStringLiteral("日付,収入,支出,単価,個数,金額,適用,支払\r\n");

void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

// Opens the active screen's menu by Shift+F10 and chooses the item.
bool chooseFromMenu(const QString& item)
{
    testing::pressChord(Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = testing::openMenu();
    // A menu that did not open gives false, so the caller's QVERIFY fails there and no null menu
    // is passed on.
    return menu && testing::chooseMenuItem(menu, item);
}

// A file that cannot be opened reads as empty, the same as an empty file; a test that must tell
// them apart also asks QFile::exists.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// fileType is the number given with the scripted save answer: 0 for UTF-8, 1 for Shift_JIS. UTF-8
// must begin with the three-byte mark, which is cut off. A wrong encoding comes back as a
// bracketed text, so that the failed comparison shows the cause.
QString fileText(const QByteArray& bytes, int fileType)
{
    if (fileType == 0)
        return bytes.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(bytes.mid(3)) : QStringLiteral("(no byte-order mark)");
    const auto text = ledger::DecodeCodePage932(bytes);
    return std::holds_alternative<QString>(text) ? std::get<QString>(text) : QStringLiteral("(not code page 932)");
}

// The grid's rows as shown, each as a line (the fixture's texts need no quotes).
QString gridLines(QTableView* grid)
{
    QString out;
    // Each row, the last too, ends in CR LF, so counting the line ends counts the rows: three rows
    // listed give three.
    for (const QStringList& row : testing::gridRows(grid))
        out += row.join(u',') + QStringLiteral("\r\n");
    return out;
}

}  // namespace

class TestCsvExportScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        ui::installFontSubstitutes();
    }
    void init();
    void cleanup();

    void listingAsShown_data();
    void listingAsShown();
    void everyEntry_data();
    void everyEntry();
    void masterOfTheList();
    void dialogStartsInTheFolderLastUsed();
    void cancelledDialogWritesNothing();
    void textShiftJisCannotHoldIsNamed();
    void cancelledProgressLeavesTheFileAsItWas_data();
    void cancelledProgressLeavesTheFileAsItWas();

private:
    // Built from the fixture's folder, so it may be called only between init and cleanup.
    QString path(const QString& name) const { return QDir(f_->dir()).filePath(name); }
    std::unique_ptr<LedgerFixture> f_;
    std::unique_ptr<ScriptedInteraction> ui_;
    // Not owned: the screen goes with unloadEveryScreen, and cleanup sets this to null after that.
    EntryScreen* s_ = nullptr;
};

void TestCsvExportScreens::init()
{
    // Forgets the folder a former test or data row left behind; the first save dialog is expected
    // to start in the ledger's own folder.
    QSettings(QSettings::UserScope, "rubano", "rubano").clear();
    f_ = std::make_unique<LedgerFixture>();
    ui_ = std::make_unique<ScriptedInteraction>();
    s_ = testing::startOnLedger(*f_, kFixture);
    // When this fails QtTest does not run the test function, which is why the tests use s_ without
    // checking it.
    QVERIFY(s_);
}

void TestCsvExportScreens::cleanup()
{
    // A check that fails while the menu is open returns at once and leaves it open, so it is
    // closed here before the screens go.
    if (QMenu* menu = testing::openMenu())
        menu->close();
    // The screens go first, while the scripted interaction and the ledger file they worked with
    // still exist.
    testing::unloadEveryScreen();
    s_ = nullptr;
    ui_.reset();
    f_.reset();
}

void TestCsvExportScreens::listingAsShown_data()
{
    QTest::addColumn<int>("sortOrder");
    QTest::addColumn<QString>("expenseFilter");
    QTest::addColumn<int>("rows");
    QTest::newRow("date order") << 0 << "" << 3;
    QTest::newRow("expense order") << 2 << "" << 3;
    // Of the three entries only that of 20261203 has this expense, hence one row; the empty
    // filters above leave all three.
    QTest::newRow("filtered") << 3 << "ﾆﾝｼﾞﾝ" << 1;
}

void TestCsvExportScreens::listingAsShown()
{
    QFETCH(int, sortOrder);
    QFETCH(QString, expenseFilter);
    QFETCH(int, rows);
    click(s_->Option2[sortOrder]);
    testing::typeInto(s_->Text11, expenseFilter);
    click(s_->Command8);  // 計算 lists by the filters
    // Taken from the grid before the filter is typed over. The file is later compared with this
    // text, so its order is checked against the screen and not against a list kept here.
    const QString shown = gridLines(s_->DBGrid1);
    // Without this count an empty listing would match an export holding just the header.
    QCOMPARE(shown.count(QStringLiteral("\r\n")), rows);
    // A filter typed after the listing does not change what is shown.
    testing::typeInto(s_->Text11, "ﾀﾞｲｺﾝ");
    ui_->saveAnswers.push_back({path("一覧.csv"), 0});
    QVERIFY(chooseFromMenu("CSV に書き出す (一覧)"));
    QCOMPARE(fileText(readFile(path("一覧.csv")), 0), kHeader + shown);
    QCOMPARE(ui_->shown, QStringList{QStringLiteral("%1 件を 一覧.csv に書き出しました。").arg(rows)});
    QCOMPARE(ui_->busyDepth, 0);
}

void TestCsvExportScreens::everyEntry_data()
{
    QTest::addColumn<int>("fileType");
    QTest::newRow("UTF-8") << 0;
    QTest::newRow("Shift_JIS") << 1;
}

void TestCsvExportScreens::everyEntry()
{
    QFETCH(int, fileType);
    // A narrow listing does not narrow the whole ledger's export.
    testing::typeInto(s_->Text11, "ﾆﾝｼﾞﾝ");
    click(s_->Command8);
    ui_->saveAnswers.push_back({path("全件.csv"), fileType});
    QVERIFY(chooseFromMenu("CSV に書き出す (全件)"));
    QCOMPARE(ui_->saveDialogs.size(), 1);
    // The first two parts are left out here; the second is the starting folder, tested on its own.
    // The types stand in the order of the fileType numbers, UTF-8 as 0 and Shift_JIS as 1.
    QCOMPARE(ui_->saveDialogs[0].mid(2),
             (QStringList{"全件.csv", "CSV UTF-8 (*.csv);CSV Shift_JIS (*.csv)"}));
    // The latest date comes first, the reverse of the fixture. An empty payment still leaves its
    // comma at the end of the line.
    QCOMPARE(fileText(readFile(path("全件.csv")), fileType),
             kHeader + "20261203,,ﾆﾝｼﾞﾝ,50,3,150,ｼｮｸﾋ,VISAｶｰﾄﾞ\r\n" + "20261202,ｷｭｳﾘｮｳ,,300000,1,300000,ｼｭｳﾆｭｳ,\r\n" +
                 "20261201,,ﾀﾞｲｺﾝ,100,2,200,ｼｮｸﾋ,ｹﾞﾝｷﾝ\r\n");
}

void TestCsvExportScreens::masterOfTheList()
{
    f_->exec("DELETE FROM 支出");
    // Inserted in the opposite order to the one expected in the file, so the order of insertion
    // cannot pass for sorting. The comma in the first note forces quotes around that field.
    f_->exec("INSERT INTO 支出 (支出名,備考) VALUES ('ﾆﾝｼﾞﾝ','野菜, 根'),('ｶﾞｿﾘﾝ','')");
    click(s_->Command3[ledger::Expense]);
    auto* list = ui::LoadedScreen<ledger::MasterListScreen>();
    QVERIFY(list && QTest::qWaitForWindowActive(list));
    testing::pressChord(Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = testing::openMenu();
    QVERIFY(menu);
    QVERIFY(testing::menuItems(menu).contains(QStringLiteral("CSV に書き出す…: 支出")));
    ui_->saveAnswers.push_back({path("支出.csv"), 0});
    QVERIFY(testing::chooseMenuItem(menu, "CSV に書き出す…"));
    // value() gives an empty string if no dialog was opened, so the comparison fails instead of
    // reading past the list.
    QCOMPARE(ui_->saveDialogs.value(0).value(2), QStringLiteral("支出名.csv"));
    QCOMPARE(fileText(readFile(path("支出.csv")), 0), QStringLiteral("支出名,備考\r\nｶﾞｿﾘﾝ,\r\nﾆﾝｼﾞﾝ,\"野菜, 根\"\r\n"));
}

void TestCsvExportScreens::dialogStartsInTheFolderLastUsed()
{
    QVERIFY(QDir(f_->dir()).mkdir("sub"));
    ui_->saveAnswers.push_back({path("sub/a.csv"), 0});
    QVERIFY(chooseFromMenu("CSV に書き出す (全件)"));
    QVERIFY(chooseFromMenu("CSV に書き出す (一覧)"));  // cancelled
    QCOMPARE(ui_->saveDialogs.size(), 2);
    // Canonical paths make two spellings of one folder equal, for instance through a symbolic
    // link.
    QCOMPARE(QDir(ui_->saveDialogs[0][1]).canonicalPath(), QDir(f_->dir()).canonicalPath());
    QCOMPARE(QDir(ui_->saveDialogs[1][1]).canonicalPath(), QDir(path("sub")).canonicalPath());
}

void TestCsvExportScreens::cancelledDialogWritesNothing()
{
    // Hidden files are listed too, so a temporary file left behind would show as a difference.
    const QStringList before = QDir(f_->dir()).entryList(QDir::Files | QDir::Hidden);
    QVERIFY(chooseFromMenu("CSV に書き出す (全件)"));
    QCOMPARE(ui_->saveDialogs.size(), 1);
    QCOMPARE(QDir(f_->dir()).entryList(QDir::Files | QDir::Hidden), before);
    QCOMPARE(ui_->shown, QStringList{});
    QCOMPARE(ui_->progressTexts, QStringList{});
}

void TestCsvExportScreens::textShiftJisCannotHoldIsNamed()
{
    // Hangul has no place in code page 932. The message must name this entry by date, description
    // and amount, and the three entries that could be encoded must not be written either.
    f_->exec("INSERT INTO ルバノ3 (日付,収入,支出,単価,個数,金額,適用,支払) VALUES "
             "('20261130','','김치',500,2,1000,'ｼｮｸﾋ','')");
    ui_->saveAnswers.push_back({path("全件.csv"), 1});
    QVERIFY(chooseFromMenu("CSV に書き出す (全件)"));
    QCOMPARE(ui_->shown, QStringList{QStringLiteral("「20261130 ｼｮｸﾋ 1000」に Shift_JIS で表せない文字があるため、"
                                                    "書き出しませんでした。\nUTF-8 で書き出してください。")});
    QVERIFY(!QFile::exists(path("全件.csv")));
}

void TestCsvExportScreens::cancelledProgressLeavesTheFileAsItWas_data()
{
    QTest::addColumn<bool>("fileExisted");
    QTest::newRow("new file") << false;
    QTest::newRow("file replaced") << true;
}

void TestCsvExportScreens::cancelledProgressLeavesTheFileAsItWas()
{
    QFETCH(bool, fileExisted);
    const QString target = path("全件.csv");
    if (fileExisted) {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("before") == 6);
    }
    ui_->cancelAfter = 2;
    ui_->saveAnswers.push_back({target, 0});
    QVERIFY(chooseFromMenu("CSV に書き出す (全件)"));
    QCOMPARE(ui_->progressTexts, QStringList{QStringLiteral("CSV に書き出しています…")});
    QCOMPARE(ui_->advances, 2);
    // Checked apart from the contents, since readFile gives empty bytes for a missing file as
    // well.
    QCOMPARE(QFile::exists(target), fileExisted);
    QCOMPARE(readFile(target), fileExisted ? QByteArray("before") : QByteArray());
    // The second star also finds names that go on after .csv, such as a temporary file beside the
    // target.
    QCOMPARE(QDir(f_->dir()).entryList({"*.csv*"}, QDir::Files | QDir::Hidden),
             fileExisted ? QStringList{"全件.csv"} : QStringList{});
    QCOMPARE(ui_->shown, QStringList{});
    QCOMPARE(ui_->busyDepth, 0);
}

QTEST_MAIN(TestCsvExportScreens)
#include "test_csvexportscreens.moc"
