// The audio display of the selected port (main items, the drawing's
// parameter file, drawInfo, playback) and the waveform strips it draws.
#include "engine/plugins/AudioDrawFrame.h"
#include "engine/plugins/ChannelText.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/VqG_Draw.h"
#include "platform/sys/SysSound.h"
#include "plugins/soundwire/SoundWireDraw.h"
#include "tests/plugins/soundwire/SoundWireBus.h"

#include <QDir>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace swtest;

// Makes a temporary folder the working directory for as long as the object lives. It must be built
// before a decoder or drawing call that reads or writes files there. The destructor clears the
// message store, so a later test does not inherit the path of a deleted folder.
struct DisplayFolder {
    QTemporaryDir dir;
    std::string path;
    DisplayFolder() {
        // The slash is part of the stored path because file names are appended to it directly.
        path = dir.path().toStdString() + "/";
        vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, path.c_str());
    }
    ~DisplayFolder() { vqplugin::resetMsgStore(); }
    // Returns the full path so that the result can go straight into selectedPortFiles. QFile
    // creates no folders, so a name such as Temp/x needs its folder made beforehand.
    std::string put(const char* name, const std::string& text) const {
        QFile f(QString::fromStdString(path + name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), qint64(text.size()));
        return path + name;
    }
    std::string params() const {
        QFile f(QString::fromStdString(path + "Temp/SoundwireDrawWaveParam.tmp"));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<none>");
    }
};

// Builds the text of a port file by hand, so the display is tested without a decode. Positions
// start at 100 and rise by 10: the values -1000 and 500 become the lines "100,-1000" and
// "110,500". The channel count stays 1 even when the enable list names two channels.
std::string portText(int bits, const char* channels, const char* format, const std::vector<int>& values) {
    std::string t = "[SOUNDWIREDATA]\r\n[AUDIOINFO.BITCOUNT]\r\n" + std::to_string(bits) +
                    "\r\n[AUDIOINFO.CHCOUNT]\r\n1\r\n[SOUNDWIREINFO.ENABLECH]\r\n" + channels +
                    "\r\n[SOUNDWIREINFO.AUDIOFORMAT]\r\n" + format + "\r\n[SOUNDWIRE.DATA]\r\n";
    for (size_t i = 0; i < values.size(); ++i)
        t += std::to_string(100 + 10 * i) + "," + std::to_string(values[i]) + "\r\n";
    return t + "[ENDDATA]";
}

// The items are stored as unsigned 32-bit words; the cast through int32_t restores the sign, so
// 0xFFFFFC18 reads as -1000. The closing idle item is included, and callers drop it before they
// compare.
std::vector<int64_t> signedCodes(const VkSoundWire& d) {
    std::vector<int64_t> out;
    for (int64_t i = 0; i < d.codes.count(); ++i)
        out.push_back(int32_t(d.codes.at(i)));
    return out;
}

// Counts sound requests instead of playing them. The hook captures this object's address, so the
// object must stay where it is until the destructor has cleared the hook.
struct RecordedSounds {
    int count = 0;
    RecordedSounds() {
        vqsys::setSoundHook([this](const vqsys::SoundRequest&) { ++count; });
    }
    ~RecordedSounds() { vqsys::setSoundHook({}); }
};

} // namespace

TEST(SoundWireDisplay, SelectedPortBecomesTheMainItems) {
    const std::vector<int> pcm = {-1000, 500, 0, 250};
    // Every word alternates 0 and 1 bits, so half of the bits are set, which is silence in PDM.
    const std::vector<int> alternating(200, 0x55555555);
    // Full scale stretches the largest magnitude to 32767: the peak of 1000 gives the factor
    // 32.767, and 500 becomes 16383.5, cut to 16383. With all zeros there is no peak to divide by,
    // and the factor stays 1.
    const struct {
        const char* name;
        std::string file;
        bool fullScale;
        std::vector<int64_t> codes; // without the idle item; empty: not compared
        const char* factor;
        // The top byte is the bit count and the next byte the channel mask: 0x18030000 means 24
        // bits with channels 0 and 1.
        uint32_t drawInfo;
    } cases[] = {
        {"full scale",
         portText(16, "0,", "PCM", pcm),
         true,
         {-32767, 16383, 0, 8191},
         "32.767000",
         0x10010000u},
        {"original", portText(16, "0,", "PCM", pcm), false, {-1000, 500, 0, 250}, "1.000000", 0x10010000u},
        {"all zeros", portText(24, "0,1,", "PCM", {0, 0, 0, 0}), true, {0, 0, 0, 0}, "1.000000", 0x18030000u},
        {"a PDM port shows 16 bits, silence as 0",
         portText(32, "0,", "PDM", alternating),
         false,
         {},
         "1.000000",
         0x10010000u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayFolder work;
        SwBus bus;
        VkSoundWire& d = bus.decoder;
        // The setting words are signed; the unsigned reference lets flag bits be combined without
        // sign trouble.
        uint32_t& sel = reinterpret_cast<uint32_t&>(bus.ctx.settingWords[soundwire::kAudioSelection]);
        // Bit 16 of the selection word switches the full-scale display on.
        sel = soundwire::kDisplayAudio | (c.fullScale ? 1u << 16 : 0);
        bus.ctx.settingWords[soundwire::kAudioSampleRate] = 48000;
        bus.ctx.settingWords[soundwire::kPdmRateAndPort] = 3072;
        // The file list is filled by hand, in place of the list a decode would leave.
        d.selectedPortFiles = {work.put("port.tmp", c.file)};
        // The second argument is the end position, which the closing idle item has to carry.
        d.showAudio(&bus.ctx, 9999);
        // Stops the case unless there is at least one sample besides the idle item, so the indexed
        // reads below stay in range.
        ASSERT_GT(d.codes.count(), 1);
        EXPECT_EQ(d.codes.at(d.codes.count() - 1), 0u);
        EXPECT_EQ(d.positions.at(d.positions.count() - 1), 9999);
        std::vector<int64_t> codes = signedCodes(d);
        codes.pop_back();
        if (!c.codes.empty()) {
            EXPECT_EQ(codes, c.codes);
            // The second sample keeps the position from the port file, 100 + 10.
            EXPECT_EQ(d.positions.at(1), 110);
        } else {
            // Past the filter's start the alternating stream is silence.
            for (size_t i = codes.size() / 2; i < codes.size(); ++i)
                EXPECT_LT(std::abs(codes[i]), 64) << i;
        }
        EXPECT_EQ(uint32_t(bus.ctx.settingWords[soundwire::kDrawInfo]), c.drawInfo);
        const std::string params = work.params();
        // The section name with its line end is 17 characters long.
        EXPECT_EQ(params.substr(0, 17), "[SOUNDWIREDATA]\r\n");
        // The key, the factor and both line ends are searched as one string, so the factor must
        // stand directly below its key.
        EXPECT_NE(params.find(std::string("[SOUNDWIREINFO.FULLSCALE]\r\n") + c.factor + "\r\n"),
                  std::string::npos)
            << params;
    }
}

// First the empty case, with no port file selected; then the same decode twice, with and without
// the display, to show that playback alone requests no sound.
TEST(SoundWireDisplay, NoPortFileLeavesTheIdleItemAndPlaybackFollowsTheDisplay) {
    DisplayFolder work;
    SwBus bus;
    RecordedSounds sounds;
    // Playback is requested along with the display, yet without samples only the idle item may
    // result.
    bus.ctx.settingWords[soundwire::kAudioSelection] =
        int32_t(soundwire::kDisplayAudio | soundwire::kPlayback);
    bus.decoder.showAudio(&bus.ctx, 500);
    EXPECT_EQ(bus.decoder.codes.count(), 1);
    EXPECT_EQ(bus.decoder.positions.at(0), 500);
    // Without a port file the parameter file holds just the factor, with no section line ahead of
    // it.
    EXPECT_EQ(work.params(), "[SOUNDWIREINFO.FULLSCALE]\r\n1.000000\r\n");

    // A decoded port: played with the display, silent without it.
    SwExpected expected;
    ASSERT_TRUE(
        encodeScene("{\"frames\":[{},{},{},{},{},{},{},{}],\"ports\":[{\"dp\":1,\"hstart\":1,\"hstop\":1,"
                    "\"interval\":96,\"wl\":16,\"channels\":[0],\"rate\":48000}]}",
                    &expected));
    // An encoder result without samples would make the size comparison below meaningless.
    ASSERT_FALSE(expected.values[0].empty());
    for (const bool display : {true, false}) {
        SCOPED_TRACE(display ? "display" : "playback alone");
        SwBus b;
        uint32_t* w = reinterpret_cast<uint32_t*>(b.ctx.settingWords);
        w[soundwire::kOptions] |= soundwire::kPayload;
        w[soundwire::kAudioSampleRate] = 48000;
        // Clears the four data port bits first, so that port 1 is not mixed with a port number
        // already set.
        w[soundwire::kPdmRateAndPort] = (w[soundwire::kPdmRateAndPort] & ~0xF0000u) | 1u << 16;
        // Plain assignment also leaves the bank and device bits at 0, matching the scene's port.
        w[soundwire::kAudioSelection] = (display ? soundwire::kDisplayAudio : 0) | soundwire::kPlayback;
        // Last column 1, first column 1 and an interval of 96 slots, which is one frame of 48 rows
        // by 2 columns.
        w[soundwire::kPortTiming] = 1u << 4 | 1u << 8 | 96u << 12;
        // Channel mask 1 and a word length of 16 bits, as in the scene.
        w[soundwire::kPortLayout] = 1u << 16 | 16u << 24;
        // Answers 0 on each call, under which the decode is expected to run to its end.
        b.ctx.stopCheckCallback = [](void*, DecodeDataSetting*, int32_t) { return int32_t(0); };
        // The recorder outlives both rounds, so its count starts again for each.
        sounds.count = 0;
        ASSERT_TRUE(b.decoder.decodeRange(&b.ctx));
        EXPECT_EQ(sounds.count, display ? 1 : 0);
        if (display) {
            std::vector<int64_t> codes = signedCodes(b.decoder);
            codes.pop_back();
            EXPECT_EQ(codes.size(), expected.values[0].size());
            EXPECT_EQ(uint32_t(b.ctx.settingWords[soundwire::kDrawInfo]), 0x10010000u);
        }
        // Both rounds share one working folder; deleting the files keeps the second round from
        // finding the first one's names taken.
        b.decoder.deletePortFiles();
    }
}

namespace {

// One drawing into a recorder of the test's own, through the audio frame.
struct Drawing {
    VqG_Recorder rec;
    Drawing() { VqG_RecorderInit(&rec); }
    ~Drawing() { VqG_RecorderRelease(&rec); }
    // The kind field tells which structure an object really is, which is what permits the cast.
    // The pointers belong to the recorder and are valid only while it keeps its objects.
    std::vector<const VqG_TextOut*> texts() const {
        std::vector<const VqG_TextOut*> out;
        for (int i = 0; i < rec.count; ++i)
            if (rec.objects[i]->kind == VQG_TEXT_OUT)
                out.push_back(reinterpret_cast<const VqG_TextOut*>(rec.objects[i]));
        return out;
    }
    // Keeps the order of recording; the tests rely on the first two polylines being the traces of
    // channel 0 and channel 1.
    std::vector<const VqG_Polyline*> polylines() const {
        std::vector<const VqG_Polyline*> out;
        for (int i = 0; i < rec.count; ++i)
            if (rec.objects[i]->kind == VQG_POLYLINE)
                out.push_back(reinterpret_cast<const VqG_Polyline*>(rec.objects[i]));
        return out;
    }
    int labels(const char* prefix) const {
        int n = 0;
        for (const VqG_TextOut* t : texts())
            n += strncmp(t->text, prefix, strlen(prefix)) == 0;
        return n;
    }
};

// Adapter with the signature that audioDrawItQ calls back. drawWaveform wants the draw info as an
// argument of its own, so it is taken from the context's setting word here.
bool soundwireWave(const DecodeDataSetting* c, const uint32_t* codes, const int64_t* positions, int64_t n,
                   VqG_Recorder* r, const PluginRect& rect, int64_t from, int64_t to) {
    return soundwire::drawWaveform(c, uint32_t(c->settingWords[soundwire::kDrawInfo]), codes, positions, n, r,
                                   rect, from, to);
}

} // namespace

TEST(SoundWireDraw, LevelsOfEachWidth) {
    // Y grows downwards: in a strip of 83 the highest 16-bit code is at 0, zero at 40 and the
    // lowest at 81. The value 65535 is read as a 16-bit -1 and lands at the middle. Width 12 is
    // scaled like 16.
    const struct {
        int64_t value;
        int width;
        int32_t h, y;
    } cases[] = {
        {32767, 16, 83, 0},       {-32768, 16, 83, 81},     {0, 16, 83, 40},
        {30000, 16, 83, 3},       {65535, 16, 83, 40},      {524287, 20, 102, 0},
        {-8388608, 24, 102, 100}, {2147483647, 32, 102, 0}, {-2147483647 - 1, 32, 102, 100},
        {32767, 12, 83, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(soundwire::sampleToY(c.value, c.width, c.h), c.y) << c.value << " w" << c.width;
    EXPECT_EQ(soundwire::levelIndex(16), 0);
    EXPECT_EQ(soundwire::levelIndex(20), 1);
    EXPECT_EQ(soundwire::levelIndex(24), 2);
    EXPECT_EQ(soundwire::levelIndex(32), 3);
    // A width outside the list falls back to the first index.
    EXPECT_EQ(soundwire::levelIndex(8), 0);
}

TEST(SoundWireDraw, StripsLabelsRulerAndAMidFrameStart) {
    DisplayFolder work;
    QDir().mkpath(QString::fromStdString(work.path + "Temp"));
    // Written by hand instead of through showAudio, so the drawing is tested on its own.
    work.put("Temp/SoundwireDrawWaveParam.tmp", "[AUDIOINFO.CHCOUNT]\r\n2\r\n[SOUNDWIREINFO.ENABLECH]\r\n0,1,"
                                                "\r\n[SOUNDWIREINFO.FULLSCALE]\r\n1.0\r\n");
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    // 16 bits with channels 0 and 1, in agreement with the parameter file above.
    ctx.settingWords[soundwire::kDrawInfo] = int32_t(0x10030000u);
    // Channel 0 rises, channel 1 falls, interleaved.
    std::vector<uint32_t> codes;
    std::vector<int64_t> positions;
    for (int i = 0; i < 40; ++i) {
        // Even items belong to channel 0 and odd ones to channel 1. Channel 0 therefore peaks at
        // item 38 with 3800, and channel 1 at item 1 with -100, the numbers in the Max labels
        // below.
        codes.push_back(uint32_t(i % 2 ? -100 * i : 100 * i));
        positions.push_back(10 * i);
    }
    // The context holds plain pointers into the vectors, so neither may grow from here on.
    ctx.hostResultCodes = codes.data();
    ctx.hostResultPositions = positions.data();
    const struct {
        const char* name;
        int32_t height;
        int maxLabels, minLabels;
        bool ruler;
    } rows[] = {
        {"two 81-pixel strips and the ruler", 200, 2, 2, true},
        {"a row under 60 pixels has no ruler", 59, 2, 0, false},
        {"strips of 20 pixels or less: channel 0's Max only", 48, 1, 0, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Drawing d;
        const PluginRect rect = {0, 0, 400, r.height};
        ASSERT_EQ(audioDrawItQ(&ctx, &d.rec, &rect, 0, 390, 40, soundwireWave), 1);
        EXPECT_EQ(d.labels("Max: "), r.maxLabels);
        EXPECT_EQ(d.labels("Min: "), r.minLabels);
        bool ruler = false;
        const PluginRect wave = audioWaveRect(rect, &ruler);
        EXPECT_EQ(ruler, r.ruler);
        // Each channel gets half of the waveform's height less 4 pixels; 81 means a half of 85.
        const int32_t h = (wave.bottom - wave.top) / 2 - 4;
        if (r.height == 200) {
            EXPECT_EQ(h, 81);
            for (const VqG_TextOut* t : d.texts()) {
                if (!strcmp(t->text, "Max: 3800(CH0)"))
                    EXPECT_EQ(t->y, 0);
                if (!strcmp(t->text, "Max: -100(CH1)"))
                    EXPECT_EQ(t->y, 83);
                // A Min label starts 15 pixels above the lower edge of its strip, so at 68 or 155.
                if (!strncmp(t->text, "Min: ", 5))
                    EXPECT_TRUE(t->y == 83 - 15 || t->y == 170 - 15) << t->y;
            }
        }
        // The two traces stay in the waveform's part; the ruler's lines follow them.
        const auto lines = d.polylines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines.size() > 2, r.ruler);
        for (size_t k = 0; k < 2; ++k)
            for (int i = 0; i < lines[k]->count; ++i)
                EXPECT_LT(lines[k]->points[i].y, wave.bottom);
    }

    // From item 3 on, the first visible point is channel 1's, in the lower strip.
    Drawing d;
    const PluginRect rect = {0, 0, 400, 200};
    ASSERT_EQ(audioDrawItQ(&ctx, &d.rec, &rect, 30, 390, 40, soundwireWave), 1);
    const auto lines = d.polylines();
    ASSERT_GE(lines.size(), 2u);
    // Channel 0's first visible item is number 4 at position 40: 10 of 360 positions over 400
    // pixels gives x = 11. Item 3 at position 30 belongs to channel 1 and starts at x = 0.
    EXPECT_EQ(lines[0]->points[0].x, int32_t(double(40 - 30) * 400 / 360));
    EXPECT_EQ(lines[1]->points[0].x, 0);
    EXPECT_GE(lines[1]->points[0].y, 83);

    // No context: the host's end of a drawing empties the recorder.
    EXPECT_EQ(audioDrawItQ(nullptr, &d.rec, &rect, 0, 0, 0, soundwireWave), 1);
    EXPECT_EQ(d.rec.count, 0);
}

TEST(ChannelText, DigitsAndGroupLetters) {
    // With letters, each group spans 32 channels: A starts at 0, B at 32, C at 64 and D at 96, so
    // "B12" is 32 + 12 = 44. In "ba2" the last letter decides. Digits without a letter give 0 in
    // this mode, while the plain mode takes the digits and skips other text.
    const struct {
        const char* text;
        bool letters;
        int32_t channel;
    } cases[] = {
        {" A5", true, 5}, {"B12", true, 44}, {"12", true, 0}, {"12", false, 12}, {" CH 7", false, 7},
        {"c3", true, 67}, {"d1", true, 97},  {"", false, 0},  {"x", true, 0},    {"ba2", true, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseChannelText(c.text, c.letters), c.channel) << c.text;
    EXPECT_EQ(parseChannelText(nullptr, false), 0);
}
