// Other mode: every field of every frame an item, parity, stop and
// acknowledge checked, the direction told by the clock held low; the decode
// range, an abort, an unknown layout and no mode.
#include "Ps2Kit.h"

#include <functional>

using namespace ps2test;

namespace {

constexpr uint32_t kOther = 0x140000u; // Other mode, set 2, From and To 0

// One row of the table: `build` draws the traffic on an empty line and may also place cursors in
// the settings block. It returns its items by value, worked out from the positions the builder
// noted while drawing.
struct OtherCase {
    const char* name;
    // Builds the capture and the items expected before the closing idle item.
    std::function<std::vector<Item>(Ps2Line&, DecodeDataSetting&)> build;
    uint32_t options = kOther;
    bool closing = true; // the closing idle item at the range end
};

std::vector<Item> joined(std::vector<Item> a, const std::vector<Item>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The first row in numbers: the line idles to 200, the start bit is taken at 220, the first data
// bit at 300, parity at 940, stop at 1020, and the clock rises at 1060. That makes five items; the
// test adds the sixth at 1279, the last sample before the tail of 1280.
const OtherCase kOtherCases[] = {
    {"device 0x1C, parity and stop right",
     [](Ps2Line& l, DecodeDataSetting&) { return otherItems(l.device(0x1C), 0x1C, false); }},
    {"device 0x1C, parity bit wrong",
     [](Ps2Line& l, DecodeDataSetting&) { return otherItems(l.device(0x1C, true), 0x1C, false, true); }},
    {"device 0x1C, stop bit 0",
     [](Ps2Line& l, DecodeDataSetting&) {
         return otherItems(l.device(0x1C, false, 0), 0x1C, false, false, 0);
     }},
    {"host 0xED after 100 us low, acknowledged",
     [](Ps2Line& l, DecodeDataSetting&) { return otherItems(l.host(0xED), 0xED, true); }},
    {"host 0xED, acknowledge bit 1",
     [](Ps2Line& l, DecodeDataSetting&) { return otherItems(l.host(0xED, 1), 0xED, true, false, 1, 1); }},
    {"host 0x00, parity bit wrong",
     [](Ps2Line& l, DecodeDataSetting&) { return otherItems(l.host(0x00, 0, 100, true), 0x00, true, true); }},
    {"clock low exactly 80 us is a request to send",
     [](Ps2Line& l, DecodeDataSetting&) { return otherItems(l.host(0x5A, 0, 80), 0x5A, true); }},
    {"clock low 79 us keeps the device direction",
     [](Ps2Line& l, DecodeDataSetting&) {
         // Read at falling edges, each bit lands one edge late: the start at
         // the first data bit's clock, the stop bit read from the acknowledge.
         const Frame f = l.host(0xED, 0, 79);
         // `host` changes the data 10 samples after each clock fall, so at a fall the line still
         // shows the bit before. The fall at `f.start + 40` therefore sees the host's 0 as a start
         // bit, the next one bit 0 of 0xED, and the tenth after it, which is `f.ack`, sees the
         // acknowledge 0 where a stop bit is due: hence 0xA1000000.
         const int64_t fall0 = f.start + 40;
         return std::vector<Item>{{fall0, 0xB0000000u},
                                  {fall0 + 80, 0xD00000EDu},
                                  {fall0 + 9 * 80, 0x80000001u},
                                  {f.ack, 0xA1000000u},
                                  {f.end, kIdle}};
     }},
    {"a device answer after a host command",
     [](Ps2Line& l, DecodeDataSetting&) {
         const Frame h = l.host(0xF4);
         l.idle(500);
         const Frame d = l.device(0xFA);
         return joined(otherItems(h, 0xF4, true), otherItems(d, 0xFA, false));
     }},
    {"two host frames in a row",
     [](Ps2Line& l, DecodeDataSetting&) {
         const Frame a = l.host(0xF3);
         l.idle(500);
         const Frame b = l.host(0x2B);
         return joined(otherItems(a, 0xF3, true), otherItems(b, 0x2B, true));
     }},
    {"no change in the range: the closing item alone",
     [](Ps2Line&, DecodeDataSetting&) { return std::vector<Item>{}; }},
    {"From cursor A, To the trigger: the range runs from the trigger to cursor A",
     [](Ps2Line& l, DecodeDataSetting& ctx) {
         l.device(0x11);
         l.idle(100);
         // Three frames are sent and just the middle one lies between the two positions. From (2
         // at bit 8) names the later position and To (1 at bit 12) the earlier, so this row also
         // covers a range given backwards. The closing item falls on cursor A, not on the
         // capture's end, which is why the row returns it itself and passes false for `closing`.
         ctx.PositionTable[VQ_POS_TRIGGER] = uint64_t(l.now());
         l.idle(100);
         const Frame f = l.device(0x22);
         ctx.PositionTable[VQ_POS_CURSOR_A] = uint64_t(f.end + 50);
         l.idle(500);
         l.device(0x33);
         return joined(otherItems(f, 0x22, false), {{f.end + 50, kIdle}});
     },
     kOther | 2u << 8 | 1u << 12, false},
    {"no mode bit: nothing",
     [](Ps2Line& l, DecodeDataSetting&) {
         l.device(0x1C);
         return std::vector<Item>{};
     },
     0x200046u, false},
};

} // namespace

TEST_F(Ps2PluginTest, OtherModeStoresEveryField) {
    for (const OtherCase& c : kOtherCases) {
        SCOPED_TRACE(c.name);
        Ps2Line line;
        // Options go in before `build`, which may still edit `m_ctx`; `install` comes after it,
        // because it copies the changes drawn so far and nothing drawn later would be decoded.
        setOptions(c.options);
        std::vector<Item> expected = c.build(line, m_ctx);
        line.install();
        if (c.closing)
            expected.push_back({fakehost::capture().tail - 1, kIdle});
        // Starting at -1 tells a count of 0 returned by the decode from one that was never
        // written.
        int32_t count = -1;
        EXPECT_EQ(decode(&count), expected);
        EXPECT_EQ(count, int32_t(expected.size()));
    }
}

TEST_F(Ps2PluginTest, AbortBeforeTheFirstChangeStoresNothing) {
    Ps2Line line;
    line.device(0x1C);
    line.install();
    setOptions(kOther);
    // `SetUp` handed the address of `m_abort` to the context, so setting it here is seen by the
    // decode from its first look. The frame is a good one: without the abort it would give six
    // items.
    m_abort = 1;
    int32_t count = -1;
    EXPECT_TRUE(decode(&count).empty());
    EXPECT_EQ(count, 0);
}

TEST_F(Ps2PluginTest, UnknownLayoutDecodesWithTheDefaultOptions) {
    Ps2Line line;
    const Frame f = line.device(0x1C);
    line.install();
    // `setOptions` would write the current marker 0xA001, so the two words are set by hand here.
    // The defaults, 0x240046, have the Other mode bit 0x40000 set, and that is why the frame still
    // comes out as Other mode items.
    m_ctx.settingsFlags = 0x5001;
    m_ctx.settingWords[0] = 0x10000; // Keyboard in the current layout, but not in this one
    std::vector<Item> expected = otherItems(f, 0x1C, false);
    expected.push_back({fakehost::capture().tail - 1, kIdle});
    EXPECT_EQ(decode(), expected);
    EXPECT_EQ(m_ctx.settingsFlags, 0xA001);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[0]), 0x240046u);
}

// The stream-mode decode gives the host's streams what Analysis publishes.
TEST_F(Ps2PluginTest, StreamDecodeFillsTheHostStreams) {
    Ps2Line line;
    const Frame f = line.device(0xAB);
    line.install();
    setOptions(kOther);
    // This first run gives the items to compare with, and it also fills in the sample count and
    // capture end in `m_ctx`, which the stream calls below then work on.
    const std::vector<Item> items = decode();
    ASSERT_EQ(items.size(), 6u);
    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(initProc(&m_ctx, &table), 1);
    EXPECT_EQ(decodeProc(&m_ctx, &table), 1);
    // Stream 0 takes the positions and stream 1 the codes, one entry an item; both sizes are
    // asserted first because the loop indexes them by the item count.
    ASSERT_EQ(host.streams[0].size(), items.size());
    ASSERT_EQ(host.streams[1].size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(host.streams[0][i], items[i].pos);
        EXPECT_EQ(uint32_t(host.streams[1][i]), items[i].code);
    }
    EXPECT_EQ(items[1], (Item{f.data, 0xD00000ABu}));
}
