/*
 * Reads the peak memory from Linux's /proc, passes it on and ends the process.
 */
#include "ProbeReport.h"

#include <QByteArray>
#include <QFile>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace bench {
namespace {

long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A line "VmHWM: 5120 kB" gives 5120; a file without one gives -1.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

}  // namespace

void reportFirstPaint()
{
    const std::string report = std::to_string(peakKilobytes()) + "\n";
    const char* fd = std::getenv("LEDGER_PROBE_FD");
    if (fd && ::write(std::atoi(fd), report.data(), report.size()) < 0)
        std::_Exit(2);
    // _Exit skips destructors and atexit handlers, so no teardown runs.
    std::_Exit(0);
}

}  // namespace bench
