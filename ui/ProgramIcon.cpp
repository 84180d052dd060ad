/*
 * Holds an icon path in one shared static string until it is shown.
 */
#include "ProgramIcon.h"

#include <QApplication>
#include <QIcon>

namespace ui {
namespace {

QString& namedIcon()
{
    static QString path;
    return path;
}

}  // namespace

void nameProgramIcon(const QString& path) { namedIcon() = path; }

void showProgramIcon()
{
    QString& path = namedIcon();
    if (path.isEmpty())
        return;
    QApplication::setWindowIcon(QIcon(path));
    // Later calls return early until a path is named again.
    path.clear();
}

}  // namespace ui
