#pragma once
// Texts to and from code page 932 (Shift_JIS as Windows writes it), for
// files older tools read and write. Nothing is ever replaced silently: a
// character the code page cannot hold, or bytes that are no code page 932
// text, fail the whole conversion and say where.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <variant>

namespace ledger {

// Where a conversion stopped: the index (UTF-16 units of the text, or
// bytes of the data) of the first character it could not convert.
struct CodePageStop {
    qsizetype at = 0;
};

// The bytes of `text` in code page 932, or where the first character it
// cannot hold is.
std::variant<QByteArray, CodePageStop> EncodeCodePage932(QStringView text);

// The text of `bytes` read as code page 932, or where the first byte that
// begins no character of it is.
std::variant<QString, CodePageStop> DecodeCodePage932(QByteArrayView bytes);

}  // namespace ledger
