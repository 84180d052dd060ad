/*
 * Carries a stop request to a watched SQLite connection; the mutex orders request() against the
 * start and end of a watch.
 */
#include "WorkStop.h"

#include <sqlite3.h>

namespace store {

void WorkStop::request()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    requested_ = true;
    // Still under the lock, so the watch cannot end mid-interrupt.
    if (watched_)
        sqlite3_interrupt(watched_);
}

void WorkStop::watch(sqlite3* handle)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    watched_ = handle;
    if (handle && requested_)
        sqlite3_interrupt(handle);
}

WorkStop::Watch::Watch(WorkStop* stop, sqlite3* handle) : stop_(stop)
{
    if (stop_)
        stop_->watch(handle);
}

WorkStop::Watch::~Watch()
{
    if (stop_)
        stop_->watch(nullptr);
}

}  // namespace store
