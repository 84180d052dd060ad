// The names a master offers for a typed text: readings in any kana, width,
// mark composition, case or Latin letters find the same name, a remark finds
// its name, names beginning with the text come before those holding it, the
// master's order is kept and at most ten are offered.
#include "LedgerFixture.h"
#include "app/SharedLedgerFile.h"
#include "core/NameMatcher.h"
#include "data/MasterNameMatcher.h"
#include "data/Masters.h"

#include <QtTest>

#include <algorithm>

namespace {

// A small master in its own order: Latin letters before kana, as the
// Japanese order has them, so that a name holding the text comes before
// one beginning with it.
std::vector<ledger::MatchableName> sampleMaster()
{
    return {
        {"JCB", "信販"},       {"VISAｶｰﾄﾞ", ""},   {"ｶｰﾄﾞ", "クレジット"}, {"ｷｭｳﾘｮｳ", "給料"},
        {"ｷｯﾌﾟ", "切符"},      {"ｷﾝﾕｳ", "金融"},   {"ｹﾞﾝｷﾝ", "現金"},      {"ｺﾝﾆｬｸ", "蒟蒻"},
        {"ｼｮｸﾋ", "食費"},      {"ﾀﾞｲｺﾝ", "大根"},  {"ﾎﾟｲﾝﾄ", ""},          {"ﾈｷﾞ", "長ねぎ"},
    };
}

QStringList matchedNames(const ledger::NameMatcher& matcher, const QString& typed)
{
    QStringList names;
    for (const int i : matcher.matches(typed))
        names << matcher.names()[size_t(i)].name;
    return names;
}

}  // namespace

class TestNameMatching : public QObject {
    Q_OBJECT
private slots:
    void typedTextFindsNames_data();
    void typedTextFindsNames();
    void masterOrderIsKept();
    void atMostTenBeginningFirst_data();
    void atMostTenBeginningFirst();
    void masterFileGivesItsOrder();
};

void TestNameMatching::typedTextFindsNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    const QStringList daikon{"ﾀﾞｲｺﾝ"};
    QTest::newRow("half-width katakana") << "ﾀﾞｲｺﾝ" << daikon;
    QTest::newRow("full-width katakana") << "ダイコン" << daikon;
    QTest::newRow("hiragana") << "だいこん" << daikon;
    QTest::newRow("mixed kana and widths") << "だｲコん" << daikon;
    QTest::newRow("spacing voiced mark") << "タ゛イコン" << daikon;
    QTest::newRow("combining voiced mark") << "た\u3099いこん" << daikon;
    QTest::newRow("semi-voiced mark, hiragana") << "ぽいんと" << QStringList{"ﾎﾟｲﾝﾄ"};
    QTest::newRow("semi-voiced mark apart") << "ﾎ゜ｲﾝﾄ" << QStringList{"ﾎﾟｲﾝﾄ"};
    QTest::newRow("Latin reading") << "daikon" << daikon;
    QTest::newRow("Latin, upper case") << "DAIKON" << daikon;
    QTest::newRow("Latin, full width") << "Ｄａｉｋｏｎ" << daikon;
    QTest::newRow("Latin, syllable being typed") << "daik" << daikon;
    QTest::newRow("Latin shi") << "shokuhi" << QStringList{"ｼｮｸﾋ"};
    QTest::newRow("Latin sh being typed") << "sh" << QStringList{"ｼｮｸﾋ"};
    QTest::newRow("Latin double consonant") << "kippu" << QStringList{"ｷｯﾌﾟ"};
    QTest::newRow("Latin long vowels and ryo") << "kyuuryou" << QStringList{"ｷｭｳﾘｮｳ"};
    QTest::newRow("Latin n before y") << "kin'yuu" << QStringList{"ｷﾝﾕｳ"};
    QTest::newRow("Latin ny is another sound") << "kinyuu" << QStringList{};
    QTest::newRow("Latin n at the end") << "genkin" << QStringList{"ｹﾞﾝｷﾝ"};
    QTest::newRow("Latin nn at the end") << "genkinn" << QStringList{"ｹﾞﾝｷﾝ"};
    QTest::newRow("Latin nn before a consonant") << "gennkin" << QStringList{"ｹﾞﾝｷﾝ"};
    QTest::newRow("Latin nn before a syllable") << "konnyaku" << QStringList{"ｺﾝﾆｬｸ"};
    QTest::newRow("Latin n before a syllable") << "konyaku" << QStringList{};
    QTest::newRow("Latin ne being typed after n") << "n" << QStringList{"ﾈｷﾞ", "ｷﾝﾕｳ", "ｹﾞﾝｷﾝ", "ｺﾝﾆｬｸ", "ﾀﾞｲｺﾝ", "ﾎﾟｲﾝﾄ"};
    QTest::newRow("Latin letters of a name") << "Visa" << QStringList{"VISAｶｰﾄﾞ"};
    QTest::newRow("letters of a name, not a reading") << "jc" << QStringList{"JCB"};
    QTest::newRow("letters of a name, full width") << "ＪＣＢ" << QStringList{"JCB"};
    QTest::newRow("letters inside a name") << "cb" << QStringList{"JCB"};
    QTest::newRow("long vowel spelt out") << "kaado" << QStringList{"ｶｰﾄﾞ", "VISAｶｰﾄﾞ"};
    QTest::newRow("long vowel as a hyphen") << "ka-do" << QStringList{"ｶｰﾄﾞ", "VISAｶｰﾄﾞ"};
    QTest::newRow("long vowel mark, hiragana") << "かーど" << QStringList{"ｶｰﾄﾞ", "VISAｶｰﾄﾞ"};
    QTest::newRow("remark in kanji") << "大根" << daikon;
    QTest::newRow("remark holding the text") << "根" << daikon;
    QTest::newRow("remark beginning with the text") << "長ね" << QStringList{"ﾈｷﾞ"};
    QTest::newRow("blanks around the text") << "　だいこん " << daikon;
    QTest::newRow("no match") << "みかん" << QStringList{};
    QTest::newRow("empty text") << "" << QStringList{};
    QTest::newRow("blanks alone") << "　 " << QStringList{};
}

void TestNameMatching::typedTextFindsNames()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    const ledger::NameMatcher matcher(sampleMaster());
    QCOMPARE(matchedNames(matcher, typed), expected);
}

// The matches follow the order the master was given in, whichever it is.
void TestNameMatching::masterOrderIsKept()
{
    std::vector<ledger::MatchableName> names = sampleMaster();
    QCOMPARE(matchedNames(ledger::NameMatcher(names), "ki"),
             (QStringList{"ｷｭｳﾘｮｳ", "ｷｯﾌﾟ", "ｷﾝﾕｳ", "ｹﾞﾝｷﾝ"}));
    std::reverse(names.begin(), names.end());
    QCOMPARE(matchedNames(ledger::NameMatcher(names), "ki"),
             (QStringList{"ｷﾝﾕｳ", "ｷｯﾌﾟ", "ｷｭｳﾘｮｳ", "ｹﾞﾝｷﾝ"}));
}

void TestNameMatching::atMostTenBeginningFirst_data()
{
    QTest::addColumn<int>("beginning");
    QTest::addColumn<int>("containing");
    QTest::newRow("more beginning than shown") << 13 << 12;
    QTest::newRow("exactly ten beginning") << 10 << 3;
    QTest::newRow("few beginning, many holding") << 4 << 12;
    QTest::newRow("holding only") << 0 << 11;
    QTest::newRow("few of each") << 2 << 3;
}

// Names holding the text come first in the master here, yet those
// beginning with it are offered first, and the list stops at ten.
void TestNameMatching::atMostTenBeginningFirst()
{
    QFETCH(int, beginning);
    QFETCH(int, containing);
    std::vector<ledger::MatchableName> names;
    QStringList expectedBeginning;
    QStringList expectedContaining;
    for (int i = 0; i < containing; ++i) {
        names.push_back({QString("ﾀﾞｲｺﾝ%1").arg(i, 2, 10, QChar('0')), ""});
        expectedContaining << names.back().name;
    }
    for (int i = 0; i < beginning; ++i) {
        names.push_back({QString("ｺﾝﾌﾞ%1").arg(i, 2, 10, QChar('0')), ""});
        expectedBeginning << names.back().name;
    }
    names.push_back({"ﾐｶﾝ", ""});
    const QStringList expected =
        (expectedBeginning + expectedContaining).mid(0, ledger::NameMatcher::kMaxMatches);
    QCOMPARE(matchedNames(ledger::NameMatcher(names), "こん"), expected);
}

// Read from the file, the matcher holds the master's names in the file's
// Japanese order and offers them in it, exactly as they are stored.
void TestNameMatching::masterFileGivesItsOrder()
{
    testing::LedgerFixture fixture;
    fixture.createSampleFile();
    const data::LedgerFile file = ledger::SharedLedgerFile();
    {
        data::MasterWrites writes(file, ledger::Expense);
        for (const auto& [name, remark] : {std::pair{"ｷﾝﾕｳ", "金融"}, {"ｷｯﾌﾟ", "切符"}, {"ｷｭｳﾘｮｳ", "給料"}})
            QVERIFY(writes.registerIfNew(name, remark, "登録"));
    }
    QStringList fileOrder;
    data::ForEachMasterName(file, ledger::Expense, [&](const QString& name, const QString&) {
        if (name.startsWith(u'ｷ'))
            fileOrder << name;
    });
    QCOMPARE(fileOrder.size(), 3);
    const ledger::NameMatcher matcher = data::MasterNameMatcher(file, ledger::Expense);
    QCOMPARE(matchedNames(matcher, "ki"), fileOrder);
    QCOMPARE(matchedNames(matcher, "給料"), QStringList{"ｷｭｳﾘｮｳ"});
}

QTEST_GUILESS_MAIN(TestNameMatching)
#include "test_namematching.moc"
