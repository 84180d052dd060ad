#pragma once
// The text of a CSV file as it comes from a spreadsheet, a bank or another
// account book: its encoding and its separator, each found from the bytes
// or given, and the text decoded. Nothing is ever guessed silently into
// other characters: bytes that fit none of the encodings are refused.
#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

namespace ledger {

enum class CsvEncoding {
    Utf8WithMark,  // UTF-8 after a byte-order mark (as spreadsheets write it)
    Utf8,          // UTF-8 without the mark
    CodePage932,   // Shift_JIS as Windows writes it
};

// The encoding the bytes are in: the mark, else valid UTF-8, else code page
// 932; nothing when they are none of these.
std::optional<CsvEncoding> DetectCsvEncoding(const QByteArray& bytes);

// The text of the bytes in `encoding` (a mark is dropped), or the Japanese
// message saying why they cannot be read so, with the byte where it failed.
std::variant<QString, QString> DecodeCsvText(const QByteArray& bytes, CsvEncoding encoding);

// A file's text and the encoding it was read in.
struct CsvFileText {
    CsvEncoding encoding;
    QString text;
};

// The text of a file's bytes in `encoding`, or in the one found when none
// is given; or the Japanese message saying why they cannot be read.
std::variant<CsvFileText, QString> ReadCsvFileText(const QByteArray& bytes, std::optional<CsvEncoding> encoding = {});

// The separator of the text: a tab when the first line holds a tab outside
// quotes and no comma there, else a comma.
QChar DetectCsvSeparator(const QString& text);

}  // namespace ledger
