#pragma once
// Texts handed between Qt and ICU: both hold UTF-16, so the conversion is
// one copy of the code units. Only for the files of this folder, which
// alone link ICU.
#include <QString>

#include <unicode/unistr.h>

namespace ledger {

inline QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

inline icu::UnicodeString toIcu(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

}  // namespace ledger
