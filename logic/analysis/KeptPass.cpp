#include "KeptPass.h"

#include "store/Connection.h"
#include "store/DbError.h"

namespace ledger {

KeptPass::KeptPass()
    : listening_(data::ListenToChanges([this](const data::Changed& changed) {
          if (!changed.entries)
              return;
          pass_.reset();
          readStale_ = true;
      }))
{
}

KeptPass::~KeptPass()
{
    if (reading_)
        stop_->request();
    if (thread_.joinable())
        thread_.join();
}

void KeptPass::finishReading()
{
    if (!reading_)
        return;
    thread_.join();
    reading_.reset();
    const std::lock_guard<std::mutex> lock(mutex_);
    if (read_ && !readStale_) {
        pass_ = std::move(read_);
        version_ = readVersion_;
    }
    read_.reset();
}

store::Connection& KeptPass::connectionFor(const QString& file)
{
    if (!watch_ || watched_ != file) {
        watch_ = std::make_unique<data::FileVersion>(file);
        watched_ = file;
        pass_.reset();  // read before this watch's count began
    }
    return watch_->connection();
}

long long KeptPass::versionOf(const QString& file)
{
    connectionFor(file);
    return watch_->now();
}

std::shared_ptr<const data::PeriodRows::Pass> KeptPass::take(const QString& file,
                                                             const data::PeriodRows::Request& request)
{
    if (reading_ && *reading_ != request)
        stop_->request();
    finishReading();
    lookedAt_ = versionOf(file);
    if (pass_ && (version_ != lookedAt_ || pass_->request != request))
        pass_.reset();
    return pass_;
}

void KeptPass::keep(const data::PeriodRows& rows)
{
    if (auto pass = rows.pass()) {
        pass_ = std::move(pass);
        version_ = lookedAt_;
    }
}

void KeptPass::readAhead(const data::LedgerFile& file, const data::PeriodRows::Request& request,
                         const data::DateRange& ledgerRange)
{
    if ((pass_ && pass_->request == request) || (reading_ && *reading_ == request))
        return;
    if (reading_)
        stop_->request();
    finishReading();
    // Looked at before the thread's reading begins: a write committed in
    // between makes the version move at the next look, and lets the pass go.
    try {
        readVersion_ = versionOf(file.fileName);
    } catch (const store::DbError&) {
        return;  // the computation that needs the rows meets the failure
    }
    stop_ = std::make_unique<store::WorkStop>();
    readStale_ = false;
    reading_ = request;
    thread_ = std::thread([this, file, request, ledgerRange, stop = stop_.get()] {
        try {
            store::Connection db(file.fileName);
            const store::WorkStop::Watch watched(stop, db.handle());
            if (stop->requested())
                return;  // asked before the reading began, which the watch cannot cut short
            auto pass = data::PeriodRows::Pass::read(db, file.ledger(), request, ledgerRange);
            const std::lock_guard<std::mutex> lock(mutex_);
            read_ = std::move(pass);
        } catch (const store::DbError&) {
            // Stopped, or the file could not be read: the computation that
            // needs the rows reads them itself, and meets the failure there.
        }
    });
}

}  // namespace ledger
