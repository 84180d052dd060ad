#include "FolderFileSystem.h"

#include "TestHookPoints.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <sys/vfs.h>

namespace store {
namespace {

// The file systems whose files other computers open too, by the magic
// number the kernel gives as their type. Every one of them either keeps
// the log's shared memory on one computer only or cannot map it at all.
constexpr std::array<std::uint32_t, 19> kSharedFileSystems = {
    0x00006969,  // NFS
    0x0000517B,  // SMB (the old client)
    0xFF534D42,  // CIFS
    0xFE534D42,  // SMB2/3
    0x5346414F,  // AFS (OpenAFS)
    0x6B414653,  // AFS (the kernel's own client)
    0x73757245,  // Coda
    0x01021997,  // 9p (also the shared folders of virtual machines)
    0x00C36400,  // Ceph
    0x0000564C,  // NCP (NetWare)
    0x0BD00BD0,  // Lustre
    0x01161970,  // GFS2 (cluster)
    0x7461636F,  // OCFS2 (cluster)
    0x47504653,  // GPFS / Spectrum Scale
    0x20030528,  // OrangeFS / PVFS2
    0x786F4256,  // VirtualBox shared folder
    0x7C7C6673,  // Parallels shared folder
    0x013111A8,  // IBRIX
    // FUSE (and fuseblk): sshfs, rclone, s3fs, GlusterFS, virtiofs and most
    // other network mounts are FUSE file systems, and the kernel does not
    // say which one lies behind. Some local disks are FUSE too (NTFS or
    // exFAT through ntfs-3g); for them the rollback journal only costs some
    // speed, while the log on a network mount taken for local would cost
    // the ledger. So a FUSE folder counts as a network one.
    0x65735546,
};

}  // namespace

FolderReach reachOfFileSystem(std::uint32_t fileSystemType)
{
    for (const std::uint32_t shared : kSharedFileSystems)
        if (shared == fileSystemType)
            return FolderReach::OtherComputers;
    return FolderReach::ThisComputer;
}

std::uint32_t fileSystemTypeOf(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QString canonical = info.canonicalFilePath();
    const QString folder = QFileInfo(canonical.isEmpty() ? info.absoluteFilePath() : canonical).absolutePath();
    struct statfs folderInfo = {};
    std::uint32_t measured = 0;
    if (::statfs(QFile::encodeName(folder).constData(), &folderInfo) == 0)
        measured = static_cast<std::uint32_t>(folderInfo.f_type);
    return hookpoints::fileSystemType(measured);
}

FolderReach folderReachOf(const QString& fileName) { return reachOfFileSystem(fileSystemTypeOf(fileName)); }

}  // namespace store
