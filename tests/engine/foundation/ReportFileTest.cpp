// The report file both report saves write through: bytes in order, blocks
// of gathered text, and a target that is only replaced by a complete file.
#include "engine/foundation/ReportFile.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(ReportFile, WritesGatheredAndDirectBytesInOrder) {
    QTemporaryDir dir;
    const QString name = dir.filePath("r.csv");
    ReportFile f(name);
    ASSERT_TRUE(f.open());
    f.pending() = "a,b\r\n";
    f.flush(); // under a block: stays gathered
    // The target name must not appear before commit().
    EXPECT_FALSE(QFile::exists(name));
    // With the 5 bytes already gathered this exceeds one block, so the next flush has to write.
    f.pending() += QByteArray(ReportFile::kBlockBytes, 'x');
    f.flush(); // over a block: written
    EXPECT_TRUE(f.pending().isEmpty());
    f.pending() += "\n=\"1\",";
    // The direct write must send the gathered text ahead of its own bytes, or the order checked
    // below would break. The length 4 is given because the data starts with a zero byte.
    ASSERT_TRUE(f.write(QByteArray("\0\xff\r\n", 4)));
    f.pending() += "tail";
    ASSERT_TRUE(f.commit());
    EXPECT_EQ(f.error(), ReportFile::NoError);
    EXPECT_EQ(sxatest::fileBytes(name), "a,b\r\n" + QByteArray(ReportFile::kBlockBytes, 'x') + "\n=\"1\"," +
                                   QByteArray("\0\xff\r\n", 4) + "tail");
}

// Opening and committing with nothing gathered is a valid save, not an error.
TEST(ReportFile, AnEmptySaveMakesAnEmptyFile) {
    QTemporaryDir dir;
    const QString name = dir.filePath("empty.txt");
    ReportFile f(name);
    ASSERT_TRUE(f.open());
    ASSERT_TRUE(f.commit());
    EXPECT_EQ(sxatest::fileBytes(name), QByteArray());
}

TEST(ReportFile, CancelKeepsTheOlderFileAndLeavesNoOther) {
    QTemporaryDir dir;
    const QString name = dir.filePath("r.txt");
    {
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older");
    }
    {
        // The inner scope destroys the report before the folder is listed, so anything it cleans
        // up on destruction is gone by then.
        ReportFile f(name);
        ASSERT_TRUE(f.open());
        // Three blocks are more than flush() holds back, so data has really been written before
        // the cancel.
        f.pending() = QByteArray(3 * ReportFile::kBlockBytes, 'n');
        f.flush();
        ASSERT_TRUE(f.write("more"));
        f.cancel();
        EXPECT_FALSE(f.commit()); // nothing left to put in place
        EXPECT_EQ(f.error(), ReportFile::CannotWrite);
    }
    EXPECT_EQ(sxatest::fileBytes(name), "older");
    // The listing shows that the cancelled save left no partial file beside the old one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"r.txt"}));
}

TEST(ReportFile, MissingFolderCannotBeOpened) {
    QTemporaryDir dir;
    ReportFile f(dir.filePath("no/such/folder/r.csv"));
    EXPECT_FALSE(f.open());
    EXPECT_EQ(f.error(), ReportFile::CannotOpen);
    // A commit after a failed open must fail as well, instead of reporting an empty save as done.
    EXPECT_FALSE(f.commit());
    // Opening does not create missing parent folders, not even the first of them.
    EXPECT_FALSE(QFile::exists(dir.filePath("no")));
}

} // namespace
