// What a PCM decode writes beside its items: the WAV bytes saved and played,
// the rows of both report passes, the item texts, the column header and
// widths, on hand-made Mode A captures.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/WavImage.h"
#include "platform/sys/SysSound.h"
#include "plugins/pcm/VkPCM.h"
#include "tests/common/LocalTimeKit.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/pcm/PcmTestKit.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// This clock stands still until a test sets it. The saved file's name is built from it: 2061-01-02
// 03:04:05 and 6 ms gives PCM_20610102_030405_6.WAV, with the milliseconds unpadded.
int64_t g_pcmOutClock = 0;
int64_t pcmOutClock() {
    return g_pcmOutClock;
}

// The 68-byte header as the WAV layout gives it, by hand.
QByteArray pcmWavHeader(int channels, int bytes, uint32_t rate, uint32_t data) {
    QByteArray h;
    // Multi-byte fields go in low byte first, and u32 keeps that order by sending its low half
    // before its high half.
    auto u16 = [&h](uint32_t v) { h.append(char(v & 0xFF)).append(char(v >> 8 & 0xFF)); };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    h.append("RIFF");
    // The RIFF size leaves out its own 8 leading bytes: 68 header bytes - 8 = 60, plus the data.
    u32(data + 60);
    h.append("WAVEfmt ");
    // The format block is the 40-byte extensible form: 18 bytes up to and including the extension
    // size, then the 22 bytes that size announces.
    u32(40);
    u16(0xFFFE);
    u16(uint32_t(channels));
    u32(rate);
    u32(rate * uint32_t(channels * bytes));
    u16(uint32_t(channels * bytes));
    u16(uint32_t(8 * bytes));
    u16(22);
    // The valid bits repeat the container size, not the word width: a 20-bit word stored in 3
    // bytes is declared as 24 bits here.
    u16(uint32_t(8 * bytes));
    u32(0);
    h.append(QByteArray::fromHex("0100000000001000800000aa00389b71"));
    h.append("data");
    u32(data);
    return h;
}

// Each test gets its own temporary folder as the working directory, a settable clock and a record
// of what was played. Those hooks are process-wide, so TearDown() has to undo them. Within a test
// the order is pcmOutCapture(), setUp(), report() if rows are wanted, then the decode.
class PcmOutput : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The trailing slash is part of the value: file names are joined straight on to it, as the
        // expected text of the failed save shows.
        m_wd = QDir(m_dir.path()).absolutePath().toStdString() + "/";
        vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, m_wd.c_str());
        vqplugin::setWavClock(pcmOutClock);
        // The hook captures this fixture, so it must be cleared before the fixture is destroyed; a
        // later sound request would otherwise write into a dead vector.
        vqsys::setSoundHook([this](const vqsys::SoundRequest& r) { played.push_back(r.image); });
        fakehost::reportPieces().clear();
        decoder.reset(new VkPCM);
    }
    void TearDown() override {
        vqsys::setSoundHook({});
        vqplugin::setWavClock(nullptr);
        vqplugin::resetMsgStore();
    }
    // Mode A, rising latch, sync high; the frames 48 kHz apart when `clocks` is given.
    void setUp(int width, int slotsField, uint16_t flags, int clocks, uint32_t extraOptions = 0) {
        fakehost::initContext(&ctx, &abortWord);
        ctx.roleCount = 3;
        ctx.roleChannels[1] = 1;
        ctx.roleChannels[2] = 2;
        ctx.settingsFlags = uint16_t(pcm::kSettingsValid | flags);
        // The slot field holds the slot count less one, from bit 12 up, and the width sits in the
        // low bits. Two 16-bit slots give 16 | 1 << 12 = 0x1010.
        ctx.settingWords[pcm::kFormatWord] = int32_t(uint32_t(width) | uint32_t(slotsField) << 12);
        ctx.settingWords[pcm::kColourWord] = int32_t(pcm::kDefaultColour);
        ctx.settingWords[pcm::kOptionWord] = int32_t(pcm::kLatchRising | extraOptions);
        // The capture holds four samples per clock, so frames `clocks` clocks apart are 4 x clocks
        // samples apart, and this rate makes them come out at 48000 a second. With 0 the context
        // keeps the rate initContext() gave it.
        if (clocks > 0)
            ctx.sampleRate = 4 * int64_t(clocks) * 48000;
    }
    QStringList files(const char* pattern) const {
        return QDir(m_dir.path()).entryList({QString::fromLatin1(pattern)}, QDir::Files, QDir::Name);
    }
    // A file that cannot be opened reads as empty, so a byte comparison fails on it rather than
    // passing unnoticed.
    QByteArray file(const QString& name) const {
        QFile f(QDir(m_dir.path()).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Call this after setUp(), which initialises the whole context again.
    void report() {
        ctx.reportTextCallback = fakehost::reportText;
        strcpy(ctx.reportName, "PCM");
    }

    QTemporaryDir m_dir;
    std::string m_wd;
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    std::unique_ptr<VkPCM> decoder;
    std::vector<QByteArray> played;
};

struct PcmWavCase {
    const char* name;
    // slotCount is the real number of slots; the test passes slotCount - 1 to setUp(), as the
    // format word wants it.
    int width, slotCount;
    std::vector<PcmOutFrame> frames;
    uint16_t flags;
    const char* data; // the data bytes saved (and played), hex
};

// The expected bytes run frame by frame, slot by slot, low byte first: 0x1234, 0xABCD becomes 34
// 12 cd ab. In 3 bytes 0xFFFFF stays ff ff 0f. A frame cut short is padded with zero samples up to
// the slot count, so three 8-bit words of eight are followed by five 00 bytes; without the padding
// all later samples would shift to the wrong channel.
const PcmWavCase kPcmWavCases[] = {
    {"two 16-bit slots, blanks between the frames add nothing",
     16,
     2,
     {{{0x1234, 0xABCD}, 3}, {{0x8000, 0x7FFF}, 3}, {{0x0001, 0x0002}, 0}},
     pcm::kSaveWav,
     "3412cdab0080ff7f01000200"},
    {"a frame ending after slot 0: its right sample reads 0",
     16,
     2,
     {{{0x1111}, 0}, {{0x2222, 0x3333}, 1}},
     pcm::kSaveWav | pcm::kPlayback,
     "1111000022223333"},
    {"20-bit words in 3 bytes, not sign-extended",
     20,
     2,
     {{{0xFFFFF, 0x12345}, 1}, {{1, 2}, 1}},
     pcm::kSaveWav,
     "ffff0f452301010000020000"},
    {"one slot: never filled", 8, 1, {{{0x11}, 1}, {{0x22}, 0}, {{0x33}, 2}}, pcm::kSaveWav, "112233"},
    {"eight slots, a frame of three: filled up to eight",
     8,
     8,
     {{{1, 2, 3}, 0}, {{1, 2, 3, 4, 5, 6, 7, 8}, 1}},
     pcm::kSaveWav,
     "01020300000000000102030405060708"},
};

std::string pcmHex(const QByteArray& b) {
    return b.toHex().toStdString();
}

} // namespace

TEST_F(PcmOutput, WavBytesSavedAndPlayed) {
    // The clock moves on a year for each case, so no two cases share a time stamp.
    int year = 2050;
    for (const PcmWavCase& c : kPcmWavCases) {
        SCOPED_TRACE(c.name);
        // The WAV of the case before has to go, or the count of exactly one file below would not
        // hold.
        for (const QString& f : files("*.WAV"))
            QFile::remove(QDir(m_dir.path()).filePath(f));
        played.clear();
        decoder.reset(new VkPCM);
        g_pcmOutClock = testkit::localMs(year++, 1, 2, 3, 4, 5, 6);
        // The capture is built first because its clock count is what setUp() needs to work out the
        // sample rate.
        const int clocks = pcmOutCapture(c.width, c.frames);
        setUp(c.width, c.slotCount - 1, c.flags, clocks);
        ASSERT_TRUE(decoder->runAnalysis(&ctx));
        ASSERT_EQ(decoder->frameRate(), 48000);
        const QByteArray data = QByteArray::fromHex(c.data);
        // The width is rounded up to whole bytes: (20 - 1) / 8 + 1 = 3, while 16 gives 2 and 8
        // gives 1.
        const QByteArray want =
            pcmWavHeader(c.slotCount, (c.width - 1) / 8 + 1, 48000, uint32_t(data.size())) + data;
        const QStringList wavs = files("PCM_*.WAV");
        ASSERT_EQ(wavs.size(), 1);
        EXPECT_EQ(pcmHex(file(wavs[0])), pcmHex(want));
        if (c.flags & pcm::kPlayback) {
            ASSERT_EQ(played.size(), 1u);
            EXPECT_EQ(pcmHex(played[0]), pcmHex(want)) << "\"All\" plays the file's samples";
        } else {
            EXPECT_TRUE(played.empty());
        }
        EXPECT_EQ(decoder->audioProblem(), "");
    }
}

TEST_F(PcmOutput, PlaybackLengthsAndAFrameRateOfZero) {
    // 24010 frames at 8 kHz: "3 sec" plays the first 24000, "5 sec" all.
    std::vector<PcmOutFrame> frames(24010, PcmOutFrame{{0x12, 0x34}, 1});
    // At 8000 frames a second, 24010 frames last just over 3 seconds. The 3-second limit therefore
    // cuts off the last 10, while 5 seconds would need 40000 and so leaves the capture whole.
    const int clocks = pcmOutCapture(8, frames);
    for (const auto& c :
         {std::make_pair(vqplugin::kAudioPlayThree, 24000), std::make_pair(vqplugin::kAudioPlayFive, 24010),
          std::make_pair(vqplugin::kAudioPlayAll, 24010)}) {
        played.clear();
        // The play length travels in the option word from bit 24 up.
        setUp(8, 1, pcm::kPlayback, 0, uint32_t(c.first) << 24);
        // This comes after setUp(), which was given 0 clocks and so set no rate of its own; the
        // formula is the same with 8000 in place of 48000.
        ctx.sampleRate = 4 * int64_t(clocks) * 8000;
        ASSERT_TRUE(decoder->runAnalysis(&ctx));
        ASSERT_EQ(decoder->frameRate(), 8000);
        ASSERT_EQ(played.size(), 1u);
        // Two 8-bit slots make 2 bytes a frame: 68 + 2 x 24000 = 48068 bytes for the short play,
        // 48088 for the others.
        EXPECT_EQ(played[0].size(), 68 + 2 * c.second) << c.first;
        EXPECT_TRUE(files("*.WAV").isEmpty());
    }

    // One frame only: no frame rate, no WAV, and the report says so.
    decoder.reset(new VkPCM);
    pcmOutCapture(8, {{{0x12, 0x34}, 1}});
    setUp(8, 1, pcm::kSaveWav, 0);
    report();
    ASSERT_GT(decoder->analysis(&ctx), 0);
    EXPECT_EQ(decoder->frameRate(), 0);
    EXPECT_TRUE(files("*.WAV").isEmpty());
    const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
    ASSERT_GE(rows.size(), 2u);
    // With eight slot columns in cells 0 to 7, cell 8 is the information column. The rate row
    // comes first, and an audio problem follows it directly.
    EXPECT_EQ(rows[0].cells[8], "Sample Rate: 0.00 Hz - 8 bit");
    EXPECT_EQ(rows[1].cells[8], "No WAV file: the audio sample rate is unknown");
    EXPECT_EQ(rows[1].pairs[8], 14);
}

TEST_F(PcmOutput, FailedSaveThenANormalDecode) {
    g_pcmOutClock = testkit::localMs(2061, 1, 2, 3, 4, 5, 6);
    const int clocks = pcmOutCapture(16, {{{1, 2}, 1}, {{3, 4}, 1}});
    // A folder where the file should go: the name cannot be written.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("PCM_20610102_030405_6.WAV")));
    setUp(16, 1, pcm::kSaveWav | pcm::kPlayback, clocks);
    report();
    // A failed save does not change the decode's result: the count is the same 13 as in the good
    // run below. It does stop the playback, although that was asked for too.
    ASSERT_EQ(decoder->analysis(&ctx), 13);
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(decoder->audioProblem(), "Cannot create WAV file " + m_wd + "PCM_20610102_030405_6.WAV");
    std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[1].cells[8], decoder->audioProblem());

    // The same decoder and context run again, so this also checks that the problem text of the
    // last run is cleared.
    ASSERT_EQ(decoder->analysis(&ctx), 13);
    EXPECT_EQ(decoder->audioProblem(), "");
    // The clock has not moved and the folder still holds the first name, so this file was saved
    // under another one. files() lists plain files only, which keeps the folder out of the count.
    EXPECT_EQ(files("PCM_*.WAV").size(), 1);
    EXPECT_EQ(played.size(), 1u);
    rows = fakehost::takeReportRows();
    for (const fakehost::ReportRow& r : rows)
        EXPECT_EQ(r.cells[8].find("WAV"), std::string::npos);
}

TEST_F(PcmOutput, SlotReportRowsAndCounts) {
    // Two complete frames with idle clocks after each: 2 markers, 4 words and
    // 2 blanks, 14 codes; the end marker is not counted.
    const int clocks = pcmOutCapture(16, {{{0x1234, 0xABCD}, 2}, {{0x0001, 0x0002}, 2}});
    setUp(16, 1, 0, clocks);
    report();
    // A marker takes one code, a word or a blank two: 2 + 4 x 2 + 2 x 2 = 14, less the end marker.
    ASSERT_EQ(decoder->analysis(&ctx), 13);
    std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
    // The blank after the last frame goes out as the writer finishes.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].cells[8], "Sample Rate: 48.00 KHz - 16 bit");
    EXPECT_EQ(rows[1].cells[0], "1234");
    EXPECT_EQ(rows[1].cells[1], "ABCD");
    EXPECT_EQ(rows[1].cells[8], "Blank"); // the start marker's
    EXPECT_EQ(rows[1].pairs[0], 1);       // CH1's colour
    EXPECT_EQ(rows[1].pairs[1], 3);       // CH2's
    EXPECT_EQ(rows[2].cells[8], "Blank"); // the idle clocks after the first frame
    EXPECT_EQ(rows[3].cells[0], "");
    EXPECT_EQ(rows[3].cells[8], "Blank");
    // The table depends on the decode before it: nine columns here, seventeen without a slot
    // limit. A width of 0 follows the last column.
    uint32_t* widths = pcm::columnWidthTable();
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(widths[c], 70u);
    EXPECT_EQ(widths[8], 240u);
    EXPECT_EQ(widths[9], 0u);

    // A frame cut short: its partial word writes its row at once.
    pcmOutCapture(16, {{{0x1111}, 0}, {{0x2222, 0x3333}, 1}});
    setUp(16, 1, 0, 0);
    report();
    ASSERT_GT(decoder->analysis(&ctx), 0);
    rows = fakehost::takeReportRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].cells[0], "1111");
    // The word cut off by the next frame's sync still fills its cell, as zeros at full width, and
    // the information cell turns to colour 14 instead of the usual 7.
    EXPECT_EQ(rows[1].cells[1], "0000");
    EXPECT_EQ(rows[1].cells[8], "Invalid PCM Data");
    EXPECT_EQ(rows[1].pairs[8], 14);
    EXPECT_EQ(rows[2].cells[0], "2222");
    EXPECT_EQ(rows[2].pairs[8], 7);
}

TEST_F(PcmOutput, UnlimitedReportRowsOfSixteen) {
    // 20 words of 8 bits between frame starts: slots 16 to 19 start a new row,
    // the next sync's bit cuts a 21st word.
    std::vector<uint32_t> words;
    for (uint32_t i = 0; i < 20; ++i)
        words.push_back(0xA0 + i);
    // The second frame is there for its sync, which ends the first one in the middle of a word.
    pcmOutCapture(8, {{words, 0}, {{0x55}, 0}});
    setUp(8, pcm::kUnlimitField, 0, 0);
    report();
    ASSERT_GT(decoder->analysis(&ctx), 0);
    const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
    // The start marker's "Blank" goes out on its own as slot 0 starts a row.
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[1].cells[16], "Blank");
    EXPECT_EQ(rows[1].cells[0], "");
    EXPECT_EQ(rows[2].cells.size(), 17u);
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(rows[2].cells[size_t(c)], QString::number(0xA0 + c, 16).toUpper().toStdString());
        EXPECT_EQ(rows[2].pairs[size_t(c)], c % 2 ? 3 : 1);
    }
    EXPECT_EQ(rows[3].cells[0], "B0");
    EXPECT_EQ(rows[3].cells[3], "B3");
    // The cut word is slot 20, so it lands in cell 20 - 16 = 4 of the second row.
    EXPECT_EQ(rows[3].cells[4], "00");
    EXPECT_EQ(rows[3].cells[16], "Invalid PCM Data");
    uint32_t* widths = pcm::columnWidthTable();
    EXPECT_EQ(widths[15], 70u);
    EXPECT_EQ(widths[16], 240u);
    EXPECT_EQ(widths[17], 0u);
}

TEST(PcmTexts, SampleRateItemTextsAndHeader) {
    char text[160];
    pcm::sampleRateText(48000, 16, text, sizeof text);
    EXPECT_STREQ(text, "Sample Rate: 48.00 KHz - 16 bit");
    pcm::sampleRateText(0, 16, text, sizeof text);
    EXPECT_STREQ(text, "Sample Rate: 0.00 Hz - 16 bit");

    DecodeDataSetting ctx;
    memset(&ctx, 0, sizeof ctx);
    // This mirrors a code list as dataConv() reads it: a count of codes, then the codes, header
    // first. The count includes the header, so a word with one value has 2.
    struct Group {
        uint32_t count, codes[3];
    };
    const Group word = {2, {0x01000001u, 0x1234u, 0}};
    const Group blank = {2, {0x11000001u, 0u, 0}};
    const Group shortGroup = {1, {0x02000003u, 0xFFu, 0xFFu}}; // counts 3 values, holds none
    // Without a slot limit the slot sits above the low four bits instead of at bit 24: 0x151 >> 4
    // = 0x15 = 21, shown as CH22. The low 1 is the number of values.
    const Group unlimitedWord = {2, {0x00000151u, 0x12u, 0}};  // slot 21
    const Group narrow = {2, {0x00000001u, 0x5u, 0}};
    // The flags decide what the argument means: with VQ_DISPLAY_CODE_LIST it is the address of a
    // group, without it the code itself. In that second case the whole header is printed as the
    // value, hence 1000001h.
    const struct {
        const char* name;
        uint32_t format, flags;
        uint64_t argument;
        const char* text;
        int colour;
    } items[] = {
        {"a word in slot 1", 0x1010, VQ_DISPLAY_CODE_LIST, uint64_t(uintptr_t(&word)), "CH2:1234h", 3},
        {"without the prefix", 0x1010, VQ_DISPLAY_CODE_LIST | VQ_DISPLAY_NO_ADDRESS_PREFIX,
         uint64_t(uintptr_t(&word)), "1234h", 3},
        {"a narrow value is blank-padded", 0x1008, VQ_DISPLAY_CODE_LIST, uint64_t(uintptr_t(&narrow)),
         "CH1: 5h", 1},
        {"a blank", 0x1010, VQ_DISPLAY_CODE_LIST, uint64_t(uintptr_t(&blank)), "None", 15},
        {"no more values than the group holds", 0x1010, VQ_DISPLAY_CODE_LIST,
         uint64_t(uintptr_t(&shortGroup)), "CH3:h", 2},
        {"without a slot limit", 0x8008, VQ_DISPLAY_CODE_LIST, uint64_t(uintptr_t(&unlimitedWord)),
         "CH22:12h", 3},
        {"the header alone", 0x1010, 0, 0x01000001u, "CH2:1000001h", 3},
        {"a blank header alone", 0x1010, 0, 0x10000000u, "None", 15},
    };
    for (const auto& it : items) {
        SCOPED_TRACE(it.name);
        ctx.settingWords[pcm::kFormatWord] = int32_t(it.format);
        ctx.settingWords[pcm::kColourWord] = int32_t(pcm::kDefaultColour);
        ctx.displayFlags = it.flags;
        ASSERT_EQ(pcm::dataConv(&ctx, it.argument, text, sizeof text), 1);
        EXPECT_STREQ(text, it.text);
        EXPECT_EQ(ctx.textColour, vqplugin::textColour(it.colour));
        EXPECT_EQ(ctx.backColour, vqplugin::backgroundColour(it.colour));
    }
    // A group without even a header gives no text, and the return value 0 says so.
    const Group empty = {0, {0, 0, 0}};
    ctx.displayFlags = VQ_DISPLAY_CODE_LIST;
    EXPECT_EQ(pcm::dataConv(&ctx, uint64_t(uintptr_t(&empty)), text, sizeof text), 0);

    ctx.settingWords[pcm::kFormatWord] = 0x7010; // eight slots
    ASSERT_EQ(pcm::reportColumnText(&ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,CH 1,CH 2,CH 3,CH 4,CH 5,CH 6,CH 7,CH 8,Information");
    ctx.settingWords[pcm::kFormatWord] = 0x8010; // "Unlimit"
    ASSERT_EQ(pcm::reportColumnText(&ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,D1,D2,D3,D4,D5,D6,D7,D8,D9,D10,D11,D12,D13,D14,D15,D16,Information");
}
