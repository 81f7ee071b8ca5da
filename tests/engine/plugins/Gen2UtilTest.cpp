// Utilities of second-generation decoders: 64-bit value texts, quoting,
// decimal trimming, the bit-serial CRC, the context copy and WAV files.
#include "FakeHost.h"
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Util.h"
#include "engine/plugins/PluginInterface.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstring>
#include <string>

using namespace vqplugin;

namespace {

// The value goes in as two 32-bit halves, so the table holds cases whose result needs the upper
// half, such as 0x100000000 in binary.
TEST(Gen2Util, FormatValue64) {
    struct Case {
        uint32_t flags;
        uint64_t value;
        uint32_t radix;
        int width;
        const char* text;
    };
    // The width decides both the mask and the padding. Hex takes a digit for every four bits, so
    // 40 bits give ten digits, and 36 bits keep only the lowest nine. Octal takes one for every
    // three, so 12 bits give four. Decimal is neither masked nor padded, as the 8-bit row shows.
    // Gray encoding is x ^ (x >> 1), which turns the single top bit into the top two.
    const Case cases[] = {
        {0, 0x1F, VQ_RADIX_HEX, 40, "000000001F"},
        {0, 0xFEDCBA9876543210ull, VQ_RADIX_HEX, 64, "FEDCBA9876543210"},
        {0, 0xFEDCBA9876543210ull, VQ_RADIX_HEX, 36, "876543210"}, // masked to the width
        {0, 0xFFFFFFFFFFFFFFFFull, VQ_RADIX_DEC, 8, "18446744073709551615"},
        {0, 8, VQ_RADIX_OCT, 12, "0010"},
        {0, 8, VQ_RADIX_OCT, 63, "000000000000000000010"}, // 21 digits
        {0, 8, VQ_RADIX_OCT, 64, "10"},                    // 22 would be too many: unpadded
        {0, 5, VQ_RADIX_BIN, 6, "000101"},
        {0, 5, VQ_RADIX_BIN, 40, "101"},
        {0, 0x100000000ull, VQ_RADIX_BIN, 40, "100000000000000000000000000000000"},
        {0, 'A', VQ_RADIX_ASCII, 8, "'A'"},
        {0, 0xC1, VQ_RADIX_ASCII, 8, "<C1h>"},
        {VQ_DISPLAY_GRAY_ENCODE, 0x8000000000000000ull, VQ_RADIX_HEX, 64, "C000000000000000"},
        {VQ_DISPLAY_GRAY_DECODE, 0x2000000000000000ull, VQ_RADIX_HEX, 64, "3FFFFFFFFFFFFFFF"},
        {VQ_DISPLAY_GRAY_DECODE, 0xC000000000000000ull, VQ_RADIX_HEX, 64, "0000000000000000"}, // bits 62, 63
    };
    for (const Case& c : cases) {
        // Leaves room for 64 binary digits and the terminator.
        char text[80];
        const int n = formatValueAscii64(c.flags, uint32_t(c.value), uint32_t(c.value >> 32), c.radix,
                                         c.width, text, sizeof text);
        EXPECT_STREQ(text, c.text) << std::hex << c.value << " radix " << c.radix << " width " << std::dec
                                   << c.width;
        EXPECT_EQ(n, int(strlen(c.text)));
    }
    char small[4];
    // The full text would be 000000001F. Three characters fit beside the terminator, and the
    // return value counts what was written, not what was needed.
    EXPECT_EQ(formatValueAscii64(0, 0x1F, 0, VQ_RADIX_HEX, 40, small, sizeof small), 3);
    EXPECT_STREQ(small, "000");
}

TEST(Gen2Util, QuoteText) {
    struct Case {
        const char* name;
        std::string text;
        bool quoted;
        std::string out;
    };
    // The input is measured by its length and not by a terminator, so the texts are std::string
    // and the ones with special bytes give their size. Replaced bytes become a dot, one for one,
    // while an escape adds a byte.
    const Case cases[] = {
        {"quote escaped in quotes", "a\"b", true, "\"a\\\"b\""},
        {"backslash escaped", "a\\b", false, "a\\\\b"},
        {"controls and high bytes", std::string("\x1D\x1E\x7F\x80z", 5), false, ".\x1E\x7F.z"},
        {"NUL inside the length", std::string("a\0b", 3), true, "\"a.b\""},
    };
    for (const Case& c : cases) {
        char out[64];
        const int n = quoteText(out, sizeof out, c.text.data(), int(c.text.size()), c.quoted);
        EXPECT_EQ(std::string(out), c.out) << c.name;
        EXPECT_EQ(n, int(c.out.size())) << c.name;
    }
    char out[8] = "keep";
    // With length 0 not even the pair of quotes is written, although quoting was asked for.
    EXPECT_EQ(quoteText(out, sizeof out, "abc", 0, true), 0);
    EXPECT_STREQ(out, "keep"); // nothing written
    // Does not fit: an empty text, nothing past the size.
    char tight[7];
    memset(tight, 'x', sizeof tight);
    // The result takes six characters: two quotes, a, the escaped quote as two, and b. With the
    // terminator that is seven bytes, so size 6 fails and size 7 just fits. The last array byte
    // guards the shorter call.
    EXPECT_EQ(quoteText(tight, 6, "a\"b", 3, true), -1);
    EXPECT_EQ(tight[0], 0);
    EXPECT_EQ(tight[6], 'x');
    EXPECT_EQ(quoteText(tight, 7, "a\"b", 3, true), 6);
}

TEST(Gen2Util, SmallRoutines) {
    DecodeParams b;
    memset(&b, 0, sizeof b);
    EXPECT_FALSE(hasGroupLetters(&b));
    b.displayFlags = 0x1000;
    EXPECT_TRUE(hasGroupLetters(&b));
    EXPECT_FALSE(hasGroupLetters(nullptr));
    // Whole thousands count four units each and the rest is dropped, so 2999 gives 2 * 4 = 8.
    // Anything under 1000 would give 0 and is raised to 1.
    struct Rate {
        int64_t in, out;
    } rates[] = {{0, 1}, {999, 1}, {1000, 4}, {2999, 8}, {100000000, 400000}};
    for (const Rate& r : rates)
        EXPECT_EQ(rateToClockUnits(r.in), r.out) << r.in;
    // The first character is not looked at, so a digit may stand there, and a text of one
    // character or none passes. The underscore counts as a letter here. The brace, which follows z
    // directly in ASCII, does not.
    struct Text {
        const char* text;
        bool letters;
    } texts[] = {{"1Abz", true}, {"", true},    {"x", true},   {"AB_c", true},
                 {"A1", false},  {"A{", false}, {"A ", false}, {nullptr, false}};
    for (const Text& t : texts)
        EXPECT_EQ(lettersAfterFirst(t.text), t.letters) << (t.text ? t.text : "null");
}

TEST(Gen2Util, TrimDecimal) {
    struct Case {
        const char* in;
        int n;
        const char* out;
    };
    // The second value is the largest number of decimals kept. Digits beyond it are cut, not
    // rounded, so 7.5 with 0 gives 7. After that, trailing zeros go, and then a point left bare,
    // so 0.0001 with 3 passes through 0.000 to 0. Without a point, zeros belong to the number and
    // 100 stays.
    const Case cases[] = {
        {"12.3400", 3, "12.34"}, {"5.000", 3, "5"},  {"1.23456", 2, "1.23"}, {"7.5", 0, "7"},
        {"100", 2, "100"},       {"0.0001", 3, "0"}, {"-2.50", 4, "-2.5"},   {"3.", 2, "3"},
    };
    for (const Case& c : cases) {
        // The routine edits its argument in place, so it needs a writable copy of the literal.
        char text[32];
        strcpy(text, c.in);
        trimDecimal(text, c.n);
        EXPECT_STREQ(text, c.out) << c.in << " n=" << c.n;
    }
}

// Reference values made once with python3-crcmod (polynomial shifted to a
// width crcmod takes, result shifted back; init 0, not reflected, no final
// XOR): bytes A5; "123456789"; bytes 00..3F; and the 11 bits 0xAB 0xC0 as
// crcmod of 05 5E (leading zeros leave such a CRC alone).
TEST(Gen2Util, BitCrcMatchesTheReference) {
    // Appended byte by byte because the first byte is a NUL, which would end a literal at once.
    std::string ramp;
    for (int i = 0; i < 64; ++i)
        ramp += char(i);
    const std::string inputs[] = {"\xA5", "123456789", ramp};
    struct Case {
        int width;
        // The first three values go with the inputs in their order, the fourth with the separate
        // 11-bit input.
        uint32_t crc[4];
    };
    const Case cases[] = {
        {7, {0x5e, 0x75, 0xa, 0x24}},
        {15, {0x646b, 0x59e, 0x28c9, 0x2624}},
        {17, {0x1e5a9, 0x4f03, 0x21a9, 0x1770f}},
        {21, {0x1e9996, 0xed841, 0xa4a46, 0x1dd4fe}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) {
            const auto* data = reinterpret_cast<const uint8_t*>(inputs[i].data());
            // The count is in bits, so the nine digits are passed as 72.
            EXPECT_EQ(bitCrc(c.width, int(inputs[i].size()) * 8, data), c.crc[i])
                << c.width << " input " << i;
        }
        // Bits are taken from the top of each byte. AB C0 begins 10101011 110, and those 11 bits
        // are 0x55E. The five low bits of the second byte must have no effect.
        const uint8_t bits11[] = {0xAB, 0xC0};
        EXPECT_EQ(bitCrc(c.width, 11, bits11), c.crc[3]) << c.width;
    }
}

TEST(Gen2Util, BitCrcRefusesWhatItCannotDo) {
    // 125 bytes are exactly 1000 bits, so the refusal of 1000 below is about the count and not
    // about a short buffer.
    uint8_t data[125] = {1};
    EXPECT_EQ(bitCrc(15, 999, data), bitCrc(15, 999, data)); // the largest count runs
    EXPECT_NE(bitCrc(15, 999, data), kBitCrcRefused);
    EXPECT_EQ(bitCrc(15, 1000, data), kBitCrcRefused);
    EXPECT_EQ(bitCrc(15, -1, data), kBitCrcRefused);
    EXPECT_EQ(bitCrc(32, 8, data), kBitCrcRefused);
    EXPECT_EQ(bitCrc(0, 8, data), kBitCrcRefused);
    EXPECT_EQ(bitCrc(15, 8, nullptr), kBitCrcRefused);
    // With no bits to read the pointer does not matter, and the result is the initial value 0. A
    // null pointer with 8 bits is refused.
    EXPECT_EQ(bitCrc(15, 0, nullptr), 0u);
}

TEST(Gen2Util, CloneContextCopiesTheResults) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    int64_t positions[3] = {10, 20, 30};
    uint32_t codes[3] = {7, 8, 9};
    // These arrays live on the test's stack, so the clone must hold copies of its own to be
    // changed and freed separately.
    ctx.hostResultPositions = positions;
    ctx.hostResultCodes = codes;
    ctx.settingWords[4] = 44;
    // The number of results comes from the caller. Two of the three entries are asked for, so only
    // indexes 0 and 1 of the copy may be read.
    DecodeDataSetting* copy = cloneContext(&ctx, 2);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->settingWords[4], 44);
    EXPECT_NE(copy->hostResultPositions, positions);
    EXPECT_EQ(copy->hostResultPositions[1], 20);
    EXPECT_EQ(copy->hostResultCodes[1], 8u);
    copy->hostResultCodes[0] = 1; // its own array
    EXPECT_EQ(codes[0], 7u);
    // Also releases the two arrays that were made with the clone, so the copy must not be used
    // after this.
    freeContextClone(copy);
    freeContextClone(nullptr);
    EXPECT_EQ(cloneContext(nullptr, 2), nullptr);
    EXPECT_EQ(cloneContext(&ctx, -1), nullptr);
    // No items: two arrays of its own, nothing read from the host's views.
    ctx.hostResultPositions = nullptr;
    ctx.hostResultCodes = nullptr;
    // A count of 0 is valid and gives a clone, unlike the negative count above, which gives null.
    DecodeDataSetting* empty = cloneContext(&ctx, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_NE(empty->hostResultPositions, nullptr);
    EXPECT_NE(empty->hostResultCodes, nullptr);
    freeContextClone(empty);
}

// Builds a header in the order the routines need: makeWavHeader fills it and returns the address
// just after it, then setWavDataSize enters the size. The expectation inside fails the calling
// test without stopping it.
QByteArray header(const WavFormat& f, int32_t dataSize) {
    QByteArray b(kWavHeaderSize, '\0');
    auto* p = reinterpret_cast<uint8_t*>(b.data());
    EXPECT_EQ(makeWavHeader(p, &f), p + kWavHeaderSize);
    setWavDataSize(p, dataSize);
    return b;
}

TEST(Gen2Util, WavHeaderBytes) {
    // Two channels of 2-byte samples at 48 kHz, 1000 data bytes.
    const QByteArray stereo = QByteArray::fromHex("52494646"
                                                  "24040000"
                                                  "57415645"
                                                  "666d7420"
                                                  "28000000"
                                                  "feff"
                                                  "0200"
                                                  "80bb0000"
                                                  "00ee0200"
                                                  "0400"
                                                  "1000"
                                                  "1600"
                                                  "1000"
                                                  "03000000"
                                                  "0100000000001000800000aa00389b71"
                                                  "64617461"
                                                  "e8030000");
    EXPECT_EQ(header({2, 48000, 2, 0}, 1000).toHex(), stereo.toHex());
    // The total is the 68 header bytes plus the 1000 data bytes.
    EXPECT_EQ(wavTotalSize(reinterpret_cast<const uint8_t*>(stereo.data())), 1068);

    // One channel: mask 4; bytes and channels of 0 count as 1; an own mask stays.
    const QByteArray mono = header({0, 8000, 0, 0}, -5);
    EXPECT_EQ(mono.mid(22, 2).toHex(), "0100");
    EXPECT_EQ(mono.mid(32, 4).toHex(), "01000800");
    EXPECT_EQ(mono.mid(40, 4).toHex(), "04000000");
    EXPECT_EQ(mono.mid(64, 4).toHex(), "00000000"); // a negative size is 0
    // The size near the start leaves out the first eight bytes, so a header without data gives 68
    // - 8 = 60, or 3c in hex.
    EXPECT_EQ(mono.mid(4, 4).toHex(), "3c000000");
    // Three channels of three bytes make 9 bytes a frame, and 9 * 8000 = 72000 is 0x11940, stored
    // with the low byte first. The last field is 3 * 8 = 24 bits.
    EXPECT_EQ(header({3, 8000, 3, 0x7}, 0).mid(28, 8).toHex(), "40190100"
                                                               "0900"
                                                               "1800");

    // Null arguments must be tolerated by all three routines. The middle call returns nothing, so
    // coming back from it is the whole check.
    EXPECT_EQ(makeWavHeader(nullptr, nullptr), nullptr);
    setWavDataSize(nullptr, 5);
    EXPECT_EQ(wavTotalSize(nullptr), 0);
}

// Each test saves into a temporary directory of its own, which QTemporaryDir removes afterwards.
// saveWav learns the place through the message store, which is shared by the whole process, so
// TearDown resets it and later tests do not inherit a path that is gone.
class WavFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The slash is needed because the file name is put directly behind this text.
        m_wd = QDir(m_dir.path()).absolutePath().toStdString() + "/";
        setMsgInfo(VQ_MSG_WORKING_DIRECTORY, m_wd.c_str());
    }
    void TearDown() override { resetMsgStore(); }
    // A frame is two channels of two bytes, hence the 4. The samples count upwards and wrap after
    // 255, so a shifted or shortened file would differ from the image.
    QByteArray image(int frames) {
        QByteArray b(kWavHeaderSize + frames * 4, '\0');
        auto* p = reinterpret_cast<uint8_t*>(b.data());
        const WavFormat f = {2, 8000, 2, 0};
        // The returned pointer is the first byte after the header, where the samples belong.
        uint8_t* samples = makeWavHeader(p, &f);
        for (int i = 0; i < frames * 4; ++i)
            samples[i] = uint8_t(i);
        setWavDataSize(p, frames * 4);
        return b;
    }
    QTemporaryDir m_dir;
    std::string m_wd;
};

TEST_F(WavFiles, SavedWholeUnderItsTimeName) {
    const QByteArray img = image(100);
    char path[512];
    // No length is passed, so the header in the image is the only source for how much to write. It
    // must carry the right data size before this call.
    ASSERT_TRUE(saveWav(reinterpret_cast<const uint8_t*>(img.data()), "PCM_", path, sizeof path));
    const QString name = QString::fromUtf8(path);
    EXPECT_TRUE(name.startsWith(QString::fromStdString(m_wd) + "PCM_")) << path;
    // The name ends in eight digits, six digits and a last group of one to three, which has no
    // leading zeros to rely on.
    EXPECT_TRUE(QRegularExpression(R"(PCM_\d{8}_\d{6}_\d{1,3}\.WAV$)").match(name).hasMatch()) << path;
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), img);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 1); // no temporary left

    // sox's reader takes the file as we wrote it.
    const QString soxi = QStandardPaths::findExecutable("soxi");
    // The checks on the file itself have already run by now. Only the cross-check with the outside
    // tool is skipped.
    if (soxi.isEmpty())
        GTEST_SKIP() << "soxi (Debian package sox) is not installed";
    QProcess p;
    p.start(soxi, {name});
    // Also false when the program could not be started or takes longer than 30 seconds.
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0) << qPrintable(QString::fromUtf8(p.readAllStandardError()));
    EXPECT_TRUE(out.contains(QRegularExpression(R"(Channels\s*:\s*2)"))) << qPrintable(out);
    EXPECT_TRUE(out.contains(QRegularExpression(R"(Sample Rate\s*:\s*8000)"))) << qPrintable(out);
    EXPECT_TRUE(out.contains(QRegularExpression(R"(Precision\s*:\s*16-bit)"))) << qPrintable(out);
    // 100 frames were written, and soxi counts samples per channel, so the 400 data bytes appear
    // as 100.
    EXPECT_TRUE(out.contains(QRegularExpression(R"(= 100 samples)"))) << qPrintable(out);
}

TEST_F(WavFiles, NothingToSaveOrNowhereToSaveIsAFailure) {
    char path[512] = "untouched";
    // A complete header with a data size of 0: well formed, but with nothing to save.
    const QByteArray empty = image(0);
    EXPECT_FALSE(saveWav(reinterpret_cast<const uint8_t*>(empty.data()), "X_", path, sizeof path));
    EXPECT_FALSE(saveWav(nullptr, "X_", path, sizeof path));
    EXPECT_STREQ(path, "untouched");

    const QByteArray img = image(4);
    // This directory is never created, so opening a file in it must fail. The real directory is
    // checked afterwards for stray files.
    const std::string gone = m_wd + "missing/";
    setMsgInfo(VQ_MSG_WORKING_DIRECTORY, gone.c_str());
    EXPECT_FALSE(saveWav(reinterpret_cast<const uint8_t*>(img.data()), "X_", path, sizeof path));
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files).isEmpty());

    char tiny[8];
    // Eight bytes cannot hold the directory, prefix and time. The buffer is left as an empty
    // string, not a cut name that could be mistaken for a path.
    EXPECT_FALSE(makeWavName("X_", tiny, sizeof tiny));
    EXPECT_STREQ(tiny, "");
}

} // namespace
