// The Japanese order of the name columns, held to ICU's "ja" order with the
// byte tie-break on a table of cases and on sets of distinct texts far
// larger than what a connection keeps of them; the indexes in that order
// stay sound through a conversion, a rebuild at start-up and any number of
// inserts, and a file whose indexes were put out of order is mended once.
#include "LedgerFixture.h"
#include "OldLedgerFile.h"
#include "ScriptedInteraction.h"
#include "app/LedgerApp.h"
#include "app/OpenLedger.h"
#include "store/Connection.h"
#include "store/JapaneseCollation.h"

#include <QRandomGenerator>
#include <QtTest>

#include <sqlite3.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

using testing::LedgerFixture;

namespace {

// ICU's own answer, asked directly: the "ja" order, and the bytes where it
// sees no difference.
class IcuOrder {
public:
    IcuOrder()
    {
        UErrorCode status = U_ZERO_ERROR;
        collator_ = ucol_open("ja", &status);
        if (U_FAILURE(status))
            collator_ = nullptr;
    }
    ~IcuOrder() { ucol_close(collator_); }
    IcuOrder(const IcuOrder&) = delete;
    IcuOrder& operator=(const IcuOrder&) = delete;

    bool valid() const { return collator_ != nullptr; }
    int compare(const QByteArray& a, const QByteArray& b) const
    {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult r = ucol_strcollUTF8(collator_, a.constData(), int32_t(a.size()), b.constData(),
                                                    int32_t(b.size()), &status);
        if (U_SUCCESS(status) && r != UCOL_EQUAL)
            return r == UCOL_LESS ? -1 : 1;
        const int m = std::memcmp(a.constData(), b.constData(), size_t(std::min(a.size(), b.size())));
        if (m != 0)
            return m < 0 ? -1 : 1;
        return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
    }

private:
    UCollator* collator_ = nullptr;
};

// The sign the engine gives for two texts compared in the Japanese order,
// each bound as its bytes and read as text.
int engineCompare(store::Connection& db, const QByteArray& a, const QByteArray& b)
{
    store::Query q = db.select("SELECT CAST(? AS TEXT) < CAST(? AS TEXT) COLLATE JA, "
                               "CAST(? AS TEXT) = CAST(? AS TEXT) COLLATE JA",
                               {a, b, a, b});
    return q.value(1).toInt() ? 0 : (q.value(0).toInt() ? -1 : 1);
}

// Distinct texts of the kinds names are made of: half- and full-width
// katakana with their voiced marks, hiragana, kanji, Latin letters in
// both cases, digits, blanks, the long-vowel mark, now and then a control
// character or a NUL, and some long enough to be compared without a kept
// key. The same seed gives the same texts.
QStringList randomNames(int count, quint32 seed)
{
    QRandomGenerator random(seed);
    const auto pick = [&](char32_t first, char32_t last) {
        return char32_t(first + random.bounded(quint32(last - first + 1)));
    };
    std::set<QString> names;
    while (int(names.size()) < count) {
        const bool long_ = random.bounded(50) == 0;
        const int length = long_ ? 90 + int(random.bounded(40)) : 1 + int(random.bounded(10));
        std::u32string text;
        for (int i = 0; i < length; ++i) {
            switch (random.bounded(12)) {
            case 0: case 1: case 2: text += pick(0xFF66, 0xFF9D); break;     // ｦ..ﾝ
            case 3: text += pick(0xFF9E, 0xFF9F); break;                      // ﾞ ﾟ
            case 4: case 5: text += pick(0x30A1, 0x30F6); break;             // ァ..ヶ
            case 6: text += pick(0x3041, 0x3093); break;                      // ぁ..ん
            case 7: text += random.bounded(2) ? char32_t(0x3099) : char32_t(0x30FC); break;
            case 8: text += pick(0x4E00, 0x4E40); break;
            case 9: text += random.bounded(2) ? pick(U'a', U'z') : pick(U'A', U'Z'); break;
            case 10: text += random.bounded(2) ? pick(U'0', U'9') : pick(0xFF21, 0xFF3A); break;
            default: text += random.bounded(8) == 0 ? pick(0, 0x1F) : (random.bounded(2) ? U' ' : char32_t(0x3000));
            }
        }
        names.insert(QString::fromUcs4(text.data(), qsizetype(text.size())));
    }
    return QStringList(names.begin(), names.end());
}

// Each name as a row of the table 名前, in one transaction.
void insertNames(store::Connection& db, const QStringList& names)
{
    store::Transaction t(db);
    store::Statement insert(db, "INSERT INTO 名前 VALUES (?)");
    for (const QString& name : names)
        insert.exec({name});
    t.commit();
}

// The first column of every row of a query, as the bytes the engine holds.
QList<QByteArray> byteColumn(store::Connection& db, const QString& sql)
{
    QList<QByteArray> out;
    for (store::Query q = db.select(sql); !q.atEnd(); q.next())
        out << q.value(0).toString().toUtf8();
    return out;
}

QString integrity(store::Connection& db)
{
    return byteColumn(db, "PRAGMA integrity_check").join('\n');
}

// Rows of the ledger that a look-up of their own description through the
// description's index does not find.
int rowsTheDescriptionIndexMisses(store::Connection& db)
{
    return db.select("SELECT count(*) FROM ルバノ3 AS a WHERE NOT EXISTS (SELECT 1 FROM ルバノ3 AS b "
                     "INDEXED BY ルバノ3_適用 WHERE b.適用 = a.適用 AND b.rowid = a.rowid)")
        .value(0)
        .toInt();
}

int fileUserVersion(store::Connection& db) { return db.select("PRAGMA user_version").value(0).toInt(); }

// The opposite of the Japanese order, for a file whose indexes were built
// by a comparison that answered wrongly.
int reversed(void*, int lenA, const void* a, int lenB, const void* b)
{
    const int m = std::memcmp(a, b, size_t(std::min(lenA, lenB)));
    return m != 0 ? -m : lenB - lenA;
}

// Rebuilds every index in the Japanese order with the reversed order and
// clears the file's record of a sound rebuild, as a file written by an
// earlier version with a faulty comparison can be.
void misorderJapaneseIndexes(const QString& fileName)
{
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open_v2(fileName.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_create_collation(db, store::kJapaneseCollation, SQLITE_UTF8, nullptr, &reversed), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, "REINDEX JA; PRAGMA user_version = 0;", nullptr, nullptr, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_close(db), SQLITE_OK);
}

// The Japanese order but for one text, which it puts after every other:
// a comparison that answered wrongly for one entry's name.
const QByteArray kMisplaced = QStringLiteral("ｿﾞｳｷﾝ").toUtf8();

int wrongForOneText(void* order, int lenA, const void* a, int lenB, const void* b)
{
    const std::string_view x(static_cast<const char*>(a), size_t(lenA)), y(static_cast<const char*>(b), size_t(lenB));
    const std::string_view misplaced(kMisplaced.constData(), size_t(kMisplaced.size()));
    if (x == misplaced || y == misplaced)
        return x == y ? 0 : (x == misplaced ? 1 : -1);
    return static_cast<const store::JapaneseOrder*>(order)->compare(x, y);
}

// Registers one entry whose description is kMisplaced with that order, so
// that it lands at the end of the description's index, and clears the
// file's record of a sound rebuild.
void registerOneMisplacedEntry(const QString& fileName)
{
    const store::JapaneseOrder order;
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open_v2(fileName.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_create_collation(db, store::kJapaneseCollation, SQLITE_UTF8,
                                      const_cast<store::JapaneseOrder*>(&order), &wrongForOneText),
             SQLITE_OK);
    const QByteArray sql = "INSERT INTO ルバノ3 VALUES ('20260105','','ﾀﾞｲｺﾝ',100,1,100,'" + kMisplaced +
                           "',''); PRAGMA user_version = 0;";
    QCOMPARE(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_close(db), SQLITE_OK);
}

// The file's pages after the first, which holds the header.
QByteArray pagesAfterTheHeader(const LedgerFixture& f)
{
    store::Connection db(f.filePath());
    const int pageSize = db.select("PRAGMA page_size").value(0).toInt();
    return f.fileBytes().mid(pageSize);
}

// A ledger of `count` entries with `descriptions` distinct descriptions
// and a few hundred expense names, as old-version rows.
std::vector<QVariantList> manyNamedRows(int count, int descriptions)
{
    const QStringList names = randomNames(descriptions, 7);
    const QStringList expenses = randomNames(300, 8);
    std::vector<QVariantList> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({QString::asprintf("2026%02d%02d", 1 + i % 12, 1 + i % 28), QString(),
                        expenses[i % expenses.size()], 100, 1, 100, names[(i * 7) % names.size()]});
    return rows;
}

// A new file whose ledger holds the old-version rows given, each with an
// empty 支払.
void fillLedger(LedgerFixture& f, const std::vector<QVariantList>& rows)
{
    f.createEmptyLedger();
    store::Connection db(f.filePath());
    store::Transaction t(db);
    store::Statement insert(db, "INSERT INTO ルバノ3 (日付,収入,支出,単価,個数,金額,適用,支払) VALUES (?,?,?,?,?,?,?,'')");
    for (const QVariantList& row : rows)
        insert.exec(row);
    t.commit();
}

}  // namespace

class TestJapaneseOrder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(icu_.valid()); }
    void comparesAsIcu_data();
    void comparesAsIcu();
    void sortsLargeSetsAsIcu();
    void comparesLargeSetsOfPairsAsIcu();
    void indexStaysSoundThroughManyInserts();
    void indexSortedOnTheEnginesThreadsIsInOrder();
    void conversionOfManyNamesIsSound();
    void rebuiltListingIndexOfManyNamesIsSound();
    void misorderedIndexesAreRebuiltOnce();
    void oneMisplacedEntryIsFound();
    void indexesInOrderAreOnlyMarked();

private:
    IcuOrder icu_;
};

void TestJapaneseOrder::comparesAsIcu_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    const auto row = [](const char* name, const QString& a, const QString& b) {
        QTest::newRow(name) << a.toUtf8() << b.toUtf8();
    };
    row("the same text", "ﾀﾞｲｺﾝ", "ﾀﾞｲｺﾝ");
    row("empty and a name", "", "ﾀﾞｲｺﾝ");
    row("half- and full-width katakana", "ﾀﾞｲｺﾝ", "ダイコン");
    row("katakana and hiragana", "ダイコン", "だいこん");
    row("composed and decomposed voiced mark", "ダ", QString::fromUtf16(u"\u30BF\u3099"));
    row("upper and lower case", "VISAｶｰﾄﾞ", "visaｶｰﾄﾞ");
    row("full- and half-width Latin", "ＶＩＳＡ", "VISA");
    row("a prefix", "ｼｮｸ", "ｼｮｸﾋ");
    row("trailing blank", "ｼｮｸﾋ", "ｼｮｸﾋ ");
    row("ideographic blank", "ｼｮｸﾋ", QString::fromUtf16(u"ｼｮｸﾋ\u3000"));
    row("kanji", "食費", "大根");
    row("kanji and kana", "食費", "ｼｮｸﾋ");
    row("long vowel mark", "ｶｰﾄﾞ", "ｶﾄﾞ");
    row("NUL inside", QString::fromUtf16(u"ｼｮｸ\u0000ﾋ", 5), "ｼｮｸﾋ");
    row("NUL at the end", QString::fromUtf16(u"ｼｮｸﾋ\u0000", 5), "ｼｮｸﾋ");
    row("control characters", "ｼｮｸ\tﾋ", "ｼｮｸ\nﾋ");
    row("long and short", QString(120, QChar(0x30A2)), "ア");
    row("two long", QString(120, QChar(0x30A2)) + "イ", QString(120, QChar(0x30A2)) + "ア");
    QTest::newRow("ill-formed bytes") << QByteArray("\xff\xfe") << QByteArray("\xef\xbf\xbd");
    QTest::newRow("a lone continuation byte") << QByteArray("a\x80") << QByteArray("a");
}

void TestJapaneseOrder::comparesAsIcu()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    LedgerFixture f;
    f.createSampleFile();
    store::Connection db(f.filePath());
    const store::JapaneseOrder order;
    for (const auto& [x, y] : {std::pair(a, b), std::pair(b, a)}) {
        const int expected = icu_.compare(x, y);
        QCOMPARE(engineCompare(db, x, y), expected);
        QCOMPARE(order.compare(std::string_view(x.constData(), size_t(x.size())),
                               std::string_view(y.constData(), size_t(y.size()))),
                 expected);
    }
}

void TestJapaneseOrder::sortsLargeSetsAsIcu()
{
    LedgerFixture f;
    f.createSampleFile();
    store::Connection db(f.filePath());
    db.exec("CREATE TEMP TABLE 名前 ( 名 TEXT COLLATE JA )");
    const QStringList names = randomNames(40000, 1);
    insertNames(db, names);
    const QList<QByteArray> sorted = byteColumn(db, "SELECT 名 FROM 名前 ORDER BY 名");
    QCOMPARE(sorted.size(), names.size());
    QList<QByteArray> expected;
    for (const QString& name : names)
        expected << name.toUtf8();
    std::sort(expected.begin(), expected.end(),
              [&](const QByteArray& x, const QByteArray& y) { return icu_.compare(x, y) < 0; });
    for (qsizetype i = 0; i < sorted.size(); ++i)
        QVERIFY2(sorted[i] == expected[i], qPrintable(QString("row %1: %2 where ICU puts %3")
                                                          .arg(i)
                                                          .arg(QString::fromUtf8(sorted[i]).toHtmlEscaped(),
                                                               QString::fromUtf8(expected[i]).toHtmlEscaped())));
    // The program's own sort of many names, by their sort keys.
    std::vector<QByteArray> bytes;
    for (const QString& name : names)
        bytes.push_back(name.toUtf8());
    std::vector<std::string_view> texts;
    for (const QByteArray& b : bytes)
        texts.emplace_back(b.constData(), size_t(b.size()));
    const std::vector<size_t> order = store::JapaneseOrder().sortOrder(texts);
    QCOMPARE(order.size(), texts.size());
    for (size_t i = 0; i < order.size(); ++i)
        QVERIFY2(bytes[order[i]] == expected[qsizetype(i)], qPrintable(QString("sorted row %1").arg(i)));
}

void TestJapaneseOrder::comparesLargeSetsOfPairsAsIcu()
{
    LedgerFixture f;
    f.createSampleFile();
    store::Connection db(f.filePath());
    const QStringList names = randomNames(30000, 2);
    QRandomGenerator random(3);
    db.exec("CREATE TEMP TABLE 対 ( 甲 TEXT, 乙 TEXT )");
    std::vector<std::pair<QByteArray, QByteArray>> pairs;
    {
        store::Transaction t(db);
        store::Statement insert(db, "INSERT INTO 対 VALUES (?,?)");
        for (int i = 0; i < 60000; ++i) {
            const QString& a = names[qsizetype(random.bounded(quint32(names.size())))];
            // Now and then a text against itself or against its own prefix.
            const QString b = i % 50 == 0   ? a
                              : i % 50 == 1 ? a.left(a.size() / 2)
                                            : names[qsizetype(random.bounded(quint32(names.size())))];
            insert.exec({a, b});
            pairs.emplace_back(a.toUtf8(), b.toUtf8());
        }
        t.commit();
    }
    qsizetype i = 0;
    for (store::Query q = db.select("SELECT 甲 < 乙 COLLATE JA, 甲 = 乙 COLLATE JA FROM 対 ORDER BY rowid"); !q.atEnd();
         q.next(), ++i) {
        const int engine = q.value(1).toInt() ? 0 : (q.value(0).toInt() ? -1 : 1);
        QVERIFY2(engine == icu_.compare(pairs[size_t(i)].first, pairs[size_t(i)].second),
                 qPrintable(QString("pair %1").arg(i)));
    }
    QCOMPARE(i, qsizetype(pairs.size()));
}

void TestJapaneseOrder::indexStaysSoundThroughManyInserts()
{
    LedgerFixture f;
    f.createSampleFile();
    store::Connection db(f.filePath());
    db.exec("CREATE TABLE 名前 ( 名 TEXT COLLATE JA )");
    db.exec("CREATE INDEX 名前_名 ON 名前 ( 名 )");
    const QStringList names = randomNames(40000, 4);
    insertNames(db, names);
    QCOMPARE(integrity(db), QString("ok"));
    QCOMPARE(db.select("SELECT count(*) FROM 名前 AS a WHERE NOT EXISTS "
                       "(SELECT 1 FROM 名前 AS b INDEXED BY 名前_名 WHERE b.名 = a.名)")
                 .value(0)
                 .toInt(),
             0);
}

void TestJapaneseOrder::indexSortedOnTheEnginesThreadsIsInOrder()
{
    LedgerFixture f;
    f.createSampleFile();
    store::Connection db(f.filePath());
    db.exec("CREATE TABLE 名前 ( 名 TEXT COLLATE JA )");
    // Many rows of a few thousand names, in parts small enough that the
    // engine sorts them side by side on its worker threads while the index
    // is built: each thread compares with keys of its own.
    const QStringList names = randomNames(6000, 8);
    QStringList rows;
    QRandomGenerator random(9);
    for (int i = 0; i < 120000; ++i)
        rows << names[qsizetype(random.bounded(quint32(names.size())))];
    insertNames(db, rows);
    db.exec("PRAGMA cache_size=16");
    db.exec("PRAGMA threads=4");
    db.exec("CREATE INDEX 名前_名 ON 名前 ( 名 )");
    db.exec("PRAGMA threads=0");
    QCOMPARE(integrity(db), QString("ok"));
    const QList<QByteArray> walked = byteColumn(db, "SELECT 名 FROM 名前 INDEXED BY 名前_名 ORDER BY 名");
    QCOMPARE(walked.size(), rows.size());
    for (qsizetype i = 1; i < walked.size(); ++i)
        QVERIFY2(icu_.compare(walked[i - 1], walked[i]) <= 0, qPrintable(QString("entry %1").arg(i)));
}

void TestJapaneseOrder::conversionOfManyNamesIsSound()
{
    LedgerFixture f;
    testing::createOldLedgerFile(ledger::Shared().DbFileName, manyNamedRows(10000, 6000));
    testing::ScriptedInteraction ui;
    QVERIFY(ledger::OpenLedgerDatabase());
    QCOMPARE(ui.shown, QStringList());
    store::Connection db(f.filePath());
    QCOMPARE(db.select("SELECT count(*) FROM ルバノ3").value(0).toInt(), 10000);
    QCOMPARE(integrity(db), QString("ok"));
    QCOMPARE(rowsTheDescriptionIndexMisses(db), 0);
    QCOMPARE(fileUserVersion(db), 1);
}

void TestJapaneseOrder::rebuiltListingIndexOfManyNamesIsSound()
{
    LedgerFixture f;
    fillLedger(f, manyNamedRows(10000, 6000));
    // The description's index in the single-column form of earlier
    // versions, which the start replaces.
    f.exec("DROP INDEX ルバノ3_適用");
    f.exec("CREATE INDEX ルバノ3_適用 ON ルバノ3 ( 適用 )");
    testing::ScriptedInteraction ui;
    QVERIFY(ledger::OpenLedgerDatabase());
    QCOMPARE(ui.shown, QStringList());
    store::Connection db(f.filePath());
    QVERIFY(db.select("SELECT sql FROM sqlite_master WHERE name='ルバノ3_適用'").value(0).toString().contains("支出"));
    QCOMPARE(integrity(db), QString("ok"));
    QCOMPARE(rowsTheDescriptionIndexMisses(db), 0);
}

void TestJapaneseOrder::misorderedIndexesAreRebuiltOnce()
{
    LedgerFixture f;
    fillLedger(f, manyNamedRows(3000, 2000));
    misorderJapaneseIndexes(f.filePath());
    {
        store::Connection db(f.filePath());
        QVERIFY(integrity(db) != "ok");
        QVERIFY(rowsTheDescriptionIndexMisses(db) > 0);
    }

    testing::ScriptedInteraction ui;
    QVERIFY(ledger::OpenLedgerDatabase());
    QCOMPARE(ui.shown, QStringList());
    QVERIFY(ledger::Shared().LedgerAidsKept);
    {
        store::Connection db(f.filePath());
        QCOMPARE(integrity(db), QString("ok"));
        QCOMPARE(rowsTheDescriptionIndexMisses(db), 0);
        QCOMPARE(fileUserVersion(db), 1);
    }
    // Once mended, a start reads the mark and writes nothing.
    const QByteArray mended = f.fileBytes();
    QVERIFY(ledger::OpenLedgerDatabase());
    QCOMPARE(f.fileBytes(), mended);
}

void TestJapaneseOrder::oneMisplacedEntryIsFound()
{
    LedgerFixture f;
    fillLedger(f, manyNamedRows(3000, 2000));
    registerOneMisplacedEntry(f.filePath());
    {
        store::Connection db(f.filePath());
        QCOMPARE(rowsTheDescriptionIndexMisses(db), 1);
    }
    testing::ScriptedInteraction ui;
    QVERIFY(ledger::OpenLedgerDatabase());
    store::Connection db(f.filePath());
    QCOMPARE(integrity(db), QString("ok"));
    QCOMPARE(rowsTheDescriptionIndexMisses(db), 0);
    QCOMPARE(db.select("SELECT count(*) FROM ルバノ3 WHERE 適用=?", {QString::fromUtf8(kMisplaced)}).value(0).toInt(), 1);
}

void TestJapaneseOrder::indexesInOrderAreOnlyMarked()
{
    LedgerFixture f;
    testing::createOldLedgerFile(ledger::Shared().DbFileName, manyNamedRows(3000, 2000));
    QVERIFY(ledger::OpenLedgerDatabase());
    f.exec("PRAGMA user_version = 0");
    const QByteArray pages = pagesAfterTheHeader(f);
    QVERIFY(ledger::OpenLedgerDatabase());
    QCOMPARE(pagesAfterTheHeader(f), pages);
    store::Connection db(f.filePath());
    QCOMPARE(fileUserVersion(db), 1);
}

QTEST_MAIN(TestJapaneseOrder)
#include "test_japaneseorder.moc"
