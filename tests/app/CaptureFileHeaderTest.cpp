// The capture-file header as bytes: the writer against hand-made fixtures,
// every format version through the reader and the prober, and the files the
// reader must refuse. Fixtures: tests/fixtures/capturefile (make_fixtures.py).
#include "engine/foundation/vQDataStream.h"
#include "windows/la/LaSubWindow.h"
#include "windows/pa/PASubWindow.h"
#include "engine/capturefiles/CaptureFileFormat.h"
#include "engine/capturefiles/CaptureFileHeader.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

namespace {

using sxatest::fixturePath;
using sxatest::readFixture;

QString fx(const char* name) {
    return fixturePath(QStringLiteral("capturefile/") + name);
}

CaptureHeaderStatus readFixtureHeader(const QString& path, CaptureFileHeader* h, bool probe = false) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return CaptureHeaderStatus::Truncated;
    vQDataStream s(&f);
    return readCaptureHeader(s, f.size(), path, probe, h);
}

// The writer's bytes for a window, with the size patched as a save does.
QByteArray writtenHeader(VirtualSubWindow* w, bool compress) {
    // Declared before the QFile, so at return the file is closed first and the directory is
    // deleted after it.
    QTemporaryDir dir;
    const QString path = dir.path() + "/h.SXW";
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    {
        vQDataStream s(&f);
        EXPECT_TRUE(writeCaptureFileHeader(nullptr, s, w, 0, compress));
    }
    // Closing flushes QFile's buffer. The patch works by path and needs every byte on disk, or it
    // would store too small a length.
    f.close();
    EXPECT_TRUE(patchCaptureFileSize(nullptr, path));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

TEST(CaptureFileHeader, WriterBytesOfAnEmptyLaAndPaWindow) {
    LaSubWindow la(nullptr);
    la.protocolCode = 0x110041A;
    la.modelCode = 131;
    // Serial never set: a null string (0xFFFFFFFF), one device, no further serial.
    EXPECT_EQ(writtenHeader(&la, true), readFixture("capturefile/empty_la_v12.SXW"));

    PASubWindow pa(nullptr);
    pa.modelCode = 131;
    const QByteArray plain = writtenHeader(&pa, false);
    EXPECT_EQ(plain, readFixture("capturefile/empty_pa_v12_plain.SXW"));
    // The first word is big-endian: 0x0000800C is version 12 (0x0C) with bit 0x8000 set for an
    // uncompressed body.
    EXPECT_EQ(plain.left(4), sxatest::hexBytes("0000800c")) << "uncompressed mark";
    // Unlike the version word, the size at offset 8 has its low byte first: 0x52 is 82, the length
    // of the whole file.
    EXPECT_EQ(plain.mid(8, 8), sxatest::hexBytes("5200000000000000")) << "size little-endian";
}

TEST(CaptureFileHeader, WriterKeepsAGivenKindAndBoundsTheDeviceCount) {
    LaSubWindow la(nullptr);
    la.deviceCount = 3;
    la.deviceSerial[0] = "A1";
    la.deviceSerial[1] = "B2";
    la.deviceSerial[2] = "C3";
    // Lives outside the block because both buffers point at it: the first fills it and is closed
    // before the second reads it.
    QByteArray bytes;
    {
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        vQDataStream s(&buf);
        writeCaptureFileHeader(nullptr, s, &la, 2, false);
    }
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    vQDataStream s(&in);
    CaptureFileHeader h;
    // No file stands behind the buffer and the size was never patched, so the length is passed as
    // -1. ASSERT stops here on failure, since the fields would then mean nothing.
    ASSERT_EQ(readCaptureHeader(s, -1, "x.SXW", false, &h), CaptureHeaderStatus::Ok);
    EXPECT_EQ(h.kind, 2);
    EXPECT_EQ(h.deviceCount, 3);
    EXPECT_EQ(h.serial[2], "C3");
    // Nothing may be left over: the reader has to consume exactly what the writer produced, or
    // whatever follows the header would be read from the wrong offset.
    EXPECT_TRUE(s.atEnd());
}

// What one fixture must yield. The three flags say whether an optional field is present: in the
// table usb starts at version 4, model at 9, and software at 9 except in v09_proto2000.SXW.
struct VersionCase {
    const char* file;
    quint32 version;
    int kind;
    bool usb, model, software;
    int devices;
};

TEST(CaptureFileHeader, ReadsAndProbesEveryFormatVersion) {
    const VersionCase cases[] = {
        {"v00.SXW", 0, 1, false, false, false, 1},
        {"v01.SXW", 1, 2, false, false, false, 1},
        {"v02.SXW", 2, 1, false, false, false, 1},
        {"v03.SXW", 3, 2, false, false, false, 1},
        {"v04.SXW", 4, 1, true, false, false, 1},
        {"v05.SXW", 5, 2, true, false, false, 1},
        {"v06.SXW", 6, 1, true, false, false, 1},
        {"v07.SXW", 7, 2, true, false, false, 1},
        {"v08.SXW", 8, 1, true, false, false, 1},
        {"v09.SXW", 9, 2, true, true, true, 1},
        {"v09_proto2000.SXW", 9, 2, true, true, false, 1},
        {"v10.SXW", 10, 1, true, true, true, 1},
        {"v10_three_devices.SXW", 10, 1, true, true, true, 3},
        {"v11.SXW", 11, 2, true, true, true, 1},
        {"v12.SXW", 12, 1, true, true, true, 1},
        {"v12_uncompressed.SXW", 12, 1, true, true, true, 1},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(probeCaptureFile(fx(c.file)), c.kind);
        CaptureFileHeader h;
        // A failed ASSERT leaves the whole test, so the rows after it are not run.
        ASSERT_EQ(readFixtureHeader(fx(c.file), &h), CaptureHeaderStatus::Ok);
        EXPECT_EQ(h.version, c.version);
        EXPECT_EQ(h.kind, c.kind);
        // Below version 5 the result is false whatever the bit says. From 5 on a clear 0x8000
        // means compressed: word 0x000C expects true, 0x800C expects false.
        EXPECT_EQ(h.compressed, c.version >= 5 && !(h.versionWord & 0x8000));
        EXPECT_EQ(h.hasUsbConnection, c.usb);
        if (c.usb) {
            EXPECT_EQ(h.usbConnection, 2);
        }
        EXPECT_EQ(h.hasModelCode, c.model);
        if (c.model) {
            EXPECT_EQ(h.modelCode, 131);
        }
        EXPECT_EQ(h.hasSoftwareVersion, c.software);
        if (c.software) {
            EXPECT_EQ(h.softwareVersion, 0x00010839);
        }
        EXPECT_EQ(h.deviceCount, c.devices);
        EXPECT_FALSE(h.serial[0].isEmpty());
    }
}

// A probe result of 0 means not recognised. The prober passes on the kind it finds without a range
// check, hence 7 for bad_kind7.SXW. A stored size is refused only when it exceeds the real length;
// zero or a smaller one is accepted.
TEST(CaptureFileHeader, RefusesWhatItCannotTrust) {
    const struct {
        const char* file;
        CaptureHeaderStatus status;
        int probe; // the prober tests less: only up to the format title
    } cases[] = {
        {"bad_v13.SXW", CaptureHeaderStatus::BadVersion, 0},
        {"bad_high_bits.SXW", CaptureHeaderStatus::BadVersion, 0},
        {"bad_magic.SXW", CaptureHeaderStatus::BadMagic, 0},
        {"bad_size_larger.SXW", CaptureHeaderStatus::ShorterThanSize, 0},
        {"bad_title.SXW", CaptureHeaderStatus::BadTitle, 0},
        {"bad_content.SXW", CaptureHeaderStatus::BadContentCode, 1},
        {"bad_kind7.SXW", CaptureHeaderStatus::BadKind, 7},
        {"bad_count9.SXW", CaptureHeaderStatus::BadDeviceCount, 1},
        {"truncated.SXW", CaptureHeaderStatus::Truncated, 0},
        {"empty.SXW", CaptureHeaderStatus::Truncated, 0},
        {"random.SXW", CaptureHeaderStatus::BadVersion, 0},
        {"ok_size_zero.SXW", CaptureHeaderStatus::Ok, 1},
        {"ok_size_smaller.SXW", CaptureHeaderStatus::Ok, 1},
        {"missing.SXW", CaptureHeaderStatus::Truncated, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CaptureFileHeader h;
        // The text printed on failure belongs to the expected status, not to the one returned.
        EXPECT_EQ(readFixtureHeader(fx(c.file), &h), c.status) << captureHeaderStatusText(c.status);
        EXPECT_EQ(probeCaptureFile(fx(c.file)), c.probe);
    }
}

TEST(CaptureFileHeader, OldVersionsNeedASxwNameInAnyCase) {
    QTemporaryDir dir;
    const QByteArray bytes = readFixture("capturefile/v07_noext.bin");
    for (const char* name : {"a.sxw", "b.Sxw.bak", "c.bin"}) {
        const QString path = dir.path() + "/" + name;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        CaptureFileHeader h;
        // The match may sit anywhere in the name, not just at its end: b.Sxw.bak is accepted and
        // c.bin is refused.
        const bool sxw = QString(name).contains(".sxw", Qt::CaseInsensitive);
        EXPECT_EQ(readFixtureHeader(path, &h),
                  sxw ? CaptureHeaderStatus::Ok : CaptureHeaderStatus::NotSxwName)
            << name;
        EXPECT_EQ(probeCaptureFile(path), 1) << name; // the prober does not look at the name
    }
}

TEST(CaptureFileHeader, SizePatchWritesInPlaceAndRefusesWhatItCannotOpen) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/p.SXW";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A uniform filler makes a stray write outside bytes 8 to 15 show up in the comparisons below.
    f.write(QByteArray(40, 'x'));
    f.close();
    ASSERT_TRUE(patchCaptureFileSize(nullptr, path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray after = f.readAll();
    // An open that truncated the file would change this length.
    EXPECT_EQ(after.size(), 40);
    EXPECT_EQ(after.left(8), QByteArray(8, 'x'));
    // 40 is 0x28, stored low byte first in eight bytes.
    EXPECT_EQ(after.mid(8, 8), sxatest::hexBytes("2800000000000000"));
    EXPECT_EQ(after.mid(16), QByteArray(24, 'x'));
    // The parent directory does not exist, so the open fails even in a mode that would create a
    // missing file.
    EXPECT_FALSE(patchCaptureFileSize(nullptr, dir.path() + "/none/p.SXW"));
}

} // namespace
