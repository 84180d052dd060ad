#include "CreationFile.h"

#include "DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store {
namespace {

const char* const kSideSuffixes[] = {"-journal", "-wal", "-shm"};

const mode_t kPrivateMode = S_IRUSR | S_IWUSR;

void removeWithSideFiles(const QString& path)
{
    for (const char* suffix : kSideSuffixes)
        QFile::remove(path + QLatin1String(suffix));
    QFile::remove(path);
}

QString temporaryName(const QString& target)
{
    return QStringLiteral(".%1.%2.new").arg(target).arg(QRandomGenerator::global()->generate64(), 0, 16);
}

// Whether the open file `fd` is still the one named `path`: a file can be
// removed by name between its opening and its locking.
bool stillNamed(int fd, const QByteArray& path)
{
    struct stat opened = {};
    struct stat named = {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// Removes a leftover temporary file and its side files, unless a creation
// holds it locked.
void removeUnlessLocked(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(fd, name))
        removeWithSideFiles(path);
    ::close(fd);
}

}  // namespace

CreationFile::CreationFile(const QString& target)
{
    const QFileInfo info(target);
    const QDir dir = info.absoluteDir();
    // A start of another instance removes an unlocked temporary file; one
    // removed in the moment between its making and its locking is made
    // afresh under another name.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const QString path = dir.filePath(temporaryName(info.fileName()));
        const QByteArray name = QFile::encodeName(path);
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kPrivateMode);
        if (fd < 0) {
            const int error = errno;
            raise(QStringLiteral("%1を作成できません").arg(target), QString::fromLocal8Bit(std::strerror(error)),
                  error == EROFS || error == EACCES ? DbFailure::ReadOnly
                  : error == ENOSPC                 ? DbFailure::DiskFull
                                                    : DbFailure::CannotOpen);
        }
        // A household's accounts are its owner's alone: readable and
        // writable by the owner only, whatever the umask took from the mode
        // (it can only take bits away, down to a file the owner cannot
        // write). The engine gives the journal, the log and its index the
        // mode of the file they belong to.
        if (::fchmod(fd, kPrivateMode) != 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(name.constData());
            raise(QStringLiteral("%1を作成できません").arg(target), QString::fromLocal8Bit(std::strerror(error)));
        }
        if (::flock(fd, LOCK_EX) == 0 && stillNamed(fd, name)) {
            path_ = path;
            fd_ = fd;
            return;
        }
        ::close(fd);
    }
    raise(QStringLiteral("%1を作成できません").arg(target), QStringLiteral("一時ファイルを確保できません"));
}

void CreationFile::discard() const { removeWithSideFiles(path_); }

CreationFile::~CreationFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

namespace {

// Removes from `dir` the leftovers of the temporary files whose name the
// pattern `name` matches.
void removeLeftovers(const QDir& dir, const QString& name)
{
    const QRegularExpression leftover(QStringLiteral("^\\.") + name +
                                      QStringLiteral("\\.[0-9a-f]+\\.new(-journal|-wal|-shm)?$"));
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = leftover.match(entry);
        if (!match.hasMatch())
            continue;
        const QString path = dir.filePath(entry);
        if (match.capturedLength(1) == 0) {
            removeUnlessLocked(path);
        } else if (!QFileInfo::exists(path.chopped(match.capturedLength(1)))) {
            // The temporary file is gone, so no creation uses its side file.
            QFile::remove(path);
        }
    }
}

}  // namespace

void removeInterruptedCreations(const QString& fileName)
{
    const QFileInfo info(fileName);
    removeLeftovers(info.absoluteDir(), QRegularExpression::escape(info.fileName()));
}

void removeInterruptedCreationsIn(const QString& folder) { removeLeftovers(QDir(folder), QStringLiteral(".+")); }

}  // namespace store
