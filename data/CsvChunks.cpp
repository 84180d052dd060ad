/*
 * Gathers CSV lines in one buffer and writes it out whole when it reaches the chunk size or on
 * flush. The end offset of each line is kept beside the bytes, so that a chunk that fails to
 * convert can be searched line by line. After a refused line or a failed write, add and flush do
 * nothing but return false.
 */
#include "CsvChunks.h"

#include "core/CodePage932.h"

#include <QString>

#include <variant>

namespace data {
namespace {

// Bytes gathered before they go to the file.
constexpr qsizetype kChunkBytes = 1 << 20;

std::optional<QByteArray> inCodePage932(QByteArrayView utf8)
{
    auto bytes = ledger::EncodeCodePage932(QString::fromUtf8(utf8));
    if (auto* ok = std::get_if<QByteArray>(&bytes))
        return std::move(*ok);
    return std::nullopt;
}

}  // namespace

CsvChunks::CsvChunks(QIODevice& out, CsvEncoding encoding) : out_(out), encoding_(encoding)
{
    // The line that crosses the limit is added whole before the flush, hence some room beyond it.
    chunk_.reserve(kChunkBytes + 4096);
}

bool CsvChunks::add(QByteArrayView line)
{
    if (refused_ || writeFailed_)
        return false;
    chunk_ += line;
    lineEnds_.push_back(chunk_.size());
    return chunk_.size() < kChunkBytes || flush();
}

std::optional<QByteArray> CsvChunks::encodedChunk()
{
    if (std::optional<QByteArray> whole = inCodePage932(chunk_))
        return whole;
    // Some line of the chunk cannot be held: the first such one is told.
    qsizetype begin = 0;
    for (size_t i = 0; i < lineEnds_.size(); ++i) {
        const QByteArrayView line = QByteArrayView(chunk_).sliced(begin, lineEnds_[i] - begin);
        if (!inCodePage932(line)) {
            // The index counts over the whole export: with 5000 lines in earlier chunks, the third
            // line of this one gets 5002.
            refused_ = Refused{line.toByteArray(), linesBefore_ + static_cast<long long>(i)};
            break;
        }
        begin = lineEnds_[i];
    }
    // Should each line convert alone though the chunk did not, the whole chunk is refused under
    // its first line's number, so a failure here always leaves `refused_` set.
    if (!refused_)
        refused_ = Refused{chunk_, linesBefore_};
    return std::nullopt;
}

bool CsvChunks::flush()
{
    if (refused_ || writeFailed_)
        return false;
    if (chunk_.isEmpty())
        return true;
    if (encoding_ == CsvEncoding::Utf8) {
        writeFailed_ = out_.write(chunk_) != chunk_.size();
    } else {
        const std::optional<QByteArray> bytes = encodedChunk();
        if (!bytes)
            return false;
        writeFailed_ = out_.write(*bytes) != bytes->size();
    }
    linesBefore_ += static_cast<long long>(lineEnds_.size());
    lineEnds_.clear();
    // The chunk keeps its room for the next one.
    chunk_.resize(0);
    return !writeFailed_;
}

bool CsvChunks::checkEncoding()
{
    if (refused_)
        return false;
    return encoding_ == CsvEncoding::Utf8 || chunk_.isEmpty() || encodedChunk().has_value();
}

}  // namespace data
