#pragma once
// The encodings a CSV export is written in.

namespace data {

enum class CsvEncoding {
    Utf8,         // UTF-8 with a byte-order mark
    CodePage932,  // Shift_JIS as Windows writes it
};

}  // namespace data
