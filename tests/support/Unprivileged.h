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

class Unprivileged {
public:
    explicit Unprivileged(const QString& dir, bool writableDir = true) : dir_(QFile::encodeName(dir))
    {
        ::chmod(dir_.constData(), writableDir ? 0777 : 0555);
        if (::geteuid() == 0) {
            if (::seteuid(kNobody) != 0)
                qFatal("cannot take the uid of nobody");
            dropped_ = true;
        }
    }
    ~Unprivileged()
    {
        if (dropped_ && ::seteuid(0) != 0)
            qFatal("cannot return to uid 0");
        ::chmod(dir_.constData(), 0700);
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

private:
    QByteArray dir_;
    bool dropped_ = false;
};

// Takes write permission from a file for everyone, or gives it to everyone.
inline void makeReadOnly(const QString& path) { ::chmod(QFile::encodeName(path).constData(), 0444); }
inline void makeWritable(const QString& path) { ::chmod(QFile::encodeName(path).constData(), 0666); }

}  // namespace testing
