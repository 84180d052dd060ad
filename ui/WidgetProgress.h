#pragma once
// The progress of a long task on the widget toolkit: a window with the
// task's text, a bar and "キャンセル", shown only once the task has taken
// half a second, kept up to date about ten times a second (the task's
// events are handled then, so the button can be pressed). The bar shows
// how far the task is when its total is known, and moves to and fro with
// the count of what is done under the text when it is not.
#include "interaction/Interaction.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>

namespace ui {

class WidgetProgress : public Progress {
public:
    WidgetProgress(const QString& text, long long total);
    ~WidgetProgress() override;
    bool advance(long long done) override;
    void describe(const QString& text) override;

private:
    void showDone();

    QString text_;
    long long total_ = 0;
    long long done_ = 0;
    QElapsedTimer started_;
    qint64 lastShown_ = 0;
    QPointer<QProgressDialog> window_;
    bool cancelled_ = false;
};

}  // namespace ui
