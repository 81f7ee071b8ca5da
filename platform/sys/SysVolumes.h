#pragma once
// Mounted volumes and their kinds, in the codes drive-type queries use.
#include <QList>
#include <QString>
#include <functional>

namespace vqsys {

enum class DriveKind : int {
    Unknown = 0,
    NoRootDir = 1,
    Removable = 2,
    Fixed = 3,
    Remote = 4,
    CdRom = 5,
    RamDisk = 6,
};

struct Volume {
    QString rootPath;      // mount point, ending in "/"
    QString displayName;
    QString fileSystem;
    DriveKind kind = DriveKind::Unknown;
    bool readOnly = false;
    qint64 bytesFree = 0;
    qint64 bytesTotal = 0;
};

// Real, ready volumes (pseudo file systems such as proc or sysfs left out).
QList<Volume> mountedVolumes();

// Kind of a volume from its file system type and its device; exposed for tests.
DriveKind driveKindOf(const QString& fileSystem, const QString& device);

// Kind of the volume that holds a path; NoRootDir when no volume holds it.
DriveKind driveKindOfPath(const QString& path);

// Bytes the user may still write on the volume that holds a path; -1 when no
// volume holds it.
qint64 freeBytesOfPath(const QString& path);
// Tests put their own answer in place of the volume's; an empty function
// restores the real one.
void setFreeSpaceProvider(std::function<qint64(const QString& path)> provider);

} // namespace vqsys
