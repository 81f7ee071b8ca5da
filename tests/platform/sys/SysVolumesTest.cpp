/*
 * Checks how file systems are sorted into drive kinds and which mounts are listed, first from a
 * fixed table, then against the machine that runs the tests. The machine-bound tests hold to
 * little: a mounted root of some size, no proc or sysfs entry, and a made-up path that must come
 * back as NoRootDir.
 */
#include "platform/sys/SysVolumes.h"

#include <gtest/gtest.h>

#include <QDir>

using vqsys::DriveKind;

namespace {

TEST(SysVolumes, KindFromFileSystemTable) {
    struct Case {
        const char* fs;
        const char* device;
        DriveKind kind;
    };
    // "NFS" shows that letter case does not matter, and udf on a loop device that the file system
    // alone can make a CdRom.
    const Case cases[] = {
        {"ext4", "/dev/vda", DriveKind::Fixed},       {"nfs4", "server:/x", DriveKind::Remote},
        {"cifs", "//host/share", DriveKind::Remote},  {"tmpfs", "tmpfs", DriveKind::RamDisk},
        {"iso9660", "/dev/sr0", DriveKind::CdRom},    {"udf", "/dev/loop0", DriveKind::CdRom},
        {"NFS", "server:/x", DriveKind::Remote},      {"", "", DriveKind::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vqsys::driveKindOf(QString::fromLatin1(c.fs), QString::fromLatin1(c.device)), c.kind) << c.fs;
}

TEST(SysVolumes, ListsTheRootVolumeWithoutPseudoFileSystems) {
    const auto vols = vqsys::mountedVolumes();
    ASSERT_FALSE(vols.isEmpty());
    bool sawRoot = false;
    for (const auto& v : vols) {
        EXPECT_TRUE(v.rootPath.endsWith('/')) << v.rootPath.toStdString();
        EXPECT_NE(v.fileSystem, QStringLiteral("proc"));
        EXPECT_NE(v.fileSystem, QStringLiteral("sysfs"));
        if (v.rootPath == QStringLiteral("/")) {
            sawRoot = true;
            EXPECT_GT(v.bytesTotal, 0);
        }
    }
    EXPECT_TRUE(sawRoot);
}

TEST(SysVolumes, KindOfPath) {
    EXPECT_NE(vqsys::driveKindOfPath(QDir::rootPath()), DriveKind::NoRootDir);
    EXPECT_EQ(vqsys::driveKindOfPath(QStringLiteral("/no/such/folder/anywhere")), DriveKind::NoRootDir);
}

} // namespace
