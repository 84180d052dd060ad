#include "WidgetInteraction.h"

#include "Fonts.h"
#include "ProgramIcon.h"
#include "WidgetProgress.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>

#include <algorithm>
#include <QMessageBox>

namespace ui {
namespace {

bool endingFlag = false;

QMessageBox::StandardButton ask(const QString& text, bool withCancel)
{
    showProgramIcon();
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("ルバノ"), text,
                    withCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setFont(minchoFont(9.75));
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(withCancel ? QMessageBox::Cancel : QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    // A busy pointer set around the caller must not hide the box's own.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const int answer = box.exec();
    QGuiApplication::restoreOverrideCursor();
    return static_cast<QMessageBox::StandardButton>(answer);
}

// Runs a file dialog over every screen, with the arrow pointer while it is
// up; true when a file was chosen.
bool chooseIn(QFileDialog& dialog)
{
    showProgramIcon();
    dialog.setWindowModality(Qt::ApplicationModal);
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    QGuiApplication::restoreOverrideCursor();
    return chosen;
}

}  // namespace

void WidgetInteraction::message(const QString& text) { ask(text, false); }

bool WidgetInteraction::question(const QString& text) { return ask(text, true) == QMessageBox::Ok; }

void WidgetInteraction::setBusy(bool busy)
{
    if (busy) {
        if (busyDepth_++ == 0)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (busyDepth_ > 0 && --busyDepth_ == 0) {
        QGuiApplication::restoreOverrideCursor();
    }
}

std::optional<SaveChoice> WidgetInteraction::chooseSaveFile(const QString& title, const QString& folder,
                                                           const QString& proposedName, const QStringList& fileTypes)
{
    QFileDialog dialog(QApplication::activeWindow(), title, QDir(folder).filePath(proposedName));
    // The toolkit's own dialog speaks the toolkit's translation, whatever
    // the desktop's dialogs would.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(fileTypes);
    // A name typed without a suffix gets the first file type's
    // ("CSV UTF-8 (*.csv)": csv).
    const QRegularExpressionMatch suffix =
        QRegularExpression(QStringLiteral("\\(\\*\\.([^ )]+)")).match(fileTypes.value(0));
    if (suffix.hasMatch())
        dialog.setDefaultSuffix(suffix.captured(1));
    if (!chooseIn(dialog))
        return std::nullopt;
    return SaveChoice{dialog.selectedFiles().front(),
                      std::max(0, static_cast<int>(fileTypes.indexOf(dialog.selectedNameFilter())))};
}

std::optional<QString> WidgetInteraction::chooseOpenFile(const QString& title, const QString& folder,
                                                        const QStringList& fileTypes)
{
    QFileDialog dialog(QApplication::activeWindow(), title, folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(fileTypes);
    if (!chooseIn(dialog))
        return std::nullopt;
    return dialog.selectedFiles().front();
}

std::unique_ptr<Progress> WidgetInteraction::startProgress(const QString& text, long long total)
{
    return std::make_unique<WidgetProgress>(text, total);
}

void WidgetInteraction::closeProgram(int status)
{
    // Before the event loop runs, leaving it is a no-op: start-up sees the
    // request (endRequested) and returns the status without entering it.
    endingFlag = true;
    QApplication::closeAllWindows();
    QCoreApplication::exit(status);
}

bool WidgetInteraction::ending() { return endingFlag; }

}  // namespace ui
