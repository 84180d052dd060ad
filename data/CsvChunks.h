#pragma once
// The lines of a CSV export gathered in UTF-8 and written to the file a
// chunk of about a megabyte at a time, each chunk encoded as a whole: one
// conversion for thousands of lines instead of one for each. A chunk holds
// whole lines only, so a line the encoding cannot hold is found again
// among the lines of its chunk, and nothing of that chunk is written.
#include "CsvEncoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>

#include <optional>
#include <vector>

namespace data {

class CsvChunks {
public:
    CsvChunks(QIODevice& out, CsvEncoding encoding);

    // Adds one line (CR LF included); writes the chunk once it is full.
    // False once a line could not be encoded or the file not written.
    bool add(QByteArrayView line);
    // Writes the lines gathered so far; false as for add().
    bool flush();
    // Encodes the lines gathered so far without writing them, to find a
    // line the encoding cannot hold before the export stops; false when
    // there is one.
    bool checkEncoding();

    // The first line the encoding could not hold, as added, and its number
    // among all lines added (from 0).
    struct Refused {
        QByteArray line;
        long long index = 0;
    };
    const std::optional<Refused>& refused() const { return refused_; }
    bool writeFailed() const { return writeFailed_; }

private:
    std::optional<QByteArray> encodedChunk();

    QIODevice& out_;
    CsvEncoding encoding_;
    QByteArray chunk_;
    std::vector<qsizetype> lineEnds_;  // where each line of the chunk ends
    long long linesBefore_ = 0;        // lines of the chunks written before
    std::optional<Refused> refused_;
    bool writeFailed_ = false;
};

}  // namespace data
