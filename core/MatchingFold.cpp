#include "MatchingFold.h"

#include "IcuText.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>

#include <algorithm>
#include <array>
#include <memory>

namespace ledger {
namespace {

constexpr char16_t kLongVowelMark = u'ー';

// Latin letters to katakana. A transliterator is costly to build and keeps
// state while it works, so each thread builds its own once and never
// shares it; the matcher is built and asked on one thread, and a second
// thread (a benchmark's, a test's) gets its own.
const icu::Transliterator* latinToKatakana()
{
    thread_local const std::unique_ptr<icu::Transliterator> transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(
            icu::Transliterator::createInstance("Latin-Katakana", UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return transliterator.get();
}

// NFKC with case folding: full-width Latin letters and digits to ASCII,
// half-width katakana to full width with their marks composed, upper case
// to lower. The instance is ICU's own and may be shared by threads.
const icu::Normalizer2* widthsAndCase()
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFKCCasefoldInstance(status);
    return U_SUCCESS(status) ? normalizer : nullptr;
}

// The vowel (ア, イ, ウ, エ, オ) each katakana ends on, read from ICU's own
// romanisation of it, or 0 for one without a vowel of its own (ン).
constexpr char16_t kFirstKatakana = u'ァ';
constexpr char16_t kLastKatakana = u'ヺ';
using VowelTable = std::array<char16_t, kLastKatakana - kFirstKatakana + 1>;

VowelTable makeVowelTable()
{
    VowelTable vowels{};
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Transliterator> toLatin(
        icu::Transliterator::createInstance("Katakana-Latin", UTRANS_FORWARD, status));
    if (U_FAILURE(status))
        return vowels;
    for (char16_t kana = kFirstKatakana; kana <= kLastKatakana; ++kana) {
        icu::UnicodeString reading(kana);
        toLatin->transliterate(reading);
        if (reading.isEmpty())
            continue;
        switch (reading.charAt(reading.length() - 1)) {
        case u'a': vowels[kana - kFirstKatakana] = u'ア'; break;
        case u'i': vowels[kana - kFirstKatakana] = u'イ'; break;
        case u'u': vowels[kana - kFirstKatakana] = u'ウ'; break;
        case u'e': vowels[kana - kFirstKatakana] = u'エ'; break;
        case u'o': vowels[kana - kFirstKatakana] = u'オ'; break;
        default: break;
        }
    }
    return vowels;
}

char16_t vowelOf(char16_t kana)
{
    static const VowelTable vowels = makeVowelTable();
    if (kana < kFirstKatakana || kana > kLastKatakana)
        return 0;
    return vowels[kana - kFirstKatakana];
}

bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool isVowelLetter(char16_t c) { return c == u'a' || c == u'i' || c == u'u' || c == u'e' || c == u'o'; }

// Widths, composition and case; hiragana shifted to katakana (the two
// blocks lie 0x60 apart, ゝゞ included).
QString widthsCaseAndKana(const QString& text)
{
    QString marksJoined = text;
    // The spacing voiced marks (゛ ゜) compose only as their combining
    // forms, which NFKC gives the half-width ones as well.
    for (QChar& c : marksJoined) {
        if (c == QChar(u'゛'))
            c = QChar(u'\u3099');
        else if (c == QChar(u'゜'))
            c = QChar(u'\u309A');
    }
    QString folded = marksJoined;
    if (const icu::Normalizer2* normalizer = widthsAndCase()) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString normalized = normalizer->normalize(toIcu(marksJoined), status);
        if (U_SUCCESS(status))
            folded = fromIcu(normalized);
    }
    for (QChar& c : folded) {
        const char16_t u = c.unicode();
        if ((u >= u'ぁ' && u <= u'ゖ') || u == u'ゝ' || u == u'ゞ')
            c = QChar(char16_t(u + 0x60));
    }
    return folded;
}

// A doubled n is ン, as typed for the kana, where the transliterator takes
// it for a doubled consonant (ッ): before a vowel or y the second n begins
// the next syllable ("konnyaku" as "kon'nyaku"), elsewhere the two are one
// ン ("genkinn" as "genkin").
QString doubledNasalsSpelt(const QString& text)
{
    QString spelt;
    spelt.reserve(text.size() + 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        spelt += text[i];
        if (text[i] != QChar(u'n') || i + 1 >= text.size() || text[i + 1] != QChar(u'n'))
            continue;
        const char16_t after = i + 2 < text.size() ? text[i + 2].unicode() : 0;
        if (isVowelLetter(after) || after == u'y')
            spelt += QChar(u'\'');
        else
            ++i;
    }
    return spelt;
}

// Latin letters (already lower case) to their katakana reading.
QString latinAsKana(const QString& text)
{
    if (!HasLatinLetter(text))
        return text;
    const icu::Transliterator* transliterator = latinToKatakana();
    if (!transliterator)
        return text;
    icu::UnicodeString reading = toIcu(doubledNasalsSpelt(text));
    transliterator->transliterate(reading);
    return fromIcu(reading);
}

// A long vowel mark, or the hyphen typed for one after a kana ("ka-do"),
// becomes the vowel of the kana before it.
QString longVowelsSpelt(QString text)
{
    for (qsizetype i = 1; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c != kLongVowelMark && c != u'-')
            continue;
        if (const char16_t vowel = vowelOf(text[i - 1].unicode()))
            text[i] = QChar(vowel);
    }
    return text;
}

QString kanaReading(const QString& text) { return longVowelsSpelt(latinAsKana(text)); }

}  // namespace

QString FoldForMatching(const QString& text) { return kanaReading(widthsCaseAndKana(text)); }

QString FoldKeepingLetters(const QString& text) { return longVowelsSpelt(widthsCaseAndKana(text)); }

bool HasLatinLetter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return isAsciiLetter(c.unicode()); });
}

TypedForms FoldTypedForMatching(const QString& typed)
{
    const QString text = widthsCaseAndKana(typed).trimmed();
    if (text.isEmpty())
        return {};
    TypedForms forms;
    if (HasLatinLetter(text))
        forms.letters = longVowelsSpelt(text);
    const char16_t last = text.back().unicode();
    if (!isAsciiLetter(last) || isVowelLetter(last)) {
        forms.readings.push_back(kanaReading(text));
        return forms;
    }
    // A consonant still waiting for its vowel: the transliterator would
    // read it alone ("daik" as ダイク), which the names being typed do not
    // begin with.
    if (last == u'n')
        forms.readings.push_back(kanaReading(text));
    for (const QChar vowel : QStringView(u"aiueo"))
        forms.readings.push_back(kanaReading(text + vowel));
    return forms;
}

}  // namespace ledger
