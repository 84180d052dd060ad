#include "ParallelCsvLines.h"

#include "store/MappedReads.h"

#include <QByteArray>
#include <QMutex>
#include <QScopeGuard>
#include <QThread>
#include <QWaitCondition>

#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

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
    bool go = false;               // every connection reads the same state: read the parts
    bool stop = false;             // nothing more is wanted
    bool planned = false;          // the plan has ended
    bool refused = false;          // the plan found the rows could not be read in parts
    std::vector<RowPart> parts;    // as the plan found them so far
    std::deque<std::optional<PartLines>> done;  // by part, until handed on
    size_t handedOn = 0;           // parts handed on so far
    std::exception_ptr error;      // the first failure of a thread
};

struct Work {
    const QString& fileName;
    int columns;
    NumberColumns isNumber;
    size_t workers;
    size_t partsAhead;
};

void fail(Shared& shared)
{
    QMutexLocker lock(&shared.mutex);
    if (!shared.error)
        shared.error = std::current_exception();
    shared.stop = true;
    shared.changed.wakeAll();
}

[[noreturn]] void partEndedEarly()
{
    // The parts were counted in the same state of the file: a part short
    // of its rows would leave a gap in the export.
    store::raise(QStringLiteral("書き出す行を読めません"), QStringLiteral("a part ended early"));
}

PartLines readPart(store::Cursor& rows, const RowPart& part, const Work& work)
{
    PartLines lines;
    lines.ends.reserve(static_cast<size_t>(part.rows));
    rows.start(part.values);
    for (long long skipped = 0; skipped < part.skip; ++skipped)
        if (!rows.next())
            partEndedEarly();
    while (static_cast<long long>(lines.ends.size()) < part.rows && rows.next()) {
        AppendCsvRow(lines.bytes, rows, work.columns, work.isNumber);
        lines.ends.push_back(lines.bytes.size());
    }
    rows.stop();
    if (static_cast<long long>(lines.ends.size()) < part.rows)
        partEndedEarly();
    return lines;
}

// The plan runs in a snapshot of its own, begun after the caller noted the
// file's state and before it checks that state again; each part goes to
// the workers as soon as it is found.
void runPlanner(const QString& fileName, const RowPartsPlan& plan, Shared& shared)
{
    try {
        store::Connection db(fileName);
        store::readMapped(db);
        const store::ReadTransaction snapshot(db);
        const bool found = plan(db, [&shared](RowPart part) {
            QMutexLocker lock(&shared.mutex);
            if (shared.stop)
                return false;
            shared.parts.push_back(std::move(part));
            shared.done.emplace_back();
            shared.changed.wakeAll();
            return true;
        });
        QMutexLocker lock(&shared.mutex);
        if (!found && !shared.parts.empty() && !shared.stop)
            store::raise(QStringLiteral("書き出す行を読めません"), QStringLiteral("the parts were given up"));
        shared.refused = !found;
        shared.planned = true;
        shared.changed.wakeAll();
    } catch (...) {
        fail(shared);
    }
}

// A worker reads parts w, w + workers, ... in a snapshot of its own, begun
// before the caller checks that all snapshots are of the same state, and
// keeps no more than `partsAhead` parts ahead of the one being handed on.
void runWorker(size_t w, const Work& work, Shared& shared)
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
        QString prepared;
        for (size_t p = w;; p += work.workers) {
            RowPart part;
            {
                QMutexLocker lock(&shared.mutex);
                while (!shared.stop) {
                    const bool found = p < shared.parts.size();
                    if ((!found && shared.planned) || (found && p < shared.handedOn + work.partsAhead))
                        break;
                    shared.changed.wait(&shared.mutex);
                }
                if (shared.stop || p >= shared.parts.size())
                    return;
                part = shared.parts[p];
            }
            if (!rows || prepared != part.sql) {
                rows.reset();
                rows = std::make_unique<store::Cursor>(db, part.sql);
                prepared = part.sql;
            }
            PartLines lines = readPart(*rows, part, work);
            QMutexLocker lock(&shared.mutex);
            shared.done[p] = std::move(lines);
            shared.changed.wakeAll();
        }
    } catch (...) {
        if (!counted) {
            QMutexLocker lock(&shared.mutex);
            ++shared.begun;
        }
        fail(shared);
    }
}

// The file's state as `db` sees it now, in a snapshot of its own.
long long stateNow(store::Connection& db)
{
    const store::ReadTransaction snapshot(db);
    return store::dataVersion(db);
}

}  // namespace

int DefaultPartWorkers() { return std::min(QThread::idealThreadCount(), 8); }

bool StepLinesInParts(const QString& fileName, const RowPartsPlan& plan, int columns, NumberColumns isNumber,
                      const std::function<bool(QByteArrayView line)>& line, const ParallelLines& how)
{
    if (how.workers < 2)
        return false;
    store::Connection checker(fileName);
    const long long before = stateNow(checker);

    const Work work{fileName, columns, isNumber, static_cast<size_t>(how.workers),
                    static_cast<size_t>(std::max(1, how.partsAhead))};
    Shared shared;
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
    const auto start = [&threads](auto run) {
        threads.push_back(std::unique_ptr<QThread>(QThread::create(std::move(run))));
        threads.back()->start();
    };
    start([&] { runPlanner(fileName, plan, shared); });
    for (size_t w = 0; w < work.workers; ++w)
        start([w, &work, &shared] { runWorker(w, work, shared); });

    // Every snapshot begun (the plan's with its first parts found), and the
    // plan gave at least two parts.
    {
        QMutexLocker lock(&shared.mutex);
        while (!shared.error &&
               (shared.begun < how.workers || (!shared.planned && shared.parts.size() < 2)))
            shared.changed.wait(&shared.mutex);
        if (shared.error)
            std::rethrow_exception(shared.error);
        if (shared.refused || shared.parts.size() < 2)
            return false;
    }
    // No other connection wrote the file since it was first noted: every
    // snapshot, each begun in between, is of that state.
    if (stateNow(checker) != before)
        return false;
    {
        QMutexLocker lock(&shared.mutex);
        shared.go = true;
        shared.changed.wakeAll();
    }
    for (size_t p = 0;; ++p) {
        PartLines lines;
        {
            QMutexLocker lock(&shared.mutex);
            while (!shared.error && !(p < shared.done.size() && shared.done[p]) &&
                   !(shared.planned && p >= shared.parts.size()))
                shared.changed.wait(&shared.mutex);
            if (shared.error)
                std::rethrow_exception(shared.error);
            if (p >= shared.parts.size())
                break;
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
