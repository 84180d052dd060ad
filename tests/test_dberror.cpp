// The engine's common failures, met for real on a ledger file: each has its
// kind and a Japanese text that names the cause and what the user can do,
// followed by the engine's own message; the failure policy abandons the
// action for a file in use or a full disk and ends the program otherwise.
#include "LedgerFixture.h"
#include "ScriptedInteraction.h"
#include "Unprivileged.h"
#include "app/Failure.h"
#include "app/LedgerApp.h"
#include "store/Connection.h"

#include <QFile>
#include <QtTest>

using store::DbFailure;
using testing::LedgerFixture;

namespace {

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

const QString kInsert = "INSERT INTO ルバノ3 VALUES ('20261220','','ﾀﾞｲｺﾝ',1,1,1,'ｼｮｸﾋ','')";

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
        store::Connection holder(file);
        store::Transaction held(holder);
        holder.exec(kInsert);
        store::Connection db(file);
        db.exec("PRAGMA busy_timeout=50");  // the wait itself is not what is tested here
        store::Transaction t(db);
    } else if (failure == "disk full") {
        store::Connection db(file);
        const QString pages = db.select("PRAGMA page_count").value(0).toString();
        db.exec("PRAGMA max_page_count=" + pages);
        db.exec("INSERT INTO ルバノ3 (適用) VALUES (randomblob(100000))");
    } else if (failure == "read-only file") {
        testing::makeReadOnly(f.filePath());
        testing::Unprivileged user(f.dir());
        store::Connection db(file);
        db.exec(kInsert);
    } else if (failure == "not a database") {
        QFile::remove(f.filePath());
        QFile text(f.filePath());
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(QByteArray(8192, 'x'));
        text.close();
        store::Connection db(file);
    } else if (failure == "damaged page") {
        const int root = f.column("SELECT rootpage FROM sqlite_master WHERE name='ルバノ3'")[0].toInt();
        const int pageSize = f.column("PRAGMA page_size")[0].toInt();
        overwrite(f.filePath(), qint64(root - 1) * pageSize, QByteArray(pageSize, '\0'));
        store::Connection db(file);
        db.select("SELECT * FROM ルバノ3");
    } else if (failure == "missing file") {
        QFile::remove(f.filePath());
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
    void otherFailuresKeepTheEngineMessageOnly();
};

void TestDbError::realFailuresTellTheirCause_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("advice");
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("ends");
    QTest::newRow("in use") << "another writer" << int(DbFailure::Busy) << kBusy << "database is locked" << false;
    QTest::newRow("disk full") << "disk full" << int(DbFailure::DiskFull) << kDiskFull << "database or disk is full" << false;
    QTest::newRow("read-only") << "read-only file" << int(DbFailure::ReadOnly) << kReadOnly
                               << "attempt to write a readonly database" << true;
    QTest::newRow("not a database") << "not a database" << int(DbFailure::Damaged) << kDamaged
                                    << "file is not a database" << true;
    QTest::newRow("damaged") << "damaged page" << int(DbFailure::Damaged) << kDamaged
                             << "database disk image is malformed" << true;
    QTest::newRow("cannot open") << "missing file" << int(DbFailure::CannotOpen) << kCannotOpen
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

    std::optional<store::DbError> caught;
    try {
        provoke(f, failure);
    } catch (const store::DbError& e) {
        caught = e;
    }
    QVERIFY2(caught, "no failure");
    QCOMPARE(int(caught->kind()), kind);
    const QString message = ledger::FailureMessage(*caught);
    const QStringList lines = message.split('\n');
    QVERIFY(lines.size() >= 3);
    QCOMPARE(lines[0], advice);
    QVERIFY(lines[1].startsWith("データベースの処理に失敗しました: "));
    QVERIFY2(lines.last().contains(engine), qPrintable(message));

    testing::ScriptedInteraction ui;
    ledger::RunHandler([&] { throw *caught; });
    QCOMPARE(ui.shown, QStringList({message}));
    QCOMPARE(ui.endStatus, ends ? std::optional<int>(ledger::kFailureStatus) : std::nullopt);
}

void TestDbError::otherFailuresKeepTheEngineMessageOnly()
{
    LedgerFixture f;
    f.createSampleFile();
    try {
        provoke(f, "missing table");
        QFAIL("no failure");
    } catch (const store::DbError& e) {
        QCOMPARE(e.kind(), DbFailure::Other);
        QCOMPARE(ledger::FailureMessage(e), "データベースの処理に失敗しました: 「SELECT * FROM no_such_table」を実行できません\n"
                           "no such table: no_such_table");
    }
}

QTEST_GUILESS_MAIN(TestDbError)
#include "test_dberror.moc"
