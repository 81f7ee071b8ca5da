// What a TDM decode writes beside its items: the WAV bytes saved and played,
// the channel value files, the report rows, the item texts and the column
// widths, on hand-made middle-align captures.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/WavImage.h"
#include "platform/sys/SysSound.h"
#include "plugins/tdm/VkTDM.h"
#include "tests/common/LocalTimeKit.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/tdm/TdmTestKit.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs TDM decodes over small hand-made captures and compares what they leave outside the item
// list, byte for byte or text for text. A decoding test first builds its capture with
// tdmOutCapture, then calls setUp, which copies that capture's end into the context, and only then
// runs the decoder. runAnalysis is handed the frame rate, while analysis works from
// ctx.sampleRate. Files land in a temporary folder and sounds in a list. The clock is global and
// goes into the file names, so the tests that save WAV files use years of their own. The last
// tests call the playback and text helpers directly, without the fixture.
int64_t g_tdmOutClock = 0;
// Returns the global as it stands at the call, so a test changes the time without installing a
// clock again. Time never advances by itself: two decodes in a row see the same millisecond.
int64_t tdmOutClock() {
    return g_tdmOutClock;
}

// A decode over the fake capture, its working folder a temporary one, the
// player's requests recorded.
class TdmOutput : public ::testing::Test {
protected:
    // gtest calls this once per test, unlike setUp below, which a test calls itself before
    // decoding. The folder ends in a slash because a file's path is this string with the bare name
    // appended. The fake host's report pieces are global, so rows left by an earlier test are
    // dropped here.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_wd = QDir(m_dir.path()).absolutePath().toStdString() + "/";
        vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, m_wd.c_str());
        vqplugin::setWavClock(tdmOutClock);
        vqsys::setSoundHook([this](const vqsys::SoundRequest& r) { played.push_back(r.image); });
        fakehost::reportPieces().clear();
    }
    // The sound hook captures this fixture, so it must go before the fixture does; left in place,
    // a later sound would be pushed into a destroyed list. The clock and the message store are
    // global too and would carry over into other tests.
    void TearDown() override {
        vqsys::setSoundHook({});
        vqplugin::setWavClock(nullptr);
        vqplugin::resetMsgStore();
    }
    // Needs the capture built first, since both end positions are read from its tail. The frame
    // word packs the slot bits from bit 0, the mode (3, middle align) from bit 8 and the channel
    // count less one from bit 12: n = 2 and s = 16 give 0x1310. The audio width sits in the top
    // byte of its own word, so a = 24 gives 0x18000000. Flags go to settingsFlags, extraOptions
    // into the option word beside the latch edge and pulse level.
    void setUp(int n, int s, int a, uint16_t flags, uint32_t extraOptions = 0) {
        fakehost::initContext(&ctx, &abortWord);
        ctx.roleCount = 3;
        ctx.roleChannels[1] = 1;
        ctx.roleChannels[2] = 2;
        ctx.settingsFlags = uint16_t(tdm::kSettingsValid | flags);
        ctx.settingWords[tdm::kFrameWord] = int32_t(uint32_t(s) | 3u << 8 | uint32_t(n - 1) << 12);
        ctx.settingWords[tdm::kAudioWord] = int32_t(uint32_t(a) << 24);
        ctx.settingWords[tdm::kOptionWord] = int32_t(tdm::kLatchRising | tdm::kStartPulseHigh | extraOptions);
        ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
        ctx.captureEnd = fakehost::capture().tail;
    }
    // Lists plain files only, sorted by name; a folder whose name matches the pattern is not
    // counted.
    QStringList files(const char* pattern) const {
        return QDir(m_dir.path()).entryList({QString::fromLatin1(pattern)}, QDir::Files, QDir::Name);
    }
    // A file that cannot be opened reads as empty, so a missing file shows up as a content
    // mismatch.
    QByteArray file(const QString& name) const {
        QFile f(QDir(m_dir.path()).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    std::string m_wd;
    DecodeDataSetting ctx;
    // initContext is given this word's address, so it is a member beside the context and not a
    // local of setUp.
    int32_t abortWord = 0;
    // One decoder serves all decodes of a test, so the checks also show that a run does not
    // inherit the previous run's audio problem.
    VkTDM decoder;
    std::vector<QByteArray> played;
};

// The 68-byte header as the WAV layout gives it, by hand.
QByteArray tdmWavHeader(int channels, int bytes, uint32_t rate, uint32_t data) {
    QByteArray h;
    auto u16 = [&h](uint32_t v) { h.append(char(v & 0xFF)).append(char(v >> 8 & 0xFF)); };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    h.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 68 - 8 = 60, plus the data.
    u32(data + 60);
    h.append("WAVEfmt ");
    // The format chunk's length: 16 bytes of basic fields, 2 for the extension's size and the 22
    // of the extension.
    u32(40);
    u16(0xFFFE);
    u16(uint32_t(channels));
    u32(rate);
    u32(rate * uint32_t(channels * bytes));
    u16(uint32_t(channels * bytes));
    u16(uint32_t(8 * bytes));
    u16(22);
    u16(uint32_t(8 * bytes));
    u32(0);                                                            // channel mask
    h.append(QByteArray::fromHex("0100000000001000800000aa00389b71")); // PCM sub-format
    h.append("data");
    u32(data);
    return h;
}

// One decode and the audio expected from it. The three widths and counts go to setUp as they
// stand, the rate straight to runAnalysis. For the two hex fields a null pointer and an empty
// string differ: null expects no output at all, an empty string expects a header with no data
// behind it.
struct TdmWavCase {
    const char* name;
    int n, s, a;
    TdmOutFrames frames;
    int64_t rate;
    uint16_t flags;
    int length;            // playback length choice
    const char* saved;     // the data bytes of the file, hex; null: no file
    const char* playedHex; // the data bytes played, hex; null: nothing played
};

// Expected bytes are the top audio bits of each slot, low byte first. In the 20-bit case 0xFFFFF0
// shifted right by 4 is 0x0FFFFF, stored as ff ff 0f. A third value in the frames cuts the last
// frame to that many bits: 12 bits of two 8-bit slots leave the second channel half read, so that
// whole frame is missing from the data.
const TdmWavCase kTdmWavCases[] = {
    {"two channels, 16 bits, saved whole",
     2,
     16,
     16,
     {16, {{0x1234, 0xABCD}, {0x8000, 0x7FFF}}},
     48000,
     tdm::kSaveWav,
     0,
     "3412cdab0080ff7f",
     nullptr},
    {"20 bits in 24-bit slots: three bytes, a negative value not sign-extended",
     1,
     24,
     20,
     {24, {{0xFFFFF0}, {0x123450}}},
     44100,
     tdm::kSaveWav,
     0,
     "ffff0f452301",
     nullptr},
    {"an incomplete last frame stays out",
     2,
     8,
     8,
     {8, {{0x11, 0x22}, {0x33, 0x44}}, 12},
     8000,
     tdm::kSaveWav,
     0,
     "1122",
     nullptr},
    {"every frame incomplete: a header and no data",
     2,
     8,
     8,
     {8, {{0x11, 0x22}}, 9},
     8000,
     tdm::kSaveWav,
     0,
     "",
     nullptr},
    {"saved and played whole: the same samples",
     2,
     8,
     8,
     {8, {{1, 2}, {3, 4}, {5, 6}}},
     16000,
     tdm::kSaveWav | tdm::kPlayback,
     tdm::kPlayAll,
     "010203040506",
     "010203040506"},
    // At 1 Hz five seconds are five frames and three seconds three.
    {"5 sec plays five frames",
     1,
     8,
     8,
     {8, {{1}, {2}, {3}, {4}, {5}, {6}, {7}}},
     1,
     tdm::kPlayback,
     tdm::kPlayFive,
     nullptr,
     "0102030405"},
    {"3 sec plays three frames, the file holds all",
     2,
     8,
     8,
     {8, {{1, 2}, {3, 4}, {5, 6}, {7, 8}}},
     1,
     tdm::kPlayback | tdm::kSaveWav,
     tdm::kPlayThree,
     "0102030405060708",
     "010203040506"},
};

// Hex text keeps zero bytes and lets a failed comparison print something readable.
std::string tdmHex(const QByteArray& b) {
    return b.toHex().toStdString();
}

} // namespace

// Runs the whole table through one fixture, so what a case leaves behind is cleared before the
// next one starts. Saving and playing are checked separately, as a playback length cuts only the
// played image, and both images need the same kind of header.
TEST_F(TdmOutput, WavBytesSavedAndPlayed) {
    int year = 2030;
    for (const TdmWavCase& c : kTdmWavCases) {
        SCOPED_TRACE(c.name);
        // Files of the previous case would otherwise break the check for exactly one WAV.
        for (const QString& f : files("*.WAV"))
            QFile::remove(QDir(m_dir.path()).filePath(f));
        played.clear();
        // A year a case: this process remembers every WAV name it wrote.
        g_tdmOutClock = testkit::localMs(year++, 1, 2, 3, 4, 5, 6);
        tdmOutCapture(c.frames);
        setUp(c.n, c.s, c.a, c.flags, uint32_t(c.length) << 24);
        ASSERT_EQ(decoder.runAnalysis(&ctx, c.rate), 1);
        // Audio bits rounded up to whole bytes: 8 gives 1, 16 gives 2, 20 and 24 give 3.
        const int b = (c.a - 1) / 8 + 1;
        const QStringList wavs = files("TDM_*.WAV");
        if (c.saved) {
            ASSERT_EQ(wavs.size(), 1);
            const QByteArray data = QByteArray::fromHex(c.saved);
            EXPECT_EQ(tdmHex(file(wavs[0])),
                      tdmHex(tdmWavHeader(c.n, b, uint32_t(c.rate), uint32_t(data.size())) + data));
            EXPECT_EQ(decoder.wavPath(), m_wd + wavs[0].toStdString());
        } else {
            EXPECT_TRUE(wavs.isEmpty());
        }
        if (c.playedHex) {
            ASSERT_EQ(played.size(), 1u);
            const QByteArray data = QByteArray::fromHex(c.playedHex);
            EXPECT_EQ(tdmHex(played[0]),
                      tdmHex(tdmWavHeader(c.n, b, uint32_t(c.rate), uint32_t(data.size())) + data));
        } else {
            EXPECT_TRUE(played.empty());
        }
        EXPECT_EQ(decoder.audioProblem(), "");
    }
}

// A WAV that cannot be created costs the sound but not the decode: the items are still counted,
// while the problem text appears in the report and playback is dropped, although it was asked for.
// The second decode shows that none of this sticks.
TEST_F(TdmOutput, FailedSaveIsReportedAndPlaysNothing) {
    g_tdmOutClock = testkit::localMs(2041, 1, 2, 3, 4, 5, 6);
    tdmOutCapture({8, {{1, 2}, {3, 4}}});
    // A folder where the file should go: the name cannot be written.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("TDM_20410102_030405_6.WAV")));
    setUp(2, 8, 8, tdm::kSaveWav | tdm::kPlayback);
    // A frame is one sync bit and 2 x 8 data bits, 17 bits of 4 samples each, hence 68.
    ctx.sampleRate = 544000; // frames of 68 samples: 8000 Hz
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "TDM");
    const int32_t n = decoder.analysis(&ctx);
    // The returned count leaves out the closing range marker, which itemCount includes.
    EXPECT_EQ(n, int32_t(decoder.itemCount() - 1));
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(decoder.audioProblem(), "Cannot create WAV file " + m_wd + "TDM_20410102_030405_6.WAV");
    const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
    ASSERT_GE(rows.size(), 2u);
    // Row 0 is the sample rate heading, so the message stands in the first frame's row, in place
    // of that row's usual information.
    EXPECT_EQ(rows[1].cells[tdm::kInformationColumn], decoder.audioProblem());
    EXPECT_EQ(rows[1].pairs[tdm::kInformationColumn], 14);

    // The next decode, under a name that is free, goes on as usual.
    ASSERT_GT(decoder.analysis(&ctx), 0);
    EXPECT_EQ(decoder.audioProblem(), "");
    // The blocking folder still exists but is no plain file, so the one entry is the WAV just
    // written.
    EXPECT_EQ(files("TDM_*.WAV").size(), 1);
    EXPECT_EQ(played.size(), 1u);
    for (const fakehost::ReportRow& r : fakehost::takeReportRows())
        EXPECT_EQ(r.cells[tdm::kInformationColumn].find("WAV"), std::string::npos);
}

// The value files are asked for by an option bit, with neither saving nor playback set. A cut slot
// holds its gathered bits right-aligned: the first 4 bits of 0x2222 read as 2, not 0x2000.
TEST_F(TdmOutput, ChannelValueFiles) {
    g_tdmOutClock = testkit::localMs(2024, 3, 7, 9, 5, 7, 45);
    // Four 16-bit channels; the second frame ends after 20 bits: channel 1
    // keeps its 4 bits gathered, channels 2 and 3 read 0.
    tdmOutCapture({16, {{0xABCD, 0x0001, 0x8000, 0xFFFF}, {0x1111, 0x2222, 0x3333, 0x4444}}, 20});
    setUp(4, 16, 8, 0, tdm::kValueFiles);
    ASSERT_EQ(decoder.runAnalysis(&ctx, 48000), 1);
    EXPECT_EQ(files("TDM_CH*.csv"),
              QStringList({"TDM_CH1_20240307_090507_45.csv", "TDM_CH2_20240307_090507_45.csv",
                           "TDM_CH3_20240307_090507_45.csv", "TDM_CH4_20240307_090507_45.csv"}));
    // The raw slot values: all 16 bits, whatever the audio width.
    EXPECT_EQ(file("TDM_CH1_20240307_090507_45.csv").toStdString(), "0000ABCD\n00001111\n");
    EXPECT_EQ(file("TDM_CH2_20240307_090507_45.csv").toStdString(), "00000001\n00000002\n");
    EXPECT_EQ(file("TDM_CH3_20240307_090507_45.csv").toStdString(), "00008000\n00000000\n");
    EXPECT_EQ(file("TDM_CH4_20240307_090507_45.csv").toStdString(), "0000FFFF\n00000000\n");

    // A path past 255 characters opens nothing; the decode goes on.
    const std::string deep = m_wd + std::string(240 - m_wd.size(), 'd') + "/";
    // The folder's path has 241 characters and still fits; the 30 of a name such as the first one
    // above bring the total to 271, past the limit.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(deep)));
    vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, deep.c_str());
    ASSERT_EQ(decoder.runAnalysis(&ctx, 48000), 1);
    EXPECT_TRUE(QDir(QString::fromStdString(deep)).entryList(QDir::Files).isEmpty());
    EXPECT_GT(decoder.itemCount(), 10);
}

// The same flags as in the failed save test, but streamWord marks the host as live. The decode
// itself succeeds, yet no file appears, and playbackRequested answers false even though the flag
// is set.
TEST_F(TdmOutput, LiveModeWritesAndPlaysNothing) {
    g_tdmOutClock = testkit::localMs(2042, 1, 2, 3, 4, 5, 6);
    tdmOutCapture({8, {{1, 2}, {3, 4}}});
    setUp(2, 8, 8, tdm::kSaveWav | tdm::kPlayback);
    ctx.streamWord = 1;
    ASSERT_EQ(decoder.runAnalysis(&ctx, 8000), 1);
    EXPECT_TRUE(files("*.WAV").isEmpty());
    EXPECT_TRUE(played.empty());
    EXPECT_FALSE(decoder.playbackRequested());
}

// The limit is seconds times rate, so 3 x 44100 = 132300. -1 means no limit, and a length code
// that is not known, such as 7, also gives it.
TEST(TdmPlayback, FrameLimits) {
    EXPECT_EQ(vqplugin::audioPlaybackFrames(tdm::kPlayFive, 48000), 240000);
    EXPECT_EQ(vqplugin::audioPlaybackFrames(tdm::kPlayThree, 44100), 132300);
    EXPECT_EQ(vqplugin::audioPlaybackFrames(tdm::kPlayAll, 48000), -1);
    EXPECT_EQ(vqplugin::audioPlaybackFrames(7, 48000), -1);
}

// The report has a heading row and then one row per frame, the incomplete one included. That last
// frame stops after 8 bits of its first slot, so 0x5555 shows as 0055, the other channels show
// 0000 and the information cell says the data is invalid.
TEST_F(TdmOutput, ReportRowsOneFrameEach) {
    // Four 16-bit channels, then a short frame.
    tdmOutCapture({16, {{0x1A2B, 0x0003, 0xFFFF, 0x0000}, {0x1111, 0x2222, 0x3333, 0x4444}, {0x5555}}, 8});
    setUp(4, 16, 16, 0);
    // One sync bit and 4 x 16 data bits make 65 bits, 4 samples each: 260.
    ctx.sampleRate = 12480000; // frames of 260 samples: 48000 Hz
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "TDM");
    ASSERT_GT(decoder.analysis(&ctx), 0);
    const std::vector<std::string> lines = fakehost::reportLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("D1"), std::string::npos);
    const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].cells[tdm::kInformationColumn], "Sample Rate: 48.00 KHz - Slot 16 bit - Audio 16 bit ");
    for (int c = 0; c < tdm::kReportColumnCount; ++c)
        EXPECT_EQ(rows[0].pairs[c], 7);
    // Frame rows carry the time of their last channel's sample; the first
    // holds the start marker's "Blank".
    const std::vector<std::vector<std::string>> want = {
        {"CH1: 1A2B", "CH2: 0003", "CH3: FFFF", "CH4: 0000"},
        {"CH1: 1111", "CH2: 2222", "CH3: 3333", "CH4: 4444"},
        {"CH1: 0055", "CH2: 0000", "CH3: 0000", "CH4: 0000"},
    };
    for (size_t r = 0; r < want.size(); ++r) {
        SCOPED_TRACE(r);
        const fakehost::ReportRow& row = rows[r + 1];
        for (size_t c = 0; c < 4; ++c) {
            EXPECT_EQ(row.cells[c], want[r][c]);
            // Colour pairs alternate by channel, 1 for CH1 and CH3, 3 for CH2 and CH4; dataConv
            // colours the item texts by the same rule.
            EXPECT_EQ(row.pairs[c], c % 2 ? 3 : 1);
        }
        // Cells past the last channel stay empty instead of showing a zero value.
        EXPECT_EQ(row.cells[4], "");
    }
    EXPECT_EQ(rows[1].cells[tdm::kInformationColumn], "Blank");
    EXPECT_EQ(rows[2].cells[tdm::kInformationColumn], "Blank"); // the sync marker before it
    EXPECT_EQ(rows[3].cells[tdm::kInformationColumn], "Invalid TDM Data");
    EXPECT_EQ(rows[3].pairs[tdm::kInformationColumn], 14);
    // The fourth channel's sample of the first frame: sync + 3 slots of 16 bits in.
    EXPECT_EQ(rows[1].time, 12 + 4 * (1 + 48));

    // After a decode with 24-bit slots the width table holds 16 x 91, 240, 0.
    uint32_t* widths = tdm::columnWidthTable();
    tdmOutCapture({24, {{1, 2}}});
    setUp(2, 24, 24, 0);
    ASSERT_GT(decoder.analysis(&ctx), 0);
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(widths[c], 91u);
    EXPECT_EQ(widths[16], 240u);
    EXPECT_EQ(widths[17], 0u);
}

// Exactly 1000 Hz is still written in Hz; the change to KHz starts above it, where 1001 rounds to
// 1.00.
TEST(TdmTexts, SampleRateRowAndItemTexts) {
    const struct {
        int64_t rate;
        int s, a;
        const char* text;
    } rates[] = {
        {48000, 32, 24, "Sample Rate: 48.00 KHz - Slot 32 bit - Audio 24 bit "},
        {1000, 16, 16, "Sample Rate: 1000.00 Hz - Slot 16 bit - Audio 16 bit "},
        {1001, 16, 16, "Sample Rate: 1.00 KHz - Slot 16 bit - Audio 16 bit "},
        {0, 8, 8, "Sample Rate: 0.00 Hz - Slot 8 bit - Audio 8 bit "},
    };
    char text[128];
    for (const auto& r : rates) {
        tdm::sampleRateText(r.rate, r.s, r.a, text, sizeof text);
        EXPECT_STREQ(text, r.text);
    }

    DecodeDataSetting ctx;
    memset(&ctx, 0, sizeof ctx);
    // The shape of a code list: a count, then that many words. Its address travels in the 64-bit
    // argument when the code list flag is set; without the flag the argument is the code itself.
    struct ListOf3 {
        uint32_t count, words[2];
    };
    const ListOf3 list = {2, {0x00010110u, 0x00001234u}};
    const ListOf3 marker = {2, {0xF0000010u, 0u}};
    const ListOf3 announcing = {1, {0x00030010u, 0xDEADBEEFu}}; // announces 3 words, holds none
    // In a head word bits 8 to 15 hold the channel from 0, so 0x00010310 is CH4, and the high half
    // says how many value words follow. As a bare code the word itself is printed, while a list
    // prints its value word. The last list counts one word but announces three: 0xDEADBEEF lies
    // beyond the count and must not be shown, which leaves "CH1:h".
    const struct {
        uint32_t flags;
        uint64_t argument;
        const char* text;
        int colour;
    } items[] = {
        {0, 0x00010310u, "CH4:10310h", 3},
        {VQ_DISPLAY_NO_ADDRESS_PREFIX, 0x00010310u, "10310h", 3},
        {0, 0x00010010u, "CH1:10010h", 1},
        {0, 0xF0000010u, "None", 15},
        {VQ_DISPLAY_CODE_LIST, uint64_t(uintptr_t(&list)), "CH2:1234h", 3},
        {VQ_DISPLAY_CODE_LIST, uint64_t(uintptr_t(&marker)), "None", 15},
        {VQ_DISPLAY_CODE_LIST, uint64_t(uintptr_t(&announcing)), "CH1:h", 1},
    };
    for (const auto& it : items) {
        SCOPED_TRACE(it.text);
        ctx.displayFlags = it.flags;
        ASSERT_EQ(tdm::dataConv(&ctx, it.argument, text, sizeof text), 1);
        EXPECT_STREQ(text, it.text);
        EXPECT_EQ(ctx.textColour, vqplugin::textColour(it.colour));
        EXPECT_EQ(ctx.backColour, vqplugin::backgroundColour(it.colour));
    }
    // Without a context there is nowhere to put the colours: the call reports 0.
    EXPECT_EQ(tdm::dataConv(nullptr, 0, text, sizeof text), 0);

    char header[256];
    ASSERT_EQ(tdm::reportColumnText(&ctx, header, sizeof header), 1);
    EXPECT_STREQ(header, "Clock,D1,D2,D3,D4,D5,D6,D7,D8,D9,D10,D11,D12,D13,D14,D15,D16,Information");
}
