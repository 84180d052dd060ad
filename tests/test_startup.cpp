// Start-up from the program's point of view: the question about a missing
// file, what each answer leads to, what lies under the file's name that is
// refused without a change, the end of the program on a failure (also one
// that the entry screen's first load reports), the entry screen shown
// last, and no disk sync when start-up writes nothing. What waits for the
// entry screen's first drawing (the listing's count, the work put off
// after it) is done by the time a key can act on it.
#include "DamagedFile.h"
#include "LedgerFixture.h"
#include "OldLedgerFile.h"
#include "ScriptedInteraction.h"
#include "Unprivileged.h"
#include "app/Failure.h"
#include "app/LedgerApp.h"
#include "program/Startup.h"
#include "screens/entry/EntryScreen.h"
#include "store/TestHooks.h"
#include "ui/FirstPaint.h"
#include "ui/Fonts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QScrollBar>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>

#include <sys/stat.h>

using testing::LedgerFixture;
using testing::ScriptedInteraction;

namespace {
const QString kQuestion = QStringLiteral("ルバノ.MDBが見つかりません､新規作成しますか?");

const QString kDamaged = "ルバノ.MDB が壊れているか、家計簿のファイルではありません。"
                         "バックアップがあれば、それと置き換えてから起動し直してください。";
const QString kMissing = "ルバノ.MDB が見つからないため、プログラムを終了します。ファイルは作成していません。"
                         "新しい家計簿ファイルを作成するには、起動し直して、新規作成の問いで作成を選んでください。"
                         "ファイルを別のフォルダーに移した場合は、元のフォルダーに戻してから起動し直してください。";

// The Latin letters of `text` outside the names of the file and of the
// files beside it: any is a word of the engine or the system that reached
// the user.
QString latinWords(QString text)
{
    text.remove(QRegularExpression("ルバノ\\.MDB(-wal|-shm)?"));
    QStringList words;
    for (const QRegularExpressionMatch& m : QRegularExpression("[A-Za-z][A-Za-z0-9_ ()':.-]*").globalMatch(text))
        words << m.captured();
    return words.join(" | ");
}

// Every entry under `dir`, folders and links included, with what it holds:
// a file's bytes (as a hash), a link's target.
QStringList folderState(const QString& dir)
{
    QStringList state;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString name = QDir(dir).relativeFilePath(info.filePath());
        if (info.isSymLink()) {
            state << name + " -> " + info.symLinkTarget();
        } else if (info.isDir()) {
            state << name + "/";
        } else if (struct stat st = {}; ::lstat(QFile::encodeName(info.filePath()).constData(), &st) != 0 ||
                                        !S_ISREG(st.st_mode)) {
            state << name + " (no plain file)";  // a pipe would block a reader
        } else {
            QFile file(info.filePath());
            const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
            state << name + " " + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
        }
    }
    state.sort();
    return state;
}

void makeLink(const QString& target, const QString& link) { QVERIFY(QFile::link(target, link)); }

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// Fills the ledger with `count` entries in date order, a few to a day, so
// that its table spans many pages and the newest entries lie in its last.
void fillInDateOrder(LedgerFixture& f, int count)
{
    f.createEmptyLedger();
    f.exec(QString("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i+1<%1) "
                   "INSERT INTO ルバノ3 SELECT strftime('%Y%m%d', '2020-01-01', '+' || (i / 3) || ' days'), '', "
                   "'ﾀﾞｲｺﾝ', i, 1, i, printf('適用%04d', i % 50), 'ｹﾞﾝｷﾝ' FROM n")
               .arg(count));
}

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        ui::installFontSubstitutes();
        store::testing::countEngineFolderSyncs();
    }
    void cleanup() { ui::UnloadScreen<ledger::EntryScreen>(); }

    void setsTheSharedStartValues();
    void cancelEndsAfterTheMissingFileMessage();
    void okCreatesTheFileAndShowsTheEntryScreen();
    void somethingUnderTheNameIsRefusedUntouched_data();
    void somethingUnderTheNameIsRefusedUntouched();
    void failureInTheFirstLoadEndsTheProgram_data();
    void failureInTheFirstLoadEndsTheProgram();
    void startUpMessagesAreWhollyJapanese_data();
    void startUpMessagesAreWhollyJapanese();
    void settingsWithoutRowAreReportedAndStartUpGoesOn();
    void previousVersionIsListedAfterConversion();
    void fileOfAnotherKindEndsStartUpUntouched();
    void syncsTheDiskOnlyWhenItWrites_data();
    void syncsTheDiskOnlyWhenItWrites();
    void workPutOffRunsOnceAfterTheFirstDrawing();
    void listingIsWholeRightAfterTheFirstDrawing_data();
    void listingIsWholeRightAfterTheFirstDrawing();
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
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unable to open database file"));
    QCOMPARE(ledger::Main(testing::kLocale), std::optional<int>(1));
    QCOMPARE(ui.questions, QStringList({kQuestion}));
    QCOMPARE(ui.shown, QStringList({kQuestion, kMissing}));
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

void TestStartup::somethingUnderTheNameIsRefusedUntouched_data()
{
    QTest::addColumn<QString>("what");     // what lies under the name or beside it
    QTest::addColumn<QString>("message");  // the first line of what the user is told
    QTest::newRow("empty file")
        << "empty"
        << "ルバノ.MDB は空のファイル (0 バイト) で、家計簿のデータが入っていません。ファイルには手を加えていません。"
           "バックアップがあれば、それと置き換えてから起動し直してください。"
           "新しい家計簿ファイルを作成するには、このファイルを削除するか別の名前に変えてから起動し直してください。";
    QTest::newRow("folder")
        << "folder"
        << "ルバノ.MDB という名前のフォルダーがあるため、家計簿ファイルを開けません。フォルダーには手を加えていません。"
           "フォルダーの名前を変えるか別の場所に移してから起動し直すと、新しい家計簿ファイルを作成できます。";
    QTest::newRow("log that is a symbolic link")
        << "linked log"
        << "ルバノ.MDB-wal がシンボリックリンクになっているため、ルバノ.MDB を開けません。"
           "ルバノ.MDB-wal はこのプログラムが家計簿ファイルの横に作る作業用のファイルで、ふつうのファイルでなければなりません。"
           "どのファイルにも手を加えていません。ルバノ.MDB-wal を削除するか別のフォルダーに移してから起動し直してください。";
    QTest::newRow("index of the log that is a symbolic link")
        << "linked index"
        << "ルバノ.MDB-shm がシンボリックリンクになっているため、ルバノ.MDB を開けません。"
           "ルバノ.MDB-shm はこのプログラムが家計簿ファイルの横に作る作業用のファイルで、ふつうのファイルでなければなりません。"
           "どのファイルにも手を加えていません。ルバノ.MDB-shm を削除するか別のフォルダーに移してから起動し直してください。";
    QTest::newRow("log that is a folder")
        << "log folder"
        << "ルバノ.MDB-wal がフォルダーなど、ふつうのファイルではないため、ルバノ.MDB を開けません。"
           "ルバノ.MDB-wal はこのプログラムが家計簿ファイルの横に作る作業用のファイルで、ふつうのファイルでなければなりません。"
           "どのファイルにも手を加えていません。ルバノ.MDB-wal を削除するか別のフォルダーに移してから起動し直してください。";
    QTest::newRow("pipe")
        << "pipe"
        << "ルバノ.MDB はふつうのファイルではない (デバイスやパイプなど) ため、家計簿ファイルとして開けません。"
           "何も変更していません。名前を変えるか別の場所に移してから起動し直してください。";
    QTest::newRow("link to a missing file")
        << "broken link"
        << "ルバノ.MDB はシンボリックリンクですが、リンク先のファイルが見つかりません。リンクには手を加えていません。"
           "リンク先のファイルを元の場所に戻すか、リンクを削除してから起動し直してください。";
    QTest::newRow("not a database")
        << "text"
        << "ルバノ.MDB が壊れているか、家計簿のファイルではないため開けません。ファイルには手を加えていません。"
           "バックアップがあれば、それと置き換えてから起動し直してください。";
}

void TestStartup::somethingUnderTheNameIsRefusedUntouched()
{
    QFETCH(QString, what);
    QFETCH(QString, message);
    LedgerFixture f;
    const QString file = f.filePath();
    if (what == "empty") {
        writeFile(file, {});
    } else if (what == "folder") {
        QVERIFY(QDir(f.dir()).mkdir("ルバノ.MDB"));
        writeFile(file + "/メモ.txt", "家計簿のメモ");
    } else if (what == "linked log" || what == "linked index") {
        f.createSampleFile();
        writeFile(f.dir() + "/elsewhere", "not a log");
        makeLink("elsewhere", file + (what == "linked log" ? "-wal" : "-shm"));
    } else if (what == "log folder") {
        f.createSampleFile();
        QVERIFY(QDir(f.dir()).mkdir("ルバノ.MDB-wal"));
    } else if (what == "pipe") {
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    } else if (what == "broken link") {
        makeLink("moved/ルバノ.MDB", file);
    } else if (what == "text") {
        writeFile(file, "this is not a ledger\n");
    }
    const QStringList before = folderState(f.dir());

    ScriptedInteraction ui;
    ui.answer(true);  // were the user asked to create a file, OK
    QCOMPARE(ledger::Main(testing::kLocale), std::optional<int>(1));
    QCOMPARE(ui.questions, QStringList());
    QCOMPARE(ui.shown.size(), 1);
    QCOMPARE(ui.shown[0].section('\n', 0, 0), message);
    QCOMPARE(ui::LoadedScreen<ledger::EntryScreen>(), nullptr);
    QCOMPARE(folderState(f.dir()), before);
}

void TestStartup::failureInTheFirstLoadEndsTheProgram_data()
{
    QTest::addColumn<QString>("page");  // the page of the ledger's table overwritten with garbage
    QTest::newRow("root of the ledger") << "root";
    QTest::newRow("leaf of the newest entries") << "last leaf";
}

void TestStartup::failureInTheFirstLoadEndsTheProgram()
{
    QFETCH(QString, page);
    LedgerFixture f;
    fillInDateOrder(f, 3000);
    // The file was found sound today: start-up reads only what the first
    // screen shows, and the listing's first rows are on the damaged page.
    const QList<int> leaves = testing::treePages(f, "ルバノ3", "leaf");
    QVERIFY(leaves.size() > 10);
    const int damaged = page == "root" ? testing::rootPage(f, "ルバノ3") : leaves.last();
    testing::writeGarbage(f.filePath(), damaged, testing::pageSize(f));
    const QByteArray bytes = f.fileBytes();

    ScriptedInteraction ui;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("database disk image is malformed"));
    QCOMPARE(ledger::Main(testing::kLocale), std::optional<int>(1));
    QCOMPARE(ui.endStatus, std::optional<int>(1));
    QCOMPARE(ui.shown.size(), 1);
    QCOMPARE(ui.shown[0].section('\n', 0, 0), kDamaged);
    QCOMPARE(latinWords(ui.shown[0]), QString());
    // The entry screen is not left open on the damaged file.
    QCOMPARE(ui::LoadedScreen<ledger::EntryScreen>(), nullptr);
    QCOMPARE(f.fileBytes(), bytes);
}

void TestStartup::startUpMessagesAreWhollyJapanese_data()
{
    QTest::addColumn<QString>("what");    // what start-up meets
    QTest::addColumn<QString>("logged");  // the engine's or the system's words, in the log only; empty: none
    QTest::newRow("cancel at the creation question") << "cancel" << "unable to open database file";
    QTest::newRow("creation in a read-only folder") << "create in read-only folder"
                                                    << QString::fromLocal8Bit(std::strerror(EACCES));
    QTest::newRow("folder that cannot be looked into")
        << "closed folder" << QString::fromLocal8Bit(std::strerror(EACCES));
    QTest::newRow("read-only file") << "read-only file" << "";
    QTest::newRow("read-only folder") << "read-only folder" << "";
    QTest::newRow("not a database") << "text" << "file is not a database";
    QTest::newRow("damage found by the look") << "damage found" << "btreeInitPage() returns error code 11";
    QTest::newRow("damage met by the first screen") << "damage met" << "database disk image is malformed";
    QTest::newRow("fault of the program") << "fault" << "vector::_M_range_check";
}

void TestStartup::startUpMessagesAreWhollyJapanese()
{
    QFETCH(QString, what);
    QFETCH(QString, logged);
    LedgerFixture f;
    if (what == "text") {
        writeFile(f.filePath(), QByteArray(8192, 'x'));
    } else if (what == "damage found" || what == "damage met") {
        fillInDateOrder(f, 3000);
        if (what == "damage found")
            f.exec("DROP TABLE 点検");  // never looked at: the look is due
        testing::writeGarbage(f.filePath(), testing::rootPage(f, "ルバノ3"), testing::pageSize(f));
    } else if (what != "cancel" && what != "create in read-only folder") {
        f.createSampleFile();
    }
    if (what == "read-only file")
        testing::makeReadOnly(f.filePath());
    std::optional<testing::Unprivileged> user;
    if (what == "closed folder")
        user.emplace(f.dir(), testing::ClosedDir{});
    else if (what == "read-only file")
        user.emplace(f.dir());
    else if (what == "read-only folder" || what == "create in read-only folder")
        user.emplace(f.dir(), false);

    ScriptedInteraction ui;
    ui.answer(what == "create in read-only folder");  // else Cancel, were the user asked to create a file
    if (!logged.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(logged)));
    if (what == "fault") {
        // A fault of the program: start-up's last catch reports it as every
        // handler's does, through the failure policy.
        ledger::RunHandler([] { throw std::out_of_range("vector::_M_range_check"); });
    } else {
        QCOMPARE(ledger::Main(testing::kLocale), std::optional<int>(1));
    }
    user.reset();
    QCOMPARE(ui.endStatus, std::optional<int>(1));
    QVERIFY(!ui.shown.isEmpty());
    for (const QString& text : ui.shown)
        QVERIFY2(latinWords(text).isEmpty(), qPrintable(text));
    QCOMPARE(ui::LoadedScreen<ledger::EntryScreen>(), nullptr);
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

void TestStartup::syncsTheDiskOnlyWhenItWrites_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("writes");
    // A sound file found so today, in the write-ahead log on this computer.
    QTest::newRow("a start on a sound file") << "" << false;
    QTest::newRow("the hold file left by an earlier run") << "hold" << false;
    QTest::newRow("an empty log left beside the file") << "empty log" << false;
    QTest::newRow("a file on a network folder in the rollback journal") << "network" << false;
    // The look for damage reads every page and writes its day.
    QTest::newRow("the first start of a day") << "earlier day" << true;
}

// Start-up to the shown entry screen and its unload, as the program ends,
// counted by the file layer's hook points: the syncs of the file, its log
// and its folder.
void TestStartup::syncsTheDiskOnlyWhenItWrites()
{
    QFETCH(QString, before);
    QFETCH(bool, writes);
    // The file made as on the folder of the case, so that start-up finds it
    // in that folder's journal and has nothing to switch.
    std::optional<store::testing::FileSystemAs> folder;
    folder.emplace(before == "network" ? testing::kNetworkFileSystem : testing::kLocalFileSystem);
    LedgerFixture f;
    f.createSampleFile();
    if (before == "hold")
        writeFile(f.filePath() + "-使用中", QByteArray());
    if (before == "empty log")
        writeFile(f.filePath() + "-wal", QByteArray());
    if (before == "network")
        f.exec("PRAGMA journal_mode=DELETE");
    if (before == "earlier day")
        f.exec("UPDATE 点検 SET 日付='20000101'");
    const store::testing::DiskCounts counted = store::testing::diskCounts();
    ScriptedInteraction ui;
    QCOMPARE(ledger::Main(testing::kLocale), std::nullopt);
    QCOMPARE(ui.shown, QStringList());
    QVERIFY(ui::LoadedScreen<ledger::EntryScreen>());
    QCOMPARE(ui::LoadedScreen<ledger::EntryScreen>()->DBGrid1->model()->rowCount(), 3);
    ui::UnloadScreen<ledger::EntryScreen>();
    QCoreApplication::processEvents();
    const store::testing::DiskCounts done = store::testing::diskCounts() - counted;
    if (writes)
        QVERIFY(done.syncs() > 0);
    else
        QCOMPARE(done.syncs(), 0);
}

void TestStartup::workPutOffRunsOnceAfterTheFirstDrawing()
{
    LedgerFixture f;
    f.createSampleFile();
    ScriptedInteraction ui;
    QCOMPARE(ledger::Main(testing::kLocale), std::nullopt);
    ledger::EntryScreen* screen = ui::LoadedScreen<ledger::EntryScreen>();
    QVERIFY(screen);
    int runs = 0;
    ui::afterFirstPaint(screen, [&runs] { ++runs; });
    QCOMPARE(runs, 0);
    QVERIFY(QTest::qWaitForWindowExposed(screen));
    screen->repaint();
    QCoreApplication::processEvents();
    QCOMPARE(runs, 1);
    screen->repaint();
    QCoreApplication::processEvents();
    QCOMPARE(runs, 1);
    // Without a window it runs at once.
    ui::afterFirstPaint(nullptr, [&runs] { ++runs; });
    QCOMPARE(runs, 2);
    // A window drawn already (start-up went through a progress of its own
    // before this was asked) does not wait for a drawing that may never
    // come: the work runs after the events already queued.
    ui::afterFirstPaint(screen, [&runs] { ++runs; });
    QCOMPARE(runs, 2);
    QCoreApplication::processEvents();
    QCOMPARE(runs, 3);
}

void TestStartup::listingIsWholeRightAfterTheFirstDrawing_data()
{
    QTest::addColumn<QString>("first");
    QTest::newRow("the screen drawn") << "drawn";
    QTest::newRow("Ctrl+End before any drawing") << "ctrl+end";
    QTest::newRow("End before any drawing") << "end";
    QTest::newRow("計算 before any drawing") << "計算";
}

// A listing longer than its first screen: shown at start-up with its first
// rows, it holds every row once the screen has been drawn, and a key or a
// 計算 that comes before that acts on the whole listing as on any other.
void TestStartup::listingIsWholeRightAfterTheFirstDrawing()
{
    QFETCH(QString, first);
    constexpr int kEntries = 900;
    LedgerFixture f;
    fillInDateOrder(f, kEntries);
    ScriptedInteraction ui;
    QCOMPARE(ledger::Main(testing::kLocale), std::nullopt);
    ledger::EntryScreen* screen = ui::LoadedScreen<ledger::EntryScreen>();
    QVERIFY(screen);
    QTableView* grid = screen->DBGrid1;
    if (first == "drawn") {
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        QCoreApplication::processEvents();
        QCOMPARE(grid->model()->rowCount(), kEntries);
        QScrollBar* bar = grid->verticalScrollBar();
        const int onScreen = grid->rowAt(grid->viewport()->height() - 1) - grid->rowAt(0);
        QVERIFY(onScreen > 1);
        QVERIFY(bar->maximum() >= kEntries - 1 - onScreen);
        return;
    }
    if (first == "計算") {
        QTest::mouseClick(screen->Command8, Qt::LeftButton);
        QCOMPARE(grid->model()->rowCount(), kEntries);
        QCoreApplication::processEvents();
        QCOMPARE(grid->model()->rowCount(), kEntries);
        return;
    }
    // The first row current, as the focus coming in makes it.
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 0));
    QTest::keyClick(grid, Qt::Key_End, first == "ctrl+end" ? Qt::ControlModifier : Qt::NoModifier);
    QCOMPARE(grid->model()->rowCount(), kEntries);
    QCOMPARE(grid->currentIndex().row(), kEntries - 1);
    // 日付順 lists the newest first: the last row is the oldest entry.
    QCOMPARE(grid->model()->index(kEntries - 1, 0).data().toString(), QString("20200101"));
    QCOMPARE(grid->verticalScrollBar()->value(), grid->verticalScrollBar()->maximum());
}

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
