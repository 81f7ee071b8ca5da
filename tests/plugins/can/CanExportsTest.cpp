// The exports around the CAN decoder core: identity values, default settings,
// the item texts and colours of DataConv, and stream mode for another host.
#include "CanBus.h"
#include "CanPlugin.h"
#include "plugins/can/VkCan.h"
#include "engine/plugins/PluginUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace cantest;

class CanExports : public CanPluginTest {
protected:
    // T has to match the real signature of the export, as the name alone says nothing about its
    // type.
    template <class T> T fn(const char* name) { return m_lib.fn<T>(name); }
};

} // namespace

TEST_F(CanExports, IdentityAndDefaults) {
    PluginInfo info;
    auto getInfo = fn<PFN_GetPluginInfo>("GetPluginInfo");
    ASSERT_TRUE(getInfo);
    EXPECT_EQ(getInfo(nullptr), 0);
    ASSERT_EQ(getInfo(&info), 1);
    EXPECT_EQ(info.flags, 0x4000009Cu);
    EXPECT_EQ(info.roleCount, 1u);
    EXPECT_EQ(info.channelCount2, 64);
    EXPECT_STREQ(info.name, "CAN");
    // Nine entries take in the closing 0. The oscilloscope request hands out a table with the same
    // widths.
    const std::vector<uint32_t> widths(info.columnWidths, info.columnWidths + 9);
    EXPECT_EQ(widths, (std::vector<uint32_t>{100, 150, 40, 210, 60, 120, 230, 110, 0}));
    QuickSetInfo quick = {};
    ASSERT_EQ(fn<PFN_GetQuickSetInfo>("GetQuickSetInfo")(&quick), 1);
    EXPECT_EQ(quick.channelCount, 1u);
    EXPECT_EQ(quick.level, 1600u);
    EXPECT_EQ(quick.sampleRate, 100000000u);

    // Defaults: the older layout with CAN_L, rewritten by the first decode.
    DecodeDataSetting ctx;
    memset(&ctx, 0, sizeof ctx);
    // Shows which bits the defaults own: 0xAB123475 becomes 0xAB000075, so bits 8 to 23 are
    // cleared while the top and the lowest byte keep what they held.
    ctx.settingWords[3] = int32_t(0xAB123475u);
    ASSERT_EQ(defaults(&ctx), 1);
    EXPECT_EQ(ctx.roleCount, 1);
    EXPECT_EQ(ctx.settingsFlags, 9);
    EXPECT_EQ(ctx.roleChannels[1], 1);
    EXPECT_EQ(ctx.settingWords[0], 0);
    // One palette index per nibble, lowest nibble first: 0 to 7 in this word, then 8 to C and E in
    // the next.
    EXPECT_EQ(uint32_t(ctx.settingWords[1]), 0x76543210u);
    EXPECT_EQ(uint32_t(ctx.settingWords[2]), 0x00ECBA98u);
    EXPECT_EQ(uint32_t(ctx.settingWords[3]), 0xAB000075u);
    EXPECT_EQ(ctx.dialogResult, 1);
    // Turns 9 into 45, which is 0x2D: bits 0 and 3 stay, 0x20 is added, and bits 1 and 2 now hold
    // 2 for CAN_L.
    can::migrateSettings(&ctx);
    EXPECT_EQ(ctx.settingsFlags, 45);
}

// DataConv over item types, radix, the prefix flag and the line kind.
TEST_F(CanExports, ItemTextsAndColours) {
    auto dataConv = fn<PFN_DataConv>("DataConv");
    ASSERT_TRUE(dataConv);
    struct Case {
        const char* name;
        // A lone code prints its label at most, a grouped one adds the value, so {4, 0x123} gives
        // "BaseID:123". High bits of the value are flags and not printed: the CRC17 reads 1ABCD
        // with bit 29 set, and bit 31 on top only changes its colour to that of an error.
        std::vector<uint32_t> codes; // one: a single code; two: grouped
        // 0 prints hex, 1 decimal and 3 binary; with 4, ASCII, an extended id still comes out as
        // five hex digits. The DLC and the CRCs have a fixed radix of their own: CRC17 stays hex
        // although decimal is asked for.
        uint32_t radix;
        bool noPrefix;
        // Bit 31 on an acknowledge counts as an error on CAN_H but not on Tx, where the item keeps
        // its own colour 22.
        int line; // 1 CAN_H, 3 Tx
        // The stuff count leaves out its lowest bit and decodes the rest from Gray: 0110 leaves
        // 011, which is 2.
        const char* text;
        // Some types borrow a colour: CRC17 (19) that of CRC15 (14), BRS (16) and the stuff count
        // (18) that of type 7. Errors take 26 whatever the item.
        int colourType; // -1: no colour (and result 0)
    } const cases[] = {
        {"SOF alone", {3}, 0, false, 1, "SOF", 3},
        {"Idle alone", {1}, 0, false, 1, "", -1},
        {"BS alone", {2}, 0, false, 1, "BS", -1},
        {"EOF_FINISH alone", {25}, 0, false, 1, "EOF_F", -1},
        {"code past the table", {40}, 0, false, 1, "", -1},
        {"base id", {4, 0x123}, 0, false, 1, "BaseID:123", 4},
        {"base id without prefix", {4, 0x123}, 0, true, 1, "123", 4},
        {"extended id in ASCII radix", {5, 0x5678}, 4, false, 1, "ExtID:05678", 5},
        {"extended id in decimal", {5, 0x5678}, 1, false, 1, "ExtID:22136", 5},
        {"DLC is decimal", {11, 12}, 0, false, 1, "DLC:12", 11},
        {"data in binary", {12, 0xA5}, 3, false, 1, "DAT:10100101", 12},
        {"CRC17 whatever the radix", {19, 0x1ABCD | 1u << 29}, 1, false, 1, "CRC17:1ABCD", 14},
        {"CRC error", {19, 0x1ABCD | 1u << 29 | 0x80000000u}, 0, false, 1, "CRC17:1ABCD", 26},
        {"CRC15", {14, 0x1234}, 0, false, 1, "CRC:1234", 14},
        {"BRS in IDE colour", {16, 1}, 0, false, 1, "BRS:1", 7},
        {"stuff count from Gray", {18, 0b0110}, 0, false, 1, "SC:2", 7},
        {"ACK missing on CAN_H", {22, 0x80000001u}, 0, false, 1, "ACK:1", 26},
        {"ACK flagged on Tx is no error", {22, 0x80000000u}, 0, false, 3, "ACK:0", 22},
        {"EOF broken", {24, 1}, 0, false, 1, "EOF", 26},
        {"EOF good", {24, 0}, 0, false, 1, "EOF", 24},
        {"CRC delimiter", {21, 1}, 0, false, 1, "Del", 21},
        {"unknown", {0, 0}, 0, false, 1, "Break by Unknown", 26},
        {"active error flag", {27, 0}, 0, false, 1, "Active Error Frame", 26},
        {"passive error flag", {28, 0}, 0, true, 1, "Passive Error Frame", 26},
        {"error delimiter", {29, 0}, 0, false, 1, "Error Delimiter", 26},
        {"SRR bit", {6, 1}, 0, false, 1, "SRR:1", 6},
        {"grouped code past the table", {40, 1}, 0, false, 1, ":1", -1},
    };
    // Distinct palette indexes per slot: slot n holds 15 - n.
    for (int i = 0; i < 16; ++i)
        can::setColourNibble(&m_ctx, i, uint32_t(15 - i));
    char text[128];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ctx.settingsFlags = uint16_t(0x20 | c.line << 1);
        m_ctx.displayRadix = c.radix;
        m_ctx.displayFlags = c.noPrefix ? VQ_DISPLAY_NO_ADDRESS_PREFIX : 0;
        // Neither 0 nor 24, the two values expected below, so a call that leaves the field alone
        // fails in both branches.
        m_ctx.colourValid = 99;
        DataConvCodeList list = {};
        // The argument is either the code itself or the address of a list, and
        // VQ_DISPLAY_CODE_LIST tells dataConv which. The list stays in scope until the call has
        // returned.
        uint64_t arg = c.codes[0];
        if (c.codes.size() > 1) {
            list.count = int32_t(c.codes.size());
            for (size_t i = 0; i < c.codes.size(); ++i)
                list.codes[i] = c.codes[i];
            // Added to the flags set above, so a case without prefix keeps its flag.
            m_ctx.displayFlags |= VQ_DISPLAY_CODE_LIST;
            arg = uint64_t(reinterpret_cast<uintptr_t>(&list));
        }
        const int32_t result = dataConv(&m_ctx, arg, text, sizeof text);
        EXPECT_STREQ(text, c.text);
        const int index = c.colourType < 0 ? -1 : can::codeColour(&m_ctx, c.colourType);
        // The result tells whether a colour was set, not whether there is text: the lone code 2
        // writes "BS" and still returns 0.
        EXPECT_EQ(result, index < 0 ? 0 : 1);
        if (index < 0) {
            EXPECT_EQ(m_ctx.colourValid, 0u);
        } else {
            EXPECT_EQ(m_ctx.colourValid, 24u);
            EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(index));
            EXPECT_EQ(m_ctx.textColour, vqplugin::textColour(index));
        }
    }
    EXPECT_EQ(dataConv(nullptr, 3, text, sizeof text), 0);
    EXPECT_EQ(dataConv(&m_ctx, 3, nullptr, 0), 0);
}

namespace {

struct Host {
    // Stream 0 collects positions and stream 1 the words, both widened to 64 bits so that one map
    // serves both.
    std::map<int, std::vector<int64_t>> streams;
};

// The lambdas capture nothing, since only then do they convert to plain function pointers. They
// reach the Host through user, so h has to outlive the table.
HostStreamTable tableFor(Host& h) {
    HostStreamTable t{};
    t.user = &h;
    // Nothing to set up here: the map creates a stream the first time its number is used.
    t.declare = [](void*, int32_t, int32_t) { return 1; };
    t.streamCall = [](void*, int32_t) { return 1; };
    t.reset = [](void* u, int32_t s) {
        static_cast<Host*>(u)->streams[s].clear();
        return 1;
    };
    t.count = [](void* u, int32_t s) { return int64_t(static_cast<Host*>(u)->streams[s].size()); };
    t.append = [](void* u, int32_t s, const void* e) {
        // The element behind e is 8 bytes wide on stream 0 and 4 bytes otherwise, so the cast
        // follows the stream number. Reading a word as int64_t would run past it.
        int64_t v = s == 0 ? *static_cast<const int64_t*>(e) : int64_t(*static_cast<const uint32_t*>(e));
        static_cast<Host*>(u)->streams[s].push_back(v);
        return 1;
    };
    return t;
}

} // namespace

// Stream mode: a fresh decoder writes the same words into the host's streams.
TEST_F(CanExports, StreamModeGivesTheWordsOfAnalysis) {
    auto init = fn<PFN_InitProc>("InitProc");
    auto decodeProc = fn<PFN_DecodeProc>("DecodeProc");
    ASSERT_TRUE(init && decodeProc);
    Frame f;
    f.dlc = 2;
    f.data = {0x12, 0x34};
    CanBus bus(kT);
    bus.idle(20).frame(f).idle(3).frame(f).idle(20).install();
    const std::vector<Word> analysed = decode(kModeCanH);
    // Without this, two decoders that write nothing would agree.
    ASSERT_FALSE(analysed.empty());
    Host host;
    const HostStreamTable table = tableFor(host);
    ASSERT_EQ(init(&m_ctx, &table), 1);
    ASSERT_EQ(decodeProc(&m_ctx, &table), 1);
    std::vector<Word> streamed;
    // The loop below runs to the size of stream 0 and indexes stream 1 with it, so unequal lengths
    // have to stop the test here.
    ASSERT_EQ(host.streams[0].size(), host.streams[1].size());
    for (size_t i = 0; i < host.streams[0].size(); ++i)
        streamed.push_back({host.streams[0][i], uint32_t(host.streams[1][i])});
    EXPECT_EQ(streamed, analysed);
    EXPECT_EQ(decodeProc(&m_ctx, nullptr), 0);
}

// The report interface as other programs load it: no host binds its
// operations, so capture and analysis fail with a last error.
TEST_F(CanExports, ReportInterfaceWithoutAHost) {
    auto capture = fn<int32_t (*)(const void*, const char*)>("wqtaSDKCapture");
    auto analysis = fn<int32_t (*)()>("wqtaSDKAnalysis");
    auto lastError = fn<uint32_t (*)()>("wqtaSDKGetLastErr");
    auto lines = fn<uint32_t (*)()>("wqtaSDKRdRPTLineNum");
    ASSERT_TRUE(capture && analysis && lastError && lines);
    EXPECT_EQ(capture(nullptr, "report.bin"), 0);
    // Both failing calls are expected to leave this same error, and the line count further down
    // stays 0.
    EXPECT_EQ(lastError(), 8196u);
    EXPECT_EQ(analysis(), 0);
    EXPECT_EQ(lastError(), 8196u);
    EXPECT_EQ(lines(), 0u);
    EXPECT_FALSE(m_lib.resolve("setHostOps")) << "the binding is not exported";
}
