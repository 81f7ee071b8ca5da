/*
 * Checks path text helpers and the file system helpers built around them. The text tests are pure
 * string comparisons, in which backslashes become forward slashes on every platform. The folder
 * tests work inside temporary folders that remove themselves, and they build on one another: files
 * made by earlier steps are still there later.
 */
#include "engine/foundation/PathHelpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(PathHelpers, SeparatorsAndElision) {
    EXPECT_EQ(toBackslashPath("C:\\a/b\\"), "C:/a/b/");
    // "." and "x/.." are resolved and the trailing slash is kept.
    EXPECT_EQ(toNativeDirPath("d:\\work\\.\\x\\..\\new\\"), "d:/work/new/");
    EXPECT_EQ(toNativeDirPath("/a//b/c"), "/a/b/c");
    EXPECT_EQ(withTrailingSlash("/a\\b"), "/a/b/");

    // Folders are dropped from the left after the root until the text fits.
    // "C:/.../Documents/file.sxw" has 25 characters, so it fits a limit of 25 but not 20, where
    // the 15 of "C:/.../file.sxw" remain. If the name itself is cut, the dots come on top of the
    // limit: at 5, "e.sxw" is kept and the result has 8 characters.
    const struct {
        const char* path;
        int max;
        const char* expected;
    } cases[] = {{"C:\\Users\\name\\Documents\\file.sxw", 20, "C:/.../file.sxw"},
                 {"C:\\Users\\name\\Documents\\file.sxw", 40, "C:/Users/name/Documents/file.sxw"},
                 {"C:\\Users\\name\\Documents\\file.sxw", 25, "C:/.../Documents/file.sxw"},
                 {"/home/u/a-very-long-file-name.sxw", 10, "/...-name.sxw"},
                 {"plainname.sxw", 5, "...e.sxw"}};
    for (const auto& c : cases)
        EXPECT_EQ(elidePath(c.path, c.max), c.expected) << c.path << " " << c.max;
}

TEST(PathHelpers, Folders) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString d = dir.path();
    EXPECT_TRUE(parentDirExists(d + "/file.txt"));
    EXPECT_FALSE(parentDirExists(d + "/missing/file.txt"));
    // A bare name has no folder part, which counts as no parent.
    EXPECT_FALSE(parentDirExists("file.txt"));

    EXPECT_TRUE(isFolderWritable(d + "/"));
    // The check works by creating this file, which stays behind in the folder.
    EXPECT_TRUE(QFile::exists(d + "/Test.vqr"));
    // A plain file in the place of a folder must be refused, just like a missing path.
    QFile blocker(d + "/plain");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(isFolderWritable(d + "/plain/"));
    EXPECT_FALSE(isFolderWritable(d + "/missing/"));

    // Everything inside goes, links are not followed, the folder stays.
    QTemporaryDir outside;
    QFile keep(outside.path() + "/keep.txt");
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    const QString t = d + "/Temp/";
    ASSERT_TRUE(QDir().mkpath(t + "sub/deeper"));
    QFile f(t + "sub/deeper/x.tmp");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_TRUE(QFile::link(outside.path(), t + "link"));
    EXPECT_TRUE(removeDirRecursive(t));
    EXPECT_TRUE(QDir(t).exists());
    EXPECT_TRUE(QDir(t).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    EXPECT_TRUE(QFile::exists(outside.path() + "/keep.txt"));
    EXPECT_FALSE(removeDirRecursive(d + "/missing/"));
}

TEST(PathHelpers, OpenFileUtf8) {
    QTemporaryDir dir;
    // The name holds a two-byte and a three-byte character, so it opens correctly only if the
    // bytes are read as UTF-8.
    const QByteArray path = (dir.path() + QString::fromUtf8("/M\xc3\xbc\xe6\x96\x87.txt")).toUtf8();
    FILE* f = openFileUtf8(path.constData(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("x", f);
    std::fclose(f);
    EXPECT_TRUE(QFile::exists(QString::fromUtf8(path)));
    EXPECT_EQ(openFileUtf8((dir.path() + "/none/x").toUtf8().constData(), "rb"), nullptr);
    EXPECT_EQ(openFileUtf8(nullptr, "rb"), nullptr);
}

} // namespace
