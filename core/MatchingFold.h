#pragma once
// The folded form of a text for finding names by what is typed: two texts
// a person would read alike fold to the same text. Hiragana and katakana,
// full and half width, a voiced or semi-voiced mark written apart or
// composed (ﾀﾞ, ダ), and letter case all fold alike; Latin letters fold to
// their kana reading (daikon, shokuhi, kippu, kin'yuu), and a long vowel
// mark to the vowel it lengthens, so that "kaado" finds ｶｰﾄﾞ. Kanji and
// digits stay as they are.
#include <QString>

#include <vector>

namespace ledger {

// The folded form of a stored name or remark.
QString FoldForMatching(const QString& text);

// The same with Latin letters kept as letters (in lower case), for names
// whose letters are no reading (JCB, NHK): what is typed of them in
// letters finds them as letters. The text as FoldForMatching would have it
// when it holds no Latin letter.
QString FoldKeepingLetters(const QString& text);

// Whether a text holds a Latin letter (a-z, A-Z).
bool HasLatinLetter(const QString& text);

// The folded forms a typed text may stand for.
struct TypedForms {
    // The readings: one, except while a Latin syllable is being typed
    // ("daik"), when each vowel that could complete it gives one ("daika"
    // .. "daiko"; after an "n" the text as it stands, "ン", as well).
    std::vector<QString> readings;
    // The text by FoldKeepingLetters when it holds Latin letters, else
    // empty.
    QString letters;
};

// Blanks at either end do not count; a text of blanks alone stands for
// nothing (no reading).
TypedForms FoldTypedForMatching(const QString& typed);

}  // namespace ledger
