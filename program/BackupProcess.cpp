#include "BackupProcess.h"

#include "app/AutomaticBackup.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <cstring>
#include <unistd.h>

namespace ledger {

void StartBackupProcess(const QString& ledgerFile, const QString& program)
{
    const QString executable = program.isEmpty() ? QCoreApplication::applicationFilePath() : program;
    if (!QProcess::startDetached(executable, {QString::fromLatin1(kBackupArgument), ledgerFile}))
        TakeBackupAfterEnd(ledgerFile);
}

std::optional<int> RunBackupProcess(int argc, char** argv)
{
    if (argc != 3 || std::strcmp(argv[1], kBackupArgument) != 0)
        return std::nullopt;
    QCoreApplication application(argc, argv);
    // Behind whatever the user does next, the next start among it.
    if (::nice(10) == -1) {
        // Left at the normal priority.
    }
    return TakeBackupAfterEnd(QFile::decodeName(argv[2]));
}

}  // namespace ledger
