#include "LedgerHold.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace store {
namespace {

// The lock this program holds on its ledger's side file.
struct Held {
    int fd = -1;
    QString file;  // the side file, as an absolute path
};

Held& held()
{
    static Held h;
    return h;
}

QString absoluteHoldFile(const QString& ledgerFile) { return QFileInfo(holdFileOf(ledgerFile)).absoluteFilePath(); }

int openHoldFile(const QString& path)
{
    // Made for the user alone, as the ledger and its log are.
    int fd;
    do
        fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Sets the lock of the descriptor's open file description on the whole
// file: F_RDLCK, F_WRLCK or F_UNLCK, waiting for the others or not.
bool setLock(int fd, short type, bool wait)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // to the end of the file, however long it grows
    lock.l_pid = 0;  // as open file description locks require
    int result;
    do
        result = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
    while (result < 0 && errno == EINTR);
    return result == 0;
}

void closeFd(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

}  // namespace

QString holdFileOf(const QString& ledgerFile) { return ledgerFile + QStringLiteral("-使用中"); }

bool holdLedger(const QString& ledgerFile)
{
    releaseLedgerHold();
    const QString path = absoluteHoldFile(ledgerFile);
    const int fd = openHoldFile(path);
    if (fd < 0)
        return false;
    if (!setLock(fd, F_RDLCK, true)) {
        closeFd(fd);
        return false;
    }
    held() = {fd, path};
    return true;
}

void releaseLedgerHold()
{
    closeFd(held().fd);
    held() = {};
}

SoleHold::SoleHold(const QString& ledgerFile)
{
    const QString path = absoluteHoldFile(ledgerFile);
    if (held().fd >= 0 && held().file == path) {
        fd_ = held().fd;
    } else {
        fd_ = openHoldFile(path);
        own_ = true;
        if (fd_ < 0)
            return;
    }
    if (setLock(fd_, F_WRLCK, false))
        outcome_ = Granted;
    else
        outcome_ = errno == EAGAIN || errno == EACCES ? OthersHold : Unavailable;
}

SoleHold::~SoleHold()
{
    if (own_) {
        closeFd(fd_);
        return;
    }
    // Back to the shared lock the program holds to its end. No other
    // program can have taken one meanwhile that this would wait for: the
    // exclusive lock kept every other lock away.
    if (outcome_ == Granted)
        setLock(fd_, F_RDLCK, true);
}

}  // namespace store
