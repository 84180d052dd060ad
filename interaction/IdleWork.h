#pragma once
// Work put off until the program has nothing else to do: it runs once the
// events waiting when it was asked for have been handled, so a click or a
// key that is already waiting goes first. Asking again before it has run
// runs it once.
#include <QTimer>

#include <functional>

namespace ui {

class IdleWork {
public:
    explicit IdleWork(std::function<void()> work);
    IdleWork(const IdleWork&) = delete;
    IdleWork& operator=(const IdleWork&) = delete;
    void schedule();
    void cancel();

private:
    QTimer timer_;
};

}  // namespace ui
