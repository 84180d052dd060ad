#pragma once
// The folder the save dialog of an export starts in: the one a file was
// last exported to, kept in the user's settings from run to run; the
// working directory (the ledger's folder) until then.
#include <QString>

namespace ledger {

QString LastExportFolder();
// Keeps the folder of `path` for the next export.
void RememberExportFolder(const QString& path);

}  // namespace ledger
