// The I2S decoder over streams a python3 transmitter writes
// (tests/plugins/i2s/i2s_encoder.py) in the three framings, against its word
// list and, for the I2S framing, against sigrok-cli's decoder; then one table
// of word edge cases, the rate, the WAV bytes, the reports, the item texts and
// the drawing.
#include "engine/plugins/AudioDrawFrame.h"
#include "engine/plugins/Gen2Util.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/WavImage.h"
#include "platform/sys/SysSound.h"
#include "plugins/i2s/VkI2S.h"
#include "tests/engine/plugins/FakeHost.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Samples a second given to every I2sRun. The transmitter's positions are bare sample numbers, so
// a test that checks a rate replaces this value in the context before it analyses.
constexpr int64_t kI2sSampleRate = 100000000;

// A word as sent or decoded, with 'L' or 'R' for its channel. Equality takes in the channel, so a
// decoder that swaps left and right fails even when the values match.
struct I2sWord {
    char channel;
    uint32_t value;
    bool operator==(const I2sWord& o) const { return channel == o.channel && value == o.value; }
};

// Runs the transmitter; installs its changes (shifted by `offset`) and returns the words it sent.
std::vector<I2sWord> i2sEncode(const char* framing, int w, int slot, int frames, int seed,
                               const QString& vcd = QString(), int64_t offset = 0) {
    QStringList args = {I2S_ENCODER_SCRIPT,      framing,
                        QString::number(w),      QString::number(slot),
                        QString::number(frames), QString::number(seed)};
    if (!vcd.isEmpty())
        args << vcd;
    // A transmitter that fails or runs past 60 seconds gives an empty list and leaves the earlier
    // capture installed, so a test has to look at the returned words, as i2sHasRun does when it
    // refuses fewer than three.
    QProcess p;
    p.start("/usr/bin/python3", args);
    std::vector<I2sWord> words;
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return words;
    // The capture is shared by the whole test program and replaced here. Encoding has to come
    // before an I2sRun is built, because its constructor reads the tail of whatever capture is
    // installed.
    fakehost::Capture& c = fakehost::capture();
    c.changes.clear();
    // The output has two kinds of line: "c position levels" in decimal and "w channel value" with
    // the value in hex. Anything else is skipped, including the empty piece after the last
    // newline.
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        // The change at position 0 gives the starting levels and stays there, so a shifted stream
        // still has levels from its first sample. With an offset of 1000, "c 0 2" stays at 0 and
        // "c 12 3" lands on 1012.
        if (f.size() == 3 && f[0] == "c")
            c.changes.push_back({f[1].toLongLong() + (f[1] == "0" ? 0 : offset), f[2].toULongLong()});
        else if (f.size() == 3 && f[0] == "w")
            words.push_back({f[1][0], uint32_t(f[2].toULongLong(nullptr, 16))});
    }
    // Twenty samples past the last change give the final levels some width. A stream without
    // changes ends at 0.
    c.tail = c.changes.empty() ? 0 : c.changes.back().position + 20;
    return words;
}

// A decoder with the context it works on. A test builds one after encoding, adjusts ctx, then
// calls analyse() and reads the results through codes() and words(). The abort word lives beside
// the context because initContext is given its address.
struct I2sRun {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    VkI2S dec;
    I2sRun(int w, int framing, uint32_t extra = 0) {
        fakehost::initContext(&ctx, &abortWord);
        // The defaults go in first because the lines after it overwrite parts of them. The tail is
        // read once, here, so a later i2sEncode does not change the range of a run that already
        // exists.
        i2s::writeDefaults(&ctx);
        ctx.sampleRate = kI2sSampleRate;
        ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
        ctx.captureEnd = fakehost::capture().tail;
        // The whole mode word is replaced: the data bits in the low byte, the range selectors in
        // bits 8 to 15 left at 0, right colour 1 in bits 16 to 19, left colour 3 in bits 20 to 23
        // and the framing from bit 24. A test that wants a range or a flag passes it in `extra`.
        ctx.settingWords[i2s::kModeWord] = int32_t(uint32_t(w) | 0x310000u | uint32_t(framing) << 24 | extra);
    }
    int32_t analyse() { return dec.analysisExport(&ctx); }
    std::vector<uint32_t> codes() const {
        std::vector<uint32_t> out;
        for (int64_t i = 0; i < dec.codes.count(); ++i)
            out.push_back(dec.codes.at(i));
        return out;
    }
    // Folds the code list back into words. IDLE codes are dropped and a wide header is joined with
    // the value that follows it, so the result can be compared directly with what i2sEncode
    // returned.
    std::vector<I2sWord> words() const {
        std::vector<I2sWord> out;
        const std::vector<uint32_t> c = codes();
        for (size_t i = 0; i < c.size(); ++i) {
            if (i2s::isIdle(c[i]))
                continue;
            const char ch = (c[i] & i2s::kRightChannel) ? 'R' : 'L';
            // The header carries the channel and the next code is the bare value. Stepping `i`
            // over that value matters: 0x40ABCD, for one, would otherwise be tested as a code of
            // its own and taken for an IDLE. A header with no code after it falls to the narrow
            // branch.
            if (i2s::isWideHeader(c[i]) && i + 1 < c.size())
                out.push_back({ch, c[++i]});
            else
                out.push_back({ch, c[i] & 0xFFFF});
        }
        return out;
    }
};

// The sent words but the first and the last, found in order in the decoded ones.
::testing::AssertionResult i2sHasRun(const std::vector<I2sWord>& decoded, const std::vector<I2sWord>& sent) {
    // With fewer than three words nothing remains between the first and the last, and the search
    // below would succeed on an empty run. The check also keeps `sent.size() - 2` from wrapping
    // round.
    if (sent.size() < 3)
        return ::testing::AssertionFailure() << "too few words sent";
    // Tries each start at which the inner words still fit. Five sent words leave three to find, so
    // four decoded ones give the starts 0 and 1. The run must be unbroken: a word lost or added in
    // the middle fails.
    for (size_t j = 0; j + sent.size() - 2 <= decoded.size(); ++j) {
        bool all = true;
        for (size_t k = 1; k + 1 < sent.size() && all; ++k)
            all = decoded[j + k - 1] == sent[k];
        if (all)
            return ::testing::AssertionSuccess();
    }
    // On failure the message lists the decoded words as channel and hex value, such as "L:1a2b".
    std::string d;
    for (const I2sWord& x : decoded)
        d += std::string(1, x.channel) + ":" + QString::number(x.value, 16).toStdString() + " ";
    return ::testing::AssertionFailure() << "decoded " << d;
}

TEST(I2sDecode, ThreeFramingsAgainstTheTransmitter) {
    struct Case {
        const char* framing;
        int f, w, slot;
    };
    // Widths of 12 and 16 come back as single codes, 24 and 32 as a header and a value, so both
    // forms are met in each framing. Slots longer than the word add clocks that the decoder must
    // leave out of it, before or after the word according to the framing.
    const Case cases[] = {
        {"i2s", i2s::kI2S, 12, 16},           {"i2s", i2s::kI2S, 16, 16},
        {"i2s", i2s::kI2S, 12, 32},           {"i2s", i2s::kI2S, 16, 32},
        {"i2s", i2s::kI2S, 24, 32},           {"i2s", i2s::kI2S, 32, 32},
        {"lj", i2s::kLeftJustified, 12, 16},  {"lj", i2s::kLeftJustified, 16, 16},
        {"lj", i2s::kLeftJustified, 12, 32},  {"lj", i2s::kLeftJustified, 16, 32},
        {"lj", i2s::kLeftJustified, 24, 32},  {"lj", i2s::kLeftJustified, 32, 32},
        {"rj", i2s::kRightJustified, 12, 16}, {"rj", i2s::kRightJustified, 16, 16},
        {"rj", i2s::kRightJustified, 12, 32}, {"rj", i2s::kRightJustified, 16, 32},
        {"rj", i2s::kRightJustified, 24, 32}, {"rj", i2s::kRightJustified, 32, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.framing) + " w " + std::to_string(c.w) + " slot " +
                     std::to_string(c.slot));
        // The seed depends on the width and the slot but not on the framing: 12 bits in 16-clock
        // slots use 1216 in all three.
        const std::vector<I2sWord> sent = i2sEncode(c.framing, c.w, c.slot, 12, c.w * 100 + c.slot);
        ASSERT_FALSE(sent.empty());
        I2sRun r(c.w, c.f);
        EXPECT_GT(r.analyse(), 0);
        EXPECT_EQ(r.codes().front(), i2s::kIdle);
        EXPECT_TRUE(i2sHasRun(r.words(), sent));
    }
}

// sigrok-cli's I2S decoder reads each whole slot: its words, cut to w bits,
// are ours.
TEST(I2sDecode, AgreesWithSigrok) {
    if (QStandardPaths::findExecutable("sigrok-cli").isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (int w : {16, 24, 32}) {
        SCOPED_TRACE(w);
        const QString vcd = dir.path() + "/i2s.vcd";
        // The sent words are not needed here. The extra argument makes the transmitter write the
        // same stream as a VCD file, while its printed changes become the capture our decoder
        // reads, so both decoders see one signal.
        i2sEncode("i2s", w, 32, 10, w, vcd);
        I2sRun r(w, i2s::kI2S);
        ASSERT_GT(r.analyse(), 0);
        QProcess p;
        p.start("sigrok-cli", {"-i", vcd, "-P", "i2s:sck=sck:ws=ws:sd=sd"});
        ASSERT_TRUE(p.waitForFinished(60000));
        std::vector<I2sWord> theirs;
        for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
            const int at = line.indexOf(" channel: ");
            if (at < 0)
                continue;
            // The text " channel: " is 10 characters long, so the hex digits begin at `at + 10`.
            const uint64_t slot = line.mid(at + 10).trimmed().toULongLong(nullptr, 16);
            // The slot holds 32 bits with the word at its top. For 24 bits, 0x12345600 shifted
            // right by 8 gives 0x123456.
            theirs.push_back({line.contains("Left") ? 'L' : 'R', uint32_t(slot >> (32 - w))});
        }
        // Ten frames carry 20 words. The lower bound stops a near-empty reading of sigrok-cli's
        // output from passing as agreement.
        ASSERT_GE(theirs.size(), 6u);
        // Theirs but the first and the last (a slot cut by the capture's ends) among ours.
        EXPECT_TRUE(i2sHasRun(r.words(), theirs));
    }
}

// --- edge cases ---

TEST(I2sDecode, WordEdgeCases) {
    struct Case {
        const char* name;
        const char* framing;
        int f, w, slot;
        // Expected decoded word from the sent one.
        uint32_t (*expect)(uint32_t sent, int w);
        bool swapChannels;
    };
    // `expect` turns a sent word into what can be decoded from it. In the first case only 16
    // clocks exist for 24 bits, so the low byte is lost and the rest keeps its place: 0x123456 is
    // expected as 0x123400. In the others the word fits its slot and comes back unchanged.
    const Case cases[] = {
        {"I2S 24 bits in 16-bit slots: 16 bits, shifted left by 8", "i2s", i2s::kI2S, 24, 16,
         [](uint32_t v, int) { return v & 0xFFFF00u; }, false},
        {"I2S 16 bits in 32-bit slots: the first 16 after the delay", "i2s", i2s::kI2S, 16, 32,
         [](uint32_t v, int) { return v; }, false},
        {"right-justified 12 bits in 16-bit slots: the last 12", "rj", i2s::kRightJustified, 12, 16,
         [](uint32_t v, int) { return v; }, false},
        {"left-justified 12 bits in 16-bit slots: the first 12", "lj", i2s::kLeftJustified, 12, 16,
         [](uint32_t v, int) { return v; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<I2sWord> sent = i2sEncode(c.framing, c.w, c.slot, 8, 7);
        for (I2sWord& s : sent)
            s.value = c.expect(s.value, c.w);
        I2sRun r(c.w, c.f);
        EXPECT_GT(r.analyse(), 0);
        EXPECT_TRUE(i2sHasRun(r.words(), sent));
    }
    // The same WS level means the other channel in the two justified framings.
    i2sEncode("lj", 16, 16, 4, 3);
    // Both runs read the one capture encoded above, so the word counts must agree and the channel
    // letter is what differs.
    I2sRun lj(16, i2s::kLeftJustified);
    lj.analyse();
    I2sRun rj(16, i2s::kRightJustified);
    rj.analyse();
    const std::vector<I2sWord> a = lj.words(), b = rj.words();
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    EXPECT_NE(a[0].channel, b[0].channel);
    // A word value of w bits read as signed.
    EXPECT_EQ(i2s::wordValue(0x02000FFFu, 12), -1);
    EXPECT_EQ(i2s::wordValue(0x7FFFFFu, 24), 8388607);
    EXPECT_EQ(i2s::wordValue(0x80000000u, 32), -2147483648LL);
}

TEST(I2sDecode, RateMeasurementAndAlignment) {
    // 24-bit stereo at 48000 frames a second: 64 clocks of 8 samples a frame.
    i2sEncode("i2s", 24, 32, 100, 9);
    I2sRun r(24, i2s::kI2S);
    // A frame is 64 clocks of 8 samples, 512 samples in all, so a sample rate of 48000 * 512 makes
    // the measured rate 48000.
    r.ctx.sampleRate = 48000 * 512;
    ASSERT_GT(r.analyse(), 0);
    EXPECT_NEAR(double(r.dec.sampleRate()), 48000.0, 500.0);
    // The same capture at 47000 * 512 measures about 47000, which alignment must bring to exactly
    // 48000.
    I2sRun aligned(24, i2s::kI2S, i2s::kAlignRate);
    aligned.ctx.sampleRate = 47000 * 512;
    aligned.analyse();
    EXPECT_EQ(aligned.dec.sampleRate(), 48000);

    // Between 44100 and 48000 the nearer rate wins, and the midpoint, 46050, goes down to 44100.
    // Values far outside, such as 7000 and 400000, come back unchanged.
    const std::pair<int64_t, int64_t> rules[] = {{44000, 44100}, {46000, 44100}, {46100, 48000},
                                                 {46050, 44100}, {50000, 48000}, {400000, 400000},
                                                 {7000, 7000},   {8000, 8000}};
    for (const auto& rule : rules)
        EXPECT_EQ(i2s::alignRate(rule.first), rule.second) << rule.first;

    // A word select that never moves: no rate, never a division.
    fakehost::squareWave(0, 200, 4);
    I2sRun still(16, i2s::kI2S);
    // Saving is switched on so that the missing rate, and not a switched-off option, is what keeps
    // audio from pending.
    still.ctx.settingsFlags |= i2s::kSaveWav;
    still.analyse();
    EXPECT_EQ(still.dec.sampleRate(), 0);
    EXPECT_FALSE(still.dec.audioPending());

    // A sample rate of 0 is a settings error.
    i2sEncode("i2s", 16, 16, 4, 3);
    I2sRun zero(16, i2s::kI2S);
    zero.ctx.sampleRate = 0;
    EXPECT_EQ(zero.analyse(), 0);
    EXPECT_NE(zero.dec.settingsError(), nullptr);
    // A word length of 0: nothing decoded.
    I2sRun none(0, i2s::kI2S);
    EXPECT_EQ(none.analyse(), 0);
    // A range selector past the table takes the buffer's head and tail.
    I2sRun far(16, i2s::kI2S, 9u << 8 | 9u << 12);
    EXPECT_GT(far.analyse(), 8);
}

// --- the WAV output ---

class I2sWav : public ::testing::Test {
protected:
    // Sends the WAV files to a temporary folder and records sound requests in m_played. The folder
    // string is a member, so the pointer handed to setMsgInfo stays valid for the whole test.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = QDir(m_dir.path()).absolutePath().toStdString() + "/";
        vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, m_folder.c_str());
        vqsys::setSoundHook([this](const vqsys::SoundRequest& r) { m_played.push_back(r); });
    }
    // The sound hook holds a pointer to this fixture, so it is removed before the fixture goes
    // away, and the message store is reset for the tests that follow.
    void TearDown() override {
        vqsys::setSoundHook({});
        vqplugin::resetMsgStore();
    }
    // An unreadable or missing file gives an empty array, so callers check the size before they
    // index past the header.
    QByteArray wavBytes(const VkI2S& d) {
        QFile f(QString::fromStdString(d.wavPath()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir m_dir;
    std::string m_folder;
    std::vector<vqsys::SoundRequest> m_played;
};

TEST_F(I2sWav, StartsWithALeftWordInItsContainers) {
    struct Case {
        const char* name;
        int w;
        uint32_t extra;
        int bytes;
    };
    const Case cases[] = {
        {"12 bits sign-extended into 2 bytes", 12, 0, 2},
        {"12 bits at full scale shifted up by 4", 12, i2s::kFullScale, 2},
        {"20 bits sign-extended into 3 bytes", 20, 0, 3},
        {"24 bits in 3 bytes", 24, 0, 3},
        {"32 bits in 4 bytes", 32, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<I2sWord> sent = i2sEncode("lj", c.w, 32, 6, c.w);
        I2sRun r(c.w, i2s::kLeftJustified, c.extra);
        r.ctx.settingsFlags |= i2s::kSaveWav | i2s::kPlayback;
        ASSERT_GT(r.analyse(), 0);
        const QByteArray bytes = wavBytes(r.dec);
        // The header takes 68 bytes and the samples start right after it; more than 68 means that
        // at least some audio was written.
        ASSERT_GT(bytes.size(), 68);
        WavHeader h;
        memcpy(&h, bytes.constData(), sizeof h);
        EXPECT_EQ(h.channels, 2);
        EXPECT_EQ(h.channelMask, 3u);
        // The header states the container and not the word: 12-bit words give 16 bits a sample and
        // a block of 4 bytes, 20-bit words 24 bits and 6 bytes.
        EXPECT_EQ(h.bitsPerSample, 8 * c.bytes);
        EXPECT_EQ(h.blockAlign, 2 * c.bytes);
        EXPECT_EQ(h.sampleRate, uint32_t(r.dec.sampleRate()));
        // The stream's first whole word is a right one: the file starts with
        // the left word after it, and the last item is not used.
        const std::vector<I2sWord> words = r.words();
        ASSERT_GE(words.size(), 3u);
        ASSERT_EQ(words[0].channel, 'R');
        // (A wide word's value is its header's, so the last wide word is used.)
        EXPECT_EQ(int(h.dataSize), c.bytes * int(words.size() - (c.w > 16 ? 1 : 2)));
        // WAV samples are little-endian, so the byte at 68 is the lowest.
        uint32_t first = 0;
        for (int k = 0; k < c.bytes; ++k)
            first |= uint32_t(uint8_t(bytes[68 + k])) << (8 * k);
        // Four bytes need their own case because shifting a 32-bit value by 32 is undefined.
        const uint32_t m = c.bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * c.bytes)) - 1;
        uint32_t expected = words[1].value;
        // Full scale moves the word to the top of its container, so 0xABC becomes 0xABC0.
        // Otherwise a set top bit is copied upwards and 0xABC becomes 0xFABC once masked. Widths
        // of whole bytes fill their container and need neither.
        if (c.w % 8 && c.extra)
            expected <<= 8 - c.w % 8;
        else if (c.w % 8 && (expected >> (c.w - 1) & 1))
            expected |= ~((1u << c.w) - 1);
        EXPECT_EQ(first, expected & m);
        // Played by name; the file stays.
        ASSERT_EQ(m_played.size(), 1u);
        EXPECT_EQ(m_played[0].path.toStdString(), r.dec.wavPath());
        EXPECT_TRUE(QFile::exists(QString::fromStdString(r.dec.wavPath())));
        // One fixture serves every case, so the list is emptied to keep the next case's count at
        // one.
        m_played.clear();
    }
    // A negative 12-bit word 0x800: the bytes 00 F8.
    i2sEncode("i2s", 12, 16, 2, 1);
    I2sRun n(12, i2s::kI2S);
    n.analyse();
    EXPECT_EQ(n.dec.containerValue(0x800) & 0xFFFF, 0xF800u);
}

TEST_F(I2sWav, ARightWordFirstIsSkippedAndSoxiReadsTheFile) {
    // A capture from the middle of a left slot: its first whole word is a right one.
    i2sEncode("i2s", 16, 16, 20, 11);
    fakehost::Capture& c = fakehost::capture();
    I2sRun r(16, i2s::kI2S);
    r.ctx.settingsFlags |= i2s::kSaveWav;
    // Selector 1 in bits 8 to 11 takes the start of the range from PositionTable[1], set on the
    // next line to the capture's 71st change, so decoding starts inside the stream.
    r.ctx.settingWords[i2s::kModeWord] |= int32_t(1u << 8);
    r.ctx.PositionTable[1] = uint64_t(c.changes[70].position);
    ASSERT_GT(r.analyse(), 0);
    const std::vector<I2sWord> words = r.words();
    ASSERT_FALSE(words.empty());
    const QByteArray bytes = wavBytes(r.dec);
    ASSERT_GT(bytes.size(), 72);
    // Channels alternate, so the first left word is at index 0 or 1, and the file's first sample
    // must be that one whichever channel was decoded first.
    const size_t firstLeft = words[0].channel == 'L' ? 0 : 1;
    const uint32_t first = uint8_t(bytes[68]) | uint32_t(uint8_t(bytes[69])) << 8;
    EXPECT_EQ(first, words[firstLeft].value);
    QProcess soxi;
    soxi.start("soxi", {"-c", QString::fromStdString(r.dec.wavPath())});
    // The file's own bytes are checked before this point, so a machine without soxi skips just the
    // outside opinion on the channel count.
    if (!soxi.waitForStarted(10000))
        GTEST_SKIP() << "soxi is not installed";
    ASSERT_TRUE(soxi.waitForFinished(30000));
    EXPECT_EQ(soxi.readAllStandardOutput().trimmed(), "2");
}

TEST_F(I2sWav, AFailedSaveShowsInTheReport) {
    // A fixed clock makes the file name predictable. The same time goes to formatWavName below,
    // and a directory made under that name takes the path, so the file cannot be created.
    vqplugin::setWavClock([] { return int64_t(1767225600000); });
    char taken[4096];
    ASSERT_TRUE(vqplugin::formatWavName(m_folder.c_str(), "I2s_", 1767225600000, taken, sizeof taken));
    ASSERT_TRUE(QDir().mkpath(QString::fromUtf8(taken)));
    i2sEncode("i2s", 16, 16, 6, 5);
    I2sRun r(16, i2s::kI2S);
    r.ctx.settingsFlags |= i2s::kSaveWav | i2s::kPlayback;
    r.ctx.reportTextCallback = fakehost::reportText;
    strcpy(r.ctx.reportName, "i2s_report");
    fakehost::reportPieces().clear();
    // A failed save does not fail the analysis: codes are still returned, nothing is played, and
    // the error text goes to cell 8, the Information column of an eight-word report.
    ASSERT_GT(r.analyse(), 0);
    // The clock is global, so it is put back once the analysis is done.
    vqplugin::setWavClock(nullptr);
    EXPECT_TRUE(m_played.empty());
    const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_NE(rows[1].cells.at(8).find("Cannot create WAV file"), std::string::npos);
}

// --- the report and the item texts ---

TEST(I2sReport, RowsOfEightAndSixteenWordsWithIdleRows) {
    // Positions past 2^31 do not fit a signed 32-bit integer, so a row time cut to 32 bits would
    // fail the comparisons below.
    const int64_t base = (int64_t(1) << 31) + 500;
    for (bool sixteen : {false, true}) {
        SCOPED_TRACE(sixteen ? "16 columns" : "8 columns");
        i2sEncode("lj", 16, 16, 20, 21, QString(), base);
        I2sRun r(16, i2s::kLeftJustified);
        if (sixteen)
            r.ctx.settingsFlags |= i2s::kSixteenColumns;
        r.ctx.reportTextCallback = fakehost::reportText;
        strcpy(r.ctx.reportName, "i2s_report");
        // Report text gathers in a shared buffer, and pieces left from an earlier run would be
        // read as rows of this one.
        fakehost::reportPieces().clear();
        const int32_t n = r.analyse();
        // The list opens with an IDLE code, so more than 16 codes are needed to fill a first row
        // of 16.
        ASSERT_GT(n, 16);
        const int m = sixteen ? 16 : 8;
        EXPECT_EQ(i2s::columnWidthTable()[0], 70u);
        EXPECT_EQ(i2s::columnWidthTable()[m], 240u);
        const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
        ASSERT_GE(rows.size(), 3u);
        // The row's time is held apart from its cells, so cells 0 to m - 1 are words and cell m is
        // Information. Row 0 gives the rate and word length, row 1 the opening IDLE, and words
        // begin in row 2 with code 1.
        EXPECT_EQ(rows[0].cells.at(m).rfind("Sample Rate: ", 0), 0u) << rows[0].cells.at(m);
        EXPECT_NE(rows[0].cells.at(m).find("- 16 bit"), std::string::npos);
        EXPECT_EQ(rows[1].cells.at(m), "IDLE");
        // Full rows of m words, each at its first word's position.
        EXPECT_EQ(rows[2].time, r.dec.positions.at(1));
        EXPECT_GT(rows[2].time, base);
        char first[16];
        snprintf(first, sizeof first, "%c:%04X", r.words()[0].channel, r.words()[0].value);
        EXPECT_EQ(rows[2].cells.at(0), first);
        EXPECT_NE(rows[2].cells.at(m - 1), "");
        // Every decoded word in a cell.
        size_t cells = 0;
        for (size_t i = 2; i < rows.size(); ++i)
            for (int k = 0; k < m; ++k)
                cells += !rows[i].cells.at(size_t(k)).empty();
        EXPECT_EQ(cells, r.words().size());
    }
    // An IDLE item in the middle of a row writes the partial row first.
    fakehost::Capture& c = fakehost::capture();
    c.changes.clear();
    i2sEncode("lj", 16, 16, 2, 4);
    {
        // Three words, then a slot with no clock (an IDLE slot), then more words.
        std::vector<fakehost::Change> first = c.changes;
        const int64_t end = first.back().position;
        i2sEncode("lj", 16, 16, 2, 5);
        std::vector<fakehost::Change> second = c.changes;
        // The second stream starts at the other WS level than the first ends with.
        const uint64_t lastWs = first.back().levels & 2;
        // Bit 1 of the levels is the word select. This change flips it with the clock low, and no
        // clock follows until the second stream. With `end` at 1000 the flip is at 1020, and a
        // change at 16 in the second stream lands on 1076. That stream's change at 0 is dropped,
        // since it only sets starting levels.
        first.push_back({end + 20, lastWs ^ 2});
        for (const fakehost::Change& ch : second)
            if (ch.position > 0)
                first.push_back({ch.position + end + 60, ch.levels});
        c.changes = first;
        c.tail = first.back().position + 20;
    }
    I2sRun r(16, i2s::kLeftJustified);
    r.ctx.PositionTable[0] = uint64_t(c.tail);
    r.ctx.reportTextCallback = fakehost::reportText;
    strcpy(r.ctx.reportName, "i2s_report");
    fakehost::reportPieces().clear();
    ASSERT_GT(r.analyse(), 4);
    const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
    int idle = 0;
    for (const fakehost::ReportRow& row : rows)
        idle += row.cells.at(8) == "IDLE";
    // One IDLE row comes from the start of the capture and at least one more from the slot without
    // a clock.
    EXPECT_GE(idle, 2);
}

TEST(I2sReport, ItemTextsSingleAndGroup) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    i2s::writeDefaults(&ctx);
    char text[64];
    EXPECT_EQ(i2s::dataConv(&ctx, i2s::kWord | 0x1A2B, text, sizeof text), 1);
    EXPECT_STREQ(text, "L:1A2B");
    EXPECT_EQ(ctx.textColour, vqplugin::textColour(3));
    EXPECT_EQ(i2s::dataConv(&ctx, i2s::kWord | i2s::kRightChannel | 0x00FF, text, sizeof text), 1);
    EXPECT_STREQ(text, "R:00FF");
    EXPECT_EQ(ctx.backColour, vqplugin::backgroundColour(1));
    EXPECT_EQ(i2s::dataConv(&ctx, i2s::kIdle, text, sizeof text), 0);

    ctx.settingWords[i2s::kModeWord] = int32_t((i2s::kDefaultMode & ~0xFFu) | 24);
    // A wide header alone has no value to show, so the text is empty, yet the call succeeds and
    // still sets the colour.
    EXPECT_EQ(i2s::dataConv(&ctx, i2s::kWideWord, text, sizeof text), 1);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(ctx.textColour, vqplugin::textColour(3));
    DataConvCodeList list = {};
    list.count = 2;
    list.codes[0] = i2s::kWideWord | i2s::kRightChannel;
    list.codes[1] = 0x40ABCD; // a value that begins like an IDLE code is still a value
    // With this flag the 64-bit argument is the address of a code list and not a code. The header
    // gives the channel and the second entry the value, shown as six hex digits at 24 bits.
    ctx.displayFlags |= VQ_DISPLAY_CODE_LIST;
    EXPECT_EQ(i2s::dataConv(&ctx, uint64_t(uintptr_t(&list)), text, sizeof text), 1);
    EXPECT_STREQ(text, "R:40ABCD");
    ctx.displayFlags &= ~uint32_t(VQ_DISPLAY_CODE_LIST);

    char columns[200];
    EXPECT_EQ(i2s::reportColumns(&ctx, columns, sizeof columns), 1);
    EXPECT_STREQ(columns, "Clock,D0,D1,D2,D3,D4,D5,D6,D7,Information");
    ctx.settingsFlags |= i2s::kSixteenColumns;
    EXPECT_EQ(i2s::reportColumns(&ctx, columns, sizeof columns), 1);
    EXPECT_EQ(std::string(columns).substr(0, 9), "Clock,D0,");
    EXPECT_NE(std::string(columns).find(",D15,Information"), std::string::npos);
}

// --- the drawing ---

VkI2S* g_i2sDrawer = nullptr;
// The callback has no parameter for a decoder object, so the decoder is reached through
// g_i2sDrawer, which must point to a live one before audioDrawItQ is called.
bool i2sDrawThrough(const DecodeDataSetting* context, const uint32_t* codes, const int64_t* positions,
                    int64_t count, VqG_Recorder* rec, const PluginRect& rect, int64_t from, int64_t to) {
    return g_i2sDrawer->drawWaveform(context, codes, positions, count, rec, rect, from, to);
}

TEST(I2sDraw, BandsOfTheWordLength) {
    struct Case {
        const char* name;
        int w;
        const char* topLabel;
        int gridLines;
    };
    const Case cases[] = {
        {"24 bits: 15 grid lines from 8000000", 24, "8000000", 15},
        {"18 bits: the 16-bit scale", 18, "30000", 7},
        {"12 bits: the 16-bit scale", 12, "30000", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        i2sEncode("i2s", c.w, 32, 6, 3);
        I2sRun r(c.w, i2s::kI2S);
        const int32_t n = r.analyse();
        ASSERT_GT(n, 0);
        // Drawing reads the results from the host's fields, so the decoder's own arrays are handed
        // over the way a host would.
        r.ctx.hostResultCodes = r.ctx.resultCodes;
        r.ctx.hostResultPositions = r.ctx.resultPositions;
        g_i2sDrawer = &r.dec;
        VqG_Recorder rec;
        ASSERT_TRUE(VqG_RecorderInit(&rec));
        const PluginRect rect = {0, 0, 400, 230}; // a 200-pixel waveform over the ruler
        ASSERT_EQ(audioDrawItQ(&r.ctx, &rec, &rect, 0, fakehost::capture().tail, n, i2sDrawThrough), 1);
        std::vector<std::string> texts;
        int gridLines = 0, polylines = 0;
        // Objects are recorded in drawing order: grid lines, then the two waveforms, then the
        // labels. Lines are counted only before the first polyline or text, which keeps later
        // lines out of the count.
        for (int32_t i = 0; i < rec.count; ++i) {
            const VqG_Object* o = rec.objects[i];
            if (o->kind == VQG_TEXT_OUT)
                texts.emplace_back(reinterpret_cast<const VqG_TextOut*>(o)->text);
            else if (o->kind == VQG_POLYLINE && texts.empty())
                ++polylines;
            else if (o->kind == VQG_DRAW_LINE && texts.empty() && polylines == 0) {
                const auto* l = reinterpret_cast<const VqG_DrawLine*>(o);
                // The 200 waveform pixels are split between two channels, so full-width lines
                // above y = 100 belong to the upper band alone.
                gridLines += l->x1 == 0 && l->x2 == 400 && l->y1 < 100;
            }
        }
        EXPECT_EQ(gridLines, c.gridLines);
        EXPECT_EQ(polylines, 2);
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.topLabel), texts.end());
        EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                                [](const std::string& t) { return t.rfind("Max: ", 0) == 0; }),
                  2);
        VqG_RecorderRelease(&rec);
    }

    // A single 12-bit word of each channel: 0xFFF is -1, shown as Max and Min.
    fakehost::Capture& c = fakehost::capture();
    // This capture has a single level and no words. The codes drawn are the arrays built by hand
    // below, passed straight to drawWaveform without audioDrawItQ.
    c.changes = {{0, 0}};
    c.tail = 100;
    I2sRun one(12, i2s::kI2S);
    one.analyse();
    const uint32_t codes[] = {i2s::kIdle, i2s::kWord | 0xFFF, i2s::kWord | i2s::kRightChannel | 0x001};
    const int64_t positions[] = {0, 10, 20};
    VqG_Recorder rec;
    ASSERT_TRUE(VqG_RecorderInit(&rec));
    const PluginRect rect = {0, 0, 400, 200};
    ASSERT_TRUE(one.dec.drawWaveform(&one.ctx, codes, positions, 3, &rec, rect, 0, 30));
    std::vector<std::string> texts;
    for (int32_t i = 0; i < rec.count; ++i)
        if (rec.objects[i]->kind == VQG_TEXT_OUT)
            texts.emplace_back(reinterpret_cast<const VqG_TextOut*>(rec.objects[i])->text);
    ASSERT_GE(texts.size(), 4u);
    // Texts come as Max and Min of the left channel, then of the right. One word a channel makes
    // both values equal.
    EXPECT_EQ(texts[0], "Max: -1");
    EXPECT_EQ(texts[1], "Min: -1");
    EXPECT_EQ(texts[2], "Max: 1");
    EXPECT_EQ(texts[3], "Min: 1");
    VqG_RecorderRelease(&rec);
}

} // namespace
