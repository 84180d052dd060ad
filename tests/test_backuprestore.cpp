// Restoring a backup copy through the real screens on a real file: the
// entry screen's menu opens the list of copies (newest first, with their
// entries, period and size, an unreadable copy said to be so), the
// question names the copy's moment, OK backs the ledger up first and puts
// the copy's content in its place (a copy of the previous version
// converted on the way), the entry screen lists it, the colours follow and
// no undo of the old content is offered; "いいえ" changes nothing, and a
// second program holding the file refuses the restore. A copy of the file
// saved where the user chooses holds what the ledger holds.
#include "OldLedgerFile.h"
#include "Peer.h"
#include "ScreenTest.h"
#include "ScriptedInteraction.h"
#include "app/LedgerApp.h"
#include "app/SharedLedgerFile.h"
#include "data/BackupFigures.h"
#include "data/Backups.h"
#include "data/History.h"
#include "store/LedgerHold.h"
#include "store/TestHooks.h"
#include "ui/Fonts.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

using ledger::BackupListScreen;
using ledger::BackupRowsModel;
using ledger::EntryScreen;
using testing::Entry;
using testing::LedgerFixture;
using testing::Peer;
using testing::ScriptedInteraction;

namespace {

// The entries the ledger starts with.
const std::vector<Entry> kStart = {
    {"20261201", "", "ﾀﾞｲｺﾝ", 100, 2, 200, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"},
    {"20261203", "ｷｭｳﾘｮｳ", "", 300000, 1, 300000, "ｼｭｳﾆｭｳ", ""},
};

const QDateTime kOldTaken(QDate(2026, 11, 30), QTime(8, 0, 0));
const QDateTime kTaken(QDate(2026, 12, 5), QTime(21, 30, 0));
const QDateTime kUnreadableTaken(QDate(2026, 12, 6), QTime(7, 15, 0));

// The screen's background colour as the copy holds it and as the ledger
// holds it after the copy was taken.
const QString kCopiedBackground = "0";
const QString kLaterBackground = "255";

void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

QString fileName() { return ledger::Shared().DbFileName; }

std::vector<QStringList> rowsShown(const BackupListScreen& s)
{
    std::vector<QStringList> out;
    for (int r = 0; r < s.rows().rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < BackupRowsModel::kColumns; ++c)
            row << s.rows().text(r, c);
        out.push_back(row);
    }
    return out;
}

}  // namespace

class TestBackupRestore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
        ui::installFontSubstitutes();
    }
    void init();
    void cleanup();

    void listShowsTheCopiesNewestFirst();
    void restoreReplacesTheLedger_data();
    void restoreReplacesTheLedger();
    void previousVersionCopyIsConverted();
    void declinedOrUnreadableChangesNothing_data();
    void declinedOrUnreadableChangesNothing();
    void refusedWhileAnotherProgramHasTheFile();
    void failedReplacementLeavesTheLedger();
    void savedCopyHoldsTheLedger();

private:
    // Opens the list by the entry screen's menu (Shift+F10), as the user does.
    BackupListScreen* openList();
    // Registers one entry through the entry row, so that the history has a step.
    void registerEntry(const QString& expense);
    void chooseRow(BackupListScreen& list, int row);

    QTemporaryDir settingsDir_;
    std::unique_ptr<LedgerFixture> f_;
    std::unique_ptr<ScriptedInteraction> ui_;
    EntryScreen* s_ = nullptr;
    QStringList copiedRows_;
};

void TestBackupRestore::init()
{
    f_ = std::make_unique<LedgerFixture>();
    ui_ = std::make_unique<ScriptedInteraction>();
    s_ = testing::startOnLedger(*f_, kStart);
    QVERIFY(s_);
    // The copy holds a step of its own history: an entry registered.
    registerEntry("ｶﾞｿﾘﾝ");
    f_->exec("UPDATE 設定 SET 画面背景=?", {kCopiedBackground});
    copiedRows_ = f_->ledgerRows();
    QCOMPARE(copiedRows_.size(), 3);
    data::makeBackup(fileName(), kTaken);
    // What happened since the copy: another entry registered, the colours
    // changed.
    registerEntry("ﾄｳﾕ");
    f_->exec("UPDATE 設定 SET 画面背景=?", {kLaterBackground});
    QCOMPARE(f_->ledgerRows().size(), 4);
    QVERIFY(data::UndoStepName(ledger::SharedLedgerFile()));
}

void TestBackupRestore::cleanup()
{
    if (QMenu* menu = testing::openMenu())
        menu->close();
    testing::unloadEveryScreen();
    s_ = nullptr;
    ui_.reset();
    f_.reset();
}

void TestBackupRestore::registerEntry(const QString& expense)
{
    testing::fillEntry(*s_, {.income = "", .expense = expense, .price = "150", .quantity = "10",
                             .description = "ｸﾙﾏ", .payment = "ｹﾞﾝｷﾝ"});
    click(s_->Command2);
}

BackupListScreen* TestBackupRestore::openList()
{
    EntryScreen* entry = ui::LoadedScreen<EntryScreen>();
    if (!entry || !QTest::qWaitForWindowActive(entry))
        return nullptr;
    entry->DBGrid1->setFocus();
    testing::pressChord(Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = testing::openMenu();
    if (!menu || !testing::menuItems(menu).contains("ファイルのコピーを保存…") ||
        !testing::chooseMenuItem(menu, "バックアップから戻す"))
        return nullptr;
    BackupListScreen* list = ui::LoadedScreen<BackupListScreen>();
    return list && QTest::qWaitForWindowActive(list) ? list : nullptr;
}

void TestBackupRestore::chooseRow(BackupListScreen& list, int row)
{
    const QRect cell = list.Grid1->visualRect(list.Grid1->model()->index(row, 1));
    QTest::mouseClick(list.Grid1->viewport(), Qt::LeftButton, {}, cell.center());
}

void TestBackupRestore::listShowsTheCopiesNewestFirst()
{
    data::makeBackup(fileName(), kOldTaken);
    BackupListScreen* list = openList();
    QVERIFY(list);
    const qint64 size = data::listBackups(fileName()).front().size;
    const std::vector<QStringList> expected = {
        {"2026年12月05日 21:30:00", "3", "20261201〜20261220", QString::number((size + 1023) / 1024) + " KB"},
        {"2026年11月30日 08:00:00", "4", "20261201〜20261220", rowsShown(*list).at(1).at(3)},
    };
    QCOMPARE(rowsShown(*list), expected);
    QVERIFY(list->Label1->text().contains(data::backupFolder(fileName())));
    QVERIFY(list->Grid1->hasFocus());
    QVERIFY(list->Grid1->selectionModel()->isRowSelected(0, {}));
    // Escape goes back without a question.
    QTest::keyClick(list->Grid1, Qt::Key_Escape);
    QVERIFY(!ui::LoadedScreen<BackupListScreen>());
    QVERIFY(ui_->questions.isEmpty());
}

void TestBackupRestore::restoreReplacesTheLedger_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("戻す") << "button";
    QTest::newRow("Enter on the row") << "Enter";
}

void TestBackupRestore::restoreReplacesTheLedger()
{
    QFETCH(QString, how);
    const QStringList before = f_->ledgerRows();
    // What a restore killed part way left beside the ledger.
    QVERIFY(QDir(f_->dir()).mkpath(".ルバノ.MDB-戻す途中-aB3dE9/ルバノ-20261205-213000.MDB"));
    BackupListScreen* list = openList();
    QVERIFY(list);
    chooseRow(*list, 0);
    ui_->answer(true);
    if (how == "button")
        click(list->Command1);
    else
        QTest::keyClick(list->Grid1, Qt::Key_Return);
    testing::settle();

    QCOMPARE(ui_->questions.size(), 1);
    QVERIFY(ui_->questions[0].startsWith("2026年12月05日 21:30:00 のバックアップ（3 件、20261201〜20261220）に戻しますか?"));
    // The ledger as it was is the newest copy now, whole.
    const std::vector<data::BackupCopy> copies = data::listBackups(fileName());
    QCOMPARE(copies.size(), std::size_t(2));
    QVERIFY(copies[0].taken > kTaken);
    const data::BackupFigures kept = data::ReadBackupFigures(copies[0].path, ledger::SharedLedgerFile().tables);
    QVERIFY(kept.readable);
    QCOMPARE(kept.entries, 4);
    QVERIFY(ui_->shown.last().contains(QDir::toNativeSeparators(copies[0].path)));
    QCOMPARE(f_->ledgerRows(), copiedRows_);
    QVERIFY(f_->ledgerRows() != before);
    // No working copy is left beside the ledger, neither this one nor the
    // one of the restore killed before.
    QCOMPARE(QDir(f_->dir()).entryList({"*戻す途中*"}, QDir::AllEntries | QDir::Hidden), QStringList());

    // The screens follow: the list is gone, the entry screen lists the
    // copy's entries in the copy's colours, and no step of the old content
    // is offered for undo.
    QVERIFY(!ui::LoadedScreen<BackupListScreen>());
    EntryScreen* entry = ui::LoadedScreen<EntryScreen>();
    QVERIFY(entry);
    QVERIFY(QTest::qWaitForWindowActive(entry));
    QCOMPARE(testing::gridRows(entry->DBGrid1).size(), std::size_t(3));
    QCOMPARE(entry->Text9->text(), QStringLiteral("20261201"));
    QCOMPARE(entry->Text8->text(), QStringLiteral("20261220"));
    QCOMPARE(ledger::Shared().SchemeColours[0], kCopiedBackground);
    QVERIFY(!data::UndoStepName(ledger::SharedLedgerFile()));
    QVERIFY(!data::RedoStepName(ledger::SharedLedgerFile()));
}

void TestBackupRestore::previousVersionCopyIsConverted()
{
    const QString old = data::backupPath(fileName(), kOldTaken);
    testing::createOldLedgerFile(old, {{"20251110", "", "ﾁｰｽﾞ", 500, 1, 500, "ｼｮｸﾋ"}});
    BackupListScreen* list = openList();
    QVERIFY(list);
    QCOMPARE(rowsShown(*list).at(1).mid(0, 3), QStringList({"2026年11月30日 08:00:00", "1", "20251110〜20251110"}));
    chooseRow(*list, 1);
    ui_->answer(true);
    click(list->Command1);
    testing::settle();
    QCOMPARE(f_->ledgerRows(), QStringList{"20251110||ﾁｰｽﾞ|500|1|500|ｼｮｸﾋ|"});
    EntryScreen* entry = ui::LoadedScreen<EntryScreen>();
    QVERIFY(entry);
    QCOMPARE(testing::gridRows(entry->DBGrid1).size(), std::size_t(1));
    // The chosen copy itself is left as it was taken.
    QCOMPARE(data::ReadBackupFigures(old, ledger::SharedLedgerFile().tables).entries, 1);
    QVERIFY(f_->column("SELECT count(*) FROM sqlite_master WHERE name='ルバノ'")[0] == "0");
}

void TestBackupRestore::declinedOrUnreadableChangesNothing_data()
{
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<QString>("told");
    QTest::newRow("いいえ") << false << "";
    QTest::newRow("a copy that cannot be read") << true << "2026年12月06日 07:15:00 のバックアップは読めないため、戻せません。";
}

void TestBackupRestore::declinedOrUnreadableChangesNothing()
{
    QFETCH(bool, unreadable);
    QFETCH(QString, told);
    if (unreadable) {
        QFile garbage(data::backupPath(fileName(), kUnreadableTaken));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(4096, 'x'));
    }
    const QStringList before = f_->ledgerRows();
    const std::size_t copies = data::listBackups(fileName()).size();
    BackupListScreen* list = openList();
    QVERIFY(list);
    if (unreadable)
        QCOMPARE(rowsShown(*list).at(0), QStringList({"2026年12月06日 07:15:00", "読めません", "", "4 KB"}));
    chooseRow(*list, 0);
    ui_->answer(false);
    click(list->Command1);
    testing::settle();
    QCOMPARE(ui_->questions.size(), unreadable ? 0 : 1);
    if (!told.isEmpty())
        QCOMPARE(ui_->shown, QStringList{told});
    QCOMPARE(f_->ledgerRows(), before);
    QCOMPARE(data::listBackups(fileName()).size(), copies);
    QVERIFY(ui::LoadedScreen<BackupListScreen>());
    QVERIFY(data::UndoStepName(ledger::SharedLedgerFile()));
}

void TestBackupRestore::refusedWhileAnotherProgramHasTheFile()
{
    // The file each program holds beside the ledger is, like the ledger,
    // the user's alone.
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    QCOMPARE(QFile::permissions(store::holdFileOf(fileName())) & others, QFile::Permissions());
    const QStringList before = f_->ledgerRows();
    {
        Peer peer(f_->dir(), {"hold"});
        QVERIFY(peer.waitReady());
        BackupListScreen* list = openList();
        QVERIFY(list);
        chooseRow(*list, 0);
        ui_->answer(true);
        click(list->Command1);
        QCOMPARE(ui_->shown.size(), 2);
        QCOMPARE(ui_->shown[1], QStringLiteral("ほかのルバノが ルバノ.MDB を開いているため、バックアップから戻せません。"
                                                "ほかのルバノを終了してから、もう一度選んでください。"));
        QCOMPARE(f_->ledgerRows(), before);
        QCOMPARE(data::listBackups(fileName()).size(), std::size_t(1));
        QCOMPARE(peer.finish(), 0);
    }
    // Once the other program has ended, the same choice restores.
    BackupListScreen* list = ui::LoadedScreen<BackupListScreen>();
    QVERIFY(list);
    ui_->answer(true);
    click(list->Command1);
    testing::settle();
    QCOMPARE(f_->ledgerRows(), copiedRows_);
    QCOMPARE(data::listBackups(fileName()).size(), std::size_t(2));
}

void TestBackupRestore::failedReplacementLeavesTheLedger()
{
    // Another tool (no program of ours) holds the file's write lock longer
    // than the busy timeout: the content cannot be put in place.
    const QStringList before = f_->ledgerRows();
    Peer writer(f_->dir(), {"write"});
    QVERIFY(writer.waitReady());
    const store::testing::ShortBusyTimeout shortWait;
    BackupListScreen* list = openList();
    QVERIFY(list);
    chooseRow(*list, 0);
    ui_->answer(true);
    click(list->Command1);
    QCOMPARE(ui_->shown.last(), QStringLiteral("2026年12月05日 21:30:00 のバックアップに戻せませんでした"
                                               "（ほかのプログラムが使用中です）。台帳はそのままです。"));
    QCOMPARE(writer.finish(), 0);
    QCOMPARE(f_->ledgerRows(), before);
    QVERIFY(data::UndoStepName(ledger::SharedLedgerFile()));
    QVERIFY(ui::LoadedScreen<BackupListScreen>());
    // The backup made first is there, whole, and the list offers it.
    const std::vector<data::BackupCopy> copies = data::listBackups(fileName());
    QCOMPARE(copies.size(), std::size_t(2));
    QCOMPARE(data::ReadBackupFigures(copies[0].path, ledger::SharedLedgerFile().tables).entries, 4);
}

void TestBackupRestore::savedCopyHoldsTheLedger()
{
    QTemporaryDir stick;
    const QString target = QDir(stick.path()).filePath("家計簿の控え.MDB");
    ui_->saveAnswers.push_back({target, 0});
    s_->DBGrid1->setFocus();
    testing::pressChord(Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = testing::openMenu();
    QVERIFY(menu);
    QVERIFY(testing::chooseMenuItem(menu, "ファイルのコピーを保存"));
    QCOMPARE(ui_->saveDialogs.size(), 1);
    QCOMPARE(ui_->saveDialogs[0][0], QStringLiteral("ファイルのコピーを保存"));
    QCOMPARE(ui_->saveDialogs[0][2], QStringLiteral("ルバノ-20261220.MDB"));
    QCOMPARE(ui_->shown, QStringList{"台帳のコピーを " + QDir::toNativeSeparators(target) + " に保存しました。"});
    // The copy is a ledger like any other, with every entry the ledger
    // holds, the newest one still in its log among them.
    QCOMPARE(testing::dumpFile(target), testing::dumpFile(fileName()));
    const data::BackupFigures figures = data::ReadBackupFigures(target, ledger::SharedLedgerFile().tables);
    QVERIFY(figures.readable);
    QCOMPARE(figures.entries, 4);
}

QTEST_MAIN(TestBackupRestore)
#include "test_backuprestore.moc"
