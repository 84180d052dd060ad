#include "CodePage932.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <memory>

namespace ledger {
namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// A converter that stops at the first character it cannot convert, either
// way, instead of writing a substitute.
Converter stoppingConverter()
{
    UErrorCode status = U_ZERO_ERROR;
    Converter c(ucnv_open("windows-31j", &status));
    if (U_FAILURE(status))
        return nullptr;
    ucnv_setFromUCallBack(c.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setToUCallBack(c.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    return U_FAILURE(status) ? nullptr : std::move(c);
}

}  // namespace

std::variant<QByteArray, CodePageStop> EncodeCodePage932(QStringView text)
{
    Converter c = stoppingConverter();
    if (!c)
        return CodePageStop{0};
    QByteArray out(text.size() * 2 + 1, Qt::Uninitialized);
    char* target = out.data();
    const UChar* source = reinterpret_cast<const UChar*>(text.utf16());
    const UChar* const begin = source;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_fromUnicode(c.get(), &target, out.data() + out.size(), &source, begin + text.size(), nullptr, true, &status);
    if (U_FAILURE(status)) {
        // The source stops after the character that failed: step back over
        // it (two units for a character beyond the basic plane).
        qsizetype at = source - begin;
        if (at > 0)
            --at;
        if (at > 0 && text[at].isLowSurrogate() && text[at - 1].isHighSurrogate())
            --at;
        return CodePageStop{at};
    }
    out.truncate(target - out.data());
    return out;
}

std::variant<QString, CodePageStop> DecodeCodePage932(QByteArrayView bytes)
{
    Converter c = stoppingConverter();
    if (!c)
        return CodePageStop{0};
    QString out(bytes.size() + 1, Qt::Uninitialized);
    UChar* target = reinterpret_cast<UChar*>(out.data());
    UChar* const targetBegin = target;
    const char* source = bytes.data();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_toUnicode(c.get(), &target, targetBegin + out.size(), &source, bytes.data() + bytes.size(), nullptr, true,
                   &status);
    if (U_FAILURE(status)) {
        // The bytes that failed are the converter's last invalid ones.
        char invalid[8];
        int8_t length = sizeof invalid;
        UErrorCode ignored = U_ZERO_ERROR;
        ucnv_getInvalidChars(c.get(), invalid, &length, &ignored);
        return CodePageStop{(source - bytes.data()) - length};
    }
    out.truncate(target - targetBegin);
    return out;
}

}  // namespace ledger
