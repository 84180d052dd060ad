// The engine's common failures, met for real on a ledger file: each has its
// kind and a wholly Japanese message that names the cause and what the user
// can do, while the engine's own words go to the log; the failure policy
// abandons the action for a file in use or a full disk and ends the program
// otherwise.
#include "LedgerFixture.h"
#include "ScriptedInteraction.h"
#include "Unprivileged.h"
#include "app/Failure.h"
#include "app/LedgerApp.h"
#include "store/Connection.h"

#include <QFile>
#include <QtTest>

#include <sys/stat.h>

using store::DbFailure;
using testing::LedgerFixture;

namespace {

// The messages are compared whole with what the user is shown, so any rewording in the program has
// to be repeated here.
const QString kBusy = "ルバノ.MDB は他のプログラムが使用中のため、この操作は行われませんでした。"
                      "しばらくしてからもう一度操作してください。";
const QString kDiskFull = "ディスクの空き容量が足りないため、ルバノ.MDB に書き込めませんでした。この操作は行われていません。"
                          "不要なファイルを削除して空き容量を増やしてから、もう一度操作してください。";
const QString kReadOnly = "ルバノ.MDB に書き込めません。ファイルかそのフォルダーが読み取り専用か、書き込みの権限がありません。"
                          "書き込みできるようにしてから、プログラムを起動し直してください。";
const QString kDamaged = "ルバノ.MDB が壊れているか、家計簿のファイルではありません。"
                         "バックアップがあれば、それと置き換えてから起動し直してください。";
const QString kCannotOpen = "ルバノ.MDB を開けません。ファイルとそのフォルダーがあり、読み書きできることを確かめてから、"
                            "起動し直してください。";
// A missing file and one that cannot be opened share the kind CannotOpen and the same engine
// words, so only this text and kCannotOpen tell the two cases apart.
const QString kMissing = "ルバノ.MDB が見つからないため、プログラムを終了します。ファイルは作成していません。"
                         "新しい家計簿ファイルを作成するには、起動し直して、新規作成の問いで作成を選んでください。"
                         "ファイルを別のフォルダーに移した場合は、元のフォルダーに戻してから起動し直してください。";
const QString kOther = "ルバノ.MDB の処理に失敗しました。この操作は行われていません。"
                       "詳しい内容はプログラムのログ (標準エラー出力) に書き出しました。";

const QString kInsert = "INSERT INTO ルバノ3 VALUES ('20261220','','ﾀﾞｲｺﾝ',1,1,1,'ｼｮｸﾋ','')";

// ReadWrite opens the file without cutting it short, so the bytes are replaced in place and the
// file keeps its length.
void overwrite(const QString& path, qint64 offset, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(offset));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Makes the failure named `failure` happen on the fixture's file.
void provoke(LedgerFixture& f, const QString& failure)
{
    const QString file = ledger::Shared().DbFileName;
    if (failure == "another writer") {
        // The holder has written but not committed when the second connection begins its
        // transaction, so the lock is still taken. It is declared first and therefore outlives db
        // and t while the exception unwinds.
        store::Connection holder(file);
        store::Transaction held(holder);
        holder.exec(kInsert);
        store::Connection db(file);
        db.exec("PRAGMA busy_timeout=50");  // the wait itself is not what is tested here
        store::Transaction t(db);
    } else if (failure == "disk full") {
        store::Connection db(file);
        // Capping the file at its present page count leaves it no room to grow, and a blob of
        // 100000 bytes is larger than the largest SQLite page of 65536. The cap belongs to the
        // connection, so the insert must run on this same one.
        const QString pages = db.select("PRAGMA page_count").value(0).toString();
        db.exec("PRAGMA max_page_count=" + pages);
        db.exec("INSERT INTO ルバノ3 (適用) VALUES (randomblob(100000))");
    } else if (failure == "read-only file") {
        // Permission bits do not hold back a superuser, so user is in place before the file is
        // opened and until the branch is left. The open succeeds and the insert is what fails.
        testing::makeReadOnly(f.filePath());
        testing::Unprivileged user(f.dir());
        store::Connection db(file);
        db.exec(kInsert);
    } else if (failure == "not a database") {
        QFile::remove(f.filePath());
        QFile text(f.filePath());
        QVERIFY(text.open(QIODevice::WriteOnly));
        // SQLite looks for its own signature at the start of a file, and these bytes do not have
        // it. The text is closed first so that it is on disk when the connection, with no
        // statement of its own, has to notice.
        text.write(QByteArray(8192, 'x'));
        text.close();
        store::Connection db(file);
    } else if (failure == "damaged page") {
        // Pages are counted from 1, so root page 5 with pages of 4096 bytes starts at offset
        // 16384. The file header and the schema on page 1 stay whole: the file still opens, and
        // only reading the table fails.
        const int root = f.column("SELECT rootpage FROM sqlite_master WHERE name='ルバノ3'")[0].toInt();
        const int pageSize = f.column("PRAGMA page_size")[0].toInt();
        overwrite(f.filePath(), qint64(root - 1) * pageSize, QByteArray(pageSize, '\0'));
        store::Connection db(file);
        db.select("SELECT * FROM ルバノ3");
    } else if (failure == "missing file") {
        QFile::remove(f.filePath());
        // Opening alone has to fail. A connection that created the file would throw nothing here.
        store::Connection db(file);
    } else if (failure == "unreadable file") {
        ::chmod(QFile::encodeName(f.filePath()).constData(), 0);
        testing::Unprivileged user(f.dir());
        store::Connection db(file);
    } else if (failure == "missing table") {
        store::Connection db(file);
        db.select("SELECT * FROM no_such_table");
    }
}

}  // namespace

class TestDbError : public QObject {
    Q_OBJECT
private slots:
    void realFailuresTellTheirCause_data();
    void realFailuresTellTheirCause();
    void otherFailuresSendTheEngineWordsToTheLog();
};

// Each row names a failure for provoke and what must come of it. The kind travels as an int, which
// spares the enum a meta-type declaration.
void TestDbError::realFailuresTellTheirCause_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("advice");  // the whole message
    QTest::addColumn<QString>("engine");  // the engine's words, in the log only
    QTest::addColumn<bool>("ends");
    QTest::newRow("in use") << "another writer" << int(DbFailure::Busy) << kBusy << "database is locked" << false;
    QTest::newRow("disk full") << "disk full" << int(DbFailure::DiskFull) << kDiskFull << "database or disk is full" << false;
    QTest::newRow("read-only") << "read-only file" << int(DbFailure::ReadOnly) << kReadOnly
                               << "attempt to write a readonly database" << true;
    QTest::newRow("not a database") << "not a database" << int(DbFailure::Damaged) << kDamaged
                                    << "file is not a database" << true;
    QTest::newRow("damaged") << "damaged page" << int(DbFailure::Damaged) << kDamaged
                             << "database disk image is malformed" << true;
    QTest::newRow("missing") << "missing file" << int(DbFailure::CannotOpen) << kMissing
                             << "unable to open database file" << true;
    QTest::newRow("cannot open") << "unreadable file" << int(DbFailure::CannotOpen) << kCannotOpen
                                 << "unable to open database file" << true;
}

void TestDbError::realFailuresTellTheirCause()
{
    QFETCH(QString, failure);
    QFETCH(int, kind);
    QFETCH(QString, advice);
    QFETCH(QString, engine);
    QFETCH(bool, ends);
    LedgerFixture f;
    f.createSampleFile();

    // The error is copied out of the handler, so the connections inside provoke are closed before
    // the policy is tried on it.
    std::optional<store::DbError> caught;
    try {
        provoke(f, failure);
    } catch (const store::DbError& e) {
        caught = e;
    }
    // A failure name that provoke does not know does nothing there and ends here.
    QVERIFY2(caught, "no failure");
    QCOMPARE(int(caught->kind()), kind);
    QVERIFY2(caught->text().contains(engine), qPrintable(caught->text()));
    QCOMPARE(ledger::FailureMessage(*caught), advice);

    testing::ScriptedInteraction ui;
    // Registered before the handler runs. Qt Test also fails the test when an expected message
    // never comes, so this proves that the engine's words were logged.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(engine)));
    ledger::RunHandler([&] { throw *caught; });
    QCOMPARE(ui.shown, QStringList({advice}));
    // A busy file or a full disk leaves no end status, since the program goes on; the other kinds
    // end it.
    QCOMPARE(ui.endStatus, ends ? std::optional<int>(ledger::kFailureStatus) : std::nullopt);
}

void TestDbError::otherFailuresSendTheEngineWordsToTheLog()
{
    LedgerFixture f;
    f.createSampleFile();
    try {
        provoke(f, "missing table");
        QFAIL("no failure");
    } catch (const store::DbError& e) {
        QCOMPARE(e.kind(), DbFailure::Other);
        QCOMPARE(ledger::FailureMessage(e), kOther);
        testing::ScriptedInteraction ui;
        QTest::ignoreMessage(QtWarningMsg, "データベースの処理に失敗しました: 「SELECT * FROM no_such_table」を実行できません\n"
                                           "no such table: no_such_table");
        // Reported directly rather than through RunHandler, which the table above goes through.
        ledger::ReportFatal(e);
        QCOMPARE(ui.shown, QStringList({kOther}));
        QCOMPARE(ui.endStatus, std::optional<int>(ledger::kFailureStatus));
    }
}

// No widget application is needed, as the messages go to the scripted interaction instead of a
// window.
QTEST_GUILESS_MAIN(TestDbError)
#include "test_dberror.moc"
