/*
 * Reports a long task from inside its own loop: the task calls advance, which opens the window
 * late, redraws it at intervals and handles waiting events there. A cancel seen at that point
 * makes this call and later ones return false. The destructor takes the window and its pointer
 * shape away.
 */
#include "WidgetProgress.h"

#include "Fonts.h"
#include "ProgramIcon.h"

#include <QApplication>
#include <QGuiApplication>

#include <algorithm>

namespace ui {
namespace {

constexpr qint64 kShowAfterMs = 500;
constexpr qint64 kUpdateEveryMs = 100;

}  // namespace

WidgetProgress::WidgetProgress(const QString& text, long long total) : text_(text), total_(total)
{
    started_.start();
}

WidgetProgress::~WidgetProgress()
{
    if (window_) {
        QGuiApplication::restoreOverrideCursor();
        delete window_;
    }
}

bool WidgetProgress::advance(long long done)
{
    if (cancelled_)
        return false;
    done_ = done;
    const qint64 now = started_.elapsed();
    // Times count from construction: after an update at 520 ms, calls before 620 ms only store the
    // count.
    if (now < kShowAfterMs || now - lastShown_ < kUpdateEveryMs)
        return true;
    lastShown_ = now;
    if (!window_) {
        showProgramIcon();
        // With no total the bar moves to and fro.
        window_ = new QProgressDialog(text_, QStringLiteral("キャンセル"), 0, static_cast<int>(total_),
                                      QApplication::activeWindow());
        window_->setWindowTitle(QStringLiteral("ルバノ"));
        window_->setFont(minchoFont(9.75));
        window_->setWindowModality(Qt::ApplicationModal);
        window_->setMinimumDuration(0);
        window_->setAutoClose(false);
        window_->setAutoReset(false);
        // The busy pointer set around the task must not hide the button's.
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        window_->show();
    }
    showDone();
    QCoreApplication::processEvents();
    // The QPointer is null if the window was deleted while events were handled; that does not
    // count as a cancel.
    cancelled_ = window_ && window_->wasCanceled();
    return !cancelled_;
}

void WidgetProgress::describe(const QString& text)
{
    text_ = text;
    if (window_)
        showDone();
}

void WidgetProgress::showDone()
{
    if (total_ > 0) {
        window_->setLabelText(text_);
        // Capped at the total, so 120 done of 100 shows 100.
        window_->setValue(static_cast<int>(std::min(done_, total_)));
    } else {
        window_->setLabelText(text_ + QStringLiteral("\n%1 件").arg(done_));
    }
}

}  // namespace ui
