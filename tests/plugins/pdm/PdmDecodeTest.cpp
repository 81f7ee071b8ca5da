// The PDM decoder over captures built edge by edge: the decimated samples
// against a python3-numpy modulator and CIC reference
// (tests/plugins/pdm/pdm_modulator.py), then one table of the decoder's
// cases (steady streams, rate choice and snapping, clock detection, channel
// order, empty range, gains), the reports, the WAV file and the drawing.
#include "engine/plugins/AudioBands.h"
#include "engine/plugins/AudioDrawFrame.h"
#include "engine/plugins/Gen2Util.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/VqG_Draw.h"
#include "engine/plugins/WavImage.h"
#include "platform/sys/SysSound.h"
#include "plugins/pdm/VkPDM.h"
#include "tests/engine/plugins/FakeHost.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Synthesises PDM captures, runs VkPDM over them and compares items, samples, gains, reports, WAV
// bytes and recorded drawing objects with expected values. pdmMono and pdmStereo turn bit lists
// into edges for pdmEdges, which fills the one capture the fake host serves, so a test builds its
// capture before it analyses. PdmRun pairs a context with a decoder and reads the items back. Item
// 0 is the start marker, and the returned count leaves out the end marker: 64 bits return 65.
// Report text, message store, sound hook and WAV clock are shared too, so tests clear or reset
// them.
constexpr int64_t kPdmHalf = 8; // samples between clock edges (3.125 MHz at 50 MHz)

// The bits latched at alternate clock edges, the first edge rising or not:
// each bit is on the data line from a quarter period before its edge.
void pdmEdges(const std::vector<int>& bits, bool firstRising, int64_t base = 100) {
    fakehost::Capture& c = fakehost::capture();
    c.changes.clear();
    // The clock starts at the level opposite to the first edge, so the first toggle, at base, is
    // that edge. With base 100 the first bit goes on the line at 96 and is latched at 100; the
    // next follows at 104 for the edge at 108.
    uint64_t clk = firstRising ? 0 : 1, data = 0;
    c.changes.push_back({0, clk | data << 1});
    int64_t t = base;
    for (int b : bits) {
        data = uint64_t(b & 1);
        // The data moves while the clock keeps its old level, so the bit is settled when the edge
        // comes. Bit 0 of the levels is the clock and bit 1 the data, the channels PdmRun binds to
        // its two roles.
        c.changes.push_back({t - kPdmHalf / 2, clk | data << 1});
        clk ^= 1;
        c.changes.push_back({t, clk | data << 1});
        t += kPdmHalf;
    }
    c.tail = t + 4;
    // Equal neighbours are no change.
    std::vector<fakehost::Change> kept;
    // For two 1 bits in a row, the entry at 104 has the same levels as the edge at 100 and is
    // dropped. The first entry is kept whatever its levels, as it sets the starting state.
    for (const fakehost::Change& ch : c.changes)
        if (kept.empty() || kept.back().levels != ch.levels)
            kept.push_back(ch);
    c.changes = kept;
}

// Mono bits latched on rising (or falling) edges: the data holds through the
// other edge.
void pdmMono(const std::vector<int>& bits, bool rising = true) {
    // Two edges per bit, so the edge between two latching edges carries the same value. With
    // rising false the first edge falls, which makes the falling edges the latching ones.
    std::vector<int> edges;
    for (int b : bits) {
        edges.push_back(b);
        edges.push_back(b);
    }
    pdmEdges(edges, rising);
}

// Left bits go on the rising edges and right bits on the falling ones, left first. The loop runs
// over the length of left, so right must hold at least as many bits.
void pdmStereo(const std::vector<int>& left, const std::vector<int>& right) {
    std::vector<int> edges;
    for (size_t i = 0; i < left.size(); ++i) {
        edges.push_back(left[i]);
        edges.push_back(right[i]);
    }
    pdmEdges(edges, true);
}

// Packs the rate word: clock from bit 0, audio rate from bit 16, ratio index from bit 24.
// pdmRate(3072, 48, 4) gives 0x04300C00. The fields are not masked, so a clock of 65536 or an
// audio rate of 256 would spill into the next field.
constexpr uint32_t pdmRate(uint32_t clockKHz, uint32_t audioKHz, uint32_t ratioIndex) {
    return clockKHz | audioKHz << 16 | ratioIndex << 24;
}

// One decode with its own context and decoder. The context is tied to the address of abortWord,
// which tests raise to stop a pass, so a run has to stay where it was built. The valid flag is set
// because the decoder otherwise replaces mode and rate with its defaults.
struct PdmRun {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    VkPDM dec;
    explicit PdmRun(uint32_t mode, uint32_t rate = pdmRate(3200, 48, 0), int64_t sampleRate = 50000000) {
        fakehost::initContext(&ctx, &abortWord);
        ctx.roleCount = 2;
        ctx.roleChannels[0] = 0;
        ctx.roleChannels[1] = 1;
        ctx.sampleRate = sampleRate;
        ctx.settingsFlags = pdm::kSettingsValid;
        ctx.settingWords[pdm::kModeWord] = int32_t(mode);
        ctx.settingWords[pdm::kRateWord] = int32_t(rate);
    }
    int32_t analyse() { return dec.analysisExport(&ctx); }
    // Copies the items with their markers, so index i here is index i in dec.positions.
    std::vector<uint32_t> codes() const {
        std::vector<uint32_t> out;
        for (int64_t i = 0; i < dec.codes.count(); ++i)
            out.push_back(dec.codes.at(i));
        return out;
    }
    // The samples of one kind of item, in item order.
    std::vector<int> samples(uint32_t kind) const {
        // A window of 16 bits gives 16 items but one sample, so items without the sample flag are
        // passed over. The false argument leaves the gain out: these are the raw filter values.
        std::vector<int> out;
        for (uint32_t c : codes())
            if ((c & pdm::kKindMask) == kind && (c & pdm::kHasSample))
                out.push_back(dec.sampleValue(pdm::sampleField(c), false));
        return out;
    }
    // "L" / "R" per item that carries a sample.
    std::string order() const {
        // A sample that is not on a left item is written as R; markers and plain bits leave no
        // letter.
        std::string s;
        for (uint32_t c : codes())
            if (c & pdm::kHasSample)
                s += (c & pdm::kKindMask) == pdm::kLeftItem ? 'L' : 'R';
        return s;
    }
};

std::vector<int> steadyBits(int n, int bit) {
    return std::vector<int>(size_t(n), bit);
}

// --- against the modulator and its CIC reference ---

bool pdmHasNumpy() {
    // execute returns a negative code when the interpreter cannot be started, so a machine without
    // Python counts as one without numpy.
    return QProcess::execute("/usr/bin/python3", {"-c", "import numpy"}) == 0;
}

// Runs the script and files its lines under their first two words joined: "bits L 0110" fills
// bitsL with 0, 1, 1, 0 and "samples R 5 -3" fills samplesR with 5, -3. A timeout or a failing
// exit gives an empty map, which the caller's check on bitsL turns into a test failure.
std::map<std::string, std::vector<int>> pdmReference(int channels, int ratio, int windows) {
    QProcess p;
    p.start("/usr/bin/python3", {PDM_MODULATOR_SCRIPT, QString::number(channels), QString::number(ratio),
                                 QString::number(windows)});
    std::map<std::string, std::vector<int>> out;
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return out;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        // Also drops the empty piece that split leaves after the last line break.
        if (f.size() < 3)
            continue;
        std::vector<int>& v = out[(f[0] + f[1]).toStdString()];
        if (f[0] == "bits")
            for (char b : f[2])
                v.push_back(b == '1');
        else
            for (int i = 2; i < f.size(); ++i)
                v.push_back(f[i].toInt());
    }
    return out;
}

TEST(PdmDecode, SamplesMatchTheReferenceReceiver) {
    if (!pdmHasNumpy())
        GTEST_SKIP() << "python3-numpy is not installed";
    struct Case {
        const char* name;
        int channels, ratio;
        uint32_t ratioIndex;
    };
    // The last number is the index in the rate word that stands for the ratio: 0 for 16, 3 for 48,
    // 4 for 64.
    for (const Case& c : {Case{"mono x64", 1, 64, 4}, Case{"stereo x64", 2, 64, 4},
                          Case{"mono x16", 1, 16, 0}, Case{"stereo x48", 2, 48, 3}}) {
        SCOPED_TRACE(c.name);
        auto ref = pdmReference(c.channels, c.ratio, 40);
        ASSERT_FALSE(ref["bitsL"].empty());
        const uint32_t mode = c.channels == 2 ? 1u << 20 : 0u;
        if (c.channels == 2)
            pdmStereo(ref["bitsL"], ref["bitsR"]);
        else
            pdmMono(ref["bitsL"]);
        // The index decides the ratio here, since the rate mode bit is not set: in the x16 case
        // 3072 / 48 would be 64, yet 16 is expected.
        PdmRun r(mode, pdmRate(3072, 48, c.ratioIndex));
        EXPECT_GT(r.analyse(), 0);
        EXPECT_EQ(r.dec.ratio(), c.ratio);
        EXPECT_EQ(r.samples(pdm::kLeftItem), ref["samplesL"]);
        if (c.channels == 2)
            EXPECT_EQ(r.samples(pdm::kRightItem), ref["samplesR"]);
        // Every bit is an item, the two markers besides.
        EXPECT_EQ(r.dec.codes.count(), int64_t(ref["bitsL"].size() * size_t(c.channels)) + 2);
    }
}

// --- the decoder's cases ---

struct PdmCase {
    const char* name;
    // Fills the shared capture; called before the PdmRun is built.
    std::function<void()> capture;
    uint32_t mode, rate;
    // Changes the run's context after construction and before the analysis.
    std::function<void(PdmRun&)> before; // null: nothing
    // count is what the analysis returned, so it does not include the end marker.
    std::function<void(PdmRun&, int32_t count)> check;
};

std::vector<int> pdmAlternate(int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(i & 1);
    return v;
}

// The table is built once, at the first call, but its lambdas run later, case by case. Each
// capture replaces the previous one, so no case depends on its place in the list.
const std::vector<PdmCase>& pdmCases() {
    static const std::vector<PdmCase> cases = {
        {"all ones at x16 reads 4096 once the comb delays are filled", [] { pdmMono(steadyBits(16 * 8, 1)); },
         0, pdmRate(3072, 0, 0), nullptr,
         [](PdmRun& r, int32_t) {
             // Full level is the ratio cubed, 16 * 16 * 16 = 4096. The 128 bits make 8 samples,
             // and the first three are left out of the check because the filter is still filling.
             const std::vector<int> s = r.samples(pdm::kLeftItem);
             ASSERT_EQ(s.size(), 8u);
             for (size_t i = 3; i < s.size(); ++i)
                 EXPECT_EQ(s[i], 4096) << i;
         }},
        {"all ones at x32 keeps the low 16 bits of 32768", [] { pdmMono(steadyBits(32 * 6, 1)); }, 0,
         pdmRate(3072, 0, 2), nullptr,
         [](PdmRun& r, int32_t) {
             // 32 * 32 * 32 = 32768 is one more than a signed 16-bit value can hold; its low 16
             // bits, 0x8000, read back as -32768.
             const std::vector<int> s = r.samples(pdm::kLeftItem);
             ASSERT_EQ(s.size(), 6u);
             EXPECT_EQ(s.back(), -32768);
         }},
        {"ratio x64 at 3072 kHz gives 48 kHz", [] { pdmMono(steadyBits(8, 1)); }, 0, pdmRate(3072, 0, 4),
         nullptr, [](PdmRun& r, int32_t) { EXPECT_EQ(r.dec.audioRateKHz(), 48); }},
        {"ratio x32 at 3072 kHz gives 96 kHz", [] { pdmMono(steadyBits(8, 1)); }, 0, pdmRate(3072, 0, 2),
         nullptr, [](PdmRun& r, int32_t) { EXPECT_EQ(r.dec.audioRateKHz(), 96); }},
        {"ratio x16 at 3072 kHz gives 192 kHz", [] { pdmMono(steadyBits(8, 1)); }, 0, pdmRate(3072, 0, 0),
         nullptr, [](PdmRun& r, int32_t) { EXPECT_EQ(r.dec.audioRateKHz(), 192); }},
        {"2822 kHz at x64 gives 44", [] { pdmMono(steadyBits(8, 1)); }, 0, pdmRate(2822, 0, 4), nullptr,
         [](PdmRun& r, int32_t) { EXPECT_EQ(r.dec.audioRateKHz(), 44); }},
        {"2800 kHz at x64 (43) snaps to 44", [] { pdmMono(steadyBits(8, 1)); }, 0, pdmRate(2800, 0, 4),
         nullptr, [](PdmRun& r, int32_t) { EXPECT_EQ(r.dec.audioRateKHz(), 44); }},
        {"1280 kHz at x64 (20, midway) snaps to the higher 24", [] { pdmMono(steadyBits(8, 1)); }, 0,
         pdmRate(1280, 0, 4), nullptr, [](PdmRun& r, int32_t) { EXPECT_EQ(r.dec.audioRateKHz(), 24); }},
        {"5632 kHz at x64 stays 88 and writes 88000 Hz", [] { pdmMono(steadyBits(8, 1)); }, 0,
         pdmRate(5632, 0, 4), nullptr,
         [](PdmRun& r, int32_t) {
             // 5632 / 64 is exactly 88, and the file's rate is that figure times 1000.
             EXPECT_EQ(r.dec.audioRateKHz(), 88);
             EXPECT_EQ(r.dec.wavRate(), 88000u);
         }},
        {"rate mode: 3000 kHz at 48 kHz, ratio 62 snaps to 64", [] { pdmMono(steadyBits(8, 1)); },
         pdm::kRateMode, pdmRate(3000, 48, 0), nullptr,
         [](PdmRun& r, int32_t) {
             // 3000 / 48 is 62.5, cut to 62, and 64 is the ratio it snaps to. The WAV rate follows
             // the 48 kHz asked for, not 3000 / 64.
             EXPECT_EQ(r.dec.ratio(), 64);
             EXPECT_EQ(r.dec.wavRate(), 48000u);
         }},
        {"clock detection measures the rising edges", [] { pdmMono(steadyBits(40, 1)); }, pdm::kDetectClock,
         pdmRate(1000, 0, 0), nullptr, [](PdmRun& r, int32_t) { EXPECT_EQ(r.dec.clockKHz(), 3125); }},
        {"clock detection with one rising edge in 21 changes keeps the configured clock",
         [] {
             // Twenty data changes before the clock's first rise, a long gap to the second.
             fakehost::Capture& c = fakehost::capture();
             // The rises at 100 and 300 are 200 samples apart, which would measure as 50 MHz / 200
             // = 250 kHz. The expected 1000 therefore shows that the second rise was not used.
             c.changes = {{0, 0}};
             for (int i = 1; i <= 20; ++i)
                 c.changes.push_back({int64_t(i) * 4, uint64_t(i & 1) << 1});
             c.changes.push_back({100, 1});
             c.changes.push_back({200, 0});
             c.changes.push_back({300, 1});
             c.tail = 400;
         },
         pdm::kDetectClock, pdmRate(1000, 0, 0), nullptr,
         [](PdmRun& r, int32_t) { EXPECT_EQ(r.dec.clockKHz(), 1000); }},
        {"mono latched on falling edges gives right items only", [] { pdmMono(steadyBits(48, 1), false); },
         pdm::kLatchFalling, pdmRate(3072, 0, 0), nullptr,
         [](PdmRun& r, int32_t n) {
             // 48 bits and the start marker make 49, and 48 / 16 gives the three samples of "RRR".
             EXPECT_EQ(n, 49);
             EXPECT_EQ(r.order(), "RRR");
             for (uint32_t c : r.codes())
                 EXPECT_NE(c & pdm::kKindMask, pdm::kLeftItem);
         }},
        {"stereo starting on a falling edge pairs right then left",
         [] {
             // 256 edges are 128 bits, or 8 windows, per channel. As the first edge falls, the
             // even entries belong to the right channel and the odd ones to the left.
             std::vector<int> edges;
             for (int i = 0; i < 16 * 8 * 2; ++i)
                 edges.push_back(i & 1); // right bits 0, left bits 1
             pdmEdges(edges, false);
         },
         1u << 20, pdmRate(3072, 0, 0), nullptr,
         [](PdmRun& r, int32_t) {
             EXPECT_EQ(r.order(), "RLRLRLRLRLRLRLRL");
             // Item positions keep the order of the edges.
             for (int64_t i = 2; i < r.dec.positions.count() - 1; ++i)
                 EXPECT_GT(r.dec.positions.at(i), r.dec.positions.at(i - 1)) << i;
             // The negative peak covers both channels: right all zeros wraps to -4096.
             EXPECT_EQ(r.samples(pdm::kRightItem).back(), -4096);
             EXPECT_EQ(r.dec.peak(), 4096);
         }},
        {"stereo leftovers of unfinished windows follow in edge order",
         [] { pdmStereo(steadyBits(20, 1), steadyBits(20, 0)); }, 1u << 20, pdmRate(3072, 0, 0), nullptr,
         [](PdmRun& r, int32_t n) {
             EXPECT_EQ(n, 41); // the start marker and every bit
             const std::vector<uint32_t> c = r.codes();
             ASSERT_EQ(c.size(), 42u);
             EXPECT_EQ(c.front(), pdm::kMarker);
             EXPECT_EQ(c.back(), pdm::kMarker);
             EXPECT_EQ(r.dec.positions.at(41), 0);
             // Items 1 to 32 are the finished pair of windows, 16 bits per channel. The 4 bits
             // left over in each channel are items 33 to 40, left at the odd indices and right at
             // the even ones.
             for (size_t i = 33; i < 41; i += 2) {
                 EXPECT_EQ(c[i] & pdm::kKindMask, pdm::kLeftItem) << i;
                 EXPECT_EQ(c[i + 1] & pdm::kKindMask, pdm::kRightItem) << i;
             }
         }},
        {"an empty range gives the start marker alone", [] { pdmMono(steadyBits(64, 1)); },
         1u << 12 | 1u << 16, pdmRate(3072, 0, 0), [](PdmRun& r) { r.ctx.PositionTable[1] = 200; },
         [](PdmRun& r, int32_t n) {
             // Both range fields of the mode hold 1 and so name the same table entry, which leaves
             // nothing between start and end. The end marker is not written either.
             EXPECT_EQ(n, 0);
             EXPECT_EQ(r.codes(), std::vector<uint32_t>{pdm::kMarker});
         }},
        {"full scale with a peak of 4096 scales by 32767 / 4096", [] { pdmMono(steadyBits(16 * 6, 1)); },
         pdm::kDisplayFullScale, pdmRate(3072, 0, 0), nullptr,
         [](PdmRun& r, int32_t) {
             // The field is the sample plus 0x8000, so 0x8000 + 4096 stands for the peak itself,
             // and the gain of about 8 takes it exactly to the largest 16-bit value.
             EXPECT_DOUBLE_EQ(r.dec.gain(), 32767.0 / 4096);
             EXPECT_EQ(r.dec.sampleValue(0x8000 + 4096, true), 32767);
         }},
        {"full scale with a peak of 32768 keeps the gain at 1", [] { pdmMono(steadyBits(32 * 4, 0)); },
         pdm::kWavFullScale, pdmRate(3072, 0, 2), nullptr,
         [](PdmRun& r, int32_t) {
             // The peak is a magnitude, so -32768 counts as 32768. Scaling by 32767 / 32768 would
             // shrink the signal, and the gain stays at 1.
             EXPECT_EQ(r.dec.peak(), 32768);
             EXPECT_EQ(r.dec.gain(), 1.0);
         }},
        {"full scale with no samples (peak 0) keeps the gain at 1", [] { pdmMono(steadyBits(10, 1)); },
         pdm::kDisplayFullScale | pdm::kWavFullScale, pdmRate(3072, 0, 0), nullptr,
         [](PdmRun& r, int32_t n) {
             // Ten bits do not fill a window of 16: they are still items, 11 with the start
             // marker, but there is no sample. A peak of 0 must not become the divisor of the
             // gain.
             EXPECT_EQ(n, 11);
             EXPECT_EQ(r.dec.peak(), 0);
             EXPECT_EQ(r.dec.gain(), 1.0);
         }},
        {"a balanced stream settles to 0", [] { pdmMono(pdmAlternate(16 * 8)); }, 0, pdmRate(3072, 0, 0),
         nullptr, [](PdmRun& r, int32_t) { EXPECT_EQ(r.samples(pdm::kLeftItem).back(), 0); }},
        {"stored fields read back as signed samples", [] { pdmMono(steadyBits(4, 1)); }, 0,
         pdmRate(3072, 0, 0), nullptr,
         [](PdmRun& r, int32_t) {
             // Undoes the offset of 0x8000: 0xFFFF - 0x8000 = 32767 and 0 - 0x8000 = -32768.
             EXPECT_EQ(r.dec.sampleValue(0xFFFF, false), 32767);
             EXPECT_EQ(r.dec.sampleValue(0, false), -32768);
             // With a gain of 2, 20000 would become 40000 and is held at 32767, while -3 is
             // doubled to -6 with its sign kept.
             r.dec.setGain(2.0);
             EXPECT_EQ(r.dec.sampleValue(0x8000 + 20000, true), 32767);
             EXPECT_EQ(r.dec.sampleValue(0x8000 - 3, true), -6);
         }},
        {"settings not valid: the decode's own defaults", [] { pdmMono(steadyBits(16, 1)); }, 0, 0,
         [](PdmRun& r) { r.ctx.settingsFlags = 0; },
         [](PdmRun& r, int32_t) {
             // The analysis writes the defaults it chose back into the context, over the zeros
             // this case passed in.
             EXPECT_EQ(uint32_t(r.ctx.settingWords[pdm::kModeWord]), pdm::kAnalysisMode);
             EXPECT_EQ(uint32_t(r.ctx.settingWords[pdm::kRateWord]), pdm::kDefaultRate);
             EXPECT_EQ(r.dec.ratio(), 16);
             EXPECT_EQ(r.dec.audioRateKHz(), 384); // 300 lies nearer 384
         }},
        {"a sample rate of 0 is a settings error", [] { pdmMono(steadyBits(16, 1)); }, pdm::kDetectClock,
         pdmRate(3072, 0, 0), [](PdmRun& r) { r.ctx.sampleRate = 0; },
         [](PdmRun& r, int32_t n) {
             // A refused setting and an empty range both return 0; the error text tells them
             // apart.
             EXPECT_EQ(n, 0);
             EXPECT_NE(r.dec.settingsError(), nullptr);
         }},
        {"an audio rate of 0 in rate mode is a settings error", [] { pdmMono(steadyBits(16, 1)); },
         pdm::kRateMode, pdmRate(3072, 0, 0), nullptr,
         [](PdmRun& r, int32_t n) {
             // Rate mode divides the clock by the audio rate, so 0 has to be refused before any
             // decoding. Not even the start marker is written, unlike the empty range above.
             EXPECT_EQ(n, 0);
             EXPECT_NE(r.dec.settingsError(), nullptr);
             EXPECT_EQ(r.dec.codes.count(), 0);
         }},
        {"a ratio index past the table is a settings error", [] { pdmMono(steadyBits(16, 1)); }, 0,
         pdmRate(3072, 0, 13), nullptr,
         [](PdmRun& r, int32_t n) {
             EXPECT_EQ(n, 0);
             EXPECT_NE(r.dec.settingsError(), nullptr);
         }},
        {"another channel mode decodes the markers alone", [] { pdmMono(steadyBits(16, 1)); }, 2u << 20,
         pdmRate(3072, 0, 0), nullptr,
         [](PdmRun& r, int32_t n) {
             // The channel field holds 2, neither mono (0) nor stereo (1). The settings pass, but
             // no bit becomes an item.
             EXPECT_EQ(n, 0);
             EXPECT_EQ(r.codes(), std::vector<uint32_t>{pdm::kMarker});
         }},
    };
    return cases;
}

TEST(PdmDecode, DecoderCases) {
    for (const PdmCase& c : pdmCases()) {
        SCOPED_TRACE(c.name);
        c.capture();
        PdmRun r(c.mode, c.rate);
        // Calling an empty std::function throws, hence the test. The hook has to run between
        // construction and analysis, as the constructor sets the fields it changes.
        if (c.before)
            c.before(r);
        const int32_t n = r.analyse();
        c.check(r, n);
    }
}

TEST(PdmDecode, AbortEndsThePassWithoutTheEndMarker) {
    pdmMono(steadyBits(16 * 40, 1));
    PdmRun r(0, pdmRate(3072, 0, 0));
    // Raised before the pass starts, so the abort is seen before a window is finished and the
    // start marker is all that remains.
    r.abortWord = 1;
    EXPECT_EQ(r.analyse(), 0);
    EXPECT_EQ(r.codes(), std::vector<uint32_t>{pdm::kMarker});
}

// An abort in the middle of the pass, in mono and stereo: the items are the
// whole decode's up to the last finished window (pair), none of a window
// still open and no end marker.
TEST(PdmDecode, AbortMidwayKeepsOnlyFinishedWindows) {
    // The callback below captures nothing and reaches the current run through these two statics.
    static int32_t* abortWord = nullptr;
    static int64_t abortAfter = 0;
    std::vector<int> left, right;
    // The integer divisions give uneven bit patterns, different in the two channels, so a lost
    // window or swapped channels would alter the items. 4800 bits make 300 windows of 16.
    for (int i = 0; i < 16 * 300; ++i) {
        left.push_back((i * 7 / 3) & 1);
        right.push_back((i * 5 / 4) & 1);
    }
    for (const uint32_t mode : {0u, 1u << 20}) {
        if (mode)
            pdmStereo(left, right);
        else
            pdmMono(left);
        PdmRun whole(mode, pdmRate(3072, 0, 0));
        whole.analyse();
        const std::vector<uint32_t> all = whole.codes();
        // Either mode gives 9600 edges 8 samples apart, about 76800 samples, so all three
        // positions fall inside the stream.
        for (const int64_t at : {int64_t(3000), int64_t(20011), int64_t(51234)}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " abort after " << at);
            PdmRun r(mode, pdmRate(3072, 0, 0));
            // Set again for each run, because r is a new object every time round the loop.
            abortWord = &r.abortWord;
            abortAfter = at;
            // Raises the abort word once the decoder asks for a position past the limit, but still
            // returns the true levels, so the stop comes from the word and not from bad data.
            r.ctx.sampleStateCallback = [](int64_t position, uint8_t state[16]) {
                if (position > abortAfter)
                    *abortWord = 1;
                return fakehost::sampleState(position, state);
            };
            r.analyse();
            const std::vector<uint32_t> kept = r.codes();
            ASSERT_GT(kept.size(), 1u);
            // Shows that the abort really cut the pass, and also keeps the comparison below within
            // the whole decode's items.
            ASSERT_LT(kept.size(), all.size());
            EXPECT_TRUE(std::equal(kept.begin(), kept.end(), all.begin()));
            EXPECT_TRUE(kept.back() & pdm::kHasSample);
            // Stereo windows are kept in pairs, so an abort between the two channels' samples must
            // not leave one side longer.
            if (mode)
                EXPECT_EQ(r.samples(pdm::kLeftItem).size(), r.samples(pdm::kRightItem).size());
        }
    }
}

TEST(PdmDecode, StopCheckDecodesNothing) {
    pdmMono(steadyBits(64, 1));
    PdmRun r(0, pdmRate(3072, 0, 0));
    r.ctx.stopCheckCallback = [](void*, DecodeDataSetting*, int32_t) -> int32_t { return 1; };
    EXPECT_EQ(r.analyse(), 0);
    // Called directly, the analysis reports the stop as false. No start marker is written, unlike
    // after an abort.
    EXPECT_FALSE(r.dec.runAnalysis(&r.ctx, 0));
    EXPECT_EQ(r.dec.codes.count(), 0);
}

// --- the report ---

struct PdmReportRun : PdmRun {
    // Adds a report to a run at 3072 kHz and x16, which is 192 kHz. The fake host's report pieces
    // are shared, so text left by an earlier run is cleared before this one writes.
    explicit PdmReportRun(uint32_t mode) : PdmRun(mode, pdmRate(3072, 0, 0)) {
        ctx.reportTextCallback = fakehost::reportText;
        strcpy(ctx.reportName, "pdm_report");
        fakehost::reportPieces().clear();
    }
};

TEST(PdmDecode, ReportsKeepPositionsPast2To31) {
    // 2147484648 does not fit a signed 32-bit integer, so a position narrowed on its way to the
    // report would come out wrong. pdmMono has no base argument, hence the doubled bits and the
    // direct call of pdmEdges.
    const int64_t base = (int64_t(1) << 31) + 1000;
    std::vector<int> edges;
    for (int i = 0; i < 16 * 4; ++i) {
        edges.push_back(1);
        edges.push_back(1);
    }
    pdmEdges(edges, true, base);
    {
        PdmReportRun r(0);
        ASSERT_EQ(r.analyse(), 65);
        const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
        ASSERT_EQ(rows.size(), 5u); // the information row and four samples
        EXPECT_EQ(rows[0].time, 0);
        EXPECT_EQ(rows[0].cells.at(2), "Baseband Sampling Rate:192 KHz, Decimation Rate: 16, Mono");
        // Item 0 is the start marker, so item 16 is the last bit of the first window: a sample is
        // dated by the bit that completes it.
        EXPECT_EQ(rows[1].time, r.dec.positions.at(16));
        EXPECT_GT(rows[1].time, base);
        EXPECT_EQ(rows[4].cells.at(0), "4096");
        EXPECT_EQ(rows[4].cells.at(1), "");
    }
    {
        PdmReportRun r(pdm::kBitStreamReport);
        ASSERT_EQ(r.analyse(), 65);
        const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
        // 64 bits and two markers make the 66 rows after the information row. The markers come out
        // as rows with time 0 and an empty cell.
        ASSERT_EQ(rows.size(), 1u + 66u); // information, the markers and every bit
        EXPECT_EQ(rows[1].time, 0);
        EXPECT_EQ(rows[1].cells.at(0), "");
        EXPECT_EQ(rows.back().time, 0);
        EXPECT_EQ(rows.back().cells.at(0), "");
        EXPECT_EQ(rows[2].time, base);
        EXPECT_EQ(rows[2].cells.at(0), "1");
    }
}

TEST(PdmDecode, ReportOfAnEmptyDecodeIsNotWritten) {
    fakehost::capture().changes = {{0, 0}};
    fakehost::capture().tail = 100;
    PdmReportRun r(0);
    // The width table outlives a single decode, so the entry is cleared first; finding it still 0
    // afterwards then says something about this run.
    pdm::columnWidthTable()[0] = 0;
    EXPECT_EQ(r.analyse(), 0);
    EXPECT_TRUE(fakehost::reportPieces().empty());
    EXPECT_EQ(pdm::columnWidthTable()[0], 0u);
}

TEST(PdmDecode, ItemTextsAndColours) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.settingWords[pdm::kModeWord] = int32_t(pdm::kDialogMode);
    char text[32];
    EXPECT_EQ(pdm::dataConv(&ctx, pdm::kLeftItem | 1, text, sizeof text), 1);
    EXPECT_STREQ(text, "L:1");
    EXPECT_EQ(ctx.colourValid, 24u);
    EXPECT_EQ(ctx.textColour, vqplugin::textColour(1));
    // The sample flag must not leak into the text: the item's own bit is 0, so it reads "R:0".
    EXPECT_EQ(pdm::dataConv(&ctx, pdm::kRightItem | pdm::kHasSample, text, sizeof text), 1);
    EXPECT_STREQ(text, "R:0");
    EXPECT_EQ(ctx.backColour, vqplugin::backgroundColour(3));
    ctx.displayFlags |= VQ_DISPLAY_NO_ADDRESS_PREFIX;
    EXPECT_EQ(pdm::dataConv(&ctx, pdm::kLeftItem | 1, text, sizeof text), 1);
    EXPECT_STREQ(text, "1");
    // A marker has no text, and the call also takes back the colours declared valid by the items
    // before it.
    EXPECT_EQ(pdm::dataConv(&ctx, pdm::kMarker, text, sizeof text), 0);
    EXPECT_EQ(ctx.colourValid, 0u);
    char columns[64];
    EXPECT_EQ(pdm::reportColumns(&ctx, columns, sizeof columns), 1);
    EXPECT_STREQ(columns, "Clock,L,R,Information");
}

// --- the WAV output ---

class PdmWav : public ::testing::Test {
protected:
    // Sends WAV files to a temporary folder through the message store and replaces sound output by
    // a hook that records requests. The folder string ends in a slash because the file name is
    // appended to it.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = QDir(m_dir.path()).absolutePath().toStdString() + "/";
        vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, m_folder.c_str());
        vqsys::setSoundHook([this](const vqsys::SoundRequest& r) { m_played.push_back(r); });
    }
    // The hook holds this fixture's address, so it has to go before the fixture does; the reset
    // also drops the folder that is about to be deleted.
    void TearDown() override {
        vqsys::setSoundHook({});
        vqplugin::resetMsgStore();
    }
    QStringList wavFiles() const { return QDir(m_dir.path()).entryList({"PDM_*.WAV"}, QDir::Files); }
    QTemporaryDir m_dir;
    std::string m_folder;
    std::vector<vqsys::SoundRequest> m_played;
};

TEST_F(PdmWav, MonoWritesEachSampleTwiceAndSoxiReadsIt) {
    pdmMono(steadyBits(16 * 10, 1));
    PdmRun r(0, pdmRate(3072, 0, 0));
    r.ctx.settingsFlags |= pdm::kSaveWav;
    ASSERT_EQ(r.analyse(), 161);
    EXPECT_EQ(r.dec.audioFailure(), "");
    const QStringList files = wavFiles();
    ASSERT_EQ(files.size(), 1);
    QFile f(m_dir.path() + "/" + files[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // 68 bytes of header, then 10 frames of two 16-bit channels: 68 + 40 = 108. Mono fills both
    // channels with the same sample.
    ASSERT_EQ(bytes.size(), 68 + 10 * 4);
    WavHeader h;
    memcpy(&h, bytes.constData(), sizeof h);
    // 0xFFFE marks the extensible WAV format, which is why the header also has valid bits and a
    // channel mask.
    EXPECT_EQ(h.formatTag, 0xFFFE);
    EXPECT_EQ(h.channels, 2);
    EXPECT_EQ(h.sampleRate, 192000u);
    EXPECT_EQ(h.byteRate, 192000u * 4);
    EXPECT_EQ(h.blockAlign, 4);
    EXPECT_EQ(h.bitsPerSample, 16);
    EXPECT_EQ(h.validBits, 16);
    EXPECT_EQ(h.channelMask, 0u);
    EXPECT_EQ(h.dataSize, 40u);
    // The last frame: 4096 in both channels, low byte first.
    EXPECT_EQ(bytes.right(4), QByteArray::fromHex("00100010"));
    EXPECT_TRUE(m_played.empty());
    QProcess soxi;
    soxi.start("soxi", {"-r", f.fileName()});
    // The skip comes after the byte checks, so those count even where the tool is not installed.
    if (!soxi.waitForStarted(10000))
        GTEST_SKIP() << "soxi is not installed";
    ASSERT_TRUE(soxi.waitForFinished(30000));
    EXPECT_EQ(soxi.readAllStandardOutput().trimmed(), "192000");
    // The count is per channel: 10 frames, not the 20 values stored.
    soxi.start("soxi", {"-s", f.fileName()});
    ASSERT_TRUE(soxi.waitForFinished(30000));
    EXPECT_EQ(soxi.readAllStandardOutput().trimmed(), "10");
}

TEST_F(PdmWav, PlaybackIsCutAtTheChosenLength) {
    // 16 kHz clock at x16: three seconds hold 2 * 3000 samples.
    pdmMono(steadyBits(16 * 7000, 1));
    PdmRun r(uint32_t(pdm::kThreeSeconds) << 24, pdmRate(16, 0, 0));
    r.ctx.settingsFlags |= pdm::kPlayback;
    ASSERT_GT(r.analyse(), 0);
    // 7000 samples are decoded, so a limit of 6000 really cuts the playback. The image is 68 +
    // 24000 bytes, and no file appears because saving was not asked for.
    EXPECT_EQ(r.dec.playbackLimit(), 6000);
    ASSERT_EQ(m_played.size(), 1u);
    EXPECT_EQ(m_played[0].image.size(), 68 + 6000 * 4);
    EXPECT_TRUE(wavFiles().isEmpty());

    // Forgets the first run's request, so the count of 1 below belongs to the second run.
    m_played.clear();
    PdmRun all(uint32_t(pdm::kWholeStream) << 24, pdmRate(16, 0, 0));
    all.ctx.settingsFlags |= pdm::kPlayback | pdm::kSaveWav;
    ASSERT_GT(all.analyse(), 0);
    // -1 means no limit: all 7000 frames are played, and with both flags set the file is written
    // as well.
    EXPECT_EQ(all.dec.playbackLimit(), -1);
    ASSERT_EQ(m_played.size(), 1u);
    EXPECT_EQ(m_played[0].image.size(), 68 + 7000 * 4);
    EXPECT_EQ(wavFiles().size(), 1);
}

TEST_F(PdmWav, StereoSamplesInPairOrderAndAFailedSaveShowsInTheReport) {
    pdmStereo(steadyBits(16 * 3, 1), steadyBits(16 * 3, 0));
    PdmRun r(1u << 20, pdmRate(3072, 0, 0));
    r.ctx.settingsFlags |= pdm::kSaveWav;
    ASSERT_GT(r.analyse(), 0);
    QFile f(QString::fromStdString(r.dec.wavPath()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll().mid(68);
    ASSERT_EQ(data.size(), 3 * 4);
    // Left (ones) then right (zeros) in each frame.
    const auto sample = [&](int i) { return int16_t(uint8_t(data[2 * i]) | uint8_t(data[2 * i + 1]) << 8); };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sample(2 * i), r.samples(pdm::kLeftItem)[size_t(i)]);
        EXPECT_EQ(sample(2 * i + 1), r.samples(pdm::kRightItem)[size_t(i)]);
    }

    // A name taken by a folder: no file, no playback, a report row says why.
    vqplugin::setWavClock([] { return int64_t(1767225600000); });
    // With the clock fixed, the name worked out here is the one the decoder will choose. A folder
    // of that name then makes creating the file fail.
    char taken[4096];
    ASSERT_TRUE(vqplugin::formatWavName(m_folder.c_str(), "PDM_", 1767225600000, taken, sizeof taken));
    ASSERT_TRUE(QDir().mkpath(QString::fromUtf8(taken)));
    PdmReportRun bad(1u << 20);
    bad.ctx.settingsFlags |= pdm::kSaveWav | pdm::kPlayback;
    ASSERT_GT(bad.analyse(), 0);
    // Removes the fixed clock before the checks, so a failing ASSERT below cannot leave it set for
    // later tests.
    vqplugin::setWavClock(nullptr);
    EXPECT_TRUE(m_played.empty());
    EXPECT_NE(bad.dec.audioFailure().find("Cannot create WAV file"), std::string::npos);
    const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
    // Row 0 is the usual information and row 1 the reason for the failure.
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[1].cells.at(2), bad.dec.audioFailure());
}

TEST_F(PdmWav, LiveModeWritesTheNoticeAndNoAudio) {
    pdmMono(steadyBits(16 * 4, 1));
    PdmReportRun r(0);
    r.ctx.settingsFlags |= pdm::kSaveWav;
    r.ctx.streamWord = 1;
    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    // The decoding and the reporting pass get a new decoder each, so the report cannot lean on
    // state kept from the decode and has to work from the streams and the context.
    VkPDM fresh;
    ASSERT_EQ(vqplugin::runStreamDecode(&fresh, &r.ctx, &table, false), 1);
    EXPECT_TRUE(wavFiles().isEmpty());
    // The 64 bits and both markers reach the host's stream.
    EXPECT_EQ(host.streams[1].size(), 66u);
    VkPDM reporter;
    // Starts the second pass with the abort word down, whatever the first one left there.
    r.abortWord = 0;
    vqplugin::runStreamDecode(&reporter, &r.ctx, &table, true);
    const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0].cells.at(2), vqplugin::liveModeNotice());
    EXPECT_EQ(rows[1].cells.at(2),
              "Baseband Sampling Rate and Decimation Rate are not available in Live mode, Mono");
}

// --- the drawing ---

VkPDM* g_pdmDrawer = nullptr;
// audioDrawItQ takes a function without an object, so the decoder to draw with comes from
// g_pdmDrawer, which must be set before the call.
bool pdmDrawThrough(const DecodeDataSetting* context, const uint32_t* codes, const int64_t* positions,
                    int64_t count, VqG_Recorder* rec, const PluginRect& rect, int64_t from, int64_t to) {
    return g_pdmDrawer->drawWaveform(context, codes, positions, count, rec, rect, from, to);
}

// The texts are copies, with textAt at the same indices, but lines points into the recorder's
// objects. A PdmDrawing's lines are therefore valid only until the recorder is released.
struct PdmDrawing {
    std::vector<std::string> texts;
    std::vector<std::pair<int32_t, int32_t>> textAt;
    std::vector<const VqG_DrawLine*> lines;
    int polylines = 0;
};

// The traces are the polylines before the first text (the time ruler's follow).
PdmDrawing pdmRecorded(const VqG_Recorder& rec) {
    PdmDrawing d;
    for (int32_t i = 0; i < rec.count; ++i) {
        const VqG_Object* o = rec.objects[i];
        if (o->kind == VQG_TEXT_OUT) {
            const auto* t = reinterpret_cast<const VqG_TextOut*>(o);
            // The text is taken by its stored length and not up to a terminating zero.
            d.texts.emplace_back(t->text, size_t(t->length));
            d.textAt.emplace_back(t->x, t->y);
        } else if (o->kind == VQG_DRAW_LINE) {
            d.lines.push_back(reinterpret_cast<const VqG_DrawLine*>(o));
        } else if (o->kind == VQG_POLYLINE && d.texts.empty()) {
            ++d.polylines;
        }
    }
    return d;
}

int pdmCount(const PdmDrawing& d, const std::string& prefix) {
    int n = 0;
    // rfind with start 0 can match only at the beginning, so this counts the texts that start with
    // prefix.
    for (const std::string& t : d.texts)
        n += t.rfind(prefix, 0) == 0;
    return n;
}

TEST(PdmDraw, BandsTextsAndScale) {
    struct Case {
        const char* name;
        uint32_t mode;
        int32_t height;
        double gain;
        int maxTexts, minTexts, polylines;
        bool divider;
    };
    const Case cases[] = {
        {"stereo 100-pixel row: 70-pixel bands of 35, right Max, no Min", 1u << 20, 100, 1.0, 2, 0, 2, true},
        {"stereo 200-pixel row: both Min texts", 1u << 20, 200, 1.0, 2, 2, 2, true},
        {"mono 200-pixel row: one band", 0, 200, 1.0, 1, 1, 1, false},
        {"mono latched on falling edges: one band of right samples", pdm::kLatchFalling, 200, 1.0, 1, 1, 1,
         false},
        {"full scale at a gain of 2 halves the labels", pdm::kDisplayFullScale, 200, 2.0, 1, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool stereo = c.mode & (1u << 20);
        // Left alternates and right is all ones in stereo, so the two bands get different traces.
        if (stereo)
            pdmStereo(pdmAlternate(16 * 12), steadyBits(16 * 12, 1));
        else
            pdmMono(steadyBits(16 * 12, 1), !(c.mode & pdm::kLatchFalling));
        PdmRun r(c.mode, pdmRate(3072, 0, 0));
        const int32_t n = r.analyse();
        ASSERT_GT(n, 0);
        // Set after the analysis, which works out a gain of its own: 32767 / 4096 in the full
        // scale case, replaced here by 2.
        r.dec.setGain(c.gain);
        r.ctx.hostResultCodes = r.ctx.resultCodes;
        r.ctx.hostResultPositions = r.ctx.resultPositions;
        // Must come before audioDrawItQ, since pdmDrawThrough draws with whatever decoder this
        // names.
        g_pdmDrawer = &r.dec;
        VqG_Recorder rec;
        ASSERT_TRUE(VqG_RecorderInit(&rec));
        const PluginRect rect = {0, 10, 400, 10 + c.height};
        ASSERT_EQ(audioDrawItQ(&r.ctx, &rec, &rect, 0, fakehost::capture().tail, n, pdmDrawThrough), 1);
        const PdmDrawing d = pdmRecorded(rec);
        EXPECT_EQ(pdmCount(d, "Max: "), c.maxTexts);
        EXPECT_EQ(pdmCount(d, "Min: "), c.minTexts);
        EXPECT_EQ(d.polylines, c.polylines);
        // The ruler takes 30 pixels, and stereo halves the rest: a height of 100 leaves 70, two
        // bands of 35. With the row's top at 10, the divider is expected at 10 + 35 - 2 = 43.
        const int32_t wave = c.height - 30, h = stereo ? wave / 2 : wave;
        bool divider = false;
        for (const VqG_DrawLine* l : d.lines)
            divider |= l->x1 == 0 && l->x2 == 400 && l->y1 == 10 + h - 2 && l->y2 == l->y1;
        EXPECT_EQ(divider, c.divider);
        // A label shows the sample before scaling, so at a gain of 2 the line for 30000 reads
        // 15000.
        const std::string top = c.gain == 2.0 ? "15000" : "30000";
        EXPECT_NE(std::find(d.texts.begin(), d.texts.end(), top), d.texts.end());
        if (!stereo)                            // a steady stream: Max and Min show its one value
            EXPECT_EQ(d.texts[0], "Max: 4096"); // a scaled value shown divided by its gain
        // Comes after the last look at d.lines, which points into rec.
        VqG_RecorderRelease(&rec);
    }
}

TEST(PdmDraw, RulerFromSixtyPixels) {
    bool ruler = true;
    // The height of 59 is one pixel short of the limit: the waveform keeps the whole row. At 60
    // the ruler appears and leaves 30.
    PluginRect r = {0, 0, 100, 59};
    EXPECT_EQ(audioWaveRect(r, &ruler).bottom, 59);
    EXPECT_FALSE(ruler);
    r.bottom = 60;
    EXPECT_EQ(audioWaveRect(r, &ruler).bottom, 30);
    EXPECT_TRUE(ruler);
}

TEST(PdmDraw, BandScaleOfTheSampleWidths) {
    EXPECT_EQ(vqaudio::bandScale(16).lines, 7);
    EXPECT_EQ(vqaudio::bandScale(18).first, 30000);
    EXPECT_EQ(vqaudio::bandScale(24).lines, 15);
    // 15 lines are 14 steps apart from first to last, so this is the value of the lowest line.
    EXPECT_EQ(vqaudio::bandScale(24).first - 14 * vqaudio::bandScale(24).step, -6000000);
    // 16 bits in a band of drawing height 100: the largest near the top, the smallest near the bottom.
    EXPECT_EQ(vqaudio::bandSampleToY(32767, 16, 100), 0);
    // The usable height is 98 of the 100 pixels, and y grows downwards from the largest value.
    // Sample 0 lands at 32767 * 98 / 65535, just under 49, which the cast cuts to 48.
    EXPECT_EQ(vqaudio::bandSampleToY(-32768, 16, 100), 98);
    EXPECT_EQ(vqaudio::bandSampleToY(0, 16, 100), int32_t(32767 * 98 / 65535.0));
}

} // namespace
