#pragma once
// The progress of a long task on the widget toolkit: a window with the
// task's text, a bar and "キャンセル", shown only once the task has taken
// half a second, kept up to date about ten times a second (the task's
// events are handled then, so the button can be pressed).
#include "interaction/Interaction.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>

namespace ui {

class WidgetProgress : public Progress {
public:
    explicit WidgetProgress(const QString& text);
    ~WidgetProgress() override;
    bool advance(long long done) override;

private:
    QString text_;
    QElapsedTimer started_;
    qint64 lastShown_ = 0;
    QPointer<QProgressDialog> window_;
    bool cancelled_ = false;
};

}  // namespace ui
