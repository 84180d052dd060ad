#pragma once
// The last pass over a period's rows that a computation of the analysis
// screen made, kept while the screen is open for the computations after it
// (a ranking row's click, "計算" again) over the same period: they then
// take their figures from it instead of reading the period's entries again.
// Once the screen has shown its figures, the pass can also be read ahead
// on a thread of its own, so that the first click after it finds the rows
// read.
//
// It stands for the file as it was read, so it is let go as soon as the
// file may hold other entries: when this program writes the ledger (the
// write announcements), and when anything was committed to the file since
// it was read by another connection (a step of another copy of the program,
// an undo or a redo there, a tool writing the file directly: the file's
// version), which each computation looks at before it takes the pass.
#include "data/Changes.h"
#include "data/FileVersion.h"
#include "data/LedgerFile.h"
#include "data/PeriodRows.h"
#include "store/WorkStop.h"

#include <memory>
#include <mutex>
#include <thread>

namespace ledger {

class KeptPass {
public:
    KeptPass();
    // A reading ahead still running is stopped and waited for.
    ~KeptPass();
    KeptPass(const KeptPass&) = delete;
    KeptPass& operator=(const KeptPass&) = delete;

    // The pass kept for `request`, when one is and the file `file` is
    // still as it was read (its version unchanged); otherwise none, and
    // what was kept is let go. A reading
    // ahead of `request` still running is waited for; one of another
    // period is stopped. The file's version is looked at here, before the
    // caller reads a pass of its own, which keep() then takes as of it.
    std::shared_ptr<const data::PeriodRows::Pass> take(const QString& file, const data::PeriodRows::Request& request);
    // Keeps the pass `rows` made or took, if any, as read at the version
    // the last take() looked at.
    void keep(const data::PeriodRows& rows);
    // Reads the pass over `request` of `file` on a thread of its own, with
    // the file's version looked at first, unless that pass is kept or being
    // read already. A failure of it leaves nothing kept.
    void readAhead(const data::LedgerFile& file, const data::PeriodRows::Request& request,
                   const data::DateRange& ledgerRange);
    // The connection the screen's computations over `file` work on: the
    // watch of its version, which their own writes (the work table) do not
    // move.
    store::Connection& connectionFor(const QString& file);
    // The pass kept now, if any (a reading ahead is not waited for).
    const data::PeriodRows::Pass* held() const { return pass_.get(); }

private:
    // Waits for the reading ahead, if any, and keeps what it read.
    void finishReading();
    // The version of `file` now, through the watch opened on first use.
    long long versionOf(const QString& file);

    std::shared_ptr<const data::PeriodRows::Pass> pass_;
    long long version_ = 0;     // the file's when pass_ was read
    long long lookedAt_ = 0;    // the file's at the last take()
    std::unique_ptr<data::FileVersion> watch_;
    QString watched_;
    // The reading ahead: its period, its thread, and what it found (under
    // the mutex while the thread runs).
    std::optional<data::PeriodRows::Request> reading_;
    std::thread thread_;
    std::unique_ptr<store::WorkStop> stop_;  // one for each reading
    std::mutex mutex_;
    std::shared_ptr<const data::PeriodRows::Pass> read_;
    long long readVersion_ = 0;  // looked at before the reading began
    bool readStale_ = false;  // a write was announced while it ran
    data::ChangeListening listening_;
};

}  // namespace ledger
