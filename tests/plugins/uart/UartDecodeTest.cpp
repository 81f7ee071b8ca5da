// The UART frame decoder on lines built sample by sample: decoding as one
// table of formats, the exact items of a frame, glitches, breaks, a capture
// that ends inside a frame, two directions, settings that give no bit time,
// and the frame format detection.
#include "plugins/uart/VkUart.h"

#include "engine/plugins/paSampleCursor.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <vector>

using namespace uart;

namespace {

// 100 MHz and 998400 baud: exactly 100 samples per bit for the decoder.
constexpr int64_t kRate = 100000000;
constexpr double kBaud = 998400;
constexpr int64_t kBit = 100;

struct Format {
    int dataBits = 8;
    int parity = 0; // 0 none, 1 odd, 2 even, 3 mark, 4 space
    double stopBits = 1;
    bool idleHigh = true;
    bool msbFirst = false;
};

// One line: the levels it takes, from position 0 at its idle level; a bit
// lasts `bitLen` samples, each edge rounded from its frame's start.
class Wire {
public:
    explicit Wire(bool idleHigh = true, double bitLen = kBit) : m_idle(idleHigh ? 1 : 0), m_bitLen(bitLen) {
        levels[0] = m_idle;
    }
    int64_t t = 0;
    std::map<int64_t, int> levels;

    Wire& hold(int level, int64_t samples) {
        levels[t] = level;
        t += samples;
        levels[t] = m_idle;
        return *this;
    }
    Wire& rest(int64_t samples) { return hold(m_idle, samples); }
    Wire& restBits(double bits) { return rest(std::llround(bits * m_bitLen)); }
    // One frame; `badParity` sends the wrong parity bit, `lowStop` holds the
    // first stop bit at the start level (a framing error).
    Wire& frame(uint32_t value, const Format& f, bool badParity = false, bool lowStop = false) {
        auto bitLevel = [&](int bit) { return m_idle ? bit : 1 - bit; };
        std::vector<int> line = {1 - m_idle};
        int ones = 0;
        for (int i = 0; i < f.dataBits; ++i) {
            const int bit = (value >> (f.msbFirst ? f.dataBits - 1 - i : i)) & 1;
            ones += bit;
            line.push_back(bitLevel(bit));
        }
        if (f.parity) {
            int p = f.parity == 1 ? !(ones & 1) : f.parity == 2 ? (ones & 1) : f.parity == 3 ? 1 : 0;
            if (badParity)
                p ^= 1;
            line.push_back(bitLevel(p));
        }
        if (lowStop)
            line.push_back(1 - m_idle);
        const int64_t s = t;
        auto at = [&](double bits) { return s + int64_t(std::llround(bits * m_bitLen)); };
        for (size_t k = 0; k < line.size(); ++k)
            levels[at(double(k))] = line[k];
        t = at(double(line.size() - lowStop) + f.stopBits);
        levels[at(double(line.size()))] = m_idle;
        levels[t] = m_idle;
        return *this;
    }

private:
    int m_idle;
    double m_bitLen;
};

// Installs one or two wires (channels 0 and 1) as the capture, ending at `tail`.
void install(const Wire& a, int64_t tail, const Wire* b = nullptr) {
    auto& cap = fakehost::capture();
    cap.changes.clear();
    std::vector<int64_t> points;
    for (auto& l : a.levels)
        points.push_back(l.first);
    if (b)
        for (auto& l : b->levels)
            points.push_back(l.first);
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    auto levelAt = [](const Wire& w, int64_t p) { return std::prev(w.levels.upper_bound(p))->second; };
    uint64_t last = ~uint64_t(0);
    for (int64_t p : points) {
        if (p > tail)
            break;
        const uint64_t v = uint64_t(levelAt(a, p)) | (b ? uint64_t(levelAt(*b, p)) << 1 : 0);
        if (v != last)
            cap.changes.push_back({p, v});
        last = v;
    }
    cap.tail = tail;
}

// The data values sigrok-cli's UART decoder reads off the installed capture,
// written as a VCD of one sample per `tickNs`; empty with `skipped` set when
// sigrok-cli is missing.
std::vector<uint32_t> sigrokData(int64_t tail, int tickNs, const QString& options, bool* skipped) {
    *skipped = false;
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty()) {
        *skipped = true;
        return {};
    }
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    const QString vcd = dir.path() + "/uart.vcd";
    FILE* f = fopen(vcd.toLocal8Bit().constData(), "w");
    EXPECT_TRUE(f);
    if (!f)
        return {};
    fprintf(f,
            "$timescale %d ns $end\n$scope module uart $end\n$var wire 1 ! rx $end\n"
            "$upscope $end\n$enddefinitions $end\n",
            tickNs);
    for (const auto& c : fakehost::capture().changes)
        fprintf(f, "#%lld\n%d!\n", (long long)c.position, int(c.levels & 1));
    fprintf(f, "#%lld\n", (long long)tail);
    fclose(f);
    QProcess p;
    p.start(sigrok, {"-i", vcd, "-I", "vcd", "-P", QStringLiteral("uart:rx=rx:format=hex") + options, "-A",
                     "uart=rx-data"});
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    std::vector<uint32_t> theirs;
    const QRegularExpression value(QStringLiteral(":\\s*([0-9a-fA-F]+)\\s*$"));
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        const QRegularExpressionMatch m = value.match(l);
        if (m.hasMatch())
            theirs.push_back(m.captured(1).toUInt(nullptr, 16));
    }
    return theirs;
}

struct Item {
    int64_t pos;
    uint32_t code;
    bool operator==(const Item& o) const { return pos == o.pos && code == o.code; }
};
std::ostream& operator<<(std::ostream& os, const Item& i) {
    return os << "{" << i.pos << ", 0x" << std::hex << i.code << std::dec << "}";
}

class UartDecodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&ctx, &abortWord);
        ctx.sampleRate = kRate;
        ctx.roleChannels[0] = 0;
        ctx.roleChannels[1] = 1;
    }
    // Binds the installed capture and decodes it.
    int decode(const Format& f, double baud = kBaud) {
        fakehost::initContext(&ctx, &abortWord);
        ctx.sampleRate = rate;
        ctx.roleChannels[0] = 0;
        ctx.roleChannels[1] = sameChannel ? 0 : 1;
        ctx.settingsFlags = uint16_t(flags | (f.msbFirst ? uint32_t(kFlagMsbFirst) : 0u));
        ctx.settingWords[kOptionWord] = int32_t(options);
        for (int d = 0; d < 2; ++d) {
            dec.codes[d].reset();
            dec.positions[d].reset();
        }
        UartFrameParams p{baud, f.idleHigh ? 1.0 : 0.0, double(f.dataBits), double(f.parity), f.stopBits, 0,
                          0};
        dec.cursor = new paSampleCursor;
        dec.framingErrorItems = framingItems;
        const int r = dec.decodeFrames(&ctx, &p);
        delete dec.cursor;
        dec.cursor = nullptr;
        return r;
    }
    // decode() with both directions on channel 0.
    int decodeSameChannelTwice(const Format& f, double baud) {
        const uint32_t saved = flags;
        flags |= kFlagTwoDirections;
        sameChannel = true;
        const int r = decode(f, baud);
        sameChannel = false;
        flags = saved;
        return r;
    }
    std::vector<Item> items(int d = 0) const {
        std::vector<Item> out;
        for (int64_t i = 0; i < dec.codes[d].count(); ++i)
            out.push_back({dec.positions[d].at(i), dec.codes[d].at(i)});
        return out;
    }
    std::vector<uint32_t> dataCodes(int d = 0) const {
        std::vector<uint32_t> out;
        for (auto& i : items(d))
            if ((i.code & kKindMask) == kData)
                out.push_back(i.code);
        return out;
    }

    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    uint32_t flags = 0;
    uint32_t options = 0;
    bool sameChannel = false;
    bool framingItems = false;
    int64_t rate = kRate;
    VkUart dec;
};

struct FormatCase {
    const char* name;
    Format format;
    std::vector<uint32_t> values;
    int badParityAt = -1;
    bool invert = false;
};

TEST_F(UartDecodeTest, FormatsDecodeTheirValues) {
    const FormatCase cases[] = {
        {"8N1", {}, {0x55, 0x00, 0xFF, 0xA3, 0x80}},
        {"5N1", {5, 0, 1}, {0x1F, 0x0A, 0x11}},
        {"6N1", {6, 0, 1}, {0x3F, 0x21}},
        {"7E1", {7, 2, 1}, {0x41, 0x7F, 0x00}},
        {"9O1", {9, 1, 1}, {0x1FF, 0x100, 0x0AA}},
        {"8E1 with a wrong parity bit on the second frame", {8, 2, 1}, {0x31, 0x32, 0x33}, 1},
        {"8O1 with a wrong parity bit", {8, 1, 1}, {0x00, 0x01}, 0},
        {"8 mark", {8, 3, 1}, {0x12, 0xFE}},
        {"8 space", {8, 4, 1}, {0x12, 0xFE}},
        {"8N1.5", {8, 0, 1.5}, {0x0F, 0xF0, 0x3C}},
        {"8N2", {8, 0, 2}, {0x81, 0x7E}},
        {"8N1 idle low", {8, 0, 1, false}, {0x55, 0x01, 0x80, 0xFF}},
        {"7O2 idle low", {7, 1, 2, false}, {0x40, 0x03}},
        {"8N1 most significant bit first", {8, 0, 1, true, true}, {0x01, 0x80, 0xC4}},
        {"8E1 inverted data keeps parity on the line bits", {8, 2, 1}, {0x0F, 0x01}, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Frames once with a gap of two bits, then back to back.
        Wire w(c.format.idleHigh);
        w.rest(10 * kBit);
        for (size_t i = 0; i < c.values.size(); ++i)
            w.frame(c.values[i], c.format, int(i) == c.badParityAt).rest(2 * kBit);
        for (size_t i = 0; i < c.values.size(); ++i)
            w.frame(c.values[i], c.format, int(i) == c.badParityAt);
        w.rest(40 * kBit);
        install(w, w.t);
        options = c.invert ? uint32_t(kInvertData) : 0u;
        ASSERT_EQ(decode(c.format), 1);
        std::vector<uint32_t> expected;
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < c.values.size(); ++i) {
                const uint32_t mask = (1u << c.format.dataBits) - 1;
                const uint32_t v = c.invert ? ~c.values[i] & mask : c.values[i];
                expected.push_back(dataCode(c.format.dataBits, v, int(i) == c.badParityAt));
            }
        EXPECT_EQ(dataCodes(), expected);
        EXPECT_EQ(dec.framingErrors[0], 0);
    }
}

TEST_F(UartDecodeTest, MostSignificantBitFirstPutsTheFirstBitHighest) {
    Format f{5, 0, 1, true, false};
    Wire w;
    w.rest(10 * kBit).frame(0x01, f).rest(40 * kBit); // first bit on the wire is 1
    install(w, w.t);
    f.msbFirst = true;
    decode(f);
    EXPECT_EQ(dataCodes(), std::vector<uint32_t>{dataCode(5, 0x10, false)});
}

TEST_F(UartDecodeTest, ItemsOfOneFrameWithAndWithoutStartStopItems) {
    Wire w;
    w.rest(1000).frame(0x55, Format{}).rest(3000);
    install(w, 5000);
    decode(Format{});
    EXPECT_EQ(items(),
              (std::vector<Item>{
                  {0, kShortIdle}, {1000, 0x08400550u}, {1950, kIdle}, {5000, kIdle}, {5000, kShortIdle}}));

    options = kShowStartStop;
    decode(Format{});
    EXPECT_EQ(items(), (std::vector<Item>{{0, kShortIdle},
                                          {1000, kStart},
                                          {1100, 0x08400550u},
                                          {1900, kStop},
                                          {2000, kIdle},
                                          {5000, kIdle},
                                          {5000, kShortIdle}}));

    // With parity the parity item sits at the parity bit, the stop after it.
    Format e{8, 2, 1};
    Wire p;
    p.rest(1000).frame(0x55, e, true).rest(3000);
    install(p, 6000);
    decode(e);
    const auto got = items();
    ASSERT_GE(got.size(), 5u);
    EXPECT_EQ(got[2], (Item{1100, dataCode(8, 0x55, true)}));
    EXPECT_EQ(got[3], (Item{1900, parityCode(1, true)}));
    EXPECT_EQ(got[4], (Item{2000, kStop}));
}

TEST_F(UartDecodeTest, GlitchBeforeTheStartBitMiddleIsIgnored) {
    Wire w;
    w.rest(1000).hold(0, 10).hold(1, 10); // start falls at 1000, a pulse up at 1010..1020
    w.levels[1020] = 0;                   // the start bit goes on
    w.t = 1020;
    // the rest of the start bit and the frame 0x55 from 1100
    const int bits[] = {1, 0, 1, 0, 1, 0, 1, 0};
    w.hold(0, 80);
    for (int b : bits)
        w.hold(b, kBit);
    w.rest(40 * kBit);
    install(w, w.t);
    decode(Format{});
    EXPECT_EQ(dataCodes(), std::vector<uint32_t>{0x08400550u});
    EXPECT_EQ(items()[1].pos, 1000);
}

TEST_F(UartDecodeTest, BreakGivesNoDataAndNoFramingError) {
    Wire w;
    w.rest(1000).hold(0, 30 * kBit).rest(40 * kBit);
    install(w, w.t);
    options = kShowStartStop;
    decode(Format{});
    EXPECT_TRUE(dataCodes().empty());
    EXPECT_EQ(items()[1], (Item{1000, kBreakStart}));
    EXPECT_EQ(dec.framingErrors[0], 0);

    options = 0;
    decode(Format{});
    EXPECT_TRUE(dataCodes().empty());
    for (auto& i : items())
        EXPECT_TRUE(i.code == kIdle || i.code == kShortIdle) << i;

    // A low stop bit after a non-zero value is a framing error: without
    // framing error items (the derived decoders) the frame is dropped.
    Wire f;
    f.rest(1000).hold(0, kBit).hold(1, kBit).hold(0, 9 * kBit).rest(40 * kBit);
    install(f, f.t);
    decode(Format{});
    EXPECT_TRUE(dataCodes().empty());
    EXPECT_EQ(dec.framingErrors[0], 1);
}

TEST_F(UartDecodeTest, CaptureEndingInsideAFrame) {
    Wire w;
    w.rest(1000).frame(0x55, Format{}).rest(3000);
    // Ending inside the stop bit, past its sampling point: the frame completes.
    install(w, 1960);
    decode(Format{});
    EXPECT_EQ(dataCodes(), std::vector<uint32_t>{0x08400550u});
    EXPECT_EQ(items().back(), (Item{1960, kShortIdle}));
    // Ending in the middle of the data bits: no data item, the closing items still come.
    install(w, 1520);
    EXPECT_EQ(decode(Format{}), 1);
    EXPECT_TRUE(dataCodes().empty());
    EXPECT_EQ(items().back(), (Item{1520, kShortIdle}));
}

TEST_F(UartDecodeTest, TwoDirectionsDecodeTheirOwnLines) {
    Wire a, b;
    a.rest(1000).frame(0x41, Format{}).frame(0x42, Format{}).rest(40 * kBit);
    b.rest(1530).frame(0x61, Format{}).rest(40 * kBit);
    install(a, std::max(a.t, b.t), &b);
    decode(Format{});
    EXPECT_TRUE(dec.codes[1].count() == 0);
    flags = kFlagTwoDirections;
    decode(Format{});
    EXPECT_EQ(dataCodes(0), (std::vector<uint32_t>{dataCode(8, 0x41, false), dataCode(8, 0x42, false)}));
    EXPECT_EQ(dataCodes(1), std::vector<uint32_t>{dataCode(8, 0x61, false)});
    EXPECT_EQ(items(1)[1], (Item{1530, dataCode(8, 0x61, false)}));
}

// One direction takes its own frame-by-frame walk; two directions reading
// the same channel take the general one. Over noisy lines (glitches, frames
// cut short, gaps of every length, bit edges off the grid), and over runs of
// back-to-back frames broken now and then by a glitch, a low stop bit, a
// short or a long gap, both must give the same items and framing errors in
// every lean format.
TEST_F(UartDecodeTest, OneDirectionMatchesTheTwoDirectionWalk) {
    std::mt19937 rng(77);
    const Format formats[] = {{},
                              {5, 0, 1},
                              {9, 0, 1},
                              {16, 0, 1},
                              {8, 0, 1.5},
                              {8, 0, 0},
                              {8, 0, 1, false},
                              {8, 0, 2, true, true},
                              {12, 0, 1, false, true}};
    // A bit time just below 100 samples puts its multiples just below whole
    // numbers, where a frame's points are worked out from its own position.
    const double bauds[] = {kBaud, kBaud * (1 + 1e-13)};
    for (const Format& f : formats) {
        for (int scene = 0; scene < 4; ++scene) {
            const uint32_t invert = scene & 1 ? uint32_t(kInvertData) : 0u;
            const bool framed = scene >= 2;
            const double baud = bauds[(f.dataBits + scene) % 2];
            SCOPED_TRACE(testing::Message()
                         << f.dataBits << " bits, stop " << f.stopBits << ", idle high " << f.idleHigh
                         << ", msb " << f.msbFirst << ", invert " << invert << ", baud " << baud
                         << (framed ? ", frames" : ", noise"));
            auto& cap = fakehost::capture();
            if (framed) {
                const int idle = f.idleHigh ? 1 : 0;
                Wire w(f.idleHigh);
                w.rest(3 * kBit);
                for (int i = 0; i < 1500; ++i) {
                    const uint32_t kind = rng() % 40;
                    w.frame(uint32_t(rng()) & ((1u << f.dataBits) - 1), f, false, kind == 0);
                    if (kind == 1)
                        w.hold(1 - idle, 1 + int64_t(rng() % 60)).rest(1 + int64_t(rng() % (2 * kBit)));
                    else if (kind == 2)
                        w.restBits(20 + double(rng() % 60));
                    else if (kind < 10)
                        w.rest(int64_t(rng() % (4 * kBit)));
                }
                install(w, w.t + int64_t(rng() % (20 * kBit)));
            } else {
                cap.changes.clear();
                int64_t t = 0;
                uint64_t level = f.idleHigh ? 1 : 0;
                cap.changes.push_back({0, level});
                for (int i = 0; i < 4000; ++i) {
                    const uint32_t kind = rng() % 16;
                    // Mostly bit-sized runs, some glitches, some long idles and breaks.
                    t += kind == 0   ? 1 + int64_t(rng() % 3)
                         : kind == 1 ? int64_t(rng() % (60 * kBit))
                                     : kBit * (1 + int64_t(rng() % 4)) + int64_t(rng() % 31) - 15;
                    level ^= 1;
                    if (t > cap.changes.back().position)
                        cap.changes.push_back({t, level});
                    else
                        cap.changes.back().levels = level;
                }
                cap.tail = t + int64_t(rng() % (20 * kBit));
            }
            options = invert;
            flags = 0;
            for (bool withFraming : {false, true}) {
                framingItems = withFraming;
                ASSERT_EQ(decode(f, baud), 1);
                const std::vector<Item> one = items(0);
                const int64_t oneErrors = dec.framingErrors[0];
                ASSERT_EQ(decodeSameChannelTwice(f, baud), 1);
                EXPECT_EQ(one, items(1)) << "framing error items " << withFraming;
                EXPECT_EQ(oneErrors, dec.framingErrors[1]);
                EXPECT_GT(one.size(), 100u);
            }
            framingItems = false;
        }
    }
}

TEST_F(UartDecodeTest, NoBitTimeGivesNoFramesAndAbortStops) {
    Wire w;
    w.rest(1000).frame(0x55, Format{}).rest(3000);
    install(w, 5000);
    for (double baud : {0.0, -9600.0, double(kRate) * 2, 1.0 / 0.0}) {
        SCOPED_TRACE(baud);
        EXPECT_EQ(decode(Format{}, baud), 1);
        EXPECT_EQ(items(), (std::vector<Item>{{0, kIdle}, {5000, kShortIdle}}));
    }
    abortWord = 1;
    EXPECT_EQ(decode(Format{}), 0);
}

TEST_F(UartDecodeTest, RangeBoundsFollowTheSelectors) {
    ctx.PositionTable[0] = 9000;
    ctx.PositionTable[2] = 7000;
    ctx.PositionTable[3] = 2000;
    int64_t s, e;
    VkUart::rangeBounds(&ctx, &s, &e);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 9000);
    ctx.settingWords[kRangeWord] = 2 << 8 | 3 << 12; // cursor A to cursor B, reversed
    VkUart::rangeBounds(&ctx, &s, &e);
    EXPECT_EQ(s, 2000);
    EXPECT_EQ(e, 7000);
}

// Traffic of varied bytes with uneven gaps.
Wire traffic(const Format& f, int frames) {
    Wire w(f.idleHigh);
    w.rest(20 * kBit);
    for (int i = 0; i < frames; ++i)
        w.frame(uint32_t(i * 37 + 11) & ((1u << f.dataBits) - 1), f).rest((i % 5) * kBit);
    w.rest(40 * kBit);
    return w;
}

TEST_F(UartDecodeTest, DetectionFindsTheFormat) {
    struct Case {
        const char* name;
        Format f;
    } cases[] = {
        {"8N1 idle high", {8, 0, 1, true}},
        {"8E1 idle high", {8, 2, 1, true}},
        {"8N1 idle low", {8, 0, 1, false}},
        // Its parity bit is the eighth bit of an 8N1 reading, but it holds
        // in every frame while taking both values.
        {"7E1 idle high", {7, 2, 1, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Wire w = traffic(c.f, 60);
        install(w, w.t);
        fakehost::initContext(&ctx, &abortWord);
        ctx.sampleRate = kRate;
        UartFrameParams p{};
        dec.detectFrameFormat(&p, &ctx, 0);
        EXPECT_NEAR(p.baud, 1000000.0, 1000.0);
        EXPECT_EQ(p.dataBits, c.f.dataBits);
        EXPECT_EQ(p.parity, c.f.parity);
        EXPECT_EQ(p.idleHigh, c.f.idleHigh ? 1.0 : 0.0);
        EXPECT_EQ(p.stopBits, 1.0);
        EXPECT_EQ(p.score, 0.0);
    }
}

// An 8E1 line with some parity errors is still 8E1, not the 9N1 that reads
// every frame without error; a 9N1 line whose ninth bit is no parity stays 9N1.
TEST_F(UartDecodeTest, DetectionPrefersTheFormatThatExplainsTheLine) {
    struct Case {
        const char* name;
        Format f;
        int badEvery; // every n-th frame with the wrong parity bit, 0 none
    } const cases[] = {
        {"8E1, one frame in ten with bad parity", {8, 2, 1, true}, 10},
        {"8O1, one frame in five with bad parity", {8, 1, 1, true}, 5},
        {"9N1", {9, 0, 1, true}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Wire w(c.f.idleHigh);
        w.rest(20 * kBit);
        for (int i = 0; i < 60; ++i)
            w.frame(uint32_t(i * 37 + 11) & ((1u << c.f.dataBits) - 1), c.f,
                    c.badEvery && i % c.badEvery == 3)
                .rest((i % 5) * kBit);
        w.rest(40 * kBit);
        install(w, w.t);
        fakehost::initContext(&ctx, &abortWord);
        ctx.sampleRate = kRate;
        UartFrameParams p{};
        dec.detectFrameFormat(&p, &ctx, 0);
        EXPECT_EQ(p.dataBits, c.f.dataBits);
        EXPECT_EQ(p.parity, c.f.parity);
        EXPECT_EQ(p.idleHigh, 1.0);
    }
}

// A stop level of 1.2 bits on a line of two stop bits: the frame is dropped
// with its framing error, and the start edge that cut it opens the next frame,
// so the good frames after it decode; in the frame-by-frame walk, the general
// one (parity) and the two-direction one.
TEST_F(UartDecodeTest, AShortStopLevelEndsItsFrameAndTheNextStartsThere) {
    const Format formats[] = {{8, 0, 2}, {8, 2, 2}, {7, 0, 2, false}};
    for (const Format& f : formats) {
        for (bool two : {false, true}) {
            SCOPED_TRACE(testing::Message() << f.dataBits << " bits, parity " << f.parity << ", two " << two);
            Format cut = f;
            cut.stopBits = 1.2;
            Wire w(f.idleHigh);
            w.rest(20 * kBit).frame(0x41, f).frame(0x42, cut);
            for (uint32_t v = 0x43; v <= 0x47; ++v)
                w.frame(v, f);
            w.rest(40 * kBit);
            install(w, w.t);
            flags = two ? uint32_t(kFlagTwoDirections) : 0u;
            sameChannel = two;
            for (bool withFraming : {false, true}) {
                framingItems = withFraming;
                ASSERT_EQ(decode(f), 1);
                std::vector<uint32_t> want = {dataCode(f.dataBits, 0x41, false)};
                if (withFraming)
                    want.push_back(dataCode(f.dataBits, 0x42, false) | kFramingError);
                for (uint32_t v = 0x43; v <= 0x47; ++v)
                    want.push_back(dataCode(f.dataBits, v, false));
                EXPECT_EQ(dataCodes(0), want) << "framing error items " << withFraming;
                EXPECT_EQ(dec.framingErrors[0], 1);
            }
            framingItems = false;
        }
    }
    flags = 0;
    sameChannel = false;
}

// The decode modes a line scene runs through: the frame-by-frame walk (or the
// general one, with parity), both directions on one channel, and with start,
// parity and stop items.
struct Mode {
    const char* name;
    bool two;
    uint32_t options;
};
const Mode kModes[] = {
    {"one direction", false, 0}, {"two directions", true, 0}, {"show S/P", false, kShowStartStop}};

// A low pulse of 0.3 bit on an idle 9600 baud line, two frames before 0x41:
// sampled at its middle the start bit is idle again, so, as in a hardware
// receiver, no frame starts. The items are those of the line without it.
TEST_F(UartDecodeTest, AStartBitIdleAtItsMiddleStartsNoFrame) {
    const double bit = 1e6 / 9600; // at 1 MHz
    const Format formats[] = {{}, {8, 2, 1}, {8, 0, 1, false}};
    rate = 1000000;
    for (const Format& f : formats) {
        for (const Mode& m : kModes) {
            SCOPED_TRACE(testing::Message()
                         << "parity " << f.parity << ", idle high " << f.idleHigh << ", " << m.name);
            const int64_t glitch = std::llround(0.3 * bit), twoFrames = std::llround(20 * bit);
            Wire clean(f.idleHigh, bit), glitchy(f.idleHigh, bit);
            clean.restBits(20).rest(twoFrames).frame(0x41, f).restBits(40);
            glitchy.restBits(20)
                .hold(f.idleHigh ? 0 : 1, glitch)
                .rest(twoFrames - glitch)
                .frame(0x41, f)
                .restBits(40);
            flags = m.two ? uint32_t(kFlagTwoDirections) : 0u;
            sameChannel = m.two;
            options = m.options;
            install(clean, clean.t);
            ASSERT_EQ(decode(f, 9600), 1);
            const std::vector<Item> want = items(m.two ? 1 : 0);
            install(glitchy, glitchy.t);
            ASSERT_EQ(decode(f, 9600), 1);
            EXPECT_EQ(dataCodes(m.two ? 1 : 0), std::vector<uint32_t>{dataCode(8, 0x41, false)});
            EXPECT_EQ(items(m.two ? 1 : 0), want);
            EXPECT_EQ(dec.framingErrors[0], 0);
            if (f.parity == 0 && f.idleHigh && !m.two && !m.options) {
                bool skipped = false;
                const std::vector<uint32_t> theirs = sigrokData(
                    glitchy.t, 1000, ":baudrate=9600:data_bits=8:parity=none:stop_bits=1.0", &skipped);
                if (!skipped)
                    EXPECT_EQ(theirs, std::vector<uint32_t>{0x41});
            }
        }
    }
}

// One frame whose stop bit is low among good ones, at the rates and formats
// of real devices: every frame is reported, the bad one flagged with its
// framing error, none extra; sigrok-cli reads the same bytes.
TEST_F(UartDecodeTest, AFrameWithoutItsStopLevelIsReportedWithItsError) {
    const struct {
        const char* name;
        double baud;
        Format f;
        const char* options;
    } cases[] = {
        {"115200 8E1", 115200, {8, 2, 1}, ":data_bits=8:parity=even:stop_bits=1.0"},
        {"62500 8O2", 62500, {8, 1, 2}, ":data_bits=8:parity=odd:stop_bits=2.0"},
        {"100000 8N1.5", 100000, {8, 0, 1.5}, ":data_bits=8:parity=none:stop_bits=1.5"},
    };
    rate = 10000000;
    framingItems = true;
    for (const auto& c : cases) {
        Wire w(true, double(rate) / c.baud);
        w.restBits(20);
        std::vector<uint32_t> want;
        for (uint32_t v = 0x41; v <= 0x47; ++v) {
            const bool bad = v == 0x44;
            w.frame(v, c.f, false, bad).restBits(bad ? 2 : 0);
            want.push_back(dataCode(8, v, false) | (bad ? kFramingError : 0u));
        }
        w.restBits(40);
        install(w, w.t);
        for (const Mode& m : kModes) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << m.name);
            flags = m.two ? uint32_t(kFlagTwoDirections) : 0u;
            sameChannel = m.two;
            options = m.options;
            ASSERT_EQ(decode(c.f, c.baud), 1);
            EXPECT_EQ(dataCodes(m.two ? 1 : 0), want);
            EXPECT_EQ(dec.framingErrors[m.two ? 1 : 0], 1);
        }
        bool skipped = false;
        const std::vector<uint32_t> theirs =
            sigrokData(w.t, 100, QStringLiteral(":baudrate=%1").arg(int(c.baud)) + c.options, &skipped);
        if (!skipped)
            EXPECT_EQ(theirs, (std::vector<uint32_t>{0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47})) << c.name;
    }
}

TEST_F(UartDecodeTest, AutoDetectFallsBackToTheSecondRole) {
    // Role 0 (channel 0) has two edges, role 1 (channel 1) carries 8E1 traffic.
    Wire quiet;
    quiet.rest(500).hold(0, 300);
    Wire w = traffic(Format{8, 2, 1}, 60);
    install(quiet, w.t, &w);
    fakehost::initContext(&ctx, &abortWord);
    ctx.sampleRate = kRate;
    ctx.roleChannels[1] = 1;

    UartFrameParams p{};
    dec.detectFrameFormat(&p, &ctx, 0);
    EXPECT_EQ(p.score, kNoScore);

    UartFrameParams io{1234, 0, 5, 0, 2, 0.5, 0};
    dec.autoDetect(&ctx, &io, false);
    EXPECT_EQ(io.baud, 1234);

    dec.autoDetect(&ctx, &io, true);
    EXPECT_EQ(io.score, 0.0);
    EXPECT_EQ(io.dataBits, 8);
    EXPECT_EQ(io.parity, 2);
    EXPECT_NEAR(io.baud, 1000000.0, 1000.0);

    // Neither role usable: the failure score, and the fields of role 0 again.
    install(quiet, w.t);
    dec.autoDetect(&ctx, &io, true);
    EXPECT_EQ(io.score, kNoScore);
}

// Frames of several formats in one VCD, read by sigrok-cli's UART decoder and
// by ours: the same data values in the same order. sigrok checks only the
// first stop bit and times bits at sampleRate / baud, so the lines keep clean
// frames with a gap between them.
TEST_F(UartDecodeTest, DataAgreesWithSigrok) {
    const struct {
        const char* name;
        Format f;
        const char* options;
    } formats[] = {
        {"8N1", {8, 0, 1, true}, ":data_bits=8:parity=none:stop_bits=1.0"},
        {"7E1", {7, 2, 1, true}, ":data_bits=7:parity=even:stop_bits=1.0"},
        {"9O2", {9, 1, 2, true}, ":data_bits=9:parity=odd:stop_bits=2.0"},
        {"5N1.5 MSB first",
         {5, 0, 1.5, true, true},
         ":data_bits=5:parity=none:stop_bits=1.5:bit_order=msb-first"},
        {"8N1 idle low", {8, 0, 1, false}, ":data_bits=8:parity=none:stop_bits=1.0:invert_rx=yes"},
    };
    for (const auto& fm : formats) {
        SCOPED_TRACE(fm.name);
        std::mt19937 rng(9600);
        Wire w(fm.f.idleHigh);
        w.rest(20 * kBit);
        std::vector<uint32_t> sent;
        for (int i = 0; i < 200; ++i) {
            const uint32_t v = uint32_t(rng()) & ((1u << fm.f.dataBits) - 1);
            sent.push_back(v);
            w.frame(v, fm.f).rest(kBit + int64_t(rng() % 300));
        }
        w.rest(40 * kBit);
        install(w, w.t);
        decode(fm.f);
        std::vector<uint32_t> ours;
        for (uint32_t c : dataCodes())
            ours.push_back((c >> 4) & 0xFFFF);

        bool skipped = false;
        const std::vector<uint32_t> theirs =
            sigrokData(w.t, 10, QStringLiteral(":baudrate=998400") + fm.options, &skipped);
        if (skipped)
            GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
        EXPECT_EQ(ours, sent);
        EXPECT_EQ(theirs, ours);
    }
}

} // namespace
