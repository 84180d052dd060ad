#include "CsvFile.h"

#include "CsvChunks.h"
#include "core/CsvFields.h"
#include "core/CsvRecords.h"

#include <QSaveFile>

namespace data {
namespace {

// How a message names a line the encoding cannot hold: the header by its
// names, a row as the table names it from the line's fields read back.
QString refusedLineName(const CsvTable& table, const CsvChunks::Refused& refused)
{
    if (refused.index == 0)
        return table.header.join(u',');
    const QString text = QString::fromUtf8(refused.line);
    const ledger::CsvRecords read = ledger::ReadCsvRecords(text, u',');
    if (read.error || read.records.size() != 1)
        return text.trimmed();
    return table.rowName(read.records.front().fields);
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
    bool writeFailed = encoding == CsvEncoding::Utf8 && out.write("\xEF\xBB\xBF") != 3;
    CsvChunks chunks(out, encoding);
    bool cancelled = false;
    const auto addRow = [&](QByteArrayView line) {
        if (!chunks.add(line))
            return false;
        ++result.rows;
        if (!keepGoing(result.rows)) {
            cancelled = true;
            return false;
        }
        return true;
    };
    if (!writeFailed && chunks.add(ledger::CsvLine(table.header).toUtf8())) {
        if (table.forEachLine)
            table.forEachLine(addRow);
        else
            table.forEachRow([&](const QStringList& fields) { return addRow(ledger::CsvLine(fields).toUtf8()); });
    }
    // A row the encoding cannot hold is told even when a later row was
    // cancelled: the rows are looked at in order.
    if (cancelled)
        chunks.checkEncoding();
    else if (!writeFailed)
        chunks.flush();
    writeFailed = writeFailed || chunks.writeFailed();
    if (const auto& refused = chunks.refused()) {
        result.outcome = CsvWritten::NotEncodable;
        result.detail = refusedLineName(table, *refused);
        result.rows = std::max(0LL, refused->index - 1);
    } else if (cancelled) {
        result.outcome = CsvWritten::Cancelled;
    } else if (writeFailed || !out.commit()) {
        result.outcome = CsvWritten::Failed;
        result.detail = out.errorString();
    }
    if (result.outcome != CsvWritten::Written)
        out.cancelWriting();
    return result;
}

}  // namespace data
