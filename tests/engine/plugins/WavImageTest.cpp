// The audio plug-ins' WAV image: header and packed samples byte for byte,
// read back by sox and libsndfile, and the file names and writes.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/WavImage.h"
#include "tests/common/LocalTimeKit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

using namespace vqplugin;

// Builds WAV images from packed samples and checks them three ways: byte for byte, through the
// files writeWavFile leaves, and through outside readers. One table of ImageCase rows feeds these
// tests, so a new row is also written to disk and read back if it is at least 8 bits wide.
// WavFileWrites points the working directory at a temporary folder and the clock at g_clockMs,
// which a test sets before it writes. The writer remembers names for the life of the process, so
// the tests use different years.
struct ImageCase {
    const char* name;
    // Raw 32-bit words. Bits above the width may be set, as in 0xFFFF8000 for a 16-bit sample, and
    // must not reach the file.
    std::vector<uint32_t> samples;
    int width, channels;
    uint32_t rate, mask;
    // How a sample fills a wider container. The 12-bit 0x800 becomes 0xF800 with SignExtend,
    // 0x8000 with LeftJustify and 0x0800 with AsIs.
    WavFit fit;
    // Header bytes 22-43 (channels to mask) and the sample bytes, in hex.
    const char* format;
    // Samples that do not fill the last frame are written all the same: four 24-bit samples in
    // three channels give 12 bytes, although a frame has 9.
    const char* data;
};

// clang-format off
const ImageCase kImageCases[] = {
    {"16-bit stereo", {0x1234, 0xABCD, 0xFFFF8000, 0x7FFF}, 16, 2, 48000, 0, WavFit::SignExtend,
     "0200 80bb0000 00ee0200 0400 1000 1600 1000 00000000", "3412cdab0080ff7f"},
    {"12-bit sign-extended", {0x800, 0xFFF, 0x7FF}, 12, 1, 8000, 0, WavFit::SignExtend,
     "0100 401f0000 803e0000 0200 1000 1600 1000 00000000", "00f8ffffff07"},
    {"12-bit left-justified", {0x800, 0x7FF}, 12, 1, 8000, 0, WavFit::LeftJustify,
     "0100 401f0000 803e0000 0200 1000 1600 1000 00000000", "0080f07f"},
    {"12-bit as it is", {0x800}, 12, 1, 8000, 0, WavFit::AsIs,
     "0100 401f0000 803e0000 0200 1000 1600 1000 00000000", "0008"},
    {"1-bit", {1, 0, 1}, 1, 1, 44100, 0, WavFit::AsIs,
     "0100 44ac0000 44ac0000 0100 0800 1600 0800 00000000", "010001"},
    {"24-bit three channels, partial frame", {0x123456, 0xABCDEF, 0x000001, 0xFF7FFFFF}, 24, 3, 1000, 0,
     WavFit::SignExtend, "0300 e8030000 28230000 0900 1800 1600 1800 00000000", "563412efcdab010000ffff7f"},
    {"20-bit in three bytes", {0x80000, 0x7FFFF}, 20, 1, 1000, 0, WavFit::SignExtend,
     "0100 e8030000 b80b0000 0300 1800 1600 1800 00000000", "0000f8ffff07"},
    {"24-bit, one sample", {0xFEDCBA}, 24, 1, 1000, 0, WavFit::SignExtend,
     "0100 e8030000 b80b0000 0300 1800 1600 1800 00000000", "badcfe"},
    {"25-bit in four bytes", {0x1000000}, 25, 1, 1000, 0, WavFit::SignExtend,
     "0100 e8030000 a00f0000 0400 2000 1600 2000 00000000", "000000ff"},
    {"32-bit stereo, odd count", {0x01020304, 0xA0B0C0D0, 0xFFFFFFFF}, 32, 2, 1000, 0, WavFit::SignExtend,
     "0200 e8030000 401f0000 0800 2000 1600 2000 00000000", "04030201d0c0b0a0ffffffff"},
    {"8-bit front pair", {0x80, 0x7F, 0x1FF}, 8, 2, 1000, kWavMaskFrontPair, WavFit::SignExtend,
     "0200 e8030000 d0070000 0200 0800 1600 0800 03000000", "807fff"},
};
// clang-format on

QByteArray le32(uint32_t v) {
    // Shifts the bytes out low end first, so the result does not depend on the byte order of the
    // machine: 60 gives 3c000000.
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    return QByteArray(b, 4).toHex();
}

QByteArray imageBytesOf(const WavImage& image) {
    return QByteArray(reinterpret_cast<const char*>(image.bytes()), int(image.size()));
}

TEST(WavImage, HeaderAndSamplesByteForByte) {
    for (const ImageCase& c : kImageCases) {
        SCOPED_TRACE(c.name);
        WavImage image;
        ASSERT_TRUE(
            image.build(c.samples.data(), c.samples.size(), c.width, c.channels, c.rate, c.mask, c.fit));
        const QByteArray b = imageBytesOf(image);
        const QByteArray data = QByteArray::fromHex(c.data);
        // The header is 68 bytes: 12 for RIFF and WAVE, 8 + 40 for the format chunk and 8 in front
        // of the data. The RIFF size leaves out its own first 8 bytes, hence data + 60 below.
        ASSERT_EQ(b.size(), 68 + data.size());
        EXPECT_EQ(wavFileSize(image.header()), 68 + data.size());
        // In order: "RIFF", the size, "WAVE", "fmt ", a chunk length of 40, the extensible format
        // tag, the row's own fields, the PCM subformat identifier, "data" and the data size. Both
        // bit fields in a row hold the container's width and not the sample's, so 12-bit samples
        // show 16.
        const QByteArray expected = "52494646" + le32(uint32_t(data.size() + 60)) +
                                    "57415645"
                                    "666d7420"
                                    "28000000" +
                                    "feff" + QByteArray(c.format).replace(" ", "") +
                                    "0100000000001000800000aa00389b71" + "64617461" +
                                    le32(uint32_t(data.size())) + c.data;
        EXPECT_EQ(b.toHex(), expected);
    }
}

TEST(WavImage, SizesAndRefusals) {
    // 1000 data bytes: RIFF size 1060, a file of 1068 bytes; a negative count is 0.
    WavHeader h = {};
    wavSetDataSize(&h, 1000);
    EXPECT_EQ(h.riffSize, 1060u);
    EXPECT_EQ(h.dataSize, 1000u);
    EXPECT_EQ(wavFileSize(&h), 1068);
    wavSetDataSize(&h, -7);
    EXPECT_EQ(h.dataSize, 0u);
    EXPECT_EQ(h.riffSize, 60u);
    // A null header is ignored by the setter and counts as a file of 0 bytes.
    wavSetDataSize(nullptr, 5);
    EXPECT_EQ(wavFileSize(nullptr), 0);

    // Widths from 1 to 32 round up to whole bytes, so 17 bits need 3. Anything outside that range
    // gives 0, which no container can have.
    const struct {
        int width;
        int expected;
    } containers[] = {{0, 0},  {1, 1},  {8, 1},  {9, 2},  {16, 2}, {17, 3},
                      {24, 3}, {25, 4}, {32, 4}, {33, 0}, {-4, 0}};
    for (const auto& c : containers)
        EXPECT_EQ(wavContainerBytes(c.width), c.expected) << c.width;

    // Each call below spoils one argument: the count, the sample pointer, the width at both ends,
    // the channels, then the rate. A refused build leaves the image empty.
    const uint32_t one = 1;
    WavImage image;
    EXPECT_FALSE(image.build(&one, 0, 16, 1, 8000, 0, WavFit::AsIs));
    EXPECT_FALSE(image.build(nullptr, 1, 16, 1, 8000, 0, WavFit::AsIs));
    EXPECT_FALSE(image.build(&one, 1, 0, 1, 8000, 0, WavFit::AsIs));
    EXPECT_FALSE(image.build(&one, 1, 33, 1, 8000, 0, WavFit::AsIs));
    EXPECT_FALSE(image.build(&one, 1, 16, 0, 8000, 0, WavFit::AsIs));
    EXPECT_FALSE(image.build(&one, 1, 16, 1, 0, 0, WavFit::AsIs));
    EXPECT_TRUE(image.isEmpty());
    EXPECT_EQ(image.size(), 0);
}

// A global because setWavClock takes a plain function, which cannot carry a test's own value.
int64_t g_clockMs = 0;
int64_t testClock() {
    return g_clockMs;
}

class WavFileWrites : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The trailing slash belongs to the setting: expected paths are formed as the folder text
        // followed directly by the file name.
        m_wd = QDir(m_dir.path()).absolutePath().toStdString() + "/";
        setMsgInfo(VQ_MSG_WORKING_DIRECTORY, m_wd.c_str());
        setWavClock(testClock);
    }
    void TearDown() override {
        // The clock and the message store belong to the process. Without this, later tests would
        // run with a fixed time and a folder that has been deleted.
        setWavClock(nullptr);
        resetMsgStore();
    }
    WavImage image(const ImageCase& c) {
        WavImage i;
        // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and cannot be used
        // in a function that returns one.
        EXPECT_TRUE(i.build(c.samples.data(), c.samples.size(), c.width, c.channels, c.rate, c.mask, c.fit));
        return i;
    }
    // Lists plain files only, so subfolders made by a test do not count.
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files); }
    QTemporaryDir m_dir;
    std::string m_wd;
};

TEST_F(WavFileWrites, NamesTakeTheClockAndTheNextFreeMillisecond) {
    // Each test's names lie in a year of their own: this process remembers
    // every name it wrote.
    const WavImage img = image(kImageCases[0]);
    char path[512];
    // The order of the rows matters: the second gets 46 because the first has taken 45. The
    // milliseconds are not padded, and the search for a free one carries into the seconds, so a
    // second file at 02_999 becomes 03_0.
    const struct {
        int64_t ms;
        const char* prefix;
        const char* expected;
    } cases[] = {
        {testkit::localMs(2024, 3, 7, 9, 5, 7, 45), "TDM_", "TDM_20240307_090507_45.WAV"},
        {testkit::localMs(2024, 3, 7, 9, 5, 7, 45), "TDM_", "TDM_20240307_090507_46.WAV"}, // written already
        {testkit::localMs(2024, 3, 7, 9, 15, 2, 37), "PCM_", "PCM_20240307_091502_37.WAV"},
        {testkit::localMs(2024, 3, 7, 9, 15, 2, 999), "PCM_", "PCM_20240307_091502_999.WAV"},
        {testkit::localMs(2024, 3, 7, 9, 15, 2, 999), "PCM_", "PCM_20240307_091503_0.WAV"},
        {testkit::localMs(2024, 12, 31, 23, 59, 59, 5), "", "20241231_235959_5.WAV"},
    };
    for (const auto& c : cases) {
        g_clockMs = c.ms;
        ASSERT_EQ(writeWavFile(img, c.prefix, path, sizeof path), WavWrite::Written);
        EXPECT_EQ(std::string(path), m_wd + c.expected);
        QFile f(QString::fromUtf8(path));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), imageBytesOf(img));
    }
    EXPECT_EQ(files().size(), int(std::size(cases))); // no temporary file left
}

TEST_F(WavFileWrites, AnOlderFileIsReplacedWhole) {
    g_clockMs = testkit::localMs(2025, 1, 2, 3, 4, 5, 6);
    const std::string name = m_wd + "I2s_20250102_030405_6.WAV";
    {
        // The inner scope closes the file, so its contents are flushed before the writer replaces
        // it.
        QFile old(QString::fromStdString(name));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // 5000 bytes against an image of 68 + 6 = 74. Writing over the old file without cutting it
        // would leave a tail, and the comparison below would fail. The name is reused although the
        // file exists, since this process has not written it.
        old.write(QByteArray(5000, 'x'));
    }
    const WavImage img = image(kImageCases[1]);
    char path[512];
    ASSERT_EQ(writeWavFile(img, "I2s_", path, sizeof path), WavWrite::Written);
    EXPECT_EQ(std::string(path), name);
    QFile f(QString::fromStdString(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), imageBytesOf(img));
}

TEST_F(WavFileWrites, FailuresNameTheFileAndLeaveNothing) {
    g_clockMs = testkit::localMs(2026, 6, 1, 12, 0, 0, 0);
    const WavImage img = image(kImageCases[0]);
    char path[512];

    // A folder that does not exist: no file can be created.
    const std::string gone = m_wd + "missing/";
    setMsgInfo(VQ_MSG_WORKING_DIRECTORY, gone.c_str());
    EXPECT_EQ(writeWavFile(img, "PDM_", path, sizeof path), WavWrite::CannotCreate);
    // The path is filled in on failure too, so the caller can name the file in a message.
    EXPECT_EQ(std::string(path), gone + "PDM_20260601_120000_0.WAV");

    // 259 characters at most: 234 of folder leave 25 for the name.
    const std::string deep = m_wd + std::string(233 - m_wd.size(), 'd') + "/";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(deep)));
    setMsgInfo(VQ_MSG_WORKING_DIRECTORY, deep.c_str());
    g_clockMs = testkit::localMs(2026, 6, 1, 12, 0, 1, 5);
    EXPECT_EQ(writeWavFile(img, "PCM_", path, sizeof path), WavWrite::Written); // 25: fits
    EXPECT_EQ(strlen(path), 259u);
    g_clockMs = testkit::localMs(2026, 6, 1, 12, 0, 1, 50);
    // Two digits of milliseconds make the name 26 characters and the path 260, one over the limit.
    // The path still comes back uncut.
    EXPECT_EQ(writeWavFile(img, "PCM_", path, sizeof path), WavWrite::NameTooLong);
    EXPECT_EQ(std::string(path), deep + "PCM_20260601_120001_50.WAV");
    EXPECT_EQ(QDir(QString::fromStdString(deep)).entryList(QDir::Files).size(), 1);

    const WavImage empty;
    EXPECT_EQ(writeWavFile(empty, "PCM_", path, sizeof path), WavWrite::NothingToWrite);
    // Neither the refused writes nor the empty image left anything in the top folder; the one file
    // written lies in the deep subfolder.
    EXPECT_TRUE(files().isEmpty());
}

// The python3 of the system, whose Debian packages the tests use.
const char kSystemPython[] = "/usr/bin/python3";

// What a reader of 32-bit integers gets for a stored sample of B bytes:
// libsndfile scales to the full range, and 8-bit WAV samples are unsigned.
int32_t readBack(uint32_t packed, int b) {
    // 0x80 is the middle of the unsigned range and reads as 0, 0x7F as -1 * 2^24. The subtraction
    // is done unsigned, so it wraps without undefined behaviour.
    if (b == 1)
        return int32_t((uint32_t(packed & 0xFF) - 128u) << 24);
    // Moves the container's top bit to bit 31, which sets the sign and drops whatever lies above
    // the container: with 3 bytes 0xFF7FFFFF becomes 0x7FFFFF00.
    return int32_t(packed << (32 - 8 * b));
}

TEST_F(WavFileWrites, ReadBackBySoxAndLibsndfile) {
    const QString soxi = QStandardPaths::findExecutable(QStringLiteral("soxi"));
    // execute() returns the exit code, or a negative value if the program cannot start, so a
    // missing interpreter counts as a missing module.
    const bool haveSoundfile =
        QProcess::execute(QString::fromLatin1(kSystemPython), {"-c", "import soundfile, numpy"}) == 0;
    if (soxi.isEmpty() && !haveSoundfile)
        GTEST_SKIP() << "neither soxi (sox) nor python3-soundfile is installed";
    // Set once for all rows: the writer moves on to the next free millisecond by itself, so the
    // files get different names.
    g_clockMs = testkit::localMs(2027, 1, 1, 0, 0, 0, 0);
    for (const ImageCase& c : kImageCases) {
        if (c.width < 8)
            continue; // sub-byte widths are no readers' case
        SCOPED_TRACE(c.name);
        const WavImage img = image(c);
        char path[512];
        ASSERT_EQ(writeWavFile(img, "R_", path, sizeof path), WavWrite::Written);
        const int b = wavContainerBytes(c.width);
        // Whole frames only, as the readers count them: four samples in three channels are one
        // frame.
        const int frames = int(c.samples.size()) / c.channels;
        if (!soxi.isEmpty()) {
            QProcess p;
            p.start(soxi, {QString::fromUtf8(path)});
            ASSERT_TRUE(p.waitForFinished(30000));
            const QString out = QString::fromUtf8(p.readAllStandardOutput());
            EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
            // The line break in the pattern ends the number, so 2 channels cannot match the start
            // of 24.
            EXPECT_TRUE(
                out.contains(QRegularExpression(QStringLiteral(R"(Channels\s*:\s*%1\n)").arg(c.channels))))
                << out.toStdString();
            EXPECT_TRUE(
                out.contains(QRegularExpression(QStringLiteral(R"(Sample Rate\s*:\s*%1\n)").arg(c.rate))))
                << out.toStdString();
            // The precision expected is the container's, 16 bits for 12-bit samples, in line with
            // the header's bit fields.
            EXPECT_TRUE(
                out.contains(QRegularExpression(QStringLiteral(R"(Precision\s*:\s*%1-bit)").arg(8 * b))))
                << out.toStdString();
            EXPECT_TRUE(out.contains(QStringLiteral("= %1 samples").arg(frames))) << out.toStdString();
        }
        if (haveSoundfile) {
            QProcess p;
            // always_2d keeps a mono file in two dimensions, so shape[1] exists for it too.
            // flatten() gives the samples frame by frame, the order in which they were packed.
            p.start(QString::fromLatin1(kSystemPython),
                    {"-c",
                     "import sys, soundfile as sf\n"
                     "d, r = sf.read(sys.argv[1], dtype='int32', always_2d=True)\n"
                     "print(d.shape[1], r, d.shape[0])\n"
                     "print(' '.join(str(v) for v in d.flatten()))\n",
                     QString::fromUtf8(path)});
            ASSERT_TRUE(p.waitForFinished(30000));
            EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
            const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
            ASSERT_GE(lines.size(), 2);
            EXPECT_EQ(lines[0], QStringLiteral("%1 %2 %3").arg(c.channels).arg(c.rate).arg(frames));
            // Each stored sample takes the same two steps as in the file and the reader:
            // wavFitSample turns the 12-bit 0x800 into 0xF800, and readBack scales that to
            // -134217728. Samples of a partial last frame are left out.
            QStringList expected;
            for (int i = 0; i < frames * c.channels; ++i)
                expected << QString::number(readBack(wavFitSample(c.samples[size_t(i)], c.width, c.fit), b));
            EXPECT_EQ(lines[1], expected.join(' '));
        }
    }
}

} // namespace
