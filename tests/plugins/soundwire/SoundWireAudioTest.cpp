// The SoundWire audio output: the PDM filter against a python3-numpy
// reference (tests/plugins/soundwire/cic_reference.py), and the WAV files that
// saving and playback write, byte for byte.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/WavImage.h"
#include "platform/sys/SysSound.h"
#include "plugins/soundwire/SoundWireAudio.h"
#include "tests/common/LocalTimeKit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace {

// The WAV clock is set as a plain function, which cannot carry state, so the time sits in a
// global. The tests set it before they write a file, which makes the file names predictable.
int64_t g_swClockMs = 0;
int64_t swClock() {
    return g_swClockMs;
}

// --- the filter against the reference ---

struct PdmCase {
    const char* name;
    int words, bits;
    // Their ratio is the R in the case names, cut to a whole number: 3072000 / 44100 gives 69, and
    // 1000 / 48000 gives 0, where every bit yields an output.
    uint32_t pdmKHz, rate;
    std::vector<int> channels;
    int kind; // 0 random bits, 1 a modulated sine, 2 all ones (the registers wrap)
};

const PdmCase kPdmCases[] = {
    {"sine, one channel, R 100", 3000, 32, 4800, 48000, {0}, 1},
    {"sine, two channels, R 64", 3000, 32, 3072, 48000, {1, 3}, 1},
    {"random, three channels, 16-bit words, R 69", 2000, 16, 3072, 44100, {0, 1, 2}, 0},
    {"random, odd word length, R 4", 500, 7, 192, 48000, {5, 7}, 0},
    {"ratio 0: every bit", 50, 5, 1, 48000, {2, 6}, 0},
    {"all ones past the 32-bit range", 6000, 32, 4800, 48000, {0}, 2},
};

// Builds the input words of a case. The generator is seeded from the case's own sizes, so a random
// case has the same bits in each run.
std::vector<uint32_t> pdmWords(const PdmCase& c) {
    std::vector<uint32_t> words(size_t(c.words));
    std::mt19937 random(uint32_t(c.words * 31 + c.bits));
    double sigma = 0; // a first-order modulator of a 1 kHz tone
    // Counts on across the words, so the tone does not restart at a word boundary.
    int64_t bit = 0;
    for (uint32_t& w : words) {
        w = 0;
        // The earliest bit goes into bit 0 of the word. Bits at and above c.bits stay 0.
        for (int b = 0; b < c.bits; ++b, ++bit) {
            // Stays 1 for kind 2, which neither branch below handles.
            uint32_t one = 1;
            if (c.kind == 0)
                one = random() & 1u;
            else if (c.kind == 1) {
                // The bit number divided by the bit rate is the time in seconds; at 4800 kHz one
                // period of the tone takes 4800 bits.
                const double in = 0.6 * std::sin(2 * M_PI * 1000.0 * double(bit) / (c.pdmKHz * 1000.0));
                one = sigma + in >= 0 ? 1u : 0u;
                // Carries the error into the next bit. With sigma and input 0 the first bit is 1
                // and sigma becomes -1; the next sum is negative, so that bit is 0 and sigma
                // returns to just above 0.
                sigma += in - (one ? 1.0 : -1.0);
            }
            w |= one << b;
        }
    }
    return words;
}

// Gives the same words to the script and to convertPdm, then compares values and positions
// exactly, with no tolerance.
TEST(SoundWireAudioPdm, MatchesTheNumpyReference) {
    const QString python = QStringLiteral("/usr/bin/python3");
    // The result is also non-zero when the interpreter cannot be started, so that case is skipped
    // as well.
    if (QProcess::execute(python, {"-c", "import numpy"}) != 0)
        GTEST_SKIP() << "python3-numpy is not installed";
    for (const PdmCase& c : kPdmCases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> words = pdmWords(c);
        // Word i sits at i * 1000 + 7, so a position cannot be mistaken for a plain word index.
        std::vector<int64_t> positions;
        for (size_t i = 0; i < words.size(); ++i)
            positions.push_back(int64_t(i) * 1000 + 7);

        QTemporaryDir dir;
        QFile in(dir.filePath("in.json"));
        ASSERT_TRUE(in.open(QIODevice::WriteOnly));
        QByteArray json = "{\"bits\": " + QByteArray::number(c.bits) +
                          ", \"pdm_khz\": " + QByteArray::number(c.pdmKHz) +
                          ", \"rate\": " + QByteArray::number(c.rate) + ", \"channels\": [";
        for (size_t i = 0; i < c.channels.size(); ++i)
            json += (i ? "," : "") + QByteArray::number(c.channels[i]);
        json += "], \"values\": [";
        for (size_t i = 0; i < words.size(); ++i)
            json += (i ? "," : "") + QByteArray::number(words[i]);
        in.write(json + "]}");
        // Closing flushes the input to disk before the script opens it.
        in.close();
        QProcess p;
        p.start(python, {QStringLiteral(SOUNDWIRE_CIC_SCRIPT), in.fileName(), dir.filePath("out.txt")});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        QFile out(dir.filePath("out.txt"));
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        std::vector<uint32_t> refValues;
        std::vector<int64_t> refPositions;
        for (const QByteArray& line : out.readAll().split('\n')) {
            const QList<QByteArray> f = line.split(' ');
            // Also passes over the empty piece that split() leaves after a final line break.
            if (f.size() == 2) {
                refValues.push_back(f[0].toUInt());
                // The script gives word indexes; the same formula turns index 3 into position
                // 3007.
                refPositions.push_back(f[1].toLongLong() * 1000 + 7);
            }
        }
        // Keeps two nearly empty lists from passing as a match.
        ASSERT_GT(refValues.size(), 10u);

        SoundWireAudio audio(nullptr);
        ASSERT_TRUE(audio.convertPdm(words, positions, c.bits, c.pdmKHz, c.rate, c.channels));
        std::vector<uint32_t> values;
        std::vector<int64_t> at;
        audio.takeResults(values, at);
        EXPECT_EQ(values, refValues);
        EXPECT_EQ(at, refPositions);
    }
}

TEST(SoundWireAudioPdm, RefusedStreams) {
    SoundWireAudio audio(nullptr);
    const std::vector<uint32_t> words = {0xFFFF};
    // A conversion that succeeds first, so there are outputs for the refused calls to discard.
    ASSERT_TRUE(audio.convertPdm(words, {0}, 16, 192, 48000, {0}));
    const struct {
        const char* name;
        std::vector<uint32_t> words;
        uint32_t rate;
        std::vector<int> channels;
    } refused[] = {
        {"no values", {}, 48000, {0}},       {"no channels", words, 48000, {}},
        {"channel 8", words, 48000, {0, 8}}, {"negative channel", words, 48000, {-1}},
        {"audio rate 0", words, 0, {0}},
    };
    for (const auto& r : refused) {
        EXPECT_FALSE(audio.convertPdm(r.words, {0}, 16, 192, r.rate, r.channels)) << r.name;
        // Filled beforehand, so that finding them empty shows takeResults replaced their contents.
        std::vector<uint32_t> v = {1};
        std::vector<int64_t> p = {1};
        audio.takeResults(v, p);
        EXPECT_TRUE(v.empty() && p.empty()) << r.name; // the last outputs are gone
    }
}

// --- WAV files ---

class SoundWireWav : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The trailing slash is needed because file names are appended to this text directly.
        m_wd = QDir(m_dir.path()).absolutePath().toStdString() + "/";
        vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, m_wd.c_str());
        vqplugin::setWavClock(swClock);
        // Reads the file inside the hook, since a played file is deleted before playWav returns.
        vqsys::setSoundHook([this](const vqsys::SoundRequest& r) {
            QFile f(r.path);
            m_played.append({r.flags, r.path, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray()});
        });
    }
    // The hook holds a pointer to this fixture and must be gone before the fixture is. The clock
    // and the message store are likewise shared beyond a single test.
    void TearDown() override {
        vqsys::setSoundHook({});
        vqplugin::setWavClock(nullptr);
        vqplugin::resetMsgStore();
    }
    static QByteArray fileBytes(const std::string& path) {
        QFile f(QString::fromStdString(path));
        // A file that cannot be read gives no bytes, which then fails the caller's size check.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir m_dir;
    std::string m_wd;
    QList<vqsys::SoundRequest> m_played; // image: the file's bytes while it played
};

std::vector<uint32_t> ramp(int n) {
    std::vector<uint32_t> v;
    for (int i = 1; i <= n; ++i)
        v.push_back(uint32_t(i));
    return v;
}

constexpr int kSave = -1; // the case is saved; else played with this length choice

struct AudioCase {
    const char* name;
    std::vector<uint32_t> values;
    // Format 0 takes the values as samples of `width` bits; format 1 takes them as words of
    // `width` PDM bits and filters them first.
    int width, format;
    uint32_t rate, pdmKHz;
    std::vector<int> channels;
    // Scales the largest magnitude up to the positive limit: 0x4000 and 0xC000 become 7FFF and
    // 8001. In the 12-bit case -2048, 1024 and 2047 become -2047, 1023 and 2046.
    bool fullScale;
    // 0 plays everything, 1 cuts at 3 seconds and 2 at 5. The cut counts whole microseconds per
    // sample: 48 kHz gives 20, so 3 seconds are 150000 samples per channel, or 600000 bytes for
    // two 16-bit channels.
    int length;
    const char* header; // bytes 22-39: channels to valid bits
    const char* data;   // the first sample bytes
    // Counted after filtering and cutting: 8 PDM words of 16 bits at R 4 give 32 samples, which is
    // 64 bytes.
    int64_t dataBytes;
};

// The digits stand in file order with the low byte first, so 80bb0000 is 0xBB80, or 48000. The
// spaces are for reading and are removed before the comparison.
const char kMono16At48k[] = "0100 80bb0000 00770100 0200 1000 1600 1000";

// clang-format off
const AudioCase kAudioCases[] = {
    {"full scale", {0x4000, 0xC000}, 16, 0, 48000, 0, {0}, true, kSave, kMono16At48k, "ff7f0180", 4},
    {"original", {0x4000, 0xC000}, 16, 0, 48000, 0, {0}, false, kSave, kMono16At48k, "004000c0", 4},
    {"12-bit sign extension", {0xFFF, 0x7FF}, 12, 0, 8000, 0, {0}, false, kSave,
     "0100 401f0000 803e0000 0200 1000 1600 1000", "ffffff07", 4},
    {"12-bit full scale", {0x800, 0x400, 0x7FF}, 12, 0, 8000, 0, {0}, true, kSave,
     "0100 401f0000 803e0000 0200 1000 1600 1000", "01f8ff03fe07", 6},
    {"1-bit full scale is silence", {1, 0, 1}, 1, 0, 8000, 0, {0}, true, kSave,
     "0100 401f0000 401f0000 0100 0800 1600 0800", "000000", 3},
    {"zeros at full scale", {0, 0}, 16, 0, 8000, 0, {0}, true, kSave,
     "0100 401f0000 803e0000 0200 1000 1600 1000", "00000000", 4},
    {"three channels, seven values", ramp(7), 16, 0, 8000, 0, {0, 2, 5}, false, kSave,
     "0300 401f0000 80bb0000 0600 1000 1600 1000", "0100020003000400050006000700", 14},
    {"24-bit stereo", {0x800000, 0x7FFFFF}, 24, 0, 1000, 0, {0, 1}, false, kSave,
     "0200 e8030000 70170000 0600 1800 1600 1800", "000080ffff7f", 6},
    {"PDM ones, R 4: 20 60 64 64", std::vector<uint32_t>(8, 0xFFFF), 16, 1, 48000, 192, {0}, false, kSave,
     kMono16At48k, "14003c0040004000", 64},
    {"PDM, R 0: every bit", {0x5}, 4, 1, 48000, 1, {0}, false, kSave, kMono16At48k, "0100ffff0100ffff", 8},
    {"PDM at full scale", {0xFFFF, 0xFFFF}, 16, 1, 48000, 192, {0}, true, kSave, kMono16At48k, "ff27ff77ff7f", 16},
    {"3 sec at 48 kHz, two channels", std::vector<uint32_t>(300010, 0x1234), 16, 0, 48000, 0, {0, 1}, false, 1,
     "0200 80bb0000 00ee0200 0400 1000 1600 1000", "3412", 600000},
    {"3 sec at 44.1 kHz: 22 us a sample", std::vector<uint32_t>(136400, 1), 16, 0, 44100, 0, {0}, false, 1,
     "0100 44ac0000 88580100 0200 1000 1600 1000", "0100", 136363 * 2},
    {"5 sec at 48 kHz", std::vector<uint32_t>(250001, 1), 16, 0, 48000, 0, {0}, false, 2, kMono16At48k, "0100",
     500000},
    {"shorter than the cut", ramp(1000), 16, 0, 48000, 0, {0}, false, 2, kMono16At48k, "01000200", 2000},
    {"played whole", ramp(300010), 16, 0, 48000, 0, {0}, false, 0, kMono16At48k, "0100", 600020},
    {"played at full scale", {0x4000, 0xC000}, 16, 0, 48000, 0, {0}, true, 0, kMono16At48k, "ff7f0180", 4},
    {"PDM cut after the filter", std::vector<uint32_t>(4000, 0xFFFF), 16, 1, 1000, 4, {0}, false, 1,
     "0100 e8030000 d0070000 0200 1000 1600 1000", "14003c0040004000", 6000},
};
// clang-format on

TEST_F(SoundWireWav, SavedAndPlayedStreamsByteForByte) {
    // Stands still for the whole table, so each file after the first saved one needs another name
    // to avoid a clash.
    g_swClockMs = testkit::localMs(2024, 3, 7, 9, 5, 7, 45);
    int saved = 0;
    for (const AudioCase& c : kAudioCases) {
        SCOPED_TRACE(c.name);
        m_played.clear();
        SoundWireAudio audio(nullptr);
        QByteArray b;
        if (c.length == kSave) {
            // The last three arguments are port, device and bank, as the names checked after the
            // loop show. No length is passed, so a saved stream is never cut.
            ASSERT_TRUE(audio.saveWav(c.values, {}, c.width, c.rate, c.pdmKHz, c.channels, c.format,
                                      c.fullScale, 3, 1, 0));
            EXPECT_TRUE(m_played.isEmpty());
            b = fileBytes(audio.file());
            ++saved;
        } else {
            ASSERT_TRUE(audio.playWav(c.values, {}, c.width, c.rate, c.pdmKHz, c.channels, c.format,
                                      c.fullScale, c.length));
            ASSERT_EQ(m_played.size(), 1);
            EXPECT_EQ(m_played[0].flags, vqsys::kSndFilename | vqsys::kSndNoDefault);
            EXPECT_EQ(m_played[0].path.toStdString(), audio.file());
            // Played files carry no bank, device or port in their names, only the time.
            EXPECT_TRUE(m_played[0].path.startsWith(QString::fromStdString(m_wd) + "Soundwire_2024030"));
            EXPECT_FALSE(QFile::exists(m_played[0].path)); // deleted after playing
            // The bytes the hook kept are the only copy left at this point.
            b = m_played[0].image;
        }
        EXPECT_EQ(audio.failure(), SoundWireAudio::kNoFailure);
        // 12 bytes of RIFF header, 48 of format chunk and 8 of data chunk header come before the
        // samples. The assertion stops the test before the slices below are read from a short
        // file.
        ASSERT_EQ(b.size(), 68 + c.dataBytes);
        EXPECT_EQ(b.left(4), "RIFF");
        EXPECT_EQ(b.mid(20, 2).toHex(), "feff");
        EXPECT_EQ(b.mid(22, 18).toHex(), QByteArray(c.header).replace(" ", ""));
        EXPECT_EQ(b.mid(40, 4).toHex(), "00000000"); // no channel mask
        const QByteArray data = QByteArray::fromHex(c.data);
        // Compares only as many bytes as the case lists; for long streams the size check covers
        // the rest.
        EXPECT_EQ(b.mid(68, data.size()).toHex(), data.toHex());
    }
    // One name after another within the same millisecond, the first as the clock says.
    EXPECT_TRUE(
        QFile::exists(QString::fromStdString(m_wd) + "Soundwire_Bank0_Device1_DP3_20240307_090507_45.WAV"));
    EXPECT_TRUE(
        QFile::exists(QString::fromStdString(m_wd) + "Soundwire_Bank0_Device1_DP3_20240307_090507_46.WAV"));
    // A reused name would have overwritten a file and left fewer than were saved.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), saved); // played files are gone
}

// Each refused call has to return false, set the matching failure and leave a message. A new
// object per case keeps an earlier failure from being taken for the present one.
TEST_F(SoundWireWav, NothingToWriteOrNowhereToWrite) {
    g_swClockMs = testkit::localMs(2025, 5, 5, 5, 5, 5, 5);
    const std::vector<uint32_t> v = {1, 2};
    const struct {
        const char* name;
        std::vector<uint32_t> values;
        int width, format;
        uint32_t rate;
        std::vector<int> channels;
        int length;
        SoundWireAudio::Failure failure;
    } cases[] = {
        {"no values", {}, 16, 0, 48000, {0}, 0, SoundWireAudio::kNoAudio},
        {"no channels", v, 16, 0, 48000, {}, 0, SoundWireAudio::kNoAudio},
        {"channel above 7", v, 16, 0, 48000, {8}, 0, SoundWireAudio::kNoAudio},
        {"width 0", v, 0, 0, 48000, {0}, 0, SoundWireAudio::kNoAudio},
        {"width 33", v, 33, 0, 48000, {0}, 0, SoundWireAudio::kNoAudio},
        {"unknown format", v, 16, 2, 48000, {0}, 0, SoundWireAudio::kNoAudio},
        {"PDM words of no bits", v, 0, 1, 48000, {0}, 0, SoundWireAudio::kNoAudio},
        {"audio rate 0", v, 16, 0, 0, {0}, 0, SoundWireAudio::kSettingsError},
        {"rate above 1 MHz for a cut", v, 16, 0, 1000001, {0}, 1, SoundWireAudio::kSettingsError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SoundWireAudio audio(nullptr);
        EXPECT_FALSE(
            audio.playWav(c.values, {}, c.width, c.rate, 4800, c.channels, c.format, false, c.length));
        EXPECT_EQ(audio.failure(), c.failure);
        EXPECT_FALSE(audio.message().empty());
        // saveWav takes no length, so the case that fails only because of the cut is tried with
        // playWav alone.
        if (c.length == 0) {
            EXPECT_FALSE(
                audio.saveWav(c.values, {}, c.width, c.rate, 4800, c.channels, c.format, false, 1, 2, 0));
            EXPECT_EQ(audio.failure(), c.failure);
        }
    }
    // A whole MHz still has whole microseconds per sample.
    SoundWireAudio fast(nullptr);
    // 1000000 / 1000000 is 1 microsecond per sample, whereas 1000001 Hz would give 0. Three
    // seconds are then far more than the two values, so nothing is cut.
    EXPECT_TRUE(fast.playWav(v, {}, 16, 1000000, 0, {0}, 0, false, 1));

    // A folder that cannot take the file: a failure naming it, nothing played.
    const std::string gone = m_wd + "gone/";
    // This folder is never created, so the file cannot be opened for writing.
    vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, gone.c_str());
    // Forgets the stream just played at 1 MHz, so the list checked at the end covers only the
    // failing calls.
    m_played.clear();
    SoundWireAudio audio(nullptr);
    EXPECT_FALSE(audio.playWav(v, {}, 16, 48000, 0, {0}, 0, false, 0));
    EXPECT_EQ(audio.failure(), SoundWireAudio::kCannotCreate);
    // file() still names the path that was tried, and its milliseconds stay at 5.
    EXPECT_EQ(audio.file(), gone + "Soundwire_20250505_050505_5.WAV");
    EXPECT_NE(audio.message().find(audio.file()), std::string::npos);
    EXPECT_FALSE(audio.saveWav(v, {}, 16, 48000, 0, {0}, 0, false, 1, 2, 0));
    EXPECT_EQ(audio.failure(), SoundWireAudio::kCannotCreate);
    // Port 1, device 2 and bank 0 appear in the name in the order bank, device, port.
    EXPECT_EQ(audio.file(), gone + "Soundwire_Bank0_Device2_DP1_20250505_050505_5.WAV");
    EXPECT_TRUE(m_played.isEmpty());
    // Also shows that the file played at 1 MHz was removed from the working folder.
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
