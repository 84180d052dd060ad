#pragma once
// File permissions as a user meets them. Tests run as root in CI, and root
// passes every permission check: within the lifetime of this guard a root
// process takes the effective uid of the unprivileged user nobody, so that
// a file without write permission cannot be written. Other users run as
// themselves. The directory given is opened to that user (traversable, and
// writable when asked), since a temporary directory is private to root.
#include <QFile>
#include <QString>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace testing {

inline constexpr uid_t kNobody = 65534;

// Asks Unprivileged to close the directory to every user but root: not even
// its entries can be looked up.
struct ClosedDir {};

class Unprivileged {
public:
    explicit Unprivileged(const QString& dir, bool writableDir = true) : Unprivileged(dir, mode_t(writableDir ? 0777 : 0555)) {}
    Unprivileged(const QString& dir, ClosedDir) : Unprivileged(dir, mode_t(0)) {}
    ~Unprivileged()
    {
        if (dropped_ && ::seteuid(0) != 0)
            qFatal("cannot return to uid 0");
        ::chmod(dir_.constData(), 0700);
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

private:
    Unprivileged(const QString& dir, mode_t mode) : dir_(QFile::encodeName(dir))
    {
        ::chmod(dir_.constData(), mode);
        if (::geteuid() == 0) {
            if (::seteuid(kNobody) != 0)
                qFatal("cannot take the uid of nobody");
            dropped_ = true;
        }
    }

    QByteArray dir_;
    bool dropped_ = false;
};

// Takes write permission from a file for everyone, or gives it to everyone.
inline void makeReadOnly(const QString& path) { ::chmod(QFile::encodeName(path).constData(), 0444); }
inline void makeWritable(const QString& path) { ::chmod(QFile::encodeName(path).constData(), 0666); }

}  // namespace testing
