#pragma once
// A disk that is full for one file. Within the lifetime of the guard the
// engine's own file layer writes through a write call that lets the first
// `allowedWrites` writes into that file through and refuses every later one
// as a full disk does (ENOSPC), while its log and every other file are
// written as usual. Under the write-ahead log only the copying back of the
// log writes into the file, so this is a copy that fails at once or part way.
#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace testing {

class FullDisk {
public:
    explicit FullDisk(const QString& path, int allowedWrites = 0)
    {
        struct stat st = {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            qFatal("no file to fill the disk for");
        state() = {st.st_dev, st.st_ino, allowedWrites, 0};
        sqlite3_vfs* engine = sqlite3_vfs_find("unix");
        if (!engine || !engine->xSetSystemCall)
            qFatal("the engine's file layer takes no write call");
        for (Call& c : calls()) {
            c.original = engine->xGetSystemCall(engine, c.name);
            if (c.original)
                engine->xSetSystemCall(engine, c.name, c.replacement);
        }
    }
    ~FullDisk()
    {
        sqlite3_vfs* engine = sqlite3_vfs_find("unix");
        for (Call& c : calls()) {
            if (c.original)
                engine->xSetSystemCall(engine, c.name, c.original);
            c.original = nullptr;
        }
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // The writes into the file refused so far.
    int refused() const { return state().refused; }

private:
    struct State {
        dev_t dev;
        ino_t ino;
        int allowed;
        int refused;
    };
    struct Call {
        const char* name;
        sqlite3_syscall_ptr replacement;
        sqlite3_syscall_ptr original;
    };
    static State& state()
    {
        static State s{};
        return s;
    }
    static std::array<Call, 3>& calls()
    {
        static std::array<Call, 3> c = {{
            {"pwrite", reinterpret_cast<sqlite3_syscall_ptr>(&pwriteCall), nullptr},
            {"pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&pwrite64Call), nullptr},
            {"write", reinterpret_cast<sqlite3_syscall_ptr>(&writeCall), nullptr},
        }};
        return c;
    }

    // Whether this write into `fd` is refused.
    static bool refuses(int fd)
    {
        struct stat st = {};
        State& s = state();
        if (::fstat(fd, &st) != 0 || st.st_dev != s.dev || st.st_ino != s.ino)
            return false;
        if (s.allowed > 0) {
            --s.allowed;
            return false;
        }
        ++s.refused;
        errno = ENOSPC;
        return true;
    }
    template <class F>
    static F original(size_t i)
    {
        return reinterpret_cast<F>(calls()[i].original);
    }
    static ssize_t pwriteCall(int fd, const void* b, size_t n, off_t o)
    {
        return refuses(fd) ? -1 : original<ssize_t (*)(int, const void*, size_t, off_t)>(0)(fd, b, n, o);
    }
    static ssize_t pwrite64Call(int fd, const void* b, size_t n, off_t o)
    {
        return refuses(fd) ? -1 : original<ssize_t (*)(int, const void*, size_t, off_t)>(1)(fd, b, n, o);
    }
    static ssize_t writeCall(int fd, const void* b, size_t n)
    {
        return refuses(fd) ? -1 : original<ssize_t (*)(int, const void*, size_t)>(2)(fd, b, n);
    }
};

}  // namespace testing
