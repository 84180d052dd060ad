#pragma once
// The one way every screen is shown, looked up and unloaded. Each screen
// type has one slot for the whole process: the screen is made when first
// shown, dropped when unloaded, and made and loaded afresh when shown after
// that.
#include <QPointer>

namespace ui {

template <class S>
QPointer<S>& screenSlot()
{
    static QPointer<S> slot;
    return slot;
}

// Shows the screen of type S over the current one, loading it first when
// it is not loaded.
template <class S>
S& ShowScreen()
{
    QPointer<S>& slot = screenSlot<S>();
    if (!slot)
        slot = new S();
    slot->showScreen();
    return *slot;
}

// The loaded screen of type S, or nullptr.
template <class S>
S* LoadedScreen()
{
    return screenSlot<S>().data();
}

// Closes the screen of type S and lets go of its contents at once; the
// widget itself goes when the event that asked for this is over, since a
// screen often unloads itself from one of its own buttons.
template <class S>
void UnloadScreen()
{
    QPointer<S>& slot = screenSlot<S>();
    if (!slot)
        return;
    S* screen = slot.data();
    slot.clear();
    screen->unloadScreen();
    screen->deleteLater();
}

}  // namespace ui
