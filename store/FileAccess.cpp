#include "FileAccess.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store {
namespace {

// Checked with the effective user, as the engine's opening is.
bool allowed(const QByteArray& path, int mode) { return ::faccessat(AT_FDCWD, path.constData(), mode, AT_EACCESS) == 0; }

// The file the engine opens: it follows a symbolic link, and makes the log
// and its index beside the file the link points to.
QString resolved(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// Every connection that uses the index holds a shared lock on its byte 128
// for as long as it has the index open (the engine's convention on this
// platform); a lock that a write lock there would conflict with means a
// program is using it. Locks of this process do not show: at start-up it
// has no connection of its own.
bool inUse(const QByteArray& index)
{
    const int fd = ::open(index.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return true;  // cannot tell: left alone
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 128;
    lock.l_len = 1;
    const bool locked = ::fcntl(fd, F_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

// The log's or its index's name as the user finds it: beside the name
// the program was given, or, when that is a link, beside its target.
QString logName(const QString& fileName, const QString& file, const char* suffix)
{
    const QString sameFolder = fileName + QLatin1String(suffix);
    return QFileInfo(fileName).isSymLink() ? file + QLatin1String(suffix) : sameFolder;
}

}  // namespace

FileLook lookAtFile(const QString& fileName)
{
    const QByteArray name = QFile::encodeName(fileName);
    struct stat info = {};
    if (::lstat(name.constData(), &info) != 0) {
        if (errno == ENOENT)
            return {FileKind::Missing, {}};
        return {FileKind::Unreadable, QString::fromLocal8Bit(std::strerror(errno))};
    }
    if (::stat(name.constData(), &info) != 0) {
        if (errno == ENOENT)
            return {FileKind::BrokenLink, {}};
        return {FileKind::Unreadable, QString::fromLocal8Bit(std::strerror(errno))};
    }
    if (S_ISDIR(info.st_mode))
        return {FileKind::Folder, {}};
    if (!S_ISREG(info.st_mode))
        return {FileKind::NotAFile, {}};
    if (info.st_size == 0)
        return {FileKind::Empty, {}};
    const QString file = resolved(fileName);
    for (const char* suffix : {"-wal", "-shm"}) {
        struct stat log = {};
        if (::lstat(QFile::encodeName(file + QLatin1String(suffix)).constData(), &log) != 0)
            continue;
        if (S_ISLNK(log.st_mode))
            return {FileKind::LinkedLog, logName(fileName, file, suffix)};
        if (!S_ISREG(log.st_mode))
            return {FileKind::LogNotAFile, logName(fileName, file, suffix)};
    }
    return {FileKind::File, {}};
}

WriteAccess writeAccess(const QString& fileName)
{
    const QString file = resolved(fileName);
    if (!allowed(QFile::encodeName(file), R_OK | W_OK))
        return WriteAccess::FileNotWritable;
    if (!allowed(QFile::encodeName(QFileInfo(file).absolutePath()), W_OK | X_OK))
        return WriteAccess::FolderNotWritable;
    return WriteAccess::Writable;
}

void removeStaleLogFiles(const QString& fileName)
{
    const QString file = resolved(fileName);
    const QByteArray index = QFile::encodeName(file + QStringLiteral("-shm"));
    const QByteArray log = QFile::encodeName(file + QStringLiteral("-wal"));
    if (!allowed(index, F_OK) || allowed(index, W_OK) || !allowed(QFile::encodeName(file), W_OK))
        return;
    struct stat logInfo = {};
    const bool logThere = ::stat(log.constData(), &logInfo) == 0;
    if (logThere && logInfo.st_size > 0)
        return;  // changes may wait in the log: neither is touched
    if (inUse(index))
        return;
    ::unlink(index.constData());
    // Nobody uses the log either; an empty one that cannot be written would
    // fail the opening in the same way.
    if (logThere && !allowed(log, W_OK))
        ::unlink(log.constData());
}

}  // namespace store
