// The look for damage at start-up: a file damaged anywhere (a table, an
// index, the kept sums, an overflow chain, the free pages, the header, the
// length) is refused before the entry screen opens, with the message that
// says what is wrong and what to do, and nothing in the folder changes; a
// sound file starts, and the look costs at most the first start of a day.
#include "DamagedFile.h"
#include "LedgerFixture.h"
#include "store/TestHooks.h"
#include "ScriptedInteraction.h"
#include "core/Clock.h"
#include "app/LedgerApp.h"
#include "program/Startup.h"
#include "screens/entry/EntryScreen.h"
#include "ui/Fonts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtTest>

using testing::LedgerFixture;
using testing::ScriptedInteraction;

namespace {

const QString kYesterday = QStringLiteral("20261219");

// The engine's words for a page that is no page of a B-tree.
const QString kBadPage = QStringLiteral("btreeInitPage() returns error code 11");

const QString kDamageFound =
    "ルバノ.MDB が壊れています。このまま使うと記録が失われるおそれがあるため、ファイルには手を加えずに終了します。"
    "バックアップ (以前にとった ルバノ.MDB のコピー) があれば、それと置き換えてから起動し直してください。"
    "壊れたファイルは、置き換える前に別の名前で残しておいてください。";
const QString kCannotOpenDamaged =
    "ルバノ.MDB が壊れているか、家計簿のファイルではないため開けません。ファイルには手を加えていません。"
    "バックアップがあれば、それと置き換えてから起動し直してください。";

// Every file in the folder with a hash of its bytes.
QStringList folderState(const LedgerFixture& f)
{
    QStringList state;
    for (const QString& name : f.fileNames()) {
        QFile file(QDir(f.dir()).filePath(name));
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
        state << name + " " + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    }
    return state;
}

// A ledger of a few thousand entries in date order under many
// descriptions, one of them long enough to need overflow pages, with free
// pages left by a deletion; last found sound yesterday, so that today's
// first start looks at it. Made once (initTestCase); every test starts
// from a copy of its bytes.
void buildLedger(LedgerFixture& f)
{
    f.createEmptyLedger();
    f.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i+1<4000) "
           "INSERT INTO ルバノ3 SELECT strftime('%Y%m%d', '2020-01-01', '+' || (i / 3) || ' days'), '', "
           "'ﾀﾞｲｺﾝ', i, 1, i, printf('適用%04d', i * 7 % 1500), 'ｹﾞﾝｷﾝ' FROM n");
    f.exec("INSERT INTO ルバノ3 VALUES ('20200101', '', 'ﾆﾝｼﾞﾝ', 1, 1, 1, ?, '')", {QString(12000, QChar(u'長'))});
    f.exec("CREATE TABLE 一時 ( x TEXT )");
    f.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<200) "
           "INSERT INTO 一時 SELECT printf('%0500d', i) FROM n");
    f.exec("DROP TABLE 一時");
    f.exec("UPDATE 点検 SET 日付=?", {kYesterday});
}

void copyLedger(LedgerFixture& f, const QByteArray& bytes)
{
    QFile file(f.filePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Reads a big-endian 4-byte field of the file's header.
quint32 headerField(const QString& path, int offset)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return 0;
    const QByteArray b = file.read(4);
    return b.size() == 4 ? (quint32(quint8(b[0])) << 24 | quint32(quint8(b[1])) << 16 | quint32(quint8(b[2])) << 8 |
                            quint32(quint8(b[3])))
                         : 0;
}

QByteArray bigEndian(quint32 v)
{
    const char bytes[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(bytes, 4);
}

// Damages the closed file of `f` as `damage` says.
void damage(LedgerFixture& f, const QString& damage)
{
    const QString path = f.filePath();
    const int size = testing::pageSize(f);
    const auto middle = [](const QList<int>& pages) { return pages.value(pages.size() / 2); };
    int page = 0;
    if (damage == "ledger leaf")
        page = middle(testing::treePages(f, "ルバノ3", "leaf"));
    else if (damage == "ledger root")
        page = testing::rootPage(f, "ルバノ3");
    else if (damage == "date index leaf")
        page = middle(testing::treePages(f, "ルバノ3_日付", "leaf"));
    else if (damage == "description index root")
        page = testing::rootPage(f, "ルバノ3_適用");
    else if (damage == "kept sums")
        page = testing::rootPage(f, "ルバノ3_集計");
    else if (damage == "master")
        page = testing::rootPage(f, "適用");
    else if (damage == "overflow")
        page = middle(testing::treePages(f, "ルバノ3", "overflow"));
    const int freeTrunk = static_cast<int>(headerField(path, 32));
    QVERIFY(freeTrunk > 0);
    const quint32 pages = headerField(path, 28);
    QCOMPARE(qint64(pages) * size, QFileInfo(path).size());

    if (page > 0) {
        testing::writeGarbage(path, page, size);
    } else if (damage == "free page loop") {
        // The first trunk of the free pages names itself as the next one.
        testing::overwrite(path, qint64(freeTrunk - 1) * size, bigEndian(quint32(freeTrunk)));
    } else if (damage == "free page in use") {
        // The free pages begin with the ledger's root, still in use.
        testing::overwrite(path, 32, bigEndian(quint32(testing::rootPage(f, "ルバノ3"))));
    } else if (damage == "free page count") {
        testing::overwrite(path, 36, bigEndian(headerField(path, 36) + 5));
    } else if (damage == "page count too small") {
        testing::overwrite(path, 28, bigEndian(pages - 3));
    } else if (damage == "cut short") {
        testing::truncateFile(path, qint64(pages - 3) * size);
    } else if (damage == "page size") {
        testing::overwrite(path, 16, QByteArray("\x03\x00", 2));
    } else if (damage == "schema") {
        // Garbage over the list of tables on the first page, past the header.
        QByteArray garbage(size - 100, '\0');
        for (qsizetype i = 0; i < garbage.size(); ++i)
            garbage[i] = static_cast<char>(0x5B ^ (i * 13));
        testing::overwrite(path, 100, garbage);
    } else {
        QFAIL(qPrintable("no such damage: " + damage));
    }
}

}  // namespace

class TestDamageCheck : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup()
    {
        ui::UnloadScreen<ledger::EntryScreen>();
        ledger::SetTodayForTesting(QDate());
    }
    void damagedFileIsRefusedUntouched_data();
    void damagedFileIsRefusedUntouched();
    void soundFileStartsAndIsRecordedSound_data();
    void soundFileStartsAndIsRecordedSound();
    void theLookIsMadeAtTheFirstStartOfADay();

private:
    void makeLedger(LedgerFixture& f) { copyLedger(f, ledgerFile_); }
    QByteArray ledgerFile_;
};

void TestDamageCheck::initTestCase()
{
    ui::installFontSubstitutes();
    LedgerFixture f;
    buildLedger(f);
    ledgerFile_ = f.fileBytes();
    QVERIFY(!ledgerFile_.isEmpty());
    QVERIFY(!QFile::exists(f.filePath() + "-wal"));  // the file alone holds it all
}

void TestDamageCheck::damagedFileIsRefusedUntouched_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");  // the first line of what the user is told
    QTest::addColumn<QString>("engine");   // a word of the engine's own report, which goes to the log
    QTest::newRow("garbage in a leaf of the ledger, off the first screen")
        << "ledger leaf" << kDamageFound << kBadPage;
    QTest::newRow("garbage in the ledger's root") << "ledger root" << kDamageFound << kBadPage;
    QTest::newRow("garbage in a leaf of the date index") << "date index leaf" << kDamageFound << kBadPage;
    QTest::newRow("garbage in the description index's root")
        << "description index root" << kDamageFound << kBadPage;
    QTest::newRow("garbage in the kept sums") << "kept sums" << kDamageFound << kBadPage;
    QTest::newRow("garbage in a master") << "master" << kDamageFound << kBadPage;
    QTest::newRow("garbage in an overflow page of a long description") << "overflow" << kDamageFound << "invalid page number";
    QTest::newRow("free pages in a loop") << "free page loop" << kDamageFound << "2nd reference to page";
    QTest::newRow("free pages beginning with a page in use") << "free page in use" << kDamageFound << "2nd reference to page";
    QTest::newRow("count of free pages in the header") << "free page count" << kDamageFound << "Main freelist: size is";
    QTest::newRow("count of pages in the header too small") << "page count too small" << kDamageFound << "invalid page number";
    QTest::newRow("file cut short") << "cut short" << kCannotOpenDamaged << "database disk image is malformed";
    QTest::newRow("page size in the header") << "page size" << kCannotOpenDamaged << "not a database";
    QTest::newRow("garbage over the list of tables") << "schema" << kCannotOpenDamaged << "database disk image is malformed";
}

void TestDamageCheck::damagedFileIsRefusedUntouched()
{
    QFETCH(QString, damage);
    QFETCH(QString, message);
    QFETCH(QString, engine);
    LedgerFixture f;
    makeLedger(f);
    ::damage(f, damage);
    const QStringList before = folderState(f);

    ScriptedInteraction ui;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(engine)));
    QCOMPARE(ledger::Main(testing::kLocale), std::optional<int>(1));
    QCOMPARE(ui.questions, QStringList());
    QCOMPARE(ui.shown.size(), 1);
    QCOMPARE(ui.shown[0].section('\n', 0, 0), message);
    QVERIFY2(!ui.shown[0].contains(engine), qPrintable(ui.shown[0]));
    QCOMPARE(ui::LoadedScreen<ledger::EntryScreen>(), nullptr);
    QCOMPARE(folderState(f), before);
}

void TestDamageCheck::soundFileStartsAndIsRecordedSound_data()
{
    QTest::addColumn<bool>("withRecord");  // the file has a record of an earlier look
    QTest::newRow("last found sound yesterday") << true;
    QTest::newRow("never looked at") << false;
}

void TestDamageCheck::soundFileStartsAndIsRecordedSound()
{
    QFETCH(bool, withRecord);
    LedgerFixture f;
    makeLedger(f);
    if (!withRecord)
        f.exec("DROP TABLE 点検");
    ScriptedInteraction ui;
    QCOMPARE(ledger::Main(testing::kLocale), std::nullopt);
    QCOMPARE(ui.shown, QStringList());
    QVERIFY(ui::LoadedScreen<ledger::EntryScreen>());
    QCOMPARE(f.column("SELECT 日付 FROM 点検"), QStringList({testing::kSampleDayText}));
}

void TestDamageCheck::theLookIsMadeAtTheFirstStartOfADay()
{
    // On a folder of this computer: under the rollback journal the first
    // listing reads every row of the ledger at once, and meets the damage.
    const store::testing::FileSystemAs local(testing::kLocalFileSystem);
    LedgerFixture f;
    makeLedger(f);
    {
        ScriptedInteraction ui;
        QCOMPARE(ledger::Main(testing::kLocale), std::nullopt);
        QCOMPARE(ui.shown, QStringList());
        ui::UnloadScreen<ledger::EntryScreen>();
    }
    // Damage off the first screen after today's look: the later starts of
    // the day read only what the first screen shows.
    ::damage(f, "ledger leaf");
    {
        ScriptedInteraction ui;
        QCOMPARE(ledger::Main(testing::kLocale), std::nullopt);
        QCOMPARE(ui.shown, QStringList());
        ui::UnloadScreen<ledger::EntryScreen>();
    }
    const QStringList before = folderState(f);
    ledger::SetTodayForTesting(testing::kSampleDay.addDays(1));
    ScriptedInteraction ui;
    QCOMPARE(ledger::Main(testing::kLocale), std::optional<int>(1));
    QCOMPARE(ui.shown.size(), 1);
    QCOMPARE(ui.shown[0].section('\n', 0, 0), kDamageFound);
    QCOMPARE(folderState(f), before);
}

QTEST_MAIN(TestDamageCheck)
#include "test_damagecheck.moc"
