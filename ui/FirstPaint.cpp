#include "FirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWindow>

#include <utility>

namespace ui {
namespace {

// Watches the window's events until its first paint, then queues the work
// behind that paint and goes.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget* window, std::function<void()> work) : QObject(window), work_(std::move(work))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::Paint && work_) {
            // Queued: the paint of the window and its children, and the
            // picture's hand-over to the screen, finish first.
            QMetaObject::invokeMethod(QCoreApplication::instance(), std::exchange(work_, {}), Qt::QueuedConnection);
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> work_;
};

}  // namespace

void afterFirstPaint(QWidget* window, std::function<void()> work)
{
    if (!window) {
        work();
        return;
    }
    // A window already on the screen has had its first paint, or has it
    // queued before this work.
    if (const QWindow* shown = window->windowHandle(); shown && shown->isExposed()) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
        return;
    }
    new FirstPaintWatch(window, std::move(work));
}

}  // namespace ui
