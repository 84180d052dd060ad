// A ledger in a folder that other computers reach too: the file system of
// the folder, named through the store's hook points, chooses the journal
// (the write-ahead log on a folder of this computer, the rollback journal
// on a network folder), a file left in the log is switched back or, while
// another program holds it, refused with a message, and under the rollback
// journal the grid's listing lets writes of other connections and of a
// second instance through.
#include "LedgerFixture.h"
#include "Peer.h"
#include "ScriptedInteraction.h"
#include "app/LedgerApp.h"
#include "app/OpenLedger.h"
#include "logic/entry/LedgerListing.h"
#include "store/Connection.h"
#include "store/FolderFileSystem.h"
#include "store/TestHooks.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using testing::LedgerFixture;
using testing::Peer;
using testing::ScriptedInteraction;

namespace {

constexpr std::uint32_t kExt4 = testing::kLocalFileSystem;
constexpr std::uint32_t kNfs = testing::kNetworkFileSystem;

// More rows than the grid reads at first.
constexpr int kRows = 1000;

const QString kInUse = QStringLiteral(
    "ルバノ.MDB はネットワーク上の共有フォルダーにあります。このプログラムは、別のコンピューターと"
    "同時に使ってもファイルが壊れない記録方式に切り替えてから開きますが、"
    "いまは他のプログラム (以前の版のこのプログラムや、ファイルを読むほかのプログラム。"
    "別のコンピューターで動いていることもあります) がファイルを開いているため切り替えられません。"
    "ファイルには手を加えていません。ファイルを開いているプログラムをすべて終えてから起動し直してください。");

QString journalMode(const LedgerFixture& f) { return f.column("PRAGMA journal_mode")[0]; }

void fillLedger(LedgerFixture& f)
{
    f.createEmptyLedger();
    f.insertGenerated(kRows, "printf('2026%02d%02d', 1 + i % 12, 1 + i % 28), '', 'ﾀﾞｲｺﾝ', i, 1, i, 'ｼｮｸﾋ', ''");
}

void listAll(ledger::LedgerGrid& grid)
{
    ledger::RefreshLedgerList(grid, data::ByDate, "00000000", "99999999", {});
}

// Whether an entry could be written on a connection of its own.
bool insertEntry(const QString& tag)
{
    try {
        store::Connection db(ledger::Shared().DbFileName);
        store::Transaction t(db);
        db.exec("INSERT INTO ルバノ3 VALUES ('20270101','','test',1,1,1,?,'')", {tag});
        t.commit();
        return true;
    } catch (const store::DbError& error) {
        qWarning().noquote() << error.text();
        return false;
    }
}

// Another program holding the file open on a connection of its own,
// without this program's collation, for as long as it lives.
class OtherProgram {
public:
    explicit OtherProgram(const QString& fileName)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", kName);
        db.setDatabaseName(fileName);
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec("SELECT count(*) FROM sqlite_master"));
    }
    ~OtherProgram()
    {
        QSqlDatabase::database(kName, false).close();
        QSqlDatabase::removeDatabase(kName);
    }

private:
    static constexpr const char* kName = "other program";
};

}  // namespace

class TestNetworkFolder : public QObject {
    Q_OBJECT
private slots:
    void fileSystemsByReach_data();
    void fileSystemsByReach();
    void journalFollowsTheFolder_data();
    void journalFollowsTheFolder();
    void heldLogIsRefusedAndLeftAsItWas();
    void listingLetsWritesThrough_data();
    void listingLetsWritesThrough();
};

void TestNetworkFolder::fileSystemsByReach_data()
{
    QTest::addColumn<std::uint32_t>("type");
    QTest::addColumn<bool>("network");
    const std::pair<const char*, std::uint32_t> local[] = {
        {"ext4", kExt4}, {"btrfs", 0x9123683E}, {"xfs", 0x58465342}, {"tmpfs", 0x01021994},
        {"vfat", 0x4d44},  {"overlayfs", 0x794c7630}, {"unknown", 0x12345678}, {"not told", 0}};
    for (const auto& [name, type] : local)
        QTest::newRow(name) << type << false;
    const std::pair<const char*, std::uint32_t> network[] = {
        {"NFS", kNfs},          {"SMB", 0x517B},      {"CIFS", 0xFF534D42},  {"SMB2", 0xFE534D42},
        {"AFS", 0x5346414F},    {"kAFS", 0x6B414653}, {"Coda", 0x73757245},  {"9p", 0x01021997},
        {"Ceph", 0x00C36400},   {"NCP", 0x564C},      {"Lustre", 0x0BD00BD0}, {"GFS2", 0x01161970},
        {"OCFS2", 0x7461636F},  {"GPFS", 0x47504653}, {"FUSE", 0x65735546}, {"VirtualBox", 0x786F4256}};
    for (const auto& [name, type] : network)
        QTest::newRow(name) << type << true;
}

// The table of the decision, read through the seam as the opening reads
// it: the folder of a file said to lie on each kind of file system.
void TestNetworkFolder::fileSystemsByReach()
{
    QFETCH(std::uint32_t, type);
    QFETCH(bool, network);
    const store::testing::FileSystemAs folder(type);
    QCOMPARE(store::fileSystemTypeOf("ルバノ.MDB"), type);
    QCOMPARE(store::folderReachOf("ルバノ.MDB") == store::FolderReach::OtherComputers, network);
}

void TestNetworkFolder::journalFollowsTheFolder_data()
{
    QTest::addColumn<std::uint32_t>("type");
    QTest::addColumn<QString>("before");  // the file's journal, or "new" for a file made at start-up
    QTest::addColumn<QString>("after");
    QTest::newRow("local, new") << kExt4 << "new" << "wal";
    QTest::newRow("local, rollback journal") << kExt4 << "delete" << "wal";
    QTest::newRow("local, log") << kExt4 << "wal" << "wal";
    QTest::newRow("NFS, new") << kNfs << "new" << "delete";
    QTest::newRow("NFS, rollback journal") << kNfs << "delete" << "delete";
    QTest::newRow("NFS, log switched back") << kNfs << "wal" << "delete";
    QTest::newRow("CIFS, log switched back") << std::uint32_t(0xFF534D42) << "wal" << "delete";
    QTest::newRow("FUSE, new") << std::uint32_t(0x65735546) << "new" << "delete";
}

void TestNetworkFolder::journalFollowsTheFolder()
{
    QFETCH(std::uint32_t, type);
    QFETCH(QString, before);
    QFETCH(QString, after);
    LedgerFixture f;
    QStringList entries;
    if (before != "new") {
        {
            const store::testing::FileSystemAs local(kExt4);
            f.createSampleFile();
        }
        f.exec("PRAGMA journal_mode=" + before);
        QCOMPARE(journalMode(f), before);
        entries = f.ledgerRows();
    }
    const store::testing::FileSystemAs folder(type);
    ScriptedInteraction ui;
    QVERIFY(ledger::OpenLedgerDatabase());
    QCOMPARE(ui.shown.size(), before == "new" ? 1 : 0);
    QCOMPARE(journalMode(f), after);
    if (before != "new")
        QCOMPARE(f.ledgerRows(), entries);
    // A file in the rollback journal has nothing of the log beside it.
    if (after != "wal")
        QCOMPARE(f.fileNames(), QStringList({"ルバノ.MDB"}));
}

void TestNetworkFolder::heldLogIsRefusedAndLeftAsItWas()
{
    LedgerFixture f;
    {
        const store::testing::FileSystemAs local(kExt4);
        f.createSampleFile();
    }
    const QStringList entries = f.ledgerRows();
    const store::testing::FileSystemAs folder(kNfs);
    {
        const OtherProgram other(f.filePath());
        ScriptedInteraction ui;
        QVERIFY(!ledger::OpenLedgerDatabase());
        QCOMPARE(ui.shown, QStringList({kInUse}));
        QCOMPARE(journalMode(f), "wal");
        QCOMPARE(f.ledgerRows(), entries);
    }
    // Once the other program has ended, the next start switches it back.
    ScriptedInteraction ui;
    QVERIFY(ledger::OpenLedgerDatabase());
    QCOMPARE(ui.shown, QStringList());
    QCOMPARE(journalMode(f), "delete");
    QCOMPARE(f.ledgerRows(), entries);
}

void TestNetworkFolder::listingLetsWritesThrough_data()
{
    QTest::addColumn<bool>("otherProcess");
    QTest::newRow("write in this process") << false;
    QTest::newRow("write of a second instance") << true;
}

// The grid shows a listing longer than its first screen while another
// connection, or a second instance of the program, writes: under the
// rollback journal the listing holds no lock between its reads, so the
// write commits at once (a lock held would make it wait out the short busy
// timeout and fail), and the grid still reads its rows afterwards.
void TestNetworkFolder::listingLetsWritesThrough()
{
    QFETCH(bool, otherProcess);
    const store::testing::FileSystemAs folder(kNfs);
    LedgerFixture f;
    fillLedger(f);
    {
        ScriptedInteraction ui;
        QVERIFY(ledger::OpenLedgerDatabase());
    }
    QCOMPARE(journalMode(f), "delete");
    const store::testing::ShortBusyTimeout shortWait(100);
    std::unique_ptr<Peer> peer;
    if (otherProcess) {
        peer = std::make_unique<Peer>(f.dir(), QStringList{"work", "3"});
        QVERIFY(peer->waitReady());
    }
    ledger::LedgerGrid grid;
    listAll(grid);
    ledger::LedgerGridModel* model = grid.model();
    // Every rowid is read at once, in one snapshot that has ended.
    QCOMPARE(model->rowCount(), kRows);
    QVERIFY(model->listing()->complete());
    QCOMPARE(model->displayText(0, 2), "ﾀﾞｲｺﾝ");
    if (otherProcess) {
        // Three entries, each listed anew in the peer's own grid.
        QCOMPARE(peer->finish(), 0);
        QCOMPARE(peer->output(), QString());
    } else {
        for (const QString& tag : {"a", "b", "c"})
            QVERIFY(insertEntry(tag));
    }
    QCOMPARE(f.column("SELECT count(*) FROM ルバノ3")[0].toInt(), kRows + 3);
    // The rows of the listing shown are those of its snapshot.
    QCOMPARE(model->rowCount(), kRows);
    QCOMPARE(model->displayText(kRows - 1, 2), "ﾀﾞｲｺﾝ");
    // The next listing has the new entries, and a write goes through again.
    listAll(grid);
    QCOMPARE(model->rowCount(), kRows + 3);
    int written = 0;
    for (int row = 0; row < model->rowCount(); ++row)
        written += model->displayText(row, 2) == (otherProcess ? "peer" : "test") ? 1 : 0;
    QCOMPARE(written, 3);
    QVERIFY(insertEntry("d"));
    grid.close();
    QCOMPARE(journalMode(f), "delete");
    QVERIFY(!QFileInfo::exists(f.filePath() + "-wal"));
}

QTEST_MAIN(TestNetworkFolder)
#include "test_networkfolder.moc"
