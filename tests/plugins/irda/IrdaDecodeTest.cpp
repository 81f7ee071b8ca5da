// The IrDA decode over lines the python3 encoder writes: SIR, HDLC and 4PPM
// as one table of named cases (items compared position and code), the
// range, the byte limit, the settings error and abort.
#include "IrdaLine.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/irda/VkIrDA.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using namespace irda;
using irdatest::Items;

namespace {

std::string itemsText(const Items& items) {
    std::ostringstream o;
    for (const auto& i : items)
        o << i.first << ":" << std::hex << i.second << std::dec << " ";
    return o.str();
}

class IrdaDecode : public ::testing::Test {
protected:
    void SetUp() override {
        m_python = irdatest::pythonWithCrcmod();
        if (m_python.isEmpty())
            GTEST_SKIP() << "python3 with crcmod is not installed";
    }
    bool line(const std::string& script) {
        std::string error;
        const bool ok = irdatest::writeLine(m_python, script, &m_encoded, &error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
    // Analysis on the decoder core; the items it published (all it holds
    // when `all`).
    Items decode(uint32_t mode, int32_t rate, int64_t sampleRate, uint32_t colourBits = 0, uint32_t range = 0,
                 bool all = false) {
        fakehost::initContext(&m_ctx, &m_abort);
        writeDefaults(&m_ctx);
        m_ctx.settingWords[kWordMode] = int32_t(mode);
        m_ctx.settingWords[kWordRate] = rate;
        m_ctx.settingWords[kWordColour] = int32_t(kDefaultColours | colourBits);
        m_ctx.settingWords[kWordRange] = int32_t(range);
        m_ctx.sampleRate = sampleRate;
        m_ctx.PositionTable[2] = m_cursorA;
        m_returned = m_dec.analysis(&m_ctx);
        Items items;
        const int64_t n = all ? m_dec.itemCount() : m_returned;
        for (int64_t i = 0; i < n; ++i)
            items.push_back({m_dec.positions.at(i), m_dec.codes.at(i)});
        return items;
    }
    int64_t lastSample() const { return fakehost::capture().tail - 1; }

    QString m_python;
    Items m_encoded;
    VkIrDA m_dec;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    int32_t m_returned = 0;
    uint64_t m_cursorA = 0;
};

} // namespace

TEST_F(IrdaDecode, LinesByCase) {
    struct Case {
        const char* name;
        std::string script;
        uint32_t mode;
        int32_t rate;
        int64_t sampleRate;
        uint32_t colourBits;
        // The expected items from the encoder's, the last sample and the edge
        // positions the case names.
        std::function<Items(const Items& encoded, int64_t last)> expected;
    };
    auto framed = [](const Items& e, int64_t last) {
        Items all = {{0, kIdle}};
        all.insert(all.end(), e.begin(), e.end());
        all.push_back({last, kIdle});
        return all;
    };
    auto openEnded = [](const Items& e, int64_t) {
        Items all = {{0, kIdle}};
        all.insert(all.end(), e.begin(), e.end());
        return all;
    };
    const Case cases[] = {
        {"SIR 0x55 at 115200 bit/s, 10 MHz: T 86, u 16", "idle 500\nsir 86 16 55\nidle 2000\n", kModeSir,
         115200, 10000000, 0,
         [](const Items& e, int64_t last) {
             EXPECT_EQ(e[1].first - e[0].first, 86);
             return Items{{0, kIdle}, e[0], e[1], e[2], e[3], {last, kIdle}};
         }},
        {"SIR at 9600 bit/s, 2 MHz: bytes back to back, 0x00 and 0xFF among them",
         "idle 1000\nsir 208 40 00 FF A5 22 7E 80 01\nidle 5000\n", kModeSir, 9600, 2000000, 0, framed},
        {"SIR: 48 bytes, their edges over several of the cursor's batches",
         "idle 500\nsir 86 16 00 01 02 04 08 10 20 40 80 FE FD FB F7 EF DF BF 7F 55 AA 33 CC 0F F0 3C 00 01 "
         "02 "
         "04 08 10 20 40 80 FE FD FB F7 EF DF BF 7F 55 AA 33 CC 0F F0 3C\nidle 2000\n",
         kModeSir, 115200, 10000000, 0, framed},
        {"SIR at 2400 bit/s, 24 MHz: a bit of 10000 samples",
         "idle 20000\nsir 10000 1876 55 00 FF A5\nidle 90000\n", kModeSir, 2400, 24000000, 0, framed},
        {"SIR inverted line with Invert Waveform", "invert\nidle 500\nsir 86 16 55 C3\nidle 2000\n", kModeSir,
         115200, 10000000, kInvertBit, framed},
        {"SIR: a pulse of 25 breaks the frame, one idle item at its edge until ten cells passed",
         "idle 500\npulse 25 2000\nsir 86 16 41\nidle 2000\n", kModeSir, 115200, 10000000, 0,
         [](const Items& e, int64_t last) {
             Items all = {{0, kIdle}, {525, kIdle}};
             all.insert(all.end(), e.begin(), e.end());
             all.push_back({last, kIdle});
             return all;
         }},
        {"SIR: the last byte's idle bits run to the end of the capture", "idle 500\nsir 86 16 0F\n", kModeSir,
         115200, 10000000, 0,
         [](const Items& e, int64_t last) {
             // Its stop bit is cut at the last sample.
             return Items{{0, kIdle}, e[0], e[1], {last - 86, kStop}, {last, kIdle}, {last, kIdle}};
         }},
        {"HDLC at 1.152 Mbit/s, 100 MHz, with stuffed bits",
         "idle 3000\nhdlc 86 22 FF 03 C1 7E 1F 3E F8\nidle 3000\nhdlc 86 22 21 00\nidle 3000\n", kModeHdlc,
         1152000, 100000000, 0, framed},
        {"HDLC at 0.576 Mbit/s, 100.224 MHz", "idle 3000\nhdlc 174 44 03 10 20\nidle 3000\n", kModeHdlc,
         576000, 100224000, 0, framed},
        {"HDLC: a bad FCS gives one frame check error and the idle item",
         "idle 3000\nhdlc 86 22 bad 03 55 AA\nidle 3000\n", kModeHdlc, 1152000, 100000000, 0, framed},
        {"4PPM at 64 MHz: chips of 4 samples, two-chip pulses among the symbols",
         "idle 400\nfir 4 30 00 01 02 03 1B E4 FF C0\nidle 400\nfir 4 5A\nidle 400\n", kModeFir, 4000000,
         64000000, 0, openEnded},
        {"4PPM: an odd byte count puts the stop flag mid-word", "idle 400\nfir 4 11 22 33\nidle 400\n",
         kModeFir, 4000000, 64000000, 0, openEnded},
        {"4PPM: a bad CRC-32 gives one frame check error and the idle item",
         "idle 400\nfir 4 bad 10 20\nidle 400\n", kModeFir, 4000000, 64000000, 0,
         [](const Items&, int64_t) {
             // Preamble at 400; 16 periods of 16 chips, 32 of the start
             // flag, 6 bytes, the stop.
             const int64_t stop = 400 + 4 * (16 * 16 + 32 + 16 * 6);
             return Items{{0, kIdle}, {400, kFcsError}, {stop + 4 * 32, kIdle}};
         }},
        {"4PPM: a preamble of another symbol is an error (after an idle item, no other) and a restart",
         "idle 400\nfir 4 77\nidle 400\nfir 4 pre=8128 10 20\nidle 400\nfir 4 78\nidle 400\n", kModeFir,
         4000000, 64000000, 0, openEnded},
        {"4PPM: one preamble period is enough, every symbol value on the line",
         "idle 400\nfir 4 periods=1 00 55 AA FF E4 1B\nidle 400\n", kModeFir, 4000000, 64000000, 0,
         openEnded},
        {"SIR over no edges: idle at both ends", "idle 5000\n", kModeSir, 115200, 10000000, 0,
         [](const Items&, int64_t last) {
             return Items{{0, kIdle}, {last, kIdle}};
         }},
        {"HDLC over no edges: idle at both ends", "idle 5000\n", kModeHdlc, 1152000, 100000000, 0,
         [](const Items&, int64_t last) {
             return Items{{0, kIdle}, {last, kIdle}};
         }},
        {"4PPM over no edges: the opening idle alone, counted as none", "idle 5000\n", kModeFir, 4000000,
         64000000, 0, [](const Items&, int64_t) { return Items{}; }},
        {"no mode bit: nothing decoded", "idle 500\nsir 86 16 55\nidle 2000\n", 0, 115200, 10000000, 0,
         [](const Items&, int64_t) { return Items{}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!line(c.script))
            continue;
        const Items expected = c.expected(m_encoded, lastSample());
        const Items got = decode(c.mode, c.rate, c.sampleRate, c.colourBits);
        EXPECT_EQ(expected, got) << "expected " << itemsText(expected) << "\n     got " << itemsText(got);
        EXPECT_EQ(m_returned, int32_t(expected.size()));
    }
}

// A 4PPM frame written chip by chip from the physical layer's tables, apart
// from the encoder: sixteen preamble symbols, the start flag, the byte 0x1B
// (its bit pairs 11, 10, 01, 00, least significant first) and its CRC-32
// 58672661 (low byte first), the stop flag; each chip 4 samples at 64 MHz.
TEST_F(IrdaDecode, PublishedChipOrderDecodesToItsBytes) {
    const char* const symbol[4] = {"1000", "0100", "0010", "0001"}; // data bit pairs 00, 01, 10, 11
    std::string chips;
    for (int i = 0; i < 16; ++i)
        chips += "1000000010101000";
    chips += "00001100000011000110000001100000";
    for (uint8_t b : {0x1B, 0x61, 0x26, 0x67, 0x58})
        for (int pair = 0; pair < 4; ++pair)
            chips += symbol[(b >> (2 * pair)) & 3];
    chips += "00001100000011000000011000000110";
    fakehost::Capture& c = fakehost::capture();
    c = fakehost::Capture();
    c.changes.push_back({0, 0});
    const int64_t first = 400;
    for (size_t i = 0; i < chips.size(); ++i) {
        const uint64_t level = chips[i] == '1' ? 1 : 0;
        if (c.changes.back().levels != level)
            c.changes.push_back({first + 4 * int64_t(i), level});
    }
    c.tail = first + 4 * int64_t(chips.size()) + 400;
    const int64_t flag = first + 4 * 16 * 16, data = flag + 4 * 32, stop = data + 4 * 16 * 5;
    const Items expected = {
        {0, kIdle},        {first, kPreamble}, {flag, kStart},        {data, kData | 0x1B},
        {data + 64, kFcs}, {stop, kStop},      {stop + 4 * 32, kIdle}};
    const Items got = decode(kModeFir, 4000000, 64000000);
    EXPECT_EQ(expected, got) << "expected " << itemsText(expected) << "\n     got " << itemsText(got);
}

// The to-selector on cursor A ends the range inside a byte: the stop bit and
// the closing idle item stand at the range end.
TEST_F(IrdaDecode, SirStopCutAtRangeEnd) {
    ASSERT_TRUE(line("idle 500\nsir 86 16 0F 55\nidle 2000\n"));
    const int64_t frame = m_encoded[0].first;
    m_cursorA = uint64_t(frame + 9 * 86 + 30); // inside the first byte's stop bit
    const Items got = decode(kModeSir, 115200, 10000000, 0, 2u << 4);
    const int64_t end = int64_t(m_cursorA);
    const Items expected = {{0, kIdle},        m_encoded[0], m_encoded[1],
                            {end - 86, kStop}, {end, kIdle}, {end, kIdle}};
    EXPECT_EQ(expected, got) << itemsText(got);
}

// 2047 bytes collected: the next edge ends the run, with no closing item,
// and nothing of the frame is shown.
TEST_F(IrdaDecode, HdlcByteLimitEndsTheRun) {
    std::string script = "idle 3000\nhdlc 86 22 03";
    for (int i = 0; i < 2050; ++i)
        script += " 00";
    script += "\nidle 3000\nhdlc 86 22 21 00\nidle 3000\n";
    ASSERT_TRUE(line(script));
    const Items all = decode(kModeHdlc, 1152000, 100000000, 0, 0, true);
    EXPECT_EQ(m_returned, 0);
    EXPECT_EQ(all, (Items{{0, kIdle}}));
}

// 2045 bytes with the CRC-32 are the most a 4PPM frame holds: one more
// drops that frame without an item, and the next frame decodes.
TEST_F(IrdaDecode, FirByteLimitDropsTheFrame) {
    std::string script;
    for (int n : {2041, 2042}) {
        script += "idle 400\nfir 4";
        for (int i = 0; i < n; ++i)
            script += i % 2 ? " 00" : " E4";
        script += "\n";
    }
    script += "idle 400\nfir 4 5A\nidle 400\n";
    ASSERT_TRUE(line(script));
    // Each frame: preamble, start, its bytes, FCS, stop, idle.
    ASSERT_EQ(m_encoded.size(), size_t(2041 + 5 + 2042 + 5 + 1 + 5));
    Items expected = {{0, kIdle}};
    expected.insert(expected.end(), m_encoded.begin(), m_encoded.begin() + 2046);
    expected.insert(expected.end(), m_encoded.end() - 6, m_encoded.end());
    const Items got = decode(kModeFir, 4000000, 64000000);
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_EQ(expected, got);
}

// A pulse unit of no sample is a settings error: no items, no division.
TEST_F(IrdaDecode, PulseUnitOfNoSampleDecodesNothing) {
    ASSERT_TRUE(line("idle 400\nfir 4 10\nidle 400\n"));
    struct Rate {
        uint32_t mode;
        int32_t rate;
        int64_t sampleRate;
    };
    for (const Rate& r :
         {Rate{kModeFir, 4000000, 8000000}, Rate{kModeFir, 4000000, 1000000}, Rate{kModeSir, 115200, 100000},
          Rate{kModeSir, 115200, 0}, Rate{kModeHdlc, 1152000, 3000000}}) {
        SCOPED_TRACE(r.sampleRate);
        const Items all = decode(r.mode, r.rate, r.sampleRate, 0, 0, true);
        EXPECT_EQ(m_returned, 0);
        EXPECT_TRUE(all.empty());
    }
}

// An abort keeps the items so far and appends no closing item; a refused
// start check leaves nothing.
TEST_F(IrdaDecode, AbortAndRefusedCheck) {
    ASSERT_TRUE(line("idle 500\nsir 86 16 55\nidle 2000\n"));
    m_abort = 1;
    fakehost::initContext(&m_ctx, &m_abort);
    writeDefaults(&m_ctx);
    m_ctx.settingWords[kWordMode] = int32_t(kModeSir);
    m_ctx.settingWords[kWordRate] = 115200;
    m_ctx.sampleRate = 10000000;
    EXPECT_EQ(m_dec.analysis(&m_ctx), 0);
    EXPECT_EQ(m_dec.itemCount(), 1);
    m_abort = 0;
    m_ctx.stopCheckCallback = [](void*, DecodeDataSetting*, int32_t) -> int32_t { return 1; };
    EXPECT_EQ(m_dec.analysis(&m_ctx), 0);
    EXPECT_EQ(m_ctx.resultPositions, nullptr);
}

TEST(IrdaChecks, Fcs16AndCrc32OfKnownVectors) {
    const uint8_t text[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(fcs16(text, 9), 0x906E); // X.25 check value
    EXPECT_EQ(crc32(text, 9), 0xCBF43926u);
    EXPECT_EQ(modeOf(0), 0);
    EXPECT_EQ(modeOf(6), 2);
    EXPECT_EQ(modeOf(7), 1);
}
