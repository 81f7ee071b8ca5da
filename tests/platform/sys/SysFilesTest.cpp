#include "platform/sys/SysFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace vqsys;

namespace {

QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

TEST(SysFiles, UniqueFileSkipsTakenNamesAndPlantedLinks) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString d = dir.path() + "/";
    writeFile(d + "Vq10.tmp", "taken");
    QFile::link(d + "elsewhere", d + "Vq11.tmp"); // dangling link planted under the next name

    int counter = 0;
    const QString name = createUniqueFile([&] { return d + QStringLiteral("Vq1%1.tmp").arg(counter++); });
    EXPECT_EQ(name, d + "Vq12.tmp");
    EXPECT_EQ(QFile(name).size(), 0);
    EXPECT_FALSE(QFile::exists(d + "elsewhere")); // the link target was never created
    QFile taken(d + "Vq10.tmp");
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), QByteArray("taken"));
}

TEST(SysFiles, UniqueFileFailsCleanlyInMissingFolder) {
    int calls = 0;
    EXPECT_TRUE(createUniqueFile([&] {
                    ++calls;
                    return QStringLiteral("/no/such/folder/Vq.tmp");
                }).isEmpty());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(createExclusiveFile(QStringLiteral("/no/such/folder/x")));
}

TEST(SysFiles, ExclusiveCreateRefusesExisting) {
    QTemporaryDir dir;
    const QString p = dir.path() + "/a";
    EXPECT_TRUE(createExclusiveFile(p));
    EXPECT_FALSE(createExclusiveFile(p));
}

TEST(SysFiles, MapsWholeFilesReadOnly) {
    QTemporaryDir dir;
    const QByteArray bytes("\x00\x01\x02hello\xff", 9);
    MappedFile m(writeFile(dir.path() + "/data.bin", bytes));
    ASSERT_TRUE(m.isOpen());
    ASSERT_EQ(m.size(), bytes.size());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(m.data()), int(m.size())), bytes);

    MappedFile moved(std::move(m));
    EXPECT_FALSE(m.isOpen());
    EXPECT_TRUE(moved.isOpen());
    EXPECT_EQ(moved.data()[3], 'h');

    MappedFile empty(writeFile(dir.path() + "/empty.bin", QByteArray()));
    EXPECT_TRUE(empty.isOpen());
    EXPECT_EQ(empty.size(), 0);
    EXPECT_EQ(empty.data(), nullptr);

    EXPECT_FALSE(MappedFile(dir.path() + "/missing").isOpen());
    EXPECT_FALSE(MappedFile(dir.path()).isOpen()); // a folder is not a file
}

} // namespace
