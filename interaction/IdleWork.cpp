/*
 * Runs a callback from the event loop through a zero-interval, single-shot timer.
 */
#include "IdleWork.h"

namespace ui {

IdleWork::IdleWork(std::function<void()> work)
{
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, std::move(work));
}

void IdleWork::schedule()
{
    // A timer already pending is left alone, so repeated calls do not restart it.
    if (!timer_.isActive())
        timer_.start();
}

void IdleWork::cancel() { timer_.stop(); }

}  // namespace ui
