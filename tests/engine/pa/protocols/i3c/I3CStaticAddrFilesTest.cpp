// The I3C address files: their bytes for chosen addresses, and what the
// readers make of empty, oversized and malformed files.
#include "engine/pa/protocols/i3c/I3CStaticAddrFiles.h"
#include "engine/pa/protocols/i3c/cI3CParam.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(bytes.size(), f.write(bytes));
}

QByteArray toBytes(const QVector<quint8>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.constData()), v.size());
}

TEST(I3CStaticAddrFiles, CustomFileWritesCheckedAddresses) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("I3C_CustomStaticAddr.bin");
    const struct {
        const char* name;
        QList<int> addresses;
        QByteArray bytes;
    } rows[] = {
        {"two boxes", {0x08, 0x50}, QByteArray::fromHex("0850")},
        {"none checked empties the file", {}, QByteArray()},
        {"every box", {0x08, 0x09, 0x76, 0x77}, QByteArray::fromHex("08097677")},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        QString error;
        ASSERT_TRUE(i3cWriteCustomStaticAddrFile(dir.path(), r.addresses, &error)) << error.toStdString();
        EXPECT_EQ(r.bytes, readAll(path));
        // What was written reads back as the same addresses.
        EXPECT_EQ(r.bytes, toBytes(i3cCustomStaticAddresses(dir.path())));
    }
}

TEST(I3CStaticAddrFiles, CustomFileReaders) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("I3C_CustomStaticAddr.bin");
    QByteArray ten;
    for (int a = 0x10; a < 0x1A; ++a)
        ten.append(char(a));
    // Past the read limit nothing is looked at, however valid.
    QByteArray oversized(kI3CCustomStaticAddrReadLimit, char(0xFF));
    oversized.append(char(0x20));
    QByteArray oversizedValid(kI3CCustomStaticAddrReadLimit - 1, char(0x90));
    oversizedValid.append(char(0x30)).append(char(0x31));
    const struct {
        const char* name;
        bool present;
        QByteArray file;
        QByteArray below80;  // the settings page's view
        QByteArray decoder;  // bytes in 08..77
        QByteArray laDecode; // the first six of those
    } rows[] = {
        {"missing", false, {}, {}, {}, {}},
        {"empty", true, {}, {}, {}, {}},
        {"malformed", true, QByteArray::fromHex("05087A90"), QByteArray::fromHex("05087A"),
         QByteArray::fromHex("08"), QByteArray::fromHex("08")},
        {"ten valid", true, ten, ten, ten, ten.left(6)},
        {"only high bytes", true, QByteArray(50, char(0x80)), {}, {}, {}},
        {"oversized", true, oversized, {}, {}, {}},
        {"oversized, valid before the limit", true, oversizedValid, QByteArray::fromHex("30"),
         QByteArray::fromHex("30"), QByteArray::fromHex("30")},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        QFile::remove(path);
        if (r.present)
            writeFile(path, r.file);
        EXPECT_EQ(r.below80, toBytes(i3cReadCustomStaticAddrFile(dir.path())));
        EXPECT_EQ(r.decoder, toBytes(i3cCustomStaticAddresses(dir.path())));
        quint8 six[6] = {};
        const int n = i3cReadCustomStaticAddresses(dir.path(), six);
        EXPECT_EQ(r.laDecode, QByteArray(reinterpret_cast<const char*>(six), n));
    }
    // No folder is never the current one.
    EXPECT_TRUE(i3cReadCustomStaticAddrFile(QString()).isEmpty());
}

TEST(I3CStaticAddrFiles, StatAddrFileMirrorsTheBlock) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    cI3CParam param;
    I3CSettingsBlob& blob = param.blob();
    for (int i = 0; i < 32; ++i)
        blob.staticAddresses[i] = quint8(0xA0 + i);
    blob.rateIndex = 0x7F7F7F7F; // the neighbours stay out
    blob.reserved162[1] = 0x5A;
    QString error;
    ASSERT_TRUE(i3cWriteStatAddrFile(dir.path(), blob, &error)) << error.toStdString();
    QByteArray expected;
    for (int i = 0; i < 32; ++i)
        expected.append(char(0xA0 + i));
    EXPECT_EQ(expected, readAll(dir.filePath("I3C_StatAddr.bin")));
    // A new blob's zeros overwrite the earlier file whole.
    cI3CParam fresh;
    ASSERT_TRUE(i3cWriteStatAddrFile(dir.path(), fresh.blob(), &error));
    EXPECT_EQ(QByteArray(32, 0), readAll(dir.filePath("I3C_StatAddr.bin")));
}

TEST(I3CStaticAddrFiles, WriteFailuresReachTheCaller) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    cI3CParam param;
    // No folder, and a folder that does not exist: a reason, no file made.
    const QString missing = dir.filePath("no/such/folder");
    for (const QString& folder : {QString(), missing}) {
        QString error;
        EXPECT_FALSE(i3cWriteCustomStaticAddrFile(folder, {0x08}, &error));
        EXPECT_FALSE(error.isEmpty());
        error.clear();
        EXPECT_FALSE(i3cWriteStatAddrFile(folder, param.blob(), &error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_FALSE(QDir(missing).exists());
    // A failed rewrite leaves the earlier file as it was: the target is a
    // folder here, so the rename cannot replace it.
    ASSERT_TRUE(i3cWriteCustomStaticAddrFile(dir.path(), {0x08, 0x50}));
    ASSERT_TRUE(QDir(dir.path()).mkdir("I3C_StatAddr.bin"));
    EXPECT_FALSE(i3cWriteStatAddrFile(dir.path(), param.blob()));
    EXPECT_EQ(QByteArray::fromHex("0850"), readAll(dir.filePath("I3C_CustomStaticAddr.bin")));
}

} // namespace
