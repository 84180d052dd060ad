#pragma once
// The lines of a CSV export made on several threads at once: the rows are
// read in parts, each part on a connection of its own, and the parts'
// lines are handed on in the parts' order on the calling thread, as if one
// statement had yielded them. The parts are found on a thread of their own
// while the first ones are read already. Every connection reads the same
// state of the file; when that cannot be had, nothing is handed on and the
// caller reads the rows the usual way.
#include "CsvRowLines.h"
#include "store/Connection.h"

#include <QByteArrayView>
#include <QString>
#include <QVariantList>

#include <functional>

namespace data {

// One part of the rows: the rows of a statement with its values after the
// first `skip`, `rows` of them; the parts' rows one after the other are
// the rows of the whole, in its order.
struct RowPart {
    QString sql;
    QVariantList values;
    long long skip = 0;
    long long rows = 0;
};

// Hands each part on to its second argument in order until that returns
// false; the parts are found on `db`, in the read snapshot every part is
// then read in. False before any part is handed on when the rows cannot be
// read in parts; once one is, the parts handed on hold every row.
using RowPartSink = std::function<bool(RowPart part)>;
using RowPartsPlan = std::function<bool(store::Connection& db, const RowPartSink& part)>;

// The threads that read parts by default: one for each core the system
// reports, up to eight (more only wait on the file and on the writer).
int DefaultPartWorkers();

struct ParallelLines {
    // Fewer than two reads the rows in one piece.
    int workers = DefaultPartWorkers();
    // Parts made ready ahead of the one being handed on, which bounds the
    // memory held to about that many parts' lines.
    int partsAhead = 8;
};

// Steps the parts `plan` finds in `fileName`, each row of the first
// `columns` columns made a line as AppendCsvRow makes it, each line to
// `line` in order until it returns false. False (nothing handed on) when
// fewer than two workers are asked for, `plan` found fewer than two parts
// or the file changed while the connections began reading it. An error of
// a part's read, or of the plan, is thrown on the calling thread.
bool StepLinesInParts(const QString& fileName, const RowPartsPlan& plan, int columns, NumberColumns isNumber,
                      const std::function<bool(QByteArrayView line)>& line, const ParallelLines& how = {});

}  // namespace data
