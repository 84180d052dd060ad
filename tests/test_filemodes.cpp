// Who may read the ledger: a new file, its log and the log's index are
// its owner's alone whatever the umask; a file that is already there keeps
// the mode its owner gave it; the launcher makes the ledger folder open to
// its owner only.
#include "LedgerFixture.h"
#include "store/TestHooks.h"
#include "ScriptedInteraction.h"
#include "Unprivileged.h"
#include "app/LedgerApp.h"
#include "app/OpenLedger.h"
#include "store/Connection.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <sys/stat.h>

using testing::LedgerFixture;
using testing::ScriptedInteraction;

namespace {

const QStringList kSuffixes = {"", "-wal", "-shm"};

// The permission bits of a file, or -1 when it is missing.
int modeOf(const QString& path)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return static_cast<int>(st.st_mode & 07777);
}

// The umask of the process for the lifetime of the guard.
class Umask {
public:
    explicit Umask(mode_t mask) : previous_(::umask(mask)) {}
    ~Umask() { ::umask(previous_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t previous_;
};

// One entry registered on `db`, which stays open: the log and its index are
// then there beside the file.
void registerOne(store::Connection& db)
{
    db.exec("INSERT INTO ルバノ3 VALUES ('20261221','','ﾀﾞｲｺﾝ',100,1,100,'ｼｮｸﾋ','')");
}

// Whether another local user can open the file for reading.
bool othersCanRead(const QString& dir, const QString& path)
{
    const testing::Unprivileged other(dir);
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

}  // namespace

class TestFileModes : public QObject {
    Q_OBJECT
private slots:
    void newLedgerIsItsOwnersAlone_data();
    void newLedgerIsItsOwnersAlone();
    void existingFileKeepsItsMode_data();
    void existingFileKeepsItsMode();
    void launcherMakesAPrivateFolder_data();
    void launcherMakesAPrivateFolder();
};

void TestFileModes::newLedgerIsItsOwnersAlone_data()
{
    QTest::addColumn<int>("umask");
    QTest::newRow("usual umask 022") << 022;
    QTest::newRow("group-writable umask 002") << 002;
    QTest::newRow("no umask") << 0;
    QTest::newRow("umask taking the owner's write") << 0277;
}

void TestFileModes::newLedgerIsItsOwnersAlone()
{
    // The log and its index, made on a folder of this computer.
    const store::testing::FileSystemAs local(testing::kLocalFileSystem);
    QFETCH(int, umask);
    LedgerFixture f;
    const Umask mask(static_cast<mode_t>(umask));
    {
        ScriptedInteraction ui;
        ui.answer(true);  // the start's question whether to make a new file
        QVERIFY(ledger::OpenLedgerDatabase());
        QCOMPARE(ui.questions.size(), 1);
    }
    store::Connection db(ledger::Shared().DbFileName);
    registerOne(db);
    for (const QString& suffix : kSuffixes) {
        const QString path = f.filePath() + suffix;
        QCOMPARE(modeOf(path), 0600);
        QVERIFY2(!othersCanRead(f.dir(), path), qPrintable(path));
    }
    QCOMPARE(f.column("SELECT count(*) FROM ルバノ3"), QStringList({"4"}));
}

void TestFileModes::existingFileKeepsItsMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("readable by all, from before") << 0644;
    QTest::newRow("shared with the group") << 0660;
    QTest::newRow("the owner's alone") << 0600;
}

void TestFileModes::existingFileKeepsItsMode()
{
    // The log and its index, made on a folder of this computer.
    const store::testing::FileSystemAs local(testing::kLocalFileSystem);
    QFETCH(int, mode);
    LedgerFixture f;
    f.createSampleFile();
    QCOMPARE(::chmod(QFile::encodeName(f.filePath()).constData(), static_cast<mode_t>(mode)), 0);
    const Umask mask(022);
    {
        ScriptedInteraction ui;
        QVERIFY(ledger::OpenLedgerDatabase());
        QVERIFY(ui.shown.isEmpty());
    }
    {
        store::Connection db(ledger::Shared().DbFileName);
        registerOne(db);
        QCOMPARE(modeOf(f.filePath()), mode);
        // The engine makes the log and its index with the file's own mode.
        QCOMPARE(modeOf(f.filePath() + "-wal"), mode);
        QCOMPARE(modeOf(f.filePath() + "-shm"), mode);
    }
    QCOMPARE(modeOf(f.filePath()), mode);
    QCOMPARE(f.column("SELECT count(*) FROM ルバノ3"), QStringList({"4"}));
}

void TestFileModes::launcherMakesAPrivateFolder_data()
{
    QTest::addColumn<QString>("how");     // argument, environment or home
    QTest::addColumn<QString>("folder");  // below the temporary directory
    QTest::addColumn<int>("existingMode");  // -1: missing before the start
    QTest::addColumn<int>("mode");
    QTest::newRow("missing folder as argument") << "argument" << "家計簿/2026" << -1 << 0700;
    QTest::newRow("missing folder from RUBANO_DIR") << "environment" << "帳簿" << -1 << 0700;
    QTest::newRow("missing folder in the home") << "home" << "home/ルバノ" << -1 << 0700;
    QTest::newRow("existing folder keeps its mode") << "argument" << "共有" << 0755 << 0755;
}

void TestFileModes::launcherMakesAPrivateFolder()
{
    QFETCH(QString, how);
    QFETCH(QString, folder);
    QFETCH(int, existingMode);
    QFETCH(int, mode);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QDir root(tmp.path());
    // The launcher as installed, beside a program that only says where it
    // was started.
    QVERIFY(root.mkpath("bin"));
    const QString launcher = root.filePath("bin/rubano");
    QVERIFY(QFile::copy(QStringLiteral(LEDGER_LAUNCHER), launcher));
    const QString program = root.filePath("bin/ルバノ32");
    {
        QFile stub(program);
        QVERIFY(stub.open(QIODevice::WriteOnly));
        stub.write("#!/bin/sh\npwd\n");
    }
    for (const QString& path : {launcher, program})
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0755), 0);

    const QString dir = root.filePath(folder);
    if (existingMode >= 0) {
        QVERIFY(root.mkpath(folder));
        QCOMPARE(::chmod(QFile::encodeName(dir).constData(), static_cast<mode_t>(existingMode)), 0);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("RUBANO_DIR");
    QStringList arguments;
    if (how == "argument")
        arguments << dir;
    else if (how == "environment")
        env.insert("RUBANO_DIR", dir);
    else
        env.insert("HOME", root.filePath("home"));
    QProcess run;
    run.setProcessEnvironment(env);
    const Umask mask(022);
    run.start(launcher, arguments);
    QVERIFY(run.waitForFinished());
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), 0);
    QCOMPARE(QString::fromLocal8Bit(run.readAllStandardOutput()).trimmed(), QDir(dir).canonicalPath());
    QCOMPARE(modeOf(dir), mode);
}

QTEST_GUILESS_MAIN(TestFileModes)
#include "test_filemodes.moc"
