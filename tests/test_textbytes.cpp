// Widths and cuts of text in code page 932 bytes, and the selection a field
// takes when it gets the focus.
#include "PlainFields.h"
#include "app/Period.h"
#include "core/TextBytes.h"

#include <QtTest>

// Checks the functions that measure and cut text by its bytes in code page 932, where ASCII and
// half-width katakana take one byte and kanji two. Each _data slot lists inputs with their
// results, and the slot of the same name runs the function once for each row. The cuts share one
// rule: a two-byte character that lies only partly inside the cut is left out whole. The later
// tests apply these widths to a padded list column and to the selection of a field.
class TestTextBytes : public QObject {
    Q_OBJECT
private slots:
    void byteLen_data();
    void byteLen();
    void byteLeft_data();
    void byteLeft();
    void byteRight_data();
    void byteRight();
    void byteMid_data();
    void byteMid();
    void paddedNameCutsToItsColumn_data();
    void paddedNameCutsToItsColumn();
    void selectAllTextSelectsByBytes_data();
    void selectAllTextSelectsByBytes();
};

void TestTextBytes::byteLen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    QTest::newRow("half-width katakana") << "ｷｭｳﾘｮｳ" << 6;
    QTest::newRow("kanji") << "給料" << 4;
    // The voiced sound mark of half-width ﾄﾞ is a character of its own, so the text has 4 + 4 = 8
    // bytes.
    QTest::newRow("ASCII and half-width katakana") << "VISAｶｰﾄﾞ" << 8;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("full-width blank and digits") << "　１２" << 6;
    QTest::newRow("mixed") << "食費abc" << 7;
    // Outside code page 932: one byte, as the encoder's substitute.
    QTest::newRow("unencodable character") << "a😀" << 2;
}

void TestTextBytes::byteLen()
{
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QCOMPARE(ledger::ByteLen(text), bytes);
}

void TestTextBytes::byteLeft_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    QTest::newRow("year of a date") << "20261220" << 4 << "2026";
    QTest::newRow("zero bytes") << "給料" << 0 << "";
    QTest::newRow("whole characters") << "給料" << 2 << "給";
    QTest::newRow("exactly the length") << "給料" << 4 << "給料";
    // A count beyond the text returns the text as it is, without padding.
    QTest::newRow("beyond the length") << "給料" << 100 << "給料";
    QTest::newRow("beyond the length, half-width") << "ｷｭｳﾘｮｳ" << 7 << "ｷｭｳﾘｮｳ";
    QTest::newRow("mixed widths") << "VISAｶｰﾄﾞ" << 5 << "VISAｶ";
    // Cuts ending on the first byte of a two-byte character drop it.
    QTest::newRow("cut inside the first character") << "給料" << 1 << "";
    // 給 takes bytes 1 and 2, 料 bytes 3 and 4. The cut holds only the first byte of 料, so the
    // result has 2 bytes although 3 were asked for.
    QTest::newRow("cut inside the second character") << "給料" << 3 << "給";
    QTest::newRow("cut inside after half-width") << "a給料" << 2 << "a";
    QTest::newRow("empty text") << "" << 5 << "";
}

void TestTextBytes::byteLeft()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QString, expected);
    QCOMPARE(ledger::ByteLeft(text, count), expected);
}

void TestTextBytes::byteRight_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    // The text is a 0 put before the month; taking the last two bytes gives 12 here and would give
    // 05 from 05.
    QTest::newRow("two-digit month") << "012" << 2 << "12";
    QTest::newRow("zero bytes") << "給料" << 0 << "";
    QTest::newRow("last character") << "給料" << 2 << "料";
    QTest::newRow("beyond the length") << "給料" << 9 << "給料";
    QTest::newRow("mixed widths") << "VISAｶｰﾄﾞ" << 4 << "ｶｰﾄﾞ";
    // Cuts starting on the second byte of a two-byte character drop it.
    QTest::newRow("cut inside the last character") << "a給" << 1 << "";
    QTest::newRow("cut inside the first character") << "給a" << 2 << "a";
    // The last three bytes are the second byte of 給 and the whole of 料.
    QTest::newRow("cut inside between kanji") << "給料" << 3 << "料";
}

void TestTextBytes::byteRight()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QString, expected);
    QCOMPARE(ledger::ByteRight(text, count), expected);
}

void TestTextBytes::byteMid_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected");
    // Positions count from 1: start 5 and length 2 take bytes 5 and 6 of the date.
    QTest::newRow("month of a date") << "20261220" << 5 << 2 << "12";
    QTest::newRow("day of a date") << "20261220" << 7 << 2 << "20";
    QTest::newRow("the whole text") << "20261220" << 1 << 8 << "20261220";
    QTest::newRow("bytes after the eighth") << "202612201" << 9 << 2 << "1";
    QTest::newRow("text ends first") << "a給料" << 2 << 10 << "給料";
    QTest::newRow("length zero") << "給料" << 1 << 0 << "";
    QTest::newRow("start on the last byte") << "abc" << 3 << 5 << "c";
    // The text has bytes 1 to 3, so start 4 is the first position with nothing left; it gives an
    // empty text, as does any later start.
    QTest::newRow("start just past the end") << "abc" << 4 << 1 << "";
    QTest::newRow("start far past the end") << "給料" << 5 << 2 << "";
    QTest::newRow("whole kanji") << "給料" << 3 << 2 << "料";
    QTest::newRow("after half-width katakana") << "VISAｶｰﾄﾞ" << 5 << 4 << "ｶｰﾄﾞ";
    // Both ends inside a two-byte character: neither comes back.
    QTest::newRow("straddling two kanji") << "給料" << 2 << 2 << "";
    // Bytes 2 to 5 are the second half of 給, then 料 and a; the half is dropped and the rest stays.
    QTest::newRow("starting inside a kanji") << "給料a" << 2 << 4 << "料a";
    QTest::newRow("ending inside a kanji") << "a給料" << 1 << 4 << "a給";
}

void TestTextBytes::byteMid()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, expected);
    QCOMPARE(ledger::ByteMid(text, start, length), expected);
}

// A list row's name column: the name with 50 blanks after it, cut to 30
// bytes, is the name filled up with blanks to exactly 30 bytes.
void TestTextBytes::paddedNameCutsToItsColumn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("blanks");
    QTest::newRow("half-width katakana") << "ｼｮｸﾋ" << 26;
    QTest::newRow("kanji") << "給料" << 26;
    QTest::newRow("mixed") << "VISAｶｰﾄﾞ" << 22;
    QTest::newRow("empty name") << "" << 30;
    // One byte for a and 14 kanji of two bytes make 29, leaving room for a single blank.
    QTest::newRow("29 bytes") << "a給料給料給料給料給料給料給料" << 1;
    QTest::newRow("exactly 30 bytes") << "給料給料給料給料給料給料給料給" << 0;
}

void TestTextBytes::paddedNameCutsToItsColumn()
{
    QFETCH(QString, name);
    QFETCH(int, blanks);
    // Fifty blanks are enough even for an empty name, which needs 30. The result is exactly 30
    // bytes only for names of up to 30 bytes: in a longer one a kanji could straddle the cut and
    // be dropped, leaving 29.
    const QString row = ledger::ByteLeft(name + QString(50, u' '), 30);
    QCOMPARE(row, name + QString(blanks, u' '));
    // Checks the width apart from the blanks column, so a wrong number in a row cannot hide a row
    // of the wrong width.
    QCOMPARE(ledger::ByteLen(row), 30);
}

void TestTextBytes::selectAllTextSelectsByBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    // Longer than the two characters; the field selects up to its end.
    QTest::newRow("kanji") << "食費" << 4;
    QTest::newRow("date") << "20261220" << 8;
    QTest::newRow("half-width katakana") << "ｼｮｸﾋ" << 4;
    QTest::newRow("mixed") << "VISAｶｰﾄﾞ" << 8;
    QTest::newRow("empty") << "" << 0;
}

void TestTextBytes::selectAllTextSelectsByBytes()
{
    QFETCH(QString, text);
    QFETCH(int, length);
    // The field gets the address of this pointer, so the pointer is declared first and outlives
    // it. It starts null, and its still being null at the end shows that selecting the text did
    // not move the focus.
    const ui::Field* focus = nullptr;
    testing::PlainField field(&focus, text);
    ledger::SelectAllText(field);
    QCOMPARE(field.selectionStart, 0);
    // Only the kanji row tells bytes from characters: 食費 has two characters but must give a length
    // of 4. In the other rows the two counts agree.
    QCOMPARE(field.selectionLength, length);
    // Only the selection changes.
    QCOMPARE(field.text(), text);
    QCOMPARE(focus, nullptr);
}

QTEST_GUILESS_MAIN(TestTextBytes)
#include "test_textbytes.moc"
