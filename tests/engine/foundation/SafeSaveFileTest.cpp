// The file every save goes through, cut short four ways: a write that fails
// as on a full disk (the injected failure), a folder removed while the save
// runs, and a target that is a folder or a pipe. None is success, and an
// earlier file of that name stays whole wherever its folder still exists.
#include "engine/foundation/SafeSaveFile.h"
#include "tests/common/SaveCutKit.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class SafeSaveFileTest : public ::testing::Test {
protected:
    void TearDown() override { SafeSaveFile::setWriteFailHook(nullptr); }
};

TEST_F(SafeSaveFileTest, WritesWholeAndReplacesTheEarlierFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.bin");
    for (const QByteArray& content : {QByteArray("first"), QByteArray(100000, 'x')}) {
        SafeSaveFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(content), content.size());
        ASSERT_TRUE(f.commit());
        EXPECT_EQ(sxatest::fileBytes(path), content);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.bin"});
}

TEST_F(SafeSaveFileTest, SavesCutShortFailAndKeepTheEarlierFile) {
    using namespace savecut;
    const struct Case {
        const char* name;
        Mode mode;
        bool unbuffered;
    } cases[] = {
        {"disk full in the third block", DiskFull, false},
        {"disk full, unbuffered", DiskFull, true},
        {"folder removed during the save", FolderRemoved, false},
        {"target is a folder", TargetIsFolder, false},
        {"target is a pipe", TargetIsPipe, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir top;
        const QString folder = top.filePath("f");
        const QString path = folder + "/out.SXW";
        ASSERT_NO_FATAL_FAILURE(prepare(folder, path, c.mode));
        cutAfter(folder, path, c.mode, 2 * 4096);
        SafeSaveFile f(path);
        const bool opened =
            f.open(QIODevice::WriteOnly | (c.unbuffered ? QIODevice::Unbuffered : QIODevice::NotOpen));
        bool wrote = opened;
        for (int i = 0; opened && i < 8; ++i)
            wrote = f.write(QByteArray(4096, char('a' + i))) == 4096 && wrote;
        if (c.mode == TargetIsFolder || c.mode == TargetIsPipe) {
            EXPECT_FALSE(opened);
        } else {
            EXPECT_TRUE(opened);
            EXPECT_EQ(wrote, c.mode != DiskFull);
        }
        EXPECT_FALSE(f.commit());
        EXPECT_FALSE(f.errorString().isEmpty());
        switch (c.mode) {
        case DiskFull:
            EXPECT_EQ(sxatest::fileBytes(path), "earlier");
            EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"out.SXW"})
                << "no temporary file left";
            break;
        case FolderRemoved:
            EXPECT_FALSE(QFile::exists(path));
            break;
        case TargetIsPipe:
            EXPECT_EQ(f.errorString(), path + " is not a regular file");
            EXPECT_TRUE(QFileInfo(path).exists() && !QFileInfo(path).isFile()) << "the pipe stays";
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::System), QStringList{"out.SXW"});
            break;
        default:
            EXPECT_TRUE(QFileInfo(path + "/inner").isDir());
            EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList());
            break;
        }
    }
}

} // namespace
