// Whether the ledger holds an entry's identity, as the import asks it for
// many entries at once: the seven identity columns compared as the ledger
// compares them (texts byte for byte, numbers by value), rows the identity
// query could never match (a NULL, a name stored as a number) holding no
// identity. The ledger is read either day by day or whole, by how many of
// its days are asked about, and a whole read of many rows in ranges on
// several connections; every case is asked in the three ways.
#include "LedgerFixture.h"
#include "app/SharedLedgerFile.h"
#include "data/ImportIdentity.h"
#include "store/Connection.h"

#include <QtTest>

using testing::LedgerFixture;

namespace {

// "日付|収入|支出|単価|個数|適用|支払" as an entry.
data::Entry entryOf(const QString& text)
{
    const QStringList f = text.split('|');
    return {.date = f[0], .income = f[1], .expense = f[2], .unitPrice = f[3].toDouble(), .quantity = f[4].toDouble(),
            .amount = 0, .description = f[5], .payment = f[6]};
}

// The ways the ledger is read: day by day (a ledger of many years, of which
// few days are asked about, gets two rows far apart), whole, or whole in
// ranges of one row each.
enum class Read { DayByDay, Whole, InParts };

const std::pair<Read, const char*> kReads[] = {
    {Read::DayByDay, "day by day"}, {Read::Whole, "whole"}, {Read::InParts, "in parts"}};

}  // namespace

Q_DECLARE_METATYPE(Read)

class TestImportIdentity : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        fixture_.emplace();
        fixture_->createEmptyLedger();
    }
    void cleanup() { fixture_.reset(); }

    // `stored` is the ledger row's values as the statement writes them;
    // `asked` the entry asked about.
    void anEntryIsHeldWhenARowHasItsIdentity_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("held");
        QTest::addColumn<Read>("read");
        const struct {
            const char* name;
            const char* stored;
            const char* asked;
            bool held;
        } cases[] = {
            {"the same", "'20240105','','ﾀﾞｲｺﾝ',100.5,2,201,'ｼｮｸﾋ','ｹﾞﾝｷﾝ'", "20240105||ﾀﾞｲｺﾝ|100.5|2|ｼｮｸﾋ|ｹﾞﾝｷﾝ", true},
            {"another amount", "'20240105','','ﾀﾞｲｺﾝ',100.5,2,999,'ｼｮｸﾋ','ｹﾞﾝｷﾝ'", "20240105||ﾀﾞｲｺﾝ|100.5|2|ｼｮｸﾋ|ｹﾞﾝｷﾝ", true},
            {"another day", "'20240106','','ﾀﾞｲｺﾝ',100.5,2,201,'ｼｮｸﾋ','ｹﾞﾝｷﾝ'", "20240105||ﾀﾞｲｺﾝ|100.5|2|ｼｮｸﾋ|ｹﾞﾝｷﾝ", false},
            {"another payment", "'20240105','','ﾀﾞｲｺﾝ',100.5,2,201,'ｼｮｸﾋ','ｶｰﾄﾞ'", "20240105||ﾀﾞｲｺﾝ|100.5|2|ｼｮｸﾋ|ｹﾞﾝｷﾝ", false},
            {"another unit price", "'20240105','','ﾀﾞｲｺﾝ',100.25,2,201,'ｼｮｸﾋ','ｹﾞﾝｷﾝ'", "20240105||ﾀﾞｲｺﾝ|100.5|2|ｼｮｸﾋ|ｹﾞﾝｷﾝ", false},
            {"another quantity", "'20240105','','ﾀﾞｲｺﾝ',100.5,3,201,'ｼｮｸﾋ','ｹﾞﾝｷﾝ'", "20240105||ﾀﾞｲｺﾝ|100.5|2|ｼｮｸﾋ|ｹﾞﾝｷﾝ", false},
            {"income for expense", "'20240105','ﾀﾞｲｺﾝ','',100.5,2,201,'ｼｮｸﾋ','ｹﾞﾝｷﾝ'", "20240105||ﾀﾞｲｺﾝ|100.5|2|ｼｮｸﾋ|ｹﾞﾝｷﾝ", false},
            {"full-width kana", "'20240105','','ダイコン',100.5,2,201,'ｼｮｸﾋ','ｹﾞﾝｷﾝ'", "20240105||ﾀﾞｲｺﾝ|100.5|2|ｼｮｸﾋ|ｹﾞﾝｷﾝ", false},
            {"other case", "'20240105','','abc',1,1,1,'ｼｮｸﾋ',''", "20240105||ABC|1|1|ｼｮｸﾋ|", false},
            {"minus zero", "'20240105','','ﾀﾞｲｺﾝ',-0.0,1,0,'ｼｮｸﾋ',''", "20240105||ﾀﾞｲｺﾝ|0|1|ｼｮｸﾋ|", true},
            {"whole number", "'20240105','','ﾀﾞｲｺﾝ',100,1,100,'ｼｮｸﾋ',''", "20240105||ﾀﾞｲｺﾝ|100.0|1|ｼｮｸﾋ|", true},
            {"no payment", "'20240105','','ﾀﾞｲｺﾝ',100,1,100,'ｼｮｸﾋ',NULL", "20240105||ﾀﾞｲｺﾝ|100|1|ｼｮｸﾋ|", false},
            {"no unit price", "'20240105','','ﾀﾞｲｺﾝ',NULL,1,100,'ｼｮｸﾋ',''", "20240105||ﾀﾞｲｺﾝ|0|1|ｼｮｸﾋ|", false},
            {"a word for unit price", "'20240105','','ﾀﾞｲｺﾝ','ten',1,100,'ｼｮｸﾋ',''", "20240105||ﾀﾞｲｺﾝ|0|1|ｼｮｸﾋ|", false},
            {"a name as a blob", "'20240105','',CAST('ﾀﾞｲｺﾝ' AS BLOB),1,1,1,'ｼｮｸﾋ',''", "20240105||ﾀﾞｲｺﾝ|1|1|ｼｮｸﾋ|", false},
        };
        for (const auto& c : cases)
            for (const auto& [read, how] : kReads)
                QTest::newRow(qPrintable(QString(c.name) + ", " + how))
                    << QString(c.stored) << QString(c.asked) << c.held << read;
    }
    void anEntryIsHeldWhenARowHasItsIdentity()
    {
        QFETCH(QString, stored);
        QFETCH(QString, asked);
        QFETCH(bool, held);
        QFETCH(Read, read);
        const data::LedgerFile file = ledger::SharedLedgerFile();
        // In parts, the row is in the second of three ranges, read by a
        // connection of its own.
        if (read == Read::InParts)
            fixture_->insert({{"20240105", "", "ﾆﾝｼﾞﾝ", 1, 1, 1, "ｼｮｸﾋ", ""}});
        fixture_->exec("INSERT INTO " + file.ledger() + " (日付,収入,支出,単価,個数,金額,適用,支払) VALUES (" + stored + ")");
        if (read == Read::InParts)
            fixture_->insert({{"20240106", "", "ﾆﾝｼﾞﾝ", 1, 1, 1, "ｼｮｸﾋ", ""}});
        else if (read == Read::DayByDay)
            addFarDays();
        const data::Entry entry = entryOf(asked);
        store::Connection db(file.fileName);
        QCOMPARE(heldInLedger(db, file, {&entry}, read), std::vector<bool>{held});
    }

    // Every entry asked about is told apart, whatever their order: two
    // with one identity both held, one of the same day not, one of another
    // day held.
    void manyEntriesAreToldApart_data()
    {
        QTest::addColumn<Read>("read");
        for (const auto& [read, how] : kReads)
            QTest::newRow(how) << read;
    }
    void manyEntriesAreToldApart()
    {
        QFETCH(Read, read);
        const data::LedgerFile file = ledger::SharedLedgerFile();
        fixture_->insert({{"20240106", "", "ﾆﾝｼﾞﾝ", 150, 1, 150, "ｼｮｸﾋ", ""},
                          {"20240105", "", "ﾀﾞｲｺﾝ", 100, 2, 200, "ｼｮｸﾋ", "ｹﾞﾝｷﾝ"}});
        if (read == Read::DayByDay)
            addFarDays();
        const data::Entry held = entryOf("20240105||ﾀﾞｲｺﾝ|100|2|ｼｮｸﾋ|ｹﾞﾝｷﾝ");
        const data::Entry sameDay = entryOf("20240105||ﾀﾞｲｺﾝ|100|3|ｼｮｸﾋ|ｹﾞﾝｷﾝ");
        const data::Entry otherDay = entryOf("20240106||ﾆﾝｼﾞﾝ|150|1|ｼｮｸﾋ|");
        const data::Entry noDay = entryOf("20240107||ﾆﾝｼﾞﾝ|150|1|ｼｮｸﾋ|");
        store::Connection db(file.fileName);
        QCOMPARE(heldInLedger(db, file, {&otherDay, &held, &sameDay, &noDay, &held}, read),
                 (std::vector<bool>{true, true, false, false, true}));
        QCOMPARE(heldInLedger(db, file, {}, read), std::vector<bool>{});
    }

    // Two entries are one identity exactly when the ledger takes them for
    // one, and then have one hash.
    void identitiesAreToldAsTheLedgerTellsThem_data()
    {
        QTest::addColumn<QString>("one");
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("same");
        QTest::newRow("the same") << "20240105||ﾀﾞｲｺﾝ|100|2|ｼｮｸﾋ|" << "20240105||ﾀﾞｲｺﾝ|100|2|ｼｮｸﾋ|" << true;
        QTest::newRow("zero and minus zero") << "20240105||ﾀﾞｲｺﾝ|0|2|ｼｮｸﾋ|" << "20240105||ﾀﾞｲｺﾝ|-0|2|ｼｮｸﾋ|" << true;
        QTest::newRow("last bit") << "20240105||ﾀﾞｲｺﾝ|0.3|2|ｼｮｸﾋ|" << "20240105||ﾀﾞｲｺﾝ|0.30000000000000004|2|ｼｮｸﾋ|"
                                  << false;
        QTest::newRow("unit price for quantity") << "20240105||ﾀﾞｲｺﾝ|2|1|ｼｮｸﾋ|" << "20240105||ﾀﾞｲｺﾝ|1|2|ｼｮｸﾋ|" << false;
        QTest::newRow("name moved") << "20240105|ﾀﾞｲｺﾝ||1|1|ｼｮｸﾋ|" << "20240105||ﾀﾞｲｺﾝ|1|1|ｼｮｸﾋ|" << false;
    }
    void identitiesAreToldAsTheLedgerTellsThem()
    {
        QFETCH(QString, one);
        QFETCH(QString, other);
        QFETCH(bool, same);
        const data::Entry a = entryOf(one), b = entryOf(other);
        QCOMPARE(data::SameIdentity(a, b), same);
        QCOMPARE(data::SameIdentity(b, a), same);
        if (same)
            QCOMPARE(data::IdentityHash(a), data::IdentityHash(b));
    }

private:
    // Two rows years apart, so that a day asked about is one of many.
    void addFarDays()
    {
        fixture_->insert({{"19900101", "", "ﾀﾞｲｺﾝ", 1, 1, 1, "ｼｮｸﾋ", ""}, {"20261231", "", "ﾀﾞｲｺﾝ", 1, 1, 1, "ｼｮｸﾋ", ""}});
    }
    static std::vector<bool> heldInLedger(store::Connection& db, const data::LedgerFile& file,
                                          const std::vector<const data::Entry*>& entries, Read read)
    {
        return data::HeldInLedger(db, file, entries, read == Read::InParts ? 1 : data::kRowsPerReader);
    }

    std::optional<LedgerFixture> fixture_;
};

QTEST_MAIN(TestImportIdentity)
#include "test_importidentity.moc"
