// The J1850 plug-in as the host loads it: identity and defaults, column names
// and widths per mode, Analysis counts, a stop before the decode, stream
// mode, and DataConv's texts, short forms and colours per kind.
#include "J1850Line.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/j1850/VkJ1850.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace j1850;
using namespace j1850test;

namespace {

// The entry points are looked up by name in the loaded library and called through pointers; the
// header supplies only types, constants and the expected settings error text.
class J1850Plugin : public PluginLibraryTest {
protected:
    J1850Plugin() : PluginLibraryTest("VqJ185064.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A fatal failure in the base SetUp() returns only from that function. Without this test
        // the lookups would go on with no library loaded.
        if (HasFatalFailure())
            return;
        analysis = fn<PFN_Analysis>("Analysis");
        defaults = fn<PFN_DefaultSettings>("DefaultSettings");
        dataConv = fn<PFN_DataConv>("DataConv");
        ASSERT_TRUE(analysis && defaults && dataConv);
        ASSERT_EQ(defaults(&m_ctx), 1);
        // Must match the rate Line lays its waveforms out at, 10 samples a microsecond: a 200 us
        // SOF is 2000 samples.
        m_ctx.sampleRate = kRate;
    }
    // Both end marks lie one past the line's last sample: 1000 us of idle ends at 10000 and gives
    // 10001. Returns the item count from Analysis.
    int32_t analyse(const Line& line) {
        line.install();
        m_ctx.PositionTable[0] = uint64_t(line.now() + 1);
        m_ctx.captureEnd = line.now() + 1;
        return analysis(&m_ctx);
    }
    // The buffer is filled with '#' and ended at its last byte, so a call that writes nothing
    // returns 127 '#' characters, which tells it from one that writes an empty text. The return
    // value goes to m_result.
    std::string conv(uint32_t code) {
        char text[128];
        memset(text, '#', sizeof text);
        text[127] = 0;
        m_result = dataConv(&m_ctx, code, text, sizeof text);
        return text;
    }
    int32_t m_result = 0;
    PFN_Analysis analysis = nullptr;
    PFN_DefaultSettings defaults = nullptr;
    PFN_DataConv dataConv = nullptr;
};

std::vector<uint32_t> widths(const PluginInfo& info) {
    return std::vector<uint32_t>(info.columnWidths, info.columnWidths + 7);
}

} // namespace

TEST_F(J1850Plugin, IdentityDefaultsAndColumns) {
    PluginInfo info;
    ASSERT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.flags, 0x4000009Cu);
    EXPECT_EQ(info.roleCount, 1u);
    EXPECT_EQ(info.channelCount2, 64);
    EXPECT_STREQ(info.name, "J1850");
    EXPECT_EQ(fn<void*>("GetQuickSetInfo"), nullptr) << "the host falls back to the channel count";
    char name[32];
    ASSERT_EQ(fn<int32_t (*)(char*)>("GetDisplayName")(name), 1);
    EXPECT_STREQ(name, "SAE J1850");

    DecodeDataSetting ctx;
    memset(&ctx, 0, sizeof ctx);
    // A marker that must survive, while the channel 5 below must be overwritten with 0.
    ctx.settingWords[kWordTiming + 6] = 777; // T7..T9 stay
    ctx.roleChannels[0] = 5;
    ASSERT_EQ(defaults(&ctx), 1);
    EXPECT_EQ(ctx.settingsFlags & 0xFF, 1);
    EXPECT_EQ(ctx.roleChannels[0], 0);
    EXPECT_EQ(uint32_t(ctx.settingWords[kWordColours]), 0xF05943A6u);
    EXPECT_EQ(ctx.settingWords[kWordOptions], 0);
    EXPECT_EQ(ctx.settingWords[kWordManufacturer], 0);
    // Seven words are taken, the six that are written and the marker after them.
    const std::vector<int32_t> timing(ctx.settingWords + kWordTiming, ctx.settingWords + kWordTiming + 7);
    EXPECT_EQ(timing, (std::vector<int32_t>{64000, 128000, 200000, 280000, 300000, 300000, 777}));
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);

    char text[256];
    auto ch = fn<PFN_ChannelName>("ChannelName");
    ASSERT_EQ(ch(&ctx, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, " CH 0 J1850");
    auto cols = fn<PFN_GetReportColumnStr>("GetReportColumnStr");
    ASSERT_EQ(cols(&ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,SOF/BRK,Data,Data CRC,NB,IFR,IFR CRC,Information");
    // PWM has no NB column; the other names keep their order.
    ctx.settingWords[kWordOptions] = int32_t(kOptPwm);
    ASSERT_EQ(cols(&ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,SOF/BRK,Data,Data CRC,IFR,IFR CRC,Information");
}

// Analysis counts the items less the closing Idle; the width table follows
// the mode of the last decode.
TEST_F(J1850Plugin, AnalysisCountsAndWidthsPerMode) {
    // GetPluginInfo fills in the table as it stands at the call, so it is asked again after each
    // decode.
    PluginInfo info;
    auto getInfo = fn<PFN_GetPluginInfo>("GetPluginInfo");
    Line empty;
    empty.idleUs(1000);
    EXPECT_EQ(analyse(empty), 1) << "the two Idle items";
    getInfo(&info);
    EXPECT_EQ(widths(info), (std::vector<uint32_t>{170, 250, 80, 270, 250, 80, 250}));
    m_ctx.settingWords[kWordOptions] = int32_t(kOptPwm);
    EXPECT_EQ(analyse(empty), 1);
    getInfo(&info);
    // The VPW widths with the fourth, 270, taken out and a 250 added at the end; NB is likewise
    // the fourth name after Clock.
    EXPECT_EQ(widths(info), (std::vector<uint32_t>{170, 250, 80, 250, 80, 250, 250}));

    m_ctx.settingWords[kWordOptions] = 0;
    Line frame;
    // SOF is active and the levels alternate, so the sixteenth bit ends active and the idle after
    // it is a pulse of its own. Its 400 us is longer than the largest default timing, 300 us.
    frame.idleUs(500).vpwSof().vpwBytes({0x3C, j1850test::crc8({0x3C})}).idleUs(400);
    // Idle, SOF, data, CRC, EOF, IFS, Idle, closing Idle.
    EXPECT_EQ(analyse(frame), 7);
    // A code is the base of its kind plus the value; entry 2 follows Idle and SOF.
    EXPECT_EQ(m_ctx.resultCodes[2], kDataByte + 0x3C);
}

// Told to stop before the decode: 0, never -1, and no report.
TEST_F(J1850Plugin, StopBeforeTheDecodeGivesZero) {
    Line frame;
    frame.idleUs(500).vpwSof().vpwBytes({0x3C, j1850test::crc8({0x3C})}).idleUs(400);
    // Answers stop at the first call. The lambda captures nothing, so it converts to the plain
    // function pointer the context holds.
    m_ctx.stopCheckCallback = [](void*, DecodeDataSetting*, int32_t) { return int32_t(1); };
    strcpy(m_ctx.reportName, "J1850TEST");
    EXPECT_EQ(analyse(frame), 0);
    EXPECT_EQ(m_ctx.resultCodes, nullptr);
}

namespace {
// Entries by stream number; the map makes a stream on first use, so declare has nothing to do.
struct Host {
    std::map<int, std::vector<int64_t>> streams;
};
// The callbacks are plain functions and reach the Host through user, so h must outlive the table.
HostStreamTable tableFor(Host& h) {
    HostStreamTable t{};
    t.user = &h;
    t.declare = [](void*, int32_t, int32_t) { return 1; };
    t.streamCall = [](void*, int32_t) { return 1; };
    t.reset = [](void* u, int32_t s) {
        static_cast<Host*>(u)->streams[s].clear();
        return 1;
    };
    t.count = [](void* u, int32_t s) { return int64_t(static_cast<Host*>(u)->streams[s].size()); };
    // The entry type depends on the stream: 0 passes 64-bit positions, the others 32-bit codes.
    // Both are kept as int64_t, and the code is narrowed back to uint32_t on comparison without
    // loss.
    t.append = [](void* u, int32_t s, const void* e) {
        const int64_t v =
            s == 0 ? *static_cast<const int64_t*>(e) : int64_t(*static_cast<const uint32_t*>(e));
        static_cast<Host*>(u)->streams[s].push_back(v);
        return 1;
    };
    return t;
}
} // namespace

TEST_F(J1850Plugin, StreamModeGivesTheItemsOfAnalysis) {
    auto init = fn<PFN_InitProc>("InitProc");
    auto decodeProc = fn<PFN_DecodeProc>("DecodeProc");
    ASSERT_TRUE(init && decodeProc && fn<PFN_ReportProc>("ReportProc"));
    Line frame;
    frame.idleUs(500).vpwSof().vpwBytes({0x11, 0x22, j1850test::crc8({0x11, 0x22})}).idleUs(400);
    const int32_t n = analyse(frame);
    ASSERT_GT(n, 0);
    std::vector<std::pair<int64_t, uint32_t>> analysed;
    // n leaves out the closing Idle, which the stream does hold, so the loop runs to n inclusive.
    // The items are copied out before the stream calls use the same context.
    for (int32_t i = 0; i <= n; ++i)
        analysed.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
    Host host;
    const HostStreamTable table = tableFor(host);
    ASSERT_EQ(init(&m_ctx, &table), 1);
    ASSERT_EQ(decodeProc(&m_ctx, &table), 1);
    std::vector<std::pair<int64_t, uint32_t>> streamed;
    for (size_t i = 0; i < host.streams[0].size() && i < host.streams[1].size(); ++i)
        streamed.push_back({host.streams[0][i], uint32_t(host.streams[1][i])});
    EXPECT_EQ(streamed, analysed);
}

// A good and a bad CRC have the same text, and only the colour tells them apart.
TEST_F(J1850Plugin, DataConvTextsShortFormsAndColours) {
    struct Case {
        uint32_t code;
        const char* text;
        const char* shortText;
        // Palette entries 11 and 14, for good CRCs and errors, appear in no digit of the colour
        // word; the others are its digits from the lowest up: SOF 6, data 10, EOD 3, NB 4, IFR 9,
        // EOF 5, IFS 0, Break 15.
        int palette; // default colour word 0xF05943A6
    } const cases[] = {
        {kErrorFrame + 5, "Error Frame. Extra bits amount: 5", "Err", 14},
        {kBreak, "Break", "B", 15},
        {kIfs, "IFS", "I", 0},
        {kEof, "EOF", "E", 5},
        {kIfrByte + 0x4F, "IFR: 4F", "4F", 9},
        {kNb + 1, "NB: 1", "1", 4},
        {kEod, "EOD", "E", 3},
        {kIfrCrcBad + 0x12, "CRC: 12", "12", 14},
        {kIfrCrcGood + 0x12, "CRC: 12", "12", 11},
        {kDataCrcBad + 0xEC, "CRC: EC", "EC", 14},
        {kDataCrcGood + 0xEC, "CRC: EC", "EC", 11},
        {kDataByte + 0x3A, "Data: 3A", "3A", 10},
        {kSof, "SOF", "S", 6},
        {kSettingsError, settingsErrorText(), settingsErrorText(), 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (bool shortForm : {false, true}) {
            m_ctx.displayFlags = shortForm ? 0x400u : 0u;
            // Cleared so that the 24 expected below must come from this call.
            m_ctx.colourValid = 0;
            EXPECT_EQ(conv(c.code), shortForm ? c.shortText : c.text);
            EXPECT_EQ(m_result, 1);
            EXPECT_EQ(m_ctx.colourValid, 24u);
            EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(c.palette));
            EXPECT_EQ(m_ctx.textColour, vqplugin::textColour(c.palette));
        }
    }
    // The host's radix and the grouped call.
    m_ctx.displayFlags = 0;
    // Radix 1 is decimal: 0x3A reads 58.
    m_ctx.displayRadix = 1;
    EXPECT_EQ(conv(kDataByte + 0x3A), "Data: 58");
    m_ctx.displayRadix = 0;
    // The code argument now carries the address of a list, which the display flag announces. Of
    // its two codes only the first, the IFR byte, gives the text.
    DataConvCodeList list = {2, {kIfrByte + 0x10, kIfs}};
    m_ctx.displayFlags = VQ_DISPLAY_CODE_LIST;
    char text[64] = {};
    EXPECT_EQ(dataConv(&m_ctx, uint64_t(reinterpret_cast<uintptr_t>(&list)), text, sizeof text), 1);
    EXPECT_STREQ(text, "IFR: 10");
    // The flag has to go before the next conv(), or a plain code would be taken for an address.
    m_ctx.displayFlags = 0;
    // Idle: no text, no colours; kinds no frame has leave the buffer alone.
    m_ctx.colourValid = 24;
    conv(kIdle);
    EXPECT_EQ(m_result, 0);
    EXPECT_EQ(m_ctx.colourValid, 0u);
    // Neither code belongs to a known kind: the call still returns 1 and sets palette entry 0, but
    // writes no text, unlike Idle, which returns 0.
    for (uint32_t code : {0x00000005u, 0xF0000000u}) {
        EXPECT_EQ(conv(code), std::string(127, '#'));
        EXPECT_EQ(m_result, 1);
        EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(0));
    }
}
