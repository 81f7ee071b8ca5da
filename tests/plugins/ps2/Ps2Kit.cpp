/*
 * Draws PS/2 traffic, hands it to the fake host as a capture and runs the plug-in's decode on it.
 * `Ps2Line` keeps the present level of both lines and a running time, and stores a change only
 * when a level differs; its frame methods return the positions they wrote. `install` copies the
 * changes to the shared capture, `decode` takes its counts and end from there, and `otherItems`
 * turns a frame's positions into the items a decode should give. A test therefore draws, installs,
 * sets options and decodes, in that order for the first two and the last.
 */
#include "Ps2Kit.h"

#include "tests/common/TestSupport.h"
#include "tests/plugins/LineVcdKit.h"

#include <cstdio>

namespace ps2test {

namespace {
// The parity bit makes the number of ones, itself included, odd: 0x1C has three ones and gets 0,
// 0xED has six and gets 1.
int oddParity(uint8_t b) {
    return __builtin_popcount(b) & 1 ? 0 : 1;
}
} // namespace

// The VCD's clk and data signals as the fake host's capture (bits 0 and 1).
bool loadVcd(const std::string& path) {
    return linevcd::load(path, 3, {"clk", "data"});
}

Ps2Line::Ps2Line() {
    // Both lines are high from position 0. `set` looks at the last change without a check, so the
    // list must hold this entry before anything is drawn.
    m_changes.push_back({0, 3});
    m_t = 200;
}

void Ps2Line::set(int clock, int data) {
    if (clock == m_clock && data == m_data)
        return;
    m_clock = clock;
    m_data = data;
    const uint64_t levels = uint64_t(clock) | uint64_t(data) << 1;
    // Two level changes at one time become one entry, so a position isn't stored twice. With
    // `lowFor` 1, for example, half of it is 0 samples, and the clock's fall and the data's fall
    // share one change.
    if (m_changes.back().position == m_t)
        m_changes.back().levels = levels;
    else
        m_changes.push_back({m_t, levels});
}

// Bits go out as start 0, eight data bits from the lowest up, parity and stop, 80 samples each.
// `bits[0]` stays 0 from the initialiser, and `ack` keeps its -1 because a device frame has none.
Frame Ps2Line::device(uint8_t byte, bool badParity, int stopBit) {
    int bits[11] = {0};
    for (int i = 0; i < 8; ++i)
        bits[1 + i] = (byte >> i) & 1;
    bits[9] = oddParity(byte) ^ (badParity ? 1 : 0);
    bits[10] = stopBit;
    int64_t falls[11];
    for (int i = 0; i < 11; ++i) {
        data(bits[i]);
        m_t += 20;
        clock(0);
        falls[i] = m_t;
        m_t += 40;
        clock(1);
        m_t += 20;
    }
    Frame f;
    f.start = falls[0];
    f.data = falls[1];
    f.parity = falls[9];
    f.stop = falls[10];
    f.end = falls[10] + 40;
    // Puts the data line back high after a stop bit of 0, so that the line idles with both levels
    // at 1.
    data(1);
    return f;
}

Frame Ps2Line::host(uint8_t byte, int ackBit, int64_t lowFor, bool badParity) {
    Frame f;
    clock(0);
    m_t += lowFor / 2;
    data(0);
    // The remainder, not a second half, keeps odd times exact: 79 is split into 39 and 40.
    m_t += lowFor - lowFor / 2;
    clock(1);
    // The start is noted where the clock is released, and bit i is then taken at `start + 80 * (i
    // + 1)`: first data bit at +80, parity at +720, stop at +800.
    f.start = m_t;
    int bits[10];
    for (int i = 0; i < 8; ++i)
        bits[i] = (byte >> i) & 1;
    bits[8] = oddParity(byte) ^ (badParity ? 1 : 0);
    bits[9] = 1;
    int64_t rises[10];
    for (int i = 0; i < 10; ++i) {
        m_t += 40;
        clock(0);
        m_t += 10;
        data(bits[i]);
        m_t += 30;
        clock(1);
        rises[i] = m_t;
    }
    f.data = rises[0];
    f.parity = rises[8];
    f.stop = rises[9];
    m_t += 20;
    data(ackBit);
    m_t += 20;
    clock(0);
    f.ack = m_t;
    m_t += 40;
    clock(1);
    f.end = m_t;
    m_t += 20;
    data(1);
    m_t += 20;
    return f;
}

std::vector<Frame> Ps2Line::burst(std::initializer_list<uint8_t> bytes, int64_t gap) {
    std::vector<Frame> frames;
    for (uint8_t b : bytes) {
        if (!frames.empty())
            idle(gap);
        // `device` leaves 20 samples after its last clock rise and waits 20 before its first fall,
        // so a gap of 300 puts 340 samples between one frame's `end` and the next frame's `start`.
        frames.push_back(device(b));
    }
    return frames;
}

void Ps2Line::install(int64_t extra) const {
    fakehost::Capture& c = fakehost::capture();
    c.changes = m_changes;
    c.tail = m_t + extra;
}

std::vector<Item> otherItems(const Frame& f, uint8_t byte, bool host, bool badParity, int stopBit,
                             int ackBit) {
    // The item carries the bit as sent, while its leading digit gives the verdict: 0x1C with wrong
    // parity is sent with 1 and becomes 0x70000001.
    const uint32_t parityBit = uint32_t(oddParity(byte) ^ (badParity ? 1 : 0));
    std::vector<Item> items = {{f.start, 0xB0000000u},
                               {f.data, (host ? 0xC0000000u : 0xD0000000u) | byte},
                               {f.parity, (badParity ? 0x70000000u : 0x80000000u) | parityBit},
                               {f.stop, stopBit ? 0xA0000001u : 0xA1000000u}};
    if (host)
        items.push_back({f.ack, ackBit ? 0x50000001u : 0x60000000u});
    items.push_back({f.end, kIdle});
    return items;
}

} // namespace ps2test

std::ostream& operator<<(std::ostream& os, const ps2test::Item& i) {
    char code[16];
    snprintf(code, sizeof code, "%08X", i.code);
    return os << "{" << i.pos << ", " << code << "}";
}

void Ps2PluginTest::SetUp() {
    ASSERT_TRUE(m_lib.load("VqPS264.so")) << m_lib.error();
    defaultSettings = m_lib.fn<PFN_DefaultSettings>("DefaultSettings");
    analysis = m_lib.fn<PFN_Analysis>("Analysis");
    channelName = m_lib.fn<PFN_ChannelName>("ChannelName");
    getPluginInfo = m_lib.fn<PFN_GetPluginInfo>("GetPluginInfo");
    initProc = m_lib.fn<PFN_InitProc>("InitProc");
    decodeProc = m_lib.fn<PFN_DecodeProc>("DecodeProc");
    ASSERT_TRUE(defaultSettings && analysis && channelName && getPluginInfo && initProc && decodeProc);
    // The capture is shared by the whole test program, so it's emptied here to keep one test's
    // traffic out of the next.
    fakehost::capture() = fakehost::Capture();
    fakehost::initContext(&m_ctx, &m_abort);
    m_ctx.sampleRate = ps2test::kRate;
    m_ctx.channelCount = 16;
    defaultSettings(&m_ctx);
}

void Ps2PluginTest::TearDown() {
    // GoogleTest calls `TearDown` even when `SetUp` stopped at a failed assertion, so the library
    // may not be loaded here.
    if (m_lib.isLoaded())
        m_lib.unload();
}

void Ps2PluginTest::setOptions(uint32_t options) {
    m_ctx.settingsFlags = 0xA001;
    m_ctx.settingWords[0] = int32_t(options);
}

std::vector<ps2test::Item> Ps2PluginTest::decode(int32_t* count) {
    const fakehost::Capture& c = fakehost::capture();
    // The sample count is the number of stored level changes, not the length in time; the length
    // goes into the two fields below.
    m_ctx.sampleCount = int64_t(c.changes.size());
    m_ctx.PositionTable[0] = uint64_t(c.tail);
    m_ctx.captureEnd = c.tail;
    const int32_t n = analysis(&m_ctx);
    if (count)
        *count = n;
    std::vector<ps2test::Item> items;
    // A count of 0 or less, or an array that isn't there, gives an empty list; `count` still
    // receives the raw return value.
    if (n > 0 && m_ctx.resultPositions && m_ctx.resultCodes)
        for (int32_t i = 0; i < n; ++i)
            items.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
    return items;
}
