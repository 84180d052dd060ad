#pragma once
// Asks work on the file running on another thread to stop: the work looks
// at requested() between its steps, and a statement running meanwhile on a
// connection it has put under watch is interrupted, so that it fails with
// a DbError and its transaction rolls back.
#include <atomic>
#include <mutex>

struct sqlite3;

namespace store {

class WorkStop {
public:
    // May be called from any thread, before or during the work.
    void request();
    bool requested() const { return requested_.load(); }

    // The engine's handle of a connection watched for as long as the scope
    // lasts (by the thread that uses it; a stop of null watches nothing).
    class Watch {
    public:
        Watch(WorkStop* stop, sqlite3* handle);
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

    private:
        WorkStop* stop_;
    };

private:
    void watch(sqlite3* handle);
    std::atomic<bool> requested_{false};
    std::mutex mutex_;
    sqlite3* watched_ = nullptr;
};

}  // namespace store
