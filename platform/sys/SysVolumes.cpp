/*
 * Describes mounted volumes through QStorageInfo and sorts them into drive kinds. Both the full
 * listing and the single-path query pass the file system type and device to driveKindOf, which
 * reads sysfs only when those names do not settle the kind. Free space takes a separate route,
 * where a provider set by setFreeSpaceProvider replaces the real answer entirely.
 */
#include "SysVolumes.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace vqsys {

namespace {
// Matches whole names, with case. tmpfs is not in the list, so such mounts are still reported, as
// RamDisk.
bool isPseudoFs(const QString& fs) {
    static const char* const pseudo[] = {"proc",   "sysfs",     "devpts",  "cgroup",  "cgroup2", "securityfs",
                                         "pstore", "debugfs",   "tracefs", "mqueue",  "hugetlbfs",
                                         "bpf",    "configfs",  "fusectl", "binfmt_misc", "autofs",
                                         "devtmpfs", "nsfs",    "efivarfs", "rpc_pipefs", "overlay"};
    for (const char* p : pseudo)
        if (fs == QLatin1String(p))
            return true;
    return false;
}

bool blockDeviceRemovable(const QString& device) {
    // /dev/sdb1 -> /sys/block/sdb/removable
    if (!device.startsWith(QLatin1String("/dev/")))
        return false;
    // Strips the partition to reach the disk's name: "sdb1" becomes "sdb", while "nvme0n1p2" first
    // loses the 2 and then the "p", leaving "nvme0n1".
    QString name = device.mid(5);
    while (!name.isEmpty() && name.back().isDigit())
        name.chop(1);
    if (name.endsWith(QLatin1Char('p')) && name.startsWith(QLatin1String("nvme")))
        name.chop(1);
    QFile f(QStringLiteral("/sys/block/%1/removable").arg(name));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(1) == "1";
}
} // namespace

DriveKind driveKindOf(const QString& fileSystem, const QString& device) {
    const QString fs = fileSystem.toLower();
    // The order of the tests decides the kind: network and memory file systems are settled by type
    // alone, before the device name is looked at.
    if (fs.startsWith(QLatin1String("nfs")) || fs == QLatin1String("cifs") || fs == QLatin1String("smb3") ||
        fs == QLatin1String("smbfs") || fs.startsWith(QLatin1String("fuse.sshfs")) || fs == QLatin1String("9p"))
        return DriveKind::Remote;
    if (fs == QLatin1String("tmpfs") || fs == QLatin1String("ramfs"))
        return DriveKind::RamDisk;
    if (fs == QLatin1String("iso9660") || fs == QLatin1String("udf"))
        return DriveKind::CdRom;
    // Catches a disc in an optical drive whose file system is neither iso9660 nor udf.
    if (device.startsWith(QLatin1String("/dev/sr")))
        return DriveKind::CdRom;
    if (blockDeviceRemovable(device))
        return DriveKind::Removable;
    // Tested after the device, so a removable disk with no known file system type is still
    // Removable.
    if (fs.isEmpty())
        return DriveKind::Unknown;
    return DriveKind::Fixed;
}

QList<Volume> mountedVolumes() {
    QList<Volume> out;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        if (!s.isValid() || !s.isReady())
            continue;
        const QString fs = QString::fromLatin1(s.fileSystemType());
        if (isPseudoFs(fs))
            continue;
        Volume v;
        v.rootPath = s.rootPath();
        // The root "/" already ends in a slash and stays as it is; "/mnt/usb" becomes "/mnt/usb/".
        if (!v.rootPath.endsWith(QLatin1Char('/')))
            v.rootPath += QLatin1Char('/');
        v.displayName = s.displayName();
        v.fileSystem = fs;
        v.kind = driveKindOf(fs, QString::fromLatin1(s.device()));
        v.readOnly = s.isReadOnly();
        // This is the space available to the current user, which can be less than all free blocks
        // where the file system reserves some.
        v.bytesFree = s.bytesAvailable();
        v.bytesTotal = s.bytesTotal();
        out.append(v);
    }
    return out;
}

DriveKind driveKindOfPath(const QString& path) {
    QStorageInfo s(path);
    // A path that does not exist yields NoRootDir, even if its parent folder lies on a mounted
    // volume.
    if (!s.isValid() || !QFileInfo::exists(path))
        return DriveKind::NoRootDir;
    return driveKindOf(QString::fromLatin1(s.fileSystemType()), QString::fromLatin1(s.device()));
}

namespace {
std::function<qint64(const QString&)>& freeSpaceProvider() {
    // Built on first use, so a provider can be set however early the call comes.
    static std::function<qint64(const QString&)> provider;
    return provider;
}
} // namespace

qint64 freeBytesOfPath(const QString& path) {
    if (freeSpaceProvider())
        return freeSpaceProvider()(path);
    const QStorageInfo info(path);
    // Returns -1 rather than 0, so callers can tell an unavailable volume from a full one.
    if (!info.isValid() || !info.isReady())
        return -1;
    return info.bytesAvailable();
}

void setFreeSpaceProvider(std::function<qint64(const QString& path)> provider) {
    freeSpaceProvider() = std::move(provider);
}

} // namespace vqsys
