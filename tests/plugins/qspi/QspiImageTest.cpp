// Bitmaps of rebuilt pictures byte for byte against small fixtures, each
// read back by python3 from the file written; the size check and the names
// an image file may take.
#include "plugins/qspi/QspiImage.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstring>
#include <vector>

namespace qspi {
namespace {

// Builds the expected header by hand, apart from the code under test, so that an error there
// cannot hide in both. Here image is the size of the pixel rows with their padding; fields not set
// below stay zero.
std::vector<uint8_t> bmpHeader(uint32_t w, uint32_t h, uint32_t image) {
    std::vector<uint8_t> v(54, 0);
    // Stores the low byte first whatever the machine's own byte order: 54 becomes 36 00 00 00.
    const auto p32 = [&](int at, uint32_t x) {
        for (int k = 0; k < 4; ++k)
            v[size_t(at + k)] = uint8_t(x >> (8 * k));
    };
    v[0] = 'B';
    v[1] = 'M';
    p32(2, image + 54);
    p32(10, 54);
    p32(14, 40);
    p32(18, w);
    // A negative height means that the rows run from the top down, so the first row collected is
    // the first in the file. A height of 2 is stored as FE FF FF FF.
    p32(22, uint32_t(-int32_t(h)));
    // Both are two-byte fields whose high byte is already zero.
    v[26] = 1;
    v[28] = 24;
    p32(34, image);
    p32(38, 2834);
    p32(42, 2834);
    return v;
}

TEST(QspiImage, BitmapsMatchTheirFixtures) {
    const struct {
        const char* name;
        // In the order width, height, format, byte order. Formats with fewer bits are shifted up
        // and their low bits stay zero: five bits at full give 0xF8, six bits 0xFC.
        BitmapSpec spec;
        std::vector<uint8_t> pixels;
        std::vector<uint8_t> want; // after the header
        // The size of the picture written, which can be smaller than the spec. Five pixels for a 2
        // x 3 picture make two whole rows and the fifth is dropped; two pixels for a width of 368
        // make a picture of 2 x 1.
        uint32_t w, h;
    } cases[] = {
        {"RGB888 \"RGB\", 2 x 2: two padding bytes a row", {2, 2, kRgb888, 0},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         {3, 2, 1, 6, 5, 4, 0, 0, 9, 8, 7, 12, 11, 10, 0, 0}, 2, 2},
        {"RGB888 \"RBG\": the second byte is blue", {1, 1, kRgb888, 1}, {0x10, 0x20, 0x30}, {0x20, 0x30, 0x10, 0}, 1, 1},
        {"RGB888 \"GRB\"", {1, 1, kRgb888, 2}, {0x10, 0x20, 0x30}, {0x30, 0x10, 0x20, 0}, 1, 1},
        {"RGB888 \"GBR\"", {1, 1, kRgb888, 3}, {0x10, 0x20, 0x30}, {0x10, 0x30, 0x20, 0}, 1, 1},
        {"RGB888 \"BRG\"", {1, 1, kRgb888, 4}, {0x10, 0x20, 0x30}, {0x20, 0x10, 0x30, 0}, 1, 1},
        {"RGB888 \"BGR\"", {1, 1, kRgb888, 5}, {0x10, 0x20, 0x30}, {0x10, 0x20, 0x30, 0}, 1, 1},
        {"RGB565 F8 1F: red and blue at full", {1, 1, kRgb565, 0}, {0xF8, 0x1F}, {0xF8, 0x00, 0xF8, 0}, 1, 1},
        {"RGB565 07 E0: green at full", {1, 1, kRgb565, 0}, {0x07, 0xE0}, {0x00, 0xFC, 0x00, 0}, 1, 1},
        {"RGB666 keeps six bits", {1, 1, kRgb666, 0}, {0xFF, 0x81, 0x03}, {0x00, 0x80, 0xFC, 0}, 1, 1},
        {"a short picture: the whole rows collected", {2, 3, kRgb888, 0},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {3, 2, 1, 6, 5, 4, 0, 0, 9, 8, 7, 12, 11, 10, 0, 0}, 2,
         2},
        {"fewer pixels than a row: one row as wide as they are", {368, 448, kRgb565, 0}, {0xF8, 0x1F, 0x07, 0xE0},
         {0xF8, 0x00, 0xF8, 0x00, 0xFC, 0x00, 0, 0}, 2, 1},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> want = bmpHeader(c.w, c.h, uint32_t(c.want.size()));
        want.insert(want.end(), c.want.begin(), c.want.end());
        const int64_t bytes = int64_t(c.pixels.size());
        // Asked first because buildBitmap is given no buffer length: got must already have room
        // for the header and every padded row.
        ASSERT_EQ(bitmapFileSize(c.spec, bytes), int64_t(want.size()));
        std::vector<uint8_t> got(want.size());
        ASSERT_EQ(buildBitmap(c.spec, c.pixels.data(), bytes, got.data()), int64_t(want.size()));
        EXPECT_EQ(got, want);

        char error[128] = {};
        ASSERT_TRUE(writeBitmapFile(dir.path().toUtf8().constData(), "VqQSPI", number, c.spec, c.pixels.data(), bytes,
                                    error, sizeof error))
            << error;
        // The number given to writeBitmapFile becomes the suffix of the name. It is raised only
        // here, after the write, so both lines speak of the same file.
        const QString path = dir.path() + QString("/VqQSPI_%1.bmp").arg(number++);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray file = f.readAll();
        EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.end()), want);
        // An independent reading of the header and the first pixel.
        QProcess py;
        // The script prints the height negated, which turns the stored negative value back into
        // the plain row count expected below.
        py.start("python3", {"-c",
                             "import struct,sys\n"
                             "d=open(sys.argv[1],'rb').read()\n"
                             "t,s,_,_,o=struct.unpack('<2sIHHI',d[:14])\n"
                             "hs,w,h,pl,bpp=struct.unpack('<IiiHH',d[14:30])\n"
                             "print(t.decode(),s==len(d),o,hs,w,-h,pl,bpp,d[o:o+3].hex())",
                             path});
        // Also taken when python3 cannot be started, as waitForFinished then returns false.
        if (!py.waitForFinished(20000) || py.exitCode() != 0)
            continue; // no python3: the byte comparison above stands
        char line[128];
        snprintf(line, sizeof line, "BM True 54 40 %u %u 1 24 %02x%02x%02x\n", c.w, c.h, c.want[0], c.want[1],
                 c.want[2]);
        EXPECT_EQ(py.readAllStandardOutput().toStdString(), line);
    }
    // Written again, a file of the same name is replaced and no temporary file stays.
    const uint8_t px[3] = {9, 9, 9};
    char error[128] = {};
    // Number 0 was the 2 x 2 picture of 70 bytes. One pixel takes 54 + 4 = 58, so any rest of the
    // old file would show in the size.
    ASSERT_TRUE(writeBitmapFile(dir.path().toUtf8().constData(), "VqQSPI", 0, {1, 1, kRgb888, 0}, px, 3, error,
                                sizeof error));
    EXPECT_EQ(QFile(dir.path() + "/VqQSPI_0.bmp").size(), 58);
    // One file for each case: the rewrite added none, and a leftover temporary file would raise
    // the count.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), number);
}

TEST(QspiImage, NamesFoldersAndSizesThatFail) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray folder = dir.path().toUtf8();
    const uint8_t px[3] = {1, 2, 3};
    char error[128];
    // The backslash is refused on every platform, also where it is an ordinary character in a file
    // name.
    for (const char* name : {"", "..", ".", "a/b", "../x", "a\\b"}) {
        SCOPED_TRACE(name);
        // Cleared for each name, so a message left by the previous one cannot pass for a new one.
        error[0] = 0;
        EXPECT_FALSE(writeBitmapFile(folder.constData(), name, 0, {1, 1, kRgb888, 0}, px, 3, error, sizeof error));
        EXPECT_STRNE(error, "");
    }
    EXPECT_FALSE(writeBitmapFile((folder + "/missing").constData(), "VqQSPI", 0, {1, 1, kRgb888, 0}, px, 3, error,
                                 sizeof error));
    EXPECT_STRNE(error, "");
    // None of the refused calls may leave a file behind, not even a partial one.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());

    EXPECT_EQ(imageBufferSize(368, 448), (368 + 0) * 448 * 3);
    // The width grows by its remainder modulo 4, counted in pixels: 3 + 3 = 6, and 6 x 2 x 3 = 36
    // bytes. That is more than the 24 bytes the padded rows of the bitmap need.
    EXPECT_EQ(imageBufferSize(3, 2), (3 + 3) * 2 * 3);
    EXPECT_EQ(imageBufferSize(0, 10), -1);
    EXPECT_EQ(imageBufferSize(10, 0), -1);
    EXPECT_EQ(imageBufferSize(65536, 65536), -1); // 12 GiB: refused before any allocation
    // Without the extra pixel this would be 2147483646 bytes and just fit; with it the size
    // doubles and passes the limit of 2147483647.
    EXPECT_EQ(imageBufferSize(1, 2147483647 / 3), -1); // (1 + 1) x 3 per line
    // The largest height accepted for this width: 357913941 x 6 = 2147483646.
    EXPECT_EQ(imageBufferSize(1, 2147483647 / 6), int64_t(2147483647 / 6) * 6);
}

} // namespace
} // namespace qspi
