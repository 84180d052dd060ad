// The copies of the ledger: complete and consistent while another program
// writes, one self-contained file that opens as a ledger, listed newest
// first; a failure or a kill at any stage leaves no copy that looks
// complete, the target and the ledger as they were, and the next copy
// removes what a killed one left.
#include "FullDisk.h"
#include "LedgerFixture.h"
#include "Peer.h"
#include "ScriptedInteraction.h"
#include "Unprivileged.h"
#include "app/LedgerApp.h"
#include "app/OpenLedger.h"
#include "app/SharedLedgerFile.h"
#include "data/BackupFigures.h"
#include "data/Backups.h"
#include "store/Connection.h"
#include "store/OnlineCopy.h"
#include "store/TestHooks.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <cstdint>
#include <limits>
#include <optional>

using store::DbFailure;
using store::hookpoints::CopyStage;
using testing::LedgerFixture;

Q_DECLARE_METATYPE(CopyStage)
Q_DECLARE_METATYPE(DbFailure)

namespace {

const QDateTime kNow(QDate(2026, 12, 20), QTime(21, 30, 0));

QString entryInsert(const QString& description)
{
    return "INSERT INTO ルバノ3 VALUES ('20261220','','ﾀﾞｲｺﾝ',100,1,100,'" + description + "','')";
}

QStringList descriptions(const QString& file) { return testing::columnOf(file, "SELECT 適用 FROM ルバノ3 ORDER BY rowid"); }

QString quickCheck(const QString& file) { return testing::columnOf(file, "PRAGMA quick_check").value(0); }

// Every entry of `dir`, hidden ones too.
QStringList entriesOf(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A copy stopped at `stage`: a DbError of `kind`, or for DiskFull a disk
// that refuses every write into the copy from that stage on.
struct StageFault {
    std::optional<testing::FullDisk> full;
    void arm(CopyStage at, DbFailure kind)
    {
        store::testing::onCopyStage([this, at, kind](CopyStage stage, const QString& part) {
            if (stage != at)
                return;
            if (kind == DbFailure::DiskFull)
                full.emplace(part);
            else
                store::raise("injected", "injected failure", kind);
        });
    }
    ~StageFault() { store::testing::onCopyStage({}); }
};

}  // namespace

class TestBackupCopy : public QObject {
    Q_OBJECT
private slots:
    void copyHoldsCommittedWritesOfTheLogOnly();
    void copiesAreListedNewestFirst();
    void copyFiguresCountEveryEntry_data();
    void copyFiguresCountEveryEntry();
    void failedCopyLeavesNothing_data();
    void failedCopyLeavesNothing();
    void unwritableFolderIsRefused();
    void killedCopyLeavesNoCopyAndIsRemovedByTheNext();
    void writesDuringTheSteps_data();
    void writesDuringTheSteps();
    void stoppedCopyLeavesNothing_data();
    void stoppedCopyLeavesNothing();
};

void TestBackupCopy::copyHoldsCommittedWritesOfTheLogOnly()
{
    // Of the log: on a folder of this computer.
    const store::testing::FileSystemAs local(testing::kLocalFileSystem);
    LedgerFixture f;
    f.createSampleFile();
    const QStringList before = descriptions(f.filePath());
    // Committed on a connection held open, so they stay in the log; and a
    // second program in the middle of a write.
    store::Connection holder(f.filePath());
    holder.exec(entryInsert("committed 1"));
    holder.exec(entryInsert("committed 2"));
    QVERIFY(QFileInfo(f.filePath() + "-wal").size() > 0);
    testing::Peer peer(f.dir(), {"write"});
    QVERIFY(peer.waitReady());

    const data::BackupCopy copy = data::makeBackup(f.filePath(), kNow);

    QCOMPARE(QFileInfo(copy.path).fileName(), QString("ルバノ-20261220-213000.MDB"));
    QCOMPARE(QFileInfo(copy.path).absolutePath(), QDir(f.dir()).filePath("ルバノ.MDB のバックアップ"));
    QCOMPARE(copy.taken, kNow);
    QCOMPARE(copy.size, QFileInfo(copy.path).size());
    // One file, in the rollback-journal mode (header bytes 18 and 19).
    QCOMPARE(entriesOf(QFileInfo(copy.path).absolutePath()), QStringList{"ルバノ-20261220-213000.MDB"});
    const QByteArray header = bytesOf(copy.path).left(20);
    QCOMPARE(int(header[18]), 1);
    QCOMPARE(int(header[19]), 1);
    QVERIFY(!(QFile::permissions(copy.path) & (QFile::ReadOther | QFile::ReadGroup)));
    QCOMPARE(descriptions(copy.path), before + QStringList({"committed 1", "committed 2"}));
    QCOMPARE(peer.finish(), 0);

    // The program's own opening takes it as a sound ledger.
    testing::ScriptedInteraction interaction;
    const QString ledgerName = ledger::Shared().DbFileName;
    ledger::Shared().DbFileName = copy.path;
    const bool opened = ledger::OpenLedgerDatabase();
    ledger::Shared().DbFileName = ledgerName;
    QVERIFY(opened);
    QCOMPARE(interaction.shown, QStringList());
}

void TestBackupCopy::copyFiguresCountEveryEntry_data()
{
    // Rows added to the sample ledger, each with 日付,収入,支出,金額.
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("an expense") << QStringList{"'20261220','','ﾀﾞｲｺﾝ',100"};
    QTest::newRow("an income") << QStringList{"'20261220','ｷｭｳﾘｮｳ','',300000"};
    QTest::newRow("both and neither") << QStringList{"'20261220','ｷｭｳﾘｮｳ','ﾀﾞｲｺﾝ',100", "'20261221','','',0",
                                                     "'20261222',NULL,NULL,0", "'20261223','ｷｭｳﾘｮｳ',NULL,5"};
    QTest::newRow("one the sums cannot stand for")
        << QStringList{"'2026-12-24','','ﾀﾞｲｺﾝ',100", "'20261225','ｷｭｳﾘｮｳ','ﾀﾞｲｺﾝ',100"};
}

void TestBackupCopy::copyFiguresCountEveryEntry()
{
    // The list of copies shows each copy's number of entries: every entry
    // once, whatever its kind, read from the kept sums where they stand
    // for the whole copy.
    QFETCH(QStringList, rows);
    LedgerFixture f;
    f.createSampleFile();
    for (const QString& row : rows)
        f.exec("INSERT INTO ルバノ3 (日付,収入,支出,金額) VALUES (" + row + ")");
    const data::BackupCopy copy = data::makeBackup(f.filePath(), kNow);
    const data::BackupFigures figures = data::ReadBackupFigures(copy.path, ledger::SharedLedgerFile().tables);
    QVERIFY(figures.readable);
    QCOMPARE(QString::number(figures.entries), testing::columnOf(copy.path, "SELECT count(*) FROM ルバノ3").value(0));
}

void TestBackupCopy::copiesAreListedNewestFirst()
{
    LedgerFixture f;
    f.createSampleFile();
    const QString folder = data::backupFolder(f.filePath());
    QVERIFY(QDir().mkpath(folder));
    // Names that are no complete copy of this ledger are passed over.
    for (const QString& name : {"ルバノ-20261219-080000.MDB.tmp", ".ルバノ-20261220-213000.MDB.1f.new", "ルバノ-2026121-080000.MDB",
                                "ルバノ-20261399-080000.MDB", "他-20261219-080000.MDB"})
        QVERIFY(QFile(QDir(folder).filePath(name)).open(QIODevice::WriteOnly));
    data::makeBackup(f.filePath(), kNow.addDays(-1));
    data::makeBackup(f.filePath(), kNow);
    data::makeBackup(f.filePath(), kNow.addSecs(-3600));

    QStringList names;
    for (const data::BackupCopy& c : data::listBackups(f.filePath()))
        names << QFileInfo(c.path).fileName() + " " + c.taken.toString("yyyy-MM-dd HH:mm:ss");
    QCOMPARE(names, QStringList({"ルバノ-20261220-213000.MDB 2026-12-20 21:30:00",
                                 "ルバノ-20261220-203000.MDB 2026-12-20 20:30:00",
                                 "ルバノ-20261219-213000.MDB 2026-12-19 21:30:00"}));
    // An unlocked temporary file is what a killed copy left: removed.
    QVERIFY(!entriesOf(folder).contains(".ルバノ-20261220-213000.MDB.1f.new"));
}

void TestBackupCopy::failedCopyLeavesNothing_data()
{
    QTest::addColumn<CopyStage>("stage");
    QTest::addColumn<DbFailure>("kind");
    QTest::addColumn<bool>("local");  // else on whichever folder the suite runs
    QTest::newRow("disk full from the start") << CopyStage::Made << DbFailure::DiskFull << false;
    // What is written after the pages is the copy's switch out of the
    // log's mode: a ledger of this computer.
    QTest::newRow("disk full after the pages") << CopyStage::Copied << DbFailure::DiskFull << true;
    QTest::newRow("failure after the pages") << CopyStage::Copied << DbFailure::Other << false;
    QTest::newRow("failure before the sync") << CopyStage::Checked << DbFailure::Other << false;
    QTest::newRow("failure before the rename") << CopyStage::Synced << DbFailure::Other << false;
}

void TestBackupCopy::failedCopyLeavesNothing()
{
    QFETCH(CopyStage, stage);
    QFETCH(DbFailure, kind);
    QFETCH(bool, local);
    std::optional<store::testing::FileSystemAs> folder;
    if (local)
        folder.emplace(testing::kLocalFileSystem);
    LedgerFixture f;
    f.createSampleFile();
    f.exec(entryInsert("entry"));
    const QStringList rows = descriptions(f.filePath());
    const QString target = QDir(f.dir()).filePath("copies/ルバノ.MDB");
    QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
    {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older copy");
    }

    StageFault fault;
    fault.arm(stage, kind);
    try {
        store::writeOnlineCopy(f.filePath(), target);
        QFAIL("the copy did not fail");
    } catch (const store::DbError& e) {
        QCOMPARE(e.kind(), kind);
    }
    QVERIFY(kind != DbFailure::DiskFull || fault.full->refused() > 0);
    fault.full.reset();

    QCOMPARE(entriesOf(QFileInfo(target).absolutePath()), QStringList{"ルバノ.MDB"});
    QCOMPARE(bytesOf(target), QByteArray("an older copy"));
    QCOMPARE(descriptions(f.filePath()), rows);
    QCOMPARE(quickCheck(f.filePath()), QString("ok"));
}

void TestBackupCopy::unwritableFolderIsRefused()
{
    LedgerFixture f;
    f.createSampleFile();
    const QString folder = data::backupFolder(f.filePath());
    QVERIFY(QDir().mkpath(folder));
    testing::makeWritable(f.filePath());
    ::chmod(QFile::encodeName(folder).constData(), 0555);
    {
        testing::Unprivileged user(f.dir());
        try {
            data::makeBackup(f.filePath(), kNow);
            QFAIL("the copy did not fail");
        } catch (const store::DbError& e) {
            QCOMPARE(e.kind(), DbFailure::ReadOnly);
        }
    }
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    QCOMPARE(entriesOf(folder), QStringList());
    QCOMPARE(quickCheck(f.filePath()), QString("ok"));
}

void TestBackupCopy::killedCopyLeavesNoCopyAndIsRemovedByTheNext()
{
    for (const char* stage : {"made", "copied", "checked", "synced"}) {
        LedgerFixture f;
        f.createSampleFile();
        f.exec(entryInsert("entry"));
        const QStringList rows = descriptions(f.filePath());
        {
            testing::Peer peer(f.dir(), {"copy", stage});
            QVERIFY2(peer.waitReady(), stage);
            peer.kill();
        }
        const QString folder = data::backupFolder(f.filePath());
        const QStringList left = entriesOf(folder);
        QVERIFY2(!left.isEmpty() && left.first().startsWith("."), qPrintable(left.join(", ")));
        QVERIFY(data::listBackups(f.filePath()).empty());
        QCOMPARE(descriptions(f.filePath()), rows);
        QCOMPARE(quickCheck(f.filePath()), QString("ok"));

        const data::BackupCopy copy = data::makeBackup(f.filePath(), kNow);
        QCOMPARE(entriesOf(folder), QStringList{QFileInfo(copy.path).fileName()});
        QCOMPARE(descriptions(copy.path), rows);
    }
}

// A ledger of some 20 MB: its copy takes a few steps.
void fillForSteps(LedgerFixture& f)
{
    f.createEmptyLedger();
    f.insertGenerated(120000, "printf('2026%04d', 101 + i % 28),'','ﾀﾞｲｺﾝ',i,1,i,'ｼｮｸﾋ ' || (i % 97),'ｹﾞﾝｷﾝ'");
}

// Whether `file` is in the write-ahead log (header byte 18).
bool inLog(const QString& file) { return bytesOf(file).at(18) == 2; }

// The steps a copy of `file` takes.
int stepsOf(const QString& file)
{
    const int pages = testing::columnOf(file, "PRAGMA page_count").value(0).toInt();
    const int perStep = inLog(file) ? store::kCopyPagesPerStep : store::kJournalCopyPagesPerStep;
    return (pages + perStep - 1) / perStep;
}

void TestBackupCopy::writesDuringTheSteps_data()
{
    QTest::addColumn<std::uint32_t>("fileSystem");
    QTest::addColumn<int>("writtenSteps");  // the first steps after which another connection commits
    QTest::newRow("in the log, after every step: neither shown nor started again")
        << testing::kLocalFileSystem << std::numeric_limits<int>::max();
    QTest::newRow("in the rollback journal, after the first steps: started again, shown")
        << testing::kNetworkFileSystem << store::kCopyRestartsAllowed;
    QTest::newRow("in the rollback journal, after every step: given up")
        << testing::kNetworkFileSystem << std::numeric_limits<int>::max();
}

// Another connection commits an entry between the steps of a copy, and is
// never refused: under the log the copy is of its first moment; under the
// rollback journal, where a reader blocks the writers, it reads in steps
// of their own, starts again after each write, and gives up (leaving
// nothing) when the writes do not stop.
void TestBackupCopy::writesDuringTheSteps()
{
    QFETCH(std::uint32_t, fileSystem);
    QFETCH(int, writtenSteps);
    const store::testing::FileSystemAs folder(fileSystem);
    LedgerFixture f;
    fillForSteps(f);
    const bool log = inLog(f.filePath());
    QCOMPARE(log, fileSystem == testing::kLocalFileSystem);
    const int entries = descriptions(f.filePath()).size();
    const int steps = stepsOf(f.filePath());
    QVERIFY(steps >= 3);
    store::Connection writer(f.filePath());
    int stepped = 0;
    int written = 0;
    store::testing::onCopyStage([&](CopyStage stage, const QString&) {
        if (stage != CopyStage::Stepped || ++stepped > writtenSteps)
            return;
        writer.exec(entryInsert("written meanwhile"));
        ++written;
    });
    const QString target = QDir(f.dir()).filePath("copy.MDB");
    std::optional<DbFailure> failed;
    try {
        store::writeOnlineCopy(f.filePath(), target);
    } catch (const store::DbError& e) {
        failed = e.kind();
    }
    store::testing::onCopyStage({});

    QCOMPARE(descriptions(f.filePath()).size(), entries + written);
    if (log) {
        QCOMPARE(stepped, steps);
        QCOMPARE(descriptions(target).size(), entries);
    } else if (written == writtenSteps) {
        // Each write made the next step begin at the first page again.
        QCOMPARE(stepped, steps + written);
        QCOMPARE(descriptions(target).size(), entries + written);
    } else {
        QCOMPARE(failed, std::optional<DbFailure>(DbFailure::Busy));
        QCOMPARE(stepped, store::kCopyRestartsAllowed + 2);
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(!entriesOf(f.dir()).join(" ").contains(".new"));
        return;
    }
    QVERIFY(!failed);
    QCOMPARE(quickCheck(target), QString("ok"));
}

void TestBackupCopy::stoppedCopyLeavesNothing_data()
{
    QTest::addColumn<CopyStage>("stage");
    QTest::newRow("between two steps") << CopyStage::Stepped;
    QTest::newRow("during the check") << CopyStage::Copied;
}

void TestBackupCopy::stoppedCopyLeavesNothing()
{
    QFETCH(CopyStage, stage);
    LedgerFixture f;
    fillForSteps(f);
    const int entries = descriptions(f.filePath()).size();
    store::CopyStop stop;
    int stepped = 0;
    store::testing::onCopyStage([&](CopyStage reached, const QString&) {
        stepped += reached == CopyStage::Stepped;
        if (reached == stage)
            stop.request();
    });
    const QString target = QDir(f.dir()).filePath("copy.MDB");
    QVERIFY_THROWS_EXCEPTION(store::DbError, store::writeOnlineCopy(f.filePath(), target, &stop));
    store::testing::onCopyStage({});

    QCOMPARE(stepped, stage == CopyStage::Stepped ? 1 : stepsOf(f.filePath()));
    QVERIFY(!QFileInfo::exists(target));
    QVERIFY(!entriesOf(f.dir()).join(" ").contains(".new"));
    QCOMPARE(descriptions(f.filePath()).size(), entries);
}

QTEST_MAIN(TestBackupCopy)
#include "test_backupcopy.moc"
