#include "Creation.h"

#include "DbConnection.h"
#include "CreationFile.h"
#include "Transaction.h"
#include "JournalMode.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace store {
namespace {

// Puts `from` under the name `to` only if nothing bears that name yet.
bool placeWithoutOverwrite(const QString& from, const QString& to, QString* error)
{
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    if (::link(src.constData(), dst.constData()) == 0) {
        ::unlink(src.constData());
        return true;
    }
    int err = errno;
    if (err != EEXIST) {
#ifdef SYS_renameat2
        // Filesystems without hard links: an atomic rename that refuses to
        // replace an existing file.
        if (::syscall(SYS_renameat2, AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), 1u) == 0)
            return true;
        err = errno;
#endif
    }
    *error = QString::fromLocal8Bit(std::strerror(err));
    return false;
}

}  // namespace

void createDatabase(const QString& fileName, const QString& locale,
                    const std::function<void(Connection&)>& fill)
{
    const QString what = QStringLiteral("%1を作成できません").arg(fileName);
    const QFileInfo target(fileName);
    if (target.exists() || target.isSymLink())
        raise(what, QStringLiteral("同じ名前のファイルが既にあります (file exists)"));

    // Locked until the end of the creation: it is closed only after the
    // connection, which must not lose its own locks on the file.
    const CreationFile temp(fileName);
    try {
        {
            Connection connection(temp.path(), Connection::CreateNew{});
            Transaction transaction(connection);
            connection.exec(QStringLiteral("CREATE TABLE db_locale ( locale TEXT ) ;"));
            connection.exec(QStringLiteral("INSERT INTO db_locale ( locale ) VALUES ( ? );"), {locale});
            fill(connection);
            transaction.commit();
            // Nobody else has the new file open: the switch cannot be refused.
            useSafeJournal(connection);
        }
        QString error;
        if (!placeWithoutOverwrite(temp.path(), target.absoluteFilePath(), &error))
            raise(what, error);
    } catch (...) {
        temp.discard();
        throw;
    }
}

}  // namespace store
