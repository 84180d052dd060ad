/*
 * Passes announced changes to the registered listeners, at once or when the outermost hold is
 * released. One notifier holds the listeners, the number of open holds and the sum of the changes
 * held back. Announce adds to that sum while the number is above zero, so several writes under one
 * hold reach the listeners as a single Changed.
 */
#include "Changes.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace data {

// Registrations are told apart by the address of this object, so the same function registered
// twice gives two independent listeners.
struct ChangeListening::Listener {
    std::function<void(const Changed&)> hear;
};

namespace {

struct Notifier {
    std::vector<std::shared_ptr<ChangeListening::Listener>> listeners;
    int holds = 0;
    Changed held;
};

Notifier& notifier()
{
    // Made on first use, so it exists however early the first listener registers.
    static Notifier n;
    return n;
}

bool listening(const std::shared_ptr<ChangeListening::Listener>& listener)
{
    const auto& all = notifier().listeners;
    return std::find(all.begin(), all.end(), listener) != all.end();
}

void tell(const Changed& changed)
{
    // A listener may stop or start others (a screen unloaded and shown
    // again): the ones registered now hear it, unless they stopped first.
    const auto now = notifier().listeners;
    for (const auto& listener : now)
        if (listening(listener))
            listener->hear(changed);
}

}  // namespace

bool Changed::any() const
{
    return entries || colourScheme ||
           std::any_of(std::begin(ledger::kMasterKinds), std::end(ledger::kMasterKinds),
                       [this](ledger::MasterKind k) { return masters[k]; });
}

void Changed::add(const Changed& other)
{
    entries = entries || other.entries;
    colourScheme = colourScheme || other.colourScheme;
    for (ledger::MasterKind k : ledger::kMasterKinds)
        masters[k] = masters[k] || other.masters[k];
}

bool Changed::operator==(const Changed& other) const
{
    return entries == other.entries && colourScheme == other.colourScheme &&
           std::all_of(std::begin(ledger::kMasterKinds), std::end(ledger::kMasterKinds),
                       [&](ledger::MasterKind k) { return masters[k] == other.masters[k]; });
}

Changed EntriesChanged()
{
    Changed c;
    c.entries = true;
    return c;
}

Changed MasterChanged(ledger::MasterKind kind)
{
    Changed c;
    c.masters[kind] = true;
    return c;
}

Changed ColourSchemeChanged()
{
    Changed c;
    c.colourScheme = true;
    return c;
}

ChangeListening::~ChangeListening() { stop(); }

// The moved-from object is left with a null pointer, so its destructor unregisters nothing.
ChangeListening::ChangeListening(ChangeListening&& other) noexcept : listener_(std::move(other.listener_)) {}

ChangeListening& ChangeListening::operator=(ChangeListening&& other) noexcept
{
    if (this != &other) {
        // The registration held so far must leave the notifier first; otherwise its listener would
        // go on hearing changes with no owner to stop it.
        stop();
        listener_ = std::move(other.listener_);
    }
    return *this;
}

void ChangeListening::stop() noexcept
{
    if (!listener_)
        return;
    auto& all = notifier().listeners;
    all.erase(std::remove(all.begin(), all.end(), listener_), all.end());
    listener_.reset();
}

ChangeListening ListenToChanges(std::function<void(const Changed&)> listener)
{
    auto registered = std::make_shared<ChangeListening::Listener>(ChangeListening::Listener{std::move(listener)});
    notifier().listeners.push_back(registered);
    return ChangeListening(std::move(registered));
}

void Announce(const Changed& changed)
{
    if (!changed.any())
        return;
    Notifier& n = notifier();
    if (n.holds > 0) {
        // Flags are merged, not queued: an entries change followed by a master change is held as
        // one Changed with both set.
        n.held.add(changed);
        return;
    }
    tell(changed);
}

ChangeHold::ChangeHold() { ++notifier().holds; }

ChangeHold::~ChangeHold()
{
    if (released_)
        return;
    Notifier& n = notifier();
    // The sum is shared by nested holds, so it is cleared only when the last of them goes.
    if (--n.holds == 0)
        n.held = Changed();
}

void ChangeHold::release()
{
    if (released_)
        return;
    released_ = true;
    Notifier& n = notifier();
    // Let go before telling, so that the writes the listeners make are
    // told at once. An inner hold leaves what is held to the outer one.
    if (--n.holds > 0)
        return;
    // The sum is emptied before anyone is told, so a hold opened by a listener starts from nothing
    // and cannot announce these changes again.
    const Changed held = std::exchange(n.held, Changed());
    if (held.any())
        tell(held);
}

}  // namespace data
