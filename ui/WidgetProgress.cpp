#include "WidgetProgress.h"

#include "Fonts.h"

#include <QApplication>
#include <QGuiApplication>

namespace ui {
namespace {

constexpr qint64 kShowAfterMs = 500;
constexpr qint64 kUpdateEveryMs = 100;

}  // namespace

WidgetProgress::WidgetProgress(const QString& text) : text_(text) { started_.start(); }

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
    const qint64 now = started_.elapsed();
    if (now < kShowAfterMs || now - lastShown_ < kUpdateEveryMs)
        return true;
    lastShown_ = now;
    if (!window_) {
        // The count of what is to come is not known: the bar moves to and fro.
        window_ = new QProgressDialog(text_, QStringLiteral("キャンセル"), 0, 0, QApplication::activeWindow());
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
    window_->setLabelText(text_ + QStringLiteral("\n%1 件").arg(done));
    QCoreApplication::processEvents();
    cancelled_ = window_ && window_->wasCanceled();
    return !cancelled_;
}

}  // namespace ui
