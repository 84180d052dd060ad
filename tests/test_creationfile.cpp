// The leftovers of an interrupted creation of the ledger file are removed by
// the next start; a creation in progress in another instance is never
// disturbed, and the journal of the ledger file itself is never touched.
#include "LedgerFixture.h"
#include "Peer.h"
#include "ScriptedInteraction.h"
#include "app/LedgerApp.h"
#include "app/OpenLedger.h"

#include <QFile>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using testing::LedgerFixture;
using testing::ScriptedInteraction;

namespace {

void makeFile(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(1024, 'x'));
}

}  // namespace

class TestCreationFile : public QObject {
    Q_OBJECT
private slots:
    void startRemovesOnlyUnlockedLeftovers_data();
    void startRemovesOnlyUnlockedLeftovers();
    void killedCreationIsCleanedUpOnceItsProgramIsGone();
};

void TestCreationFile::startRemovesOnlyUnlockedLeftovers_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("locked");  // held by another open file description
    QTest::addColumn<QStringList>("remaining");
    QTest::newRow("leftover with its journal")
        << QStringList({".ルバノ.MDB.1f3a.new", ".ルバノ.MDB.1f3a.new-journal"}) << QStringList() << QStringList();
    QTest::newRow("leftover with its log and index")
        << QStringList({".ルバノ.MDB.7c.new", ".ルバノ.MDB.7c.new-wal", ".ルバノ.MDB.7c.new-shm"}) << QStringList()
        << QStringList();
    QTest::newRow("creation in progress")
        << QStringList({".ルバノ.MDB.2b.new", ".ルバノ.MDB.2b.new-journal", ".ルバノ.MDB.3.new"})
        << QStringList({".ルバノ.MDB.2b.new"}) << QStringList({".ルバノ.MDB.2b.new", ".ルバノ.MDB.2b.new-journal"});
    QTest::newRow("side file without its temporary file")
        << QStringList({".ルバノ.MDB.4d.new-journal"}) << QStringList() << QStringList();
    QTest::newRow("journal of the ledger file")
        << QStringList({"ルバノ.MDB-journal"}) << QStringList() << QStringList({"ルバノ.MDB-journal"});
    QTest::newRow("names of other files")
        << QStringList({".ルバノ.MDB.new", "ルバノ.MDB.5.new", ".ルバノ.MDB.zz.new", ".ルバノ.MDB.5.new.bak", ".other.5.new"})
        << QStringList()
        << QStringList({".other.5.new", ".ルバノ.MDB.5.new.bak", ".ルバノ.MDB.new", ".ルバノ.MDB.zz.new", "ルバノ.MDB.5.new"});
}

void TestCreationFile::startRemovesOnlyUnlockedLeftovers()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, locked);
    QFETCH(QStringList, remaining);
    LedgerFixture f;
    for (const QString& name : files)
        makeFile(f.dir() + "/" + name);
    std::vector<int> locks;
    for (const QString& name : locked) {
        const int fd = ::open(QFile::encodeName(f.dir() + "/" + name).constData(), O_RDONLY);
        QVERIFY(fd >= 0);
        QCOMPARE(::flock(fd, LOCK_EX), 0);
        locks.push_back(fd);
    }
    ScriptedInteraction ui;
    ui.answer(false);  // no new file: only what the start removes is seen
    QVERIFY(ledger::OpenLedgerDatabase());
    remaining.sort();
    QCOMPARE(f.fileNames(), remaining);

    // Once the creation holding them is over, the next start removes them.
    for (int fd : locks)
        ::close(fd);
    ui.answer(false);
    QVERIFY(ledger::OpenLedgerDatabase());
    QStringList kept = f.fileNames();
    for (const QString& name : locked)
        QVERIFY(!kept.contains(name));
}

void TestCreationFile::killedCreationIsCleanedUpOnceItsProgramIsGone()
{
    LedgerFixture f;
    testing::Peer creation(f.dir(), {"create"});
    QVERIFY(creation.waitReady());
    const QStringList inProgress = f.fileNames();
    QCOMPARE(inProgress.size(), 2);
    QVERIFY(inProgress[0].startsWith(".ルバノ.MDB.") && inProgress[0].endsWith(".new"));
    QCOMPARE(inProgress[1], inProgress[0] + "-journal");

    // A start while the other instance creates: its files are left alone.
    ScriptedInteraction ui;
    ui.answer(true);
    QVERIFY(ledger::OpenLedgerDatabase());
    QCOMPARE(f.fileNames(), QStringList(inProgress) << "ルバノ.MDB");

    // The other instance is killed in the middle; the next start cleans up.
    creation.kill();
    QCOMPARE(f.fileNames(), QStringList(inProgress) << "ルバノ.MDB");
    QVERIFY(ledger::OpenLedgerDatabase());
    QCOMPARE(f.fileNames(), QStringList({"ルバノ.MDB"}));
    QCOMPARE(f.column("SELECT count(*) FROM ルバノ3"), QStringList({"3"}));
    QCOMPARE(ui.questions.size(), 1);
}

QTEST_GUILESS_MAIN(TestCreationFile)
#include "test_creationfile.moc"
