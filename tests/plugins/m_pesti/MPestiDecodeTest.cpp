// The M-PESTI decoder over lines built byte by byte: breaks and other lows
// around the break window, discovery payloads (with and without endpoints and
// padding, two in a row, a payload size below the bytes sent, a wrong CRC),
// virtual-wire exchanges with and without counts, broadcast arguments, an
// unknown request, a parity error; then the refusals and bad settings.
#include "engine/plugins/PluginInterface.h"
#include "plugins/m_pesti/VkMPESTI.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/m_pesti/MPestiLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace mpesti;
using namespace mpestitest;

namespace {

// The item kinds of a decode without its idle items, as two hex digits each.
std::string kinds(const std::vector<uint32_t>& codes) {
    std::string s;
    char t[8];
    for (uint32_t c : codes) {
        if ((c >> 24) == kIdle)
            continue;
        std::snprintf(t, sizeof t, "%02X ", c >> 24);
        s += t;
    }
    return s;
}

std::string repeat(const char* k, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += k;
    return s;
}

class MPestiDecode : public ::testing::Test {
protected:
    void SetUp() { fakehost::initContext(&m_ctx, &m_abort); }
    // Decodes the line with virtual-wire start-up counts in and out; the items
    // shown (the closing entry left out).
    std::vector<uint32_t> run(const Line& line, int vwIn = 1, int vwOut = 1) {
        line.install();
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.sampleRate = kRate;
        m_ctx.settingWords[kRangeWord] = vwIn << 16 | vwOut << 20;
        return analysis();
    }
    std::vector<uint32_t> analysis() {
        const int32_t n = m_dec.analysis(&m_ctx);
        m_count = n;
        std::vector<uint32_t> codes;
        for (int32_t i = 0; i < n; ++i) {
            codes.push_back(m_ctx.resultCodes[i]);
            m_positions.push_back(m_ctx.resultPositions[i]);
        }
        return codes;
    }
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    VkMPESTI m_dec;
    int32_t m_count = 0;
    std::vector<int64_t> m_positions;
};

struct Case {
    const char* name;
    std::function<void(Line&)> build;
    std::string expected;
    int vwIn = 1, vwOut = 1;
};

TEST_F(MPestiDecode, ItemsOfEachExchange) {
    const std::string header = repeat("D0 ", 12);
    const Case cases[] = {
        {"break of 50 us", [](Line& l) { l.low(50); }, "F0 "},
        {"break window ends", [](Line& l) { l.low(44.5).low(65.5).low(67).low(80); }, "F0 F0 "},
        {"low shorter than a frame", [](Line& l) { l.low(43.5); }, ""},
        {"low just over a frame", [](Line& l) { l.low(44.2); }, "F0 "},
        {"discovery, one endpoint, padding", [](Line& l) { l.low(50).bytes(discovery(5, 1)); },
         "F0 E0 " + header + repeat("C0 ", 5) + "B0 B0 " + repeat("A0 ", 20) + "90 "},
        {"two discoveries in a row",
         [](Line& l) { l.low(50).bytes(discovery(3, 0)).low(50).bytes(discovery(3, 0)); },
         repeat(("F0 E0 " + header + "B0 B0 " + repeat("A0 ", 9) + "90 ").c_str(), 2)},
        {"no endpoints", [](Line& l) { l.low(50).bytes(discovery(2, 0)); },
         "F0 E0 " + header + "B0 B0 A0 90 "},
        {"no padding", [](Line& l) { l.low(50).bytes(discovery(5, 5)); },
         "F0 E0 " + header + repeat("C0 ", 25) + "B0 B0 90 "},
        {"wrong checksum", [](Line& l) { l.low(50).bytes(discovery(2, 0, 0x11, true)); },
         "F0 E0 " + header + "B0 B0 A0 80 "},
        {"payload size below the bytes sent, until the next break",
         [](Line& l) {
             l.low(50).bytes(discovery(1, 1)).bytes({0x00, 0x01}).low(50).bytes({0xFF, 0x00});
         },
         "F0 E0 " + header + repeat("C0 ", 5) + "B0 B0 A0 A0 A0 F0 40 4F "},
        {"virtual wires at the start-up counts",
         [](Line& l) {
             l.low(50).bytes({0x01, 0x03, 0x05, 0x07, 0xFF, 0x12});
         },
         "F0 70 60 60 50 40 20 ", 2, 1},
        {"virtual wires without an input count",
         [](Line& l) {
             l.low(50).bytes({0x01, 0xFF, 0x00});
         },
         "F0 70 40 4F ", 0, 3},
        {"header counts replace the start-up counts",
         [](Line& l) {
             l.low(50).bytes(discovery(2, 0, 0x21)).low(50).bytes({0x01, 0x01, 0x02, 0x03, 0x01});
         },
         "F0 E0 " + header + "B0 B0 A0 90 F0 70 60 50 50 70 ", 0, 0},
        {"unknown request: data until the break",
         [](Line& l) {
             l.low(50).bytes({0x05, 0x00, 0xFF}).low(80).bytes({0x01}).low(50).bytes({0xFF, 0x00});
         },
         "F0 30 30 30 30 F0 40 4F "},
        {"break inside a payload",
         [](Line& l) {
             l.low(50).bytes({0x00, 0x01, 0x00}).low(50).bytes({0xFF, 0x07});
         },
         "F0 E0 D0 D0 F0 40 20 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line line;
        c.build(line);
        EXPECT_EQ(kinds(run(line, c.vwIn, c.vwOut)), c.expected);
    }
}

TEST_F(MPestiDecode, ValuesPositionsAndFlags) {
    Line line;
    line.low(50).byte(0xFF).gap(1).byte(0x12, true).gap(40).byte(0x01);
    const auto codes = run(line, 0, 0);
    // break, idle, broadcast, idle, unknown byte (parity error), idle after a long gap, data, idle
    ASSERT_EQ(codes.size(), 8u);
    EXPECT_EQ(codes[0], 0xF0000000u);
    EXPECT_EQ(m_positions[0], line.starts[0]);
    EXPECT_EQ(codes[1], 0x10000000u);
    EXPECT_EQ(codes[2], 0x40000FF0u);
    EXPECT_EQ(m_positions[2], line.starts[1]);
    EXPECT_EQ(codes[4], 0x20000122u);
    EXPECT_EQ(m_positions[4], line.starts[2]);
    // 0x01 after a broadcast argument is a request command: the virtual-wire command.
    EXPECT_EQ(codes[6], 0x70000010u);
    // The closing entry at the range end follows the last item shown.
    EXPECT_EQ(m_ctx.resultCodes[8], 0x80000000u);
    EXPECT_EQ(m_ctx.resultPositions[8], fakehost::capture().tail);
}

TEST_F(MPestiDecode, ChecksumIsTheCrc8OfCommandAndPayload) {
    EXPECT_EQ(crc8({}), 0);
    // CRC-8/SMBUS check value.
    EXPECT_EQ(crc8({'1', '2', '3', '4', '5', '6', '7', '8', '9'}), 0xF4);
    uint8_t c = 0;
    for (char ch : std::string("123456789"))
        c = crc8Step(c, uint8_t(ch));
    EXPECT_EQ(c, 0xF4);
    Line line;
    const auto d = discovery(2, 0);
    line.low(50).bytes(d);
    const auto codes = run(line);
    ASSERT_FALSE(codes.empty());
    uint32_t last = 0;
    for (uint32_t x : codes)
        if ((x >> 24) != kIdle)
            last = x;
    EXPECT_EQ(last, itemCode(kChecksumPass, d.back(), 0));
}

TEST_F(MPestiDecode, RefusalsAndBadSettingsGiveNoItems) {
    Line line;
    line.low(50).bytes({0xFF, 0x00});
    EXPECT_EQ(run(line).size(), 6u);

    // The host refuses the decode: 0 items, not 0xFFFFFFFF.
    m_ctx.stopCheckCallback = [](void*, DecodeDataSetting*, int32_t) -> int32_t { return 1; };
    EXPECT_EQ(m_dec.analysis(&m_ctx), 0);
    EXPECT_EQ(m_ctx.resultCodes, nullptr);

    // No sample rate: a settings error, no division.
    fakehost::initContext(&m_ctx, &m_abort);
    m_ctx.sampleRate = 0;
    EXPECT_EQ(m_dec.analysis(&m_ctx), 0);

    // An empty range.
    fakehost::initContext(&m_ctx, &m_abort);
    m_ctx.sampleRate = kRate;
    m_ctx.PositionTable[1] = m_ctx.PositionTable[0];
    m_ctx.settingWords[kRangeWord] = 1 << 8;
    EXPECT_EQ(m_dec.analysis(&m_ctx), 0);

    // Selectors past the position table read the capture's bounds, nothing past the table.
    fakehost::initContext(&m_ctx, &m_abort);
    m_ctx.sampleRate = kRate;
    m_ctx.settingWords[kRangeWord] = 15 << 8 | 15 << 12;
    EXPECT_EQ(m_dec.analysis(&m_ctx), 6);

    // An abort before the walk: nothing shown.
    m_abort = 1;
    EXPECT_EQ(m_dec.analysis(&m_ctx), 0);
}

TEST_F(MPestiDecode, LongPaddingRunStaysCheap) {
    // A payload size of 8 bytes under a header of 12: every byte after it is
    // padding until the next break, however many come.
    Line line;
    line.low(50).bytes(discovery(1, 0));
    std::vector<uint8_t> pad(2000, 0x55);
    line.bytes(pad);
    const auto codes = run(line);
    EXPECT_EQ(kinds(codes), "F0 E0 " + repeat("D0 ", 12) + "B0 B0 " + repeat("A0 ", 1 + 2000));
}

} // namespace
