#include "ParallelCsvLines.h"

#include "store/MappedReads.h"

#include <QByteArray>
#include <QMutex>
#include <QScopeGuard>
#include <QThread>
#include <QWaitCondition>

#include <exception>
#include <memory>

namespace data {
namespace {

// One part's lines, one after the other, and where each ends.
struct PartLines {
    QByteArray bytes;
    std::vector<qsizetype> ends;
};

// What the threads share, each field under `mutex`.
struct Shared {
    QMutex mutex;
    QWaitCondition changed;
    int begun = 0;                 // workers reading in their snapshot (or failed)
    bool go = false;               // every worker reads the same state: make the lines
    bool stop = false;             // nothing more is wanted
    size_t handedOn = 0;           // parts handed on so far
    std::vector<std::optional<PartLines>> done;
    std::exception_ptr error;      // the first failure of a worker
};

struct Work {
    const QString& fileName;
    const std::vector<RowPart>& parts;
    int columns;
    NumberColumns isNumber;
    int workers;
    size_t partsAhead;
};

PartLines readPart(store::Cursor& rows, const RowPart& part, const Work& work)
{
    PartLines lines;
    lines.ends.reserve(static_cast<size_t>(part.rows));
    rows.start(part.values);
    while (static_cast<long long>(lines.ends.size()) < part.rows && rows.next()) {
        AppendCsvRow(lines.bytes, rows, work.columns, work.isNumber);
        lines.ends.push_back(lines.bytes.size());
    }
    rows.stop();
    // The parts were counted in the same state of the file: a part short
    // of its rows would leave a gap in the export.
    if (static_cast<long long>(lines.ends.size()) < part.rows)
        store::raise(QStringLiteral("書き出す行を読めません"), QStringLiteral("a part ended early"));
    return lines;
}

// A worker reads parts w, w + workers, ... in a snapshot of its own, begun
// before the caller checks that all snapshots are of the same state, and
// keeps no more than `partsAhead` parts ahead of the one being handed on.
void runWorker(int w, const Work& work, Shared& shared)
{
    bool counted = false;
    try {
        store::Connection db(work.fileName);
        store::readMapped(db);
        const store::ReadTransaction snapshot(db);
        {
            QMutexLocker lock(&shared.mutex);
            ++shared.begun;
            counted = true;
            shared.changed.wakeAll();
            while (!shared.go && !shared.stop)
                shared.changed.wait(&shared.mutex);
            if (shared.stop)
                return;
        }
        std::unique_ptr<store::Cursor> rows;
        const QString* prepared = nullptr;
        for (size_t p = static_cast<size_t>(w); p < work.parts.size(); p += static_cast<size_t>(work.workers)) {
            {
                QMutexLocker lock(&shared.mutex);
                while (!shared.stop && p >= shared.handedOn + work.partsAhead)
                    shared.changed.wait(&shared.mutex);
                if (shared.stop)
                    return;
            }
            if (!prepared || *prepared != work.parts[p].sql) {
                rows.reset();
                rows = std::make_unique<store::Cursor>(db, work.parts[p].sql);
                prepared = &work.parts[p].sql;
            }
            PartLines lines = readPart(*rows, work.parts[p], work);
            QMutexLocker lock(&shared.mutex);
            shared.done[p] = std::move(lines);
            shared.changed.wakeAll();
        }
    } catch (...) {
        QMutexLocker lock(&shared.mutex);
        if (!shared.error)
            shared.error = std::current_exception();
        if (!counted)
            ++shared.begun;
        shared.stop = true;
        shared.changed.wakeAll();
    }
}

}  // namespace

int DefaultPartWorkers() { return std::min(QThread::idealThreadCount(), 8); }

bool StepLinesInParts(const QString& fileName, const RowPartsPlan& plan, int columns, NumberColumns isNumber,
                      const std::function<bool(QByteArrayView line)>& line, const ParallelLines& how)
{
    if (how.workers < 2)
        return false;
    store::Connection checker(fileName);
    store::readMapped(checker);
    std::optional<std::vector<RowPart>> parts;
    long long versionBefore = 0;
    {
        const store::ReadTransaction snapshot(checker);
        versionBefore = store::dataVersion(checker);
        parts = plan(checker);
    }
    if (!parts)
        return false;

    const Work work{fileName, *parts, columns, isNumber, how.workers,
                    static_cast<size_t>(std::max(1, how.partsAhead))};
    Shared shared;
    shared.done.resize(parts->size());
    std::vector<std::unique_ptr<QThread>> threads;
    const auto joinAll = qScopeGuard([&] {
        {
            QMutexLocker lock(&shared.mutex);
            shared.stop = true;
            shared.changed.wakeAll();
        }
        for (auto& t : threads)
            t->wait();
    });
    for (int w = 0; w < work.workers; ++w) {
        threads.push_back(std::unique_ptr<QThread>(QThread::create([w, &work, &shared] { runWorker(w, work, shared); })));
        threads.back()->start();
    }
    {
        QMutexLocker lock(&shared.mutex);
        while (shared.begun < work.workers)
            shared.changed.wait(&shared.mutex);
        if (shared.error)
            std::rethrow_exception(shared.error);
    }
    // No other connection wrote the file between the planning snapshot and
    // now: every worker's snapshot, begun in between, is of that state.
    {
        const store::ReadTransaction snapshot(checker);
        if (store::dataVersion(checker) != versionBefore)
            return false;
    }
    {
        QMutexLocker lock(&shared.mutex);
        shared.go = true;
        shared.changed.wakeAll();
    }
    for (size_t p = 0; p < parts->size(); ++p) {
        PartLines lines;
        {
            QMutexLocker lock(&shared.mutex);
            while (!shared.done[p] && !shared.error)
                shared.changed.wait(&shared.mutex);
            if (shared.error)
                std::rethrow_exception(shared.error);
            lines = std::move(*shared.done[p]);
            shared.done[p].reset();
            shared.handedOn = p + 1;
            shared.changed.wakeAll();
        }
        qsizetype begin = 0;
        for (const qsizetype end : lines.ends) {
            if (!line(QByteArrayView(lines.bytes).sliced(begin, end - begin)))
                return true;
            begin = end;
        }
    }
    return true;
}

}  // namespace data
