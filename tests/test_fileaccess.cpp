// A ledger file that cannot be written is refused at start-up before the
// engine opens it, and nothing is made beside it; what a read-only opening
// by another program leaves beside the file does not trap the next start,
// while an index of the log that a program is using is left alone.
#include "LedgerFixture.h"
#include "store/TestHooks.h"
#include "Peer.h"
#include "ScriptedInteraction.h"
#include "Unprivileged.h"
#include "app/LedgerApp.h"
#include "program/Startup.h"
#include "screens/entry/EntryScreen.h"
#include "store/Connection.h"
#include "store/FileAccess.h"
#include "ui/Fonts.h"

#include <QFile>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

using testing::LedgerFixture;
using testing::ScriptedInteraction;

namespace {

const QString kFileNotWritable =
    "ルバノ.MDB に書き込めません。ファイルが読み取り専用になっているか、このユーザーに読み書きの権限がありません。"
    "ファイルの読み取り専用を外すか、書き込みできるフォルダーにコピーしてから起動し直してください。";
const QString kFolderNotWritable =
    "ルバノ.MDB のあるフォルダーに書き込めません。このプログラムは家計簿ファイルと同じフォルダーに"
    "作業用のファイルを作ります。フォルダーに書き込みできるようにするか、"
    "書き込みできるフォルダーにファイルをコピーしてから起動し直してください。";

bool writable(const QString& path)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

}  // namespace

class TestFileAccess : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::installFontSubstitutes(); }
    void cleanup() { ui::UnloadScreen<ledger::EntryScreen>(); }
    void unwritableFileEndsStartUpUntouched_data();
    void unwritableFileEndsStartUpUntouched();
    void leftoversOfAReadOnlyOpeningDoNotTrapTheNextStart_data();
    void leftoversOfAReadOnlyOpeningDoNotTrapTheNextStart();
    void logIndexInUseIsKept();
};

void TestFileAccess::unwritableFileEndsStartUpUntouched_data()
{
    QTest::addColumn<bool>("fileWritable");
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<QString>("message");
    QTest::newRow("read-only file") << false << true << kFileNotWritable;
    QTest::newRow("read-only folder") << true << false << kFolderNotWritable;
    QTest::newRow("both read-only") << false << false << kFileNotWritable;
}

void TestFileAccess::unwritableFileEndsStartUpUntouched()
{
    QFETCH(bool, fileWritable);
    QFETCH(bool, folderWritable);
    QFETCH(QString, message);
    LedgerFixture f;
    f.createSampleFile();
    const QByteArray bytes = f.fileBytes();
    fileWritable ? testing::makeWritable(f.filePath()) : testing::makeReadOnly(f.filePath());
    ScriptedInteraction ui;
    {
        testing::Unprivileged user(f.dir(), folderWritable);
        QCOMPARE(writable(f.filePath()), fileWritable);
        QCOMPARE(writable(f.dir()), folderWritable);
        QCOMPARE(ledger::Main(testing::kLocale), std::optional<int>(1));
    }
    QCOMPARE(ui.shown, QStringList({message}));
    QCOMPARE(ui::LoadedScreen<ledger::EntryScreen>(), nullptr);
    QCOMPARE(f.fileBytes(), bytes);
    QCOMPARE(f.fileNames(), QStringList({"ルバノ.MDB"}));
}

void TestFileAccess::leftoversOfAReadOnlyOpeningDoNotTrapTheNextStart_data()
{
    QTest::addColumn<bool>("withLog");
    QTest::newRow("index and empty log") << true;
    QTest::newRow("index alone") << false;
}

void TestFileAccess::leftoversOfAReadOnlyOpeningDoNotTrapTheNextStart()
{
    // The index of the log, used on a folder of this computer.
    const store::testing::FileSystemAs local(testing::kLocalFileSystem);
    QFETCH(bool, withLog);
    LedgerFixture f;
    f.createSampleFile();
    const QString index = f.filePath() + "-shm";
    const QString log = f.filePath() + "-wal";

    // Another program opens the read-only file and reads it: the engine
    // leaves an index of the log (and an empty log) that cannot be written.
    testing::makeReadOnly(f.filePath());
    {
        testing::Unprivileged user(f.dir());
        store::Connection reader(ledger::Shared().DbFileName);
        QCOMPARE(reader.select("SELECT count(*) FROM ルバノ3").value(0).toInt(), 3);
    }
    QVERIFY(QFile::exists(index));
    if (!withLog)
        QVERIFY(QFile::remove(log));
    QCOMPARE(QFile::exists(log), withLog);

    // The file is made writable again: the program starts and writes.
    testing::makeWritable(f.filePath());
    ScriptedInteraction ui;
    {
        testing::Unprivileged user(f.dir());
        QVERIFY(!writable(index));
        QCOMPARE(ledger::Main(testing::kLocale), std::nullopt);
        QVERIFY(ui::LoadedScreen<ledger::EntryScreen>());
        f.exec("UPDATE 設定 SET 画面背景='1'");
        ui::UnloadScreen<ledger::EntryScreen>();
    }
    QCOMPARE(ui.shown, QStringList());
    QCOMPARE(f.column("SELECT 画面背景 FROM 設定"), QStringList({"1"}));
}

void TestFileAccess::logIndexInUseIsKept()
{
    // The index of the log, used on a folder of this computer.
    const store::testing::FileSystemAs local(testing::kLocalFileSystem);
    LedgerFixture f;
    f.createSampleFile();
    const QString index = f.filePath() + "-shm";
    // Another program reads the file; its index of the log cannot be
    // written by this one, and the log is empty.
    testing::Peer reader(f.dir(), {"read"});
    QVERIFY(reader.waitReady());
    QVERIFY(QFile::exists(index));
    QCOMPARE(QFileInfo(f.filePath() + "-wal").size(), 0);
    testing::makeReadOnly(index);
    testing::makeWritable(f.filePath());
    {
        testing::Unprivileged user(f.dir());
        QVERIFY(!writable(index));
        store::removeStaleLogFiles(ledger::Shared().DbFileName);
    }
    QVERIFY(QFile::exists(index));
    QCOMPARE(reader.finish(), 0);
}

QTEST_MAIN(TestFileAccess)
#include "test_fileaccess.moc"
