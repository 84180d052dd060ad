#pragma once
// The one notifier of what the program's writes changed in the ledger file.
//
// Every write of the program goes through a WriteGuard (WriteGuard.h),
// which notes what it changes and, once its commit has succeeded, has it
// announced here; a write that is rolled back or fails announces nothing.
// The listeners are told in the order they began to listen, on the thread
// of the write, before the write's caller goes on; what a listener throws
// reaches the write's caller, as a failure of the action.
//
// An action whose screens must follow a write at a later moment than its
// commit (after the connection closed, after the screen's own steps) holds
// the announcements with a ChangeHold and releases them there.
#include "core/Categories.h"

#include <functional>
#include <memory>

namespace data {

// What one or more committed writes changed.
struct Changed {
    bool entries = false;                                       // rows of the ledger
    ledger::ByCategory<bool> masters{false, false, false, false};  // the names of each master
    bool colourScheme = false;                                  // the row of 設定

    bool any() const;
    // Adds what `other` changed.
    void add(const Changed& other);
    bool operator==(const Changed& other) const;
};

Changed EntriesChanged();
Changed MasterChanged(ledger::MasterKind kind);
Changed ColourSchemeChanged();

// A listener's registration; the listener hears nothing more once it is gone.
class ChangeListening {
public:
    ChangeListening() = default;
    ~ChangeListening();
    ChangeListening(ChangeListening&& other) noexcept;
    ChangeListening& operator=(ChangeListening&& other) noexcept;
    ChangeListening(const ChangeListening&) = delete;
    ChangeListening& operator=(const ChangeListening&) = delete;

    struct Listener;

private:
    friend ChangeListening ListenToChanges(std::function<void(const Changed&)> listener);
    explicit ChangeListening(std::shared_ptr<Listener> listener) : listener_(std::move(listener)) {}
    void stop() noexcept;
    std::shared_ptr<Listener> listener_;
};

// Registers `listener` for every announcement from now on. A listener
// registered while an announcement is being made hears the next one.
[[nodiscard]] ChangeListening ListenToChanges(std::function<void(const Changed&)> listener);

// Announces `changed` to every listener, or keeps it for the release of the
// outermost hold while one is held. Nothing changed, nothing announced.
// Called by WriteGuard after a commit.
void Announce(const Changed& changed);

// Keeps the announcements of the writes committed while it lives until
// release(). Holds nest: only the outermost one's release announces, all
// that was held at once. A hold let go without release() (an exception
// ended the action) drops what it held, as a failed action leaves the
// screens as they are.
class ChangeHold {
public:
    ChangeHold();
    ~ChangeHold();
    ChangeHold(const ChangeHold&) = delete;
    ChangeHold& operator=(const ChangeHold&) = delete;
    // Announces what was held, when this is the outermost hold; an inner
    // one leaves it to the outer.
    void release();

private:
    bool released_ = false;
};

}  // namespace data
