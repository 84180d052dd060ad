// ルバノ: a household account book. The program takes no arguments; its
// data is the file ルバノ.MDB in the working directory. It starts itself
// with the arguments of BackupProcess.h to copy that file as it ends.
#include "BackupProcess.h"
#include "Startup.h"

#include <QApplication>

namespace {
// The locale given to the engine when a new ledger file is created: Japanese,
// code page 932; the 16-bit build names code page 1252 instead.
#if LEDGER_PLATFORM_BITS == 16
const char* const kCreationLocale = ";LANGID=0x0411;CP=1252;COUNTRY=0";
#else
const char* const kCreationLocale = ";LANGID=0x0411;CP=932;COUNTRY=0";
#endif
}  // namespace

int main(int argc, char** argv)
{
    if (const std::optional<int> status = ledger::RunBackupProcess(argc, argv))
        return *status;
    QApplication application(argc, argv);
    return ledger::RunProgram(QString::fromLatin1(kCreationLocale));
}
