#include "CsvFile.h"

#include "core/CodePage932.h"
#include "core/CsvFields.h"

#include <QSaveFile>

#include <optional>
#include <variant>

namespace data {
namespace {

// Bytes gathered before they go to the file.
constexpr qsizetype kChunkBytes = 1 << 20;

std::optional<QByteArray> encoded(const QString& line, CsvEncoding encoding)
{
    if (encoding == CsvEncoding::Utf8)
        return line.toUtf8();
    auto bytes = ledger::EncodeCodePage932(line);
    if (auto* ok = std::get_if<QByteArray>(&bytes))
        return std::move(*ok);
    return std::nullopt;
}

}  // namespace

CsvWritten WriteCsvFile(const CsvTable& table, const QString& path, CsvEncoding encoding,
                        const std::function<bool(long long rows)>& keepGoing)
{
    CsvWritten result;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        result.outcome = CsvWritten::Failed;
        result.detail = out.errorString();
        return result;
    }
    QByteArray chunk;
    chunk.reserve(kChunkBytes + 4096);
    if (encoding == CsvEncoding::Utf8)
        chunk += "\xEF\xBB\xBF";
    bool writeFailed = false;
    const auto flush = [&] {
        if (!chunk.isEmpty() && out.write(chunk) != chunk.size())
            writeFailed = true;
        chunk.clear();
    };
    const auto add = [&](const QStringList& fields, bool isRow) {
        const std::optional<QByteArray> bytes = encoded(ledger::CsvLine(fields), encoding);
        if (!bytes) {
            result.outcome = CsvWritten::NotEncodable;
            result.detail = isRow ? table.rowName(fields) : fields.join(u',');
            return false;
        }
        chunk += *bytes;
        if (chunk.size() >= kChunkBytes)
            flush();
        return !writeFailed;
    };
    if (add(table.header, false)) {
        table.forEachRow([&](const QStringList& fields) {
            if (!add(fields, true))
                return false;
            ++result.rows;
            if (!keepGoing(result.rows)) {
                result.outcome = CsvWritten::Cancelled;
                return false;
            }
            return true;
        });
    }
    if (result.outcome == CsvWritten::Written)
        flush();
    if (result.outcome == CsvWritten::Written && !writeFailed && out.commit())
        return result;
    if (result.outcome == CsvWritten::Written) {
        result.outcome = CsvWritten::Failed;
        result.detail = out.errorString();
    }
    out.cancelWriting();
    return result;
}

}  // namespace data
