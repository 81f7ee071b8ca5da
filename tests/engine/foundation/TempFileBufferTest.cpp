#include "tests/common/TestSupport.h"
#include "EnvFixture.h"

#include "engine/foundation/TempFileBuffer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

using TempFileTest = EnvFixture;

// Counter part of a temporary name; -1 when the name is not one.
qint64 counterOf(const QString& name) {
    const QRegularExpression re(QStringLiteral("^Vq%1(\\d+)\\.tmp$").arg(QCoreApplication::applicationPid()));
    const auto m = re.match(QFileInfo(name).fileName());
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

TEST_F(TempFileTest, NamesInTheTempFolder) {
    const QString temp = workDir + "Temp/";
    EXPECT_EQ(getTempFolder(), temp);
    const QString a = makeTempFileName();
    const QString b = makeTempFileName();
    EXPECT_EQ(QFileInfo(a).path() + "/", temp);
    ASSERT_GE(counterOf(a), 0) << a.toStdString();
    EXPECT_EQ(counterOf(b), counterOf(a) + 1);
    EXPECT_TRUE(QFileInfo(a).isFile()); // made at once, empty
    EXPECT_EQ(QFileInfo(a).size(), 0);

    // Names that exist are skipped, also when they are links.
    const QString base = temp + QStringLiteral("Vq%1").arg(QCoreApplication::applicationPid());
    const qint64 next = counterOf(b) + 1;
    QFile taken(base + QString::number(next) + ".tmp");
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("someone else's");
    taken.close();
    ASSERT_TRUE(QFile::link(tmp.path() + "/target", base + QString::number(next + 1) + ".tmp"));
    EXPECT_EQ(counterOf(makeTempFileName()), next + 2);
    EXPECT_EQ(sxatest::fileBytes(taken.fileName()), "someone else's");
    EXPECT_FALSE(QFile::exists(tmp.path() + "/target"));

    // A removed Temp folder comes back with the next name.
    ASSERT_TRUE(QDir(temp).removeRecursively());
    const QString c = makeTempFileName();
    EXPECT_TRUE(QFileInfo(c).isFile());
    EXPECT_EQ(QFileInfo(c).path() + "/", temp);
}

TEST_F(TempFileTest, NoWorkingDirectoryNoNames) {
    QFile::remove(settingsFile);
    ASSERT_TRUE(QDir().mkpath(settingsFile)); // the settings file cannot be had
    reloadEnvSettings();
    EXPECT_EQ(getTempFolder(), QString());
    EXPECT_EQ(makeTempFileName(), QString());
    cTempFileBuffer buf(16);
    EXPECT_TRUE(buf.hasError());
    EXPECT_FALSE(buf.append("abc", 3));
    EXPECT_FALSE(buf.append(nullptr, 0));
    EXPECT_EQ(buf.map(0), nullptr);
}

TEST_F(TempFileTest, BufferFlushesOnlyBeyondItsSize) {
    cTempFileBuffer buf(16);
    const QString name = buf.fileName();
    ASSERT_TRUE(QFile::exists(name));
    const QByteArray sixteen("0123456789abcdef");
    EXPECT_TRUE(buf.append(sixteen.constData(), 16));
    EXPECT_EQ(QFileInfo(name).size(), 0); // exactly n bytes stay buffered
    EXPECT_TRUE(buf.append("g", 1));
    EXPECT_EQ(sxatest::fileBytes(name), sixteen + "g");
    EXPECT_TRUE(buf.append("xyz", 0)); // no bytes: nothing
    EXPECT_TRUE(buf.append(nullptr, 0));
    EXPECT_EQ(sxatest::fileBytes(name), sixteen + "g" + QByteArray(1, '\0'));

    // 17 bytes + the zero: map(2) covers 9, map(0) all 18.
    ASSERT_NE(buf.map(2), nullptr);
    EXPECT_EQ(buf.mappedSize(), 9u);
    const uchar* all = buf.map(0);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(buf.mappedSize(), 18u);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(all), 18), sixteen + "g" + QByteArray(1, '\0'));

    // Filled again after removal, under the same name.
    EXPECT_TRUE(buf.unmapAndRemove());
    EXPECT_FALSE(QFile::exists(name));
    EXPECT_EQ(buf.mappedData(), nullptr);
    EXPECT_TRUE(buf.append(nullptr, 0));
    EXPECT_EQ(sxatest::fileBytes(name), QByteArray(1, '\0'));
    ASSERT_NE(buf.map(0), nullptr);
    EXPECT_EQ(buf.mappedSize(), 1u);

    buf.release();
    EXPECT_FALSE(QFile::exists(name)); // cleaned up
}

TEST_F(TempFileTest, WriteThenMapLargerThanTheBuffer) {
    QString name;
    QByteArray expected;
    {
        cTempFileBuffer buf(4096);
        name = buf.fileName();
        // 1 MiB in uneven pieces, one of them larger than the whole capacity.
        const int pieces[] = {1, 4095, 4096, 4097, 20000, 3, 8192 + 4096 + 1};
        quint32 x = 12345;
        int k = 0;
        while (expected.size() < (1 << 20)) {
            QByteArray piece(pieces[k++ % 7], '\0');
            for (char& c : piece)
                c = char((x = x * 1103515245u + 12345u) >> 24);
            expected += piece;
            ASSERT_TRUE(buf.append(piece.constData(), piece.size()));
        }
        ASSERT_TRUE(buf.append(nullptr, 0));
        expected += '\0';
        const uchar* p = buf.map(0);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(buf.mappedSize(), quint64(expected.size()));
        EXPECT_EQ(std::memcmp(p, expected.constData(), size_t(expected.size())), 0);
        EXPECT_TRUE(QFile::exists(name));
    }
    EXPECT_FALSE(QFile::exists(name)); // the destructor deletes the file
}

TEST_F(TempFileTest, FullDiskIsReported) {
    if (!QFileInfo::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    cTempFileBuffer buf(16);
    const QString own = buf.fileName();
    // The buffer's file name leads to a device that is always full; only the
    // link is ever removed.
    const QString full = tmp.path() + "/full";
    ASSERT_TRUE(QFile::link("/dev/full", full));
    buf.remapFile(0, full);
    EXPECT_FALSE(buf.hasError());
    EXPECT_TRUE(buf.append("0123456789abcdef", 16));
    EXPECT_FALSE(buf.append("more", 4));
    EXPECT_TRUE(buf.hasError());
    EXPECT_TRUE(buf.errorString().contains("failed")) << buf.errorString().toStdString();
    EXPECT_FALSE(buf.append("x", 1));
    EXPECT_FALSE(buf.append(nullptr, 0));
    buf.remapFile(0, own); // back to its own file before it is cleaned up
    EXPECT_TRUE(QFileInfo::exists("/dev/full"));
}

TEST_F(TempFileTest, RemapReadsAnotherFile) {
    const QString other = tmp.path() + "/results.bin";
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0123456789");
    f.close();
    cTempFileBuffer buf(16);
    const uchar* p = buf.remapFile(2, other);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(buf.mappedSize(), 5u);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(p), 5), "01234");
    EXPECT_EQ(buf.remapFile(0, tmp.path() + "/none"), nullptr);
    EXPECT_EQ(buf.mappedSize(), 0u);
    buf.remapFile(0, other);
}

} // namespace
