// The copies the program takes without being asked, through the real
// screens on a real file: at the end (終了 or the window manager's close)
// when anything was written since the newest copy, by this program or by a
// second one, and none when nothing was; once more a day while the program
// runs, on a thread of its own while the user goes on registering; a
// failure said once in Japanese, or at the next start for a copy taken
// after the end.
#include "LedgerFixture.h"
#include "Peer.h"
#include "ScreenTest.h"
#include "ScriptedInteraction.h"
#include "Unprivileged.h"
#include "app/AutomaticBackup.h"
#include "app/BackupFailure.h"
#include "core/Clock.h"
#include "data/Backups.h"
#include "store/Connection.h"
#include "store/TestHooks.h"
#include "ui/Screen.h"

#include <QFileInfo>
#include <QProcess>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <cstdint>
#include <semaphore>

#include <unistd.h>

using store::hookpoints::CopyStage;
using testing::LedgerFixture;
using testing::ScriptedInteraction;

namespace {

const QDateTime kEvening(QDate(2026, 12, 20), QTime(21, 30, 0));

void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

// Starts the program on the sample file; the entry screen, or null.
ledger::EntryScreen* start()
{
    if (ledger::Main(testing::kLocale))
        return nullptr;
    return ui::LoadedScreen<ledger::EntryScreen>();
}

// Registers an entry of `price` yen through the entry row.
void registerEntry(ledger::EntryScreen* s, const QString& price)
{
    testing::fillEntry(*s, {"", "ﾀﾞｲｺﾝ", price, "1", "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"});
    click(s->Command2);
}

// Ends the program with 終了 as RunProgram carries the end out, the copy
// taken here; whether one was due.
bool endWithTheButton(ledger::EntryScreen* s, ScriptedInteraction& ui)
{
    click(s->Command1);
    if (ui.endStatus != std::optional<int>(0))
        return false;
    ui::dropWindows();
    return ledger::BackUpAtEnd();
}

QStringList pricesIn(const QString& file)
{
    return testing::columnOf(file, "SELECT 単価 FROM ルバノ3 WHERE 支出='ﾀﾞｲｺﾝ' ORDER BY rowid");
}

QStringList copyNames(const QString& file)
{
    QStringList names;
    for (const data::BackupCopy& c : data::listBackups(file))
        names << QFileInfo(c.path).fileName();
    return names;
}

struct FixedNow {
    explicit FixedNow(const QDateTime& t) { ledger::SetNowForTesting(t); }
    ~FixedNow()
    {
        ledger::SetNowForTesting(QDateTime());
        store::testing::onCopyStage({});
    }
};

}  // namespace

class TestAutomaticBackup : public QObject {
    Q_OBJECT
private slots:
    void endCopiesWhatWasCommitted_data();
    void endCopiesWhatWasCommitted();
    void endCopiesOnlyWhenSomethingWasWritten();
    void dailyCopyOnceADayWhileTypingGoesOn_data();
    void dailyCopyOnceADayWhileTypingGoesOn();
    void dailyCopyGivenUpForWritesIsTakenAtTheNextLook();
    void copyAfterTheEndIsTriedAgainWhenWrittenAllThrough_data();
    void copyAfterTheEndIsTriedAgainWhenWrittenAllThrough();
    void failureIsSaidOnceAndAfterTheEndAtTheNextStart();
    void programsOwnCopyProcess();
    void cleanup() { testing::unloadEveryScreen(); }
};

void TestAutomaticBackup::endCopiesWhatWasCommitted_data()
{
    QTest::addColumn<bool>("windowManager");
    QTest::newRow("終了") << false;
    QTest::newRow("the window manager's close") << true;
}

void TestAutomaticBackup::endCopiesWhatWasCommitted()
{
    QFETCH(bool, windowManager);
    LedgerFixture f;
    f.createSampleFile();
    FixedNow now(kEvening);
    ScriptedInteraction ui;
    ledger::EntryScreen* s = start();
    QVERIFY(s);
    registerEntry(s, "120");
    // A second program committed an entry, and holds another uncommitted:
    // the log outlives this program's connections.
    f.exec("INSERT INTO ルバノ3 VALUES ('20261220','','ﾀﾞｲｺﾝ',333,1,333,'ｼｮｸﾋ','')");
    testing::Peer peer(f.dir(), {"write"});
    QVERIFY(peer.waitReady());

    if (windowManager) {
        QVERIFY(QTest::qWaitForWindowExposed(s));
        s->windowHandle()->close();
        QTRY_COMPARE(ui.endStatus, std::optional<int>(0));
        ui::dropWindows();
        QVERIFY(ledger::BackUpAtEnd());
    } else {
        QVERIFY(endWithTheButton(s, ui));
    }
    // In the log (header byte 18), the committed writes outlive this
    // program's connections there.
    QFile ledgerFile(f.filePath());
    QVERIFY(ledgerFile.open(QIODevice::ReadOnly));
    const bool inLog = ledgerFile.read(19).at(18) == 2;
    QCOMPARE(QFileInfo(f.filePath() + "-wal").size() > 0, inLog);
    QCOMPARE(copyNames(f.filePath()), QStringList{"ルバノ-20261220-213000.MDB"});
    QCOMPARE(pricesIn(data::listBackups(f.filePath()).front().path), QStringList({"100", "120", "333"}));
    QCOMPARE(ui.shown, QStringList());
    QCOMPARE(peer.finish(), 0);
}

void TestAutomaticBackup::endCopiesOnlyWhenSomethingWasWritten()
{
    LedgerFixture f;
    f.createSampleFile();
    FixedNow now(kEvening);
    struct Run {
        const char* what;
        QStringList peer;  // a second program's work while this one runs
        bool copied;
        int copies;  // after the run
    };
    const Run runs[] = {
        {"nothing written, no copy yet", {}, false, 0},
        {"a second program's step", {"step"}, true, 1},
        {"nothing written since the copy", {}, false, 1},
        {"a second program's undo", {"undo"}, true, 2},
        {"its redo", {"redo"}, true, 3},
        {"nothing written since", {}, false, 3},
    };
    int minute = 0;
    for (const Run& run : runs) {
        ledger::SetNowForTesting(kEvening.addSecs(60 * minute++));
        ScriptedInteraction ui;  // each run a program of its own
        ledger::EntryScreen* s = start();
        QVERIFY2(s, run.what);
        if (!run.peer.isEmpty()) {
            testing::Peer peer(f.dir(), run.peer);
            QVERIFY(peer.waitReady());
            QCOMPARE(peer.finish(), 0);
        }
        QVERIFY2(endWithTheButton(s, ui) == run.copied, run.what);
        QCOMPARE(copyNames(f.filePath()).size(), run.copies);
        QCOMPARE(ui.shown, QStringList());
    }
}

void TestAutomaticBackup::dailyCopyOnceADayWhileTypingGoesOn_data()
{
    QTest::addColumn<std::uint32_t>("fileSystem");
    QTest::newRow("in the log") << testing::kLocalFileSystem;
    QTest::newRow("in the rollback journal") << testing::kNetworkFileSystem;
}

void TestAutomaticBackup::dailyCopyOnceADayWhileTypingGoesOn()
{
    QFETCH(std::uint32_t, fileSystem);
    const store::testing::FileSystemAs folder(fileSystem);
    LedgerFixture f;
    f.createSampleFile();
    FixedNow now(QDateTime(QDate(2026, 12, 20), QTime(10, 0)));
    ScriptedInteraction ui;
    ledger::EntryScreen* s = start();
    QVERIFY(s);
    ledger::TakeDailyBackup();
    ledger::FinishDailyBackup();
    QCOMPARE(copyNames(f.filePath()), QStringList());  // nothing written yet

    // The copy stops after its first step, inside its read of the file,
    // until an entry has been registered meanwhile: the copy holds no lock
    // that a write waits for.
    registerEntry(s, "120");
    std::binary_semaphore reached(0);
    std::binary_semaphore registered(0);
    bool first = true;
    store::testing::onCopyStage([&](CopyStage stage, const QString&) {
        if (stage == CopyStage::Stepped && std::exchange(first, false)) {
            reached.release();
            registered.acquire();
        }
    });
    ledger::TakeDailyBackup();
    reached.acquire();
    registerEntry(s, "130");
    registered.release();
    QCOMPARE(ui.shown, QStringList());
    ledger::FinishDailyBackup();
    store::testing::onCopyStage({});
    QCOMPARE(copyNames(f.filePath()), QStringList{"ルバノ-20261220-100000.MDB"});
    QCOMPARE(pricesIn(data::listBackups(f.filePath()).front().path), QStringList({"100", "120"}));

    // Written since, but one copy a day.
    ledger::SetNowForTesting(QDateTime(QDate(2026, 12, 20), QTime(23, 0)));
    ledger::TakeDailyBackup();
    ledger::FinishDailyBackup();
    QCOMPARE(copyNames(f.filePath()).size(), 1);
    // The next day.
    ledger::SetNowForTesting(QDateTime(QDate(2026, 12, 21), QTime(9, 0)));
    ledger::TakeDailyBackup();
    ledger::FinishDailyBackup();
    QCOMPARE(copyNames(f.filePath()), QStringList({"ルバノ-20261221-090000.MDB", "ルバノ-20261220-100000.MDB"}));
    QCOMPARE(pricesIn(data::listBackups(f.filePath()).front().path), QStringList({"100", "120", "130"}));
    // Nothing written since the day's copy: none at the end.
    QVERIFY(!endWithTheButton(s, ui));
    QCOMPARE(ui.shown, QStringList());
}

// A copy that gave up because the file was written all through it (in the
// rollback journal) is no failure to tell: it is taken at the next look,
// the same day.
void TestAutomaticBackup::dailyCopyGivenUpForWritesIsTakenAtTheNextLook()
{
    LedgerFixture f;
    f.createSampleFile();
    FixedNow now(QDateTime(QDate(2026, 12, 20), QTime(10, 0)));
    ScriptedInteraction ui;
    ledger::EntryScreen* s = start();
    QVERIFY(s);
    registerEntry(s, "120");
    bool giveUp = true;
    store::testing::onCopyStage([&](CopyStage stage, const QString&) {
        if (stage == CopyStage::Copied && std::exchange(giveUp, false))
            store::raise("injected", "written all through", store::DbFailure::Busy);
    });
    ledger::TakeDailyBackup();
    ledger::FinishDailyBackup();
    QCOMPARE(copyNames(f.filePath()), QStringList());
    QVERIFY(ledger::BackupDue());
    ledger::SetNowForTesting(QDateTime(QDate(2026, 12, 20), QTime(11, 0)));
    ledger::TakeDailyBackup();
    ledger::FinishDailyBackup();
    store::testing::onCopyStage({});
    QCOMPARE(copyNames(f.filePath()), QStringList{"ルバノ-20261220-110000.MDB"});
    QCOMPARE(ui.shown, QStringList());
    QVERIFY(!endWithTheButton(s, ui));
}

void TestAutomaticBackup::copyAfterTheEndIsTriedAgainWhenWrittenAllThrough_data()
{
    QTest::addColumn<int>("givenUp");  // the first copies that give up
    QTest::newRow("taken at the last try") << ledger::kBackupAttemptsAfterEnd - 1;
    QTest::newRow("noted after every try") << ledger::kBackupAttemptsAfterEnd;
}

// The copy after the end that gave up because another program kept
// writing the file is tried again; after the last try it is noted as any
// failed one.
void TestAutomaticBackup::copyAfterTheEndIsTriedAgainWhenWrittenAllThrough()
{
    QFETCH(int, givenUp);
    LedgerFixture f;
    f.createSampleFile();
    FixedNow now(kEvening);
    int tried = 0;
    store::testing::onCopyStage([&](CopyStage stage, const QString&) {
        if (stage == CopyStage::Copied && ++tried <= givenUp)
            store::raise("injected", "written all through", store::DbFailure::Busy);
    });
    const int status = ledger::TakeBackupAfterEnd(f.filePath());
    store::testing::onCopyStage({});
    const bool taken = givenUp < ledger::kBackupAttemptsAfterEnd;
    QCOMPARE(tried, std::min(givenUp + 1, ledger::kBackupAttemptsAfterEnd));
    QCOMPARE(status, taken ? 0 : 1);
    QCOMPARE(copyNames(f.filePath()).size(), taken ? 1 : 0);
    QCOMPARE(ledger::TakeNotedBackupFailure(f.filePath()),
             taken ? std::nullopt : std::optional<store::DbFailure>(store::DbFailure::Busy));
}

void TestAutomaticBackup::failureIsSaidOnceAndAfterTheEndAtTheNextStart()
{
    LedgerFixture f;
    f.createSampleFile();
    FixedNow now(QDateTime(QDate(2026, 12, 20), QTime(10, 0)));
    bool fail = true;
    store::testing::onCopyStage([&](CopyStage stage, const QString&) {
        if (fail && stage == CopyStage::Copied)
            store::raise("injected", "injected failure", store::DbFailure::DiskFull);
    });
    const QString diskFull = ledger::BackupFailureMessage(f.filePath(), store::DbFailure::DiskFull);
    QVERIFY(diskFull.startsWith("ディスクの空き容量が足りないため、ルバノ.MDB のバックアップを作成できませんでした。"));
    {
        ScriptedInteraction ui;
        ledger::EntryScreen* s = start();
        QVERIFY(s);
        for (int day = 20; day <= 22; ++day) {
            ledger::SetNowForTesting(QDateTime(QDate(2026, 12, day), QTime(10, 0)));
            registerEntry(s, QString::number(100 + day));
            ledger::TakeDailyBackup();
            ledger::FinishDailyBackup();
        }
        // Said at the first failure only, and the work went on.
        QCOMPARE(ui.shown, QStringList{diskFull});
        QCOMPARE(pricesIn(f.filePath()), QStringList({"100", "120", "121", "122"}));
        QCOMPARE(copyNames(f.filePath()), QStringList());
        // Failed at the end too.
        QVERIFY(endWithTheButton(s, ui));
        QCOMPARE(copyNames(f.filePath()), QStringList());
    }
    fail = false;
    {
        // Told at the next start, and the copy still owed is taken at its
        // end, though nothing was written in that run.
        ScriptedInteraction ui;
        ledger::EntryScreen* s = start();
        QVERIFY(s);
        QCOMPARE(ui.shown, QStringList{ledger::BackupFailureAfterEndMessage(f.filePath(), store::DbFailure::DiskFull)});
        QVERIFY(endWithTheButton(s, ui));
        QCOMPARE(pricesIn(data::listBackups(f.filePath()).front().path), QStringList({"100", "120", "121", "122"}));
    }
    {
        // Told once only.
        ScriptedInteraction ui;
        QVERIFY(start());
        QCOMPARE(ui.shown, QStringList());
    }
}

// The process the end hands the copy to: the program itself with its
// argument, which takes the copy and ends, or notes a failure for the
// next start.
void TestAutomaticBackup::programsOwnCopyProcess()
{
    LedgerFixture f;
    f.createSampleFile();
    // Run as the unprivileged user when asked and the tests run as root,
    // who may write everywhere; the toolkit refuses a process whose
    // effective user differs from its real one, so both are changed.
    const auto runCopy = [&](bool unprivileged) {
        QStringList command{LEDGER_PROGRAM, "--backup-after-end", f.filePath()};
        if (unprivileged && ::geteuid() == 0)
            command = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups"} + command;
        QProcess copy;
        copy.setProcessChannelMode(QProcess::ForwardedChannels);
        const QString program = unprivileged && ::geteuid() == 0 ? QString("setpriv") : command.takeFirst();
        copy.start(program, command);
        return copy.waitForFinished(120000) && copy.exitStatus() == QProcess::NormalExit ? copy.exitCode() : -1;
    };
    QCOMPARE(runCopy(false), 0);
    QCOMPARE(copyNames(f.filePath()).size(), 1);
    QCOMPARE(pricesIn(data::listBackups(f.filePath()).front().path), QStringList{"100"});

    // A folder of copies that may not be written; the ledger and its
    // folder may.
    const QString folder = data::backupFolder(f.filePath());
    testing::makeWritable(f.filePath());
    QVERIFY(QFile::setPermissions(f.dir(), QFile::Permissions(0x7777)));
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther |
                                              QFile::ReadGroup | QFile::ExeGroup));
    QCOMPARE(runCopy(true), 1);
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QCOMPARE(copyNames(f.filePath()).size(), 1);
    ScriptedInteraction ui;
    QVERIFY(start());
    QCOMPARE(ui.shown, QStringList{ledger::BackupFailureAfterEndMessage(f.filePath(), store::DbFailure::ReadOnly)});
}

QTEST_MAIN(TestAutomaticBackup)
#include "test_automaticbackup.moc"
