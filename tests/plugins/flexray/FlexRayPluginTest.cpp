// The FlexRay plug-in as the host loads it: its fixed answers, the defaults
// it stores, the channel names per source, Analysis over a frame and the
// texts and colours of DataConv as one table.
#include "plugins/flexray/cFlexRayDecoder.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "tests/plugins/flexray/FlexRayLine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>
#include <string>

namespace {

// Drives the built plug-in library through its exported functions, against a host context and a
// short FlexRay line made here. SetUp() resolves the function pointers and installs the line, so a
// test body can go straight to its calls. Host and plug-in share m_ctx: DefaultSettings fills its
// settings, Analysis reads them and leaves the result arrays in it, and DataConv turns entries
// into text. Tests that analyse call defaultSettings() first. The stream test plays the host with
// callbacks and expects the entries of Analysis back.
class FlexRayPlugin : public PluginLibraryTest {
protected:
    FlexRayPlugin() : PluginLibraryTest("VqFlexRay64.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A failed ASSERT in the base SetUp() returns from that function alone, so the failure has
        // to be asked for before m_lib is used.
        if (HasFatalFailure())
            return;
        auto get = [&](const char* name) { return m_lib.resolve(name); };
        getPluginInfo = reinterpret_cast<PFN_GetPluginInfo>(get("GetPluginInfo"));
        defaultSettings = reinterpret_cast<PFN_DefaultSettings>(get("DefaultSettings"));
        analysis = reinterpret_cast<PFN_Analysis>(get("Analysis"));
        dataConv = reinterpret_cast<PFN_DataConv>(get("DataConv"));
        channelName = reinterpret_cast<PFN_ChannelName>(get("ChannelName"));
        columns = reinterpret_cast<PFN_GetReportColumnStr>(get("GetReportColumnStr"));
        quickSet = reinterpret_cast<PFN_GetQuickSetInfo>(get("GetQuickSetInfo"));
        // The functions looked up inside this condition are checked for presence only; the stream
        // test resolves InitProc and DecodeProc again with their types. A fatal failure in SetUp()
        // makes GoogleTest skip the body, so no test calls a null pointer.
        ASSERT_TRUE(getPluginInfo && defaultSettings && analysis && dataConv && channelName && columns &&
                    quickSet && get("SetMsgInfo") && get("DeleteNotify") && get("DrawIt") &&
                    get("InitProc") && get("DecodeProc") && get("ReportProc") && get("ConfigDialog"));
        EXPECT_EQ(get("GetDisplayName"), nullptr);
        flexraytest::Line line;
        line.idle(80);
        flexraytest::Frame f;
        f.payload = {0x41, 0x0A};
        line.frame(f);
        line.idle(80);
        line.install(10);
        captureChanged();
        m_ctx.roleCount = 0;
    }
    void TearDown() override {
        if (m_lib.isLoaded())
            m_lib.unload();
    }

    PFN_GetPluginInfo getPluginInfo = nullptr;
    PFN_DefaultSettings defaultSettings = nullptr;
    PFN_Analysis analysis = nullptr;
    PFN_DataConv dataConv = nullptr;
    PFN_ChannelName channelName = nullptr;
    PFN_GetReportColumnStr columns = nullptr;
    PFN_GetQuickSetInfo quickSet = nullptr;
};

TEST_F(FlexRayPlugin, FixedAnswers) {
    PluginInfo info;
    // With this pattern a field the plug-in leaves alone reads as 0xAB bytes, not as a plausible
    // 0.
    memset(&info, 0xAB, sizeof info);
    EXPECT_EQ(getPluginInfo(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.version, 0x200u);
    EXPECT_EQ(info.flags, 0x4000009Cu);
    EXPECT_EQ(info.roleCount, 2u);
    EXPECT_EQ(info.channelCount2, -1);
    EXPECT_STREQ(info.name, "FlexRay");
    // One width for each of the 18 names in the column string below, in the same order; the final
    // 0 belongs to Information.
    const uint32_t widths[] = {55, 70, 70, 70, 70, 40, 40, 40, 30, 40, 40, 40, 40, 70, 40, 120, 180, 0};
    ASSERT_NE(info.columnWidths, nullptr);
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(info.columnWidths[i], widths[i]) << i;

    QuickSetInfo q = {};
    EXPECT_EQ(quickSet(&q), 1);
    EXPECT_EQ(q.channelCount, 1u);
    EXPECT_EQ(q.level, 1600u);
    EXPECT_EQ(q.sampleRate, 100000000u);

    char text[512] = {};
    EXPECT_EQ(columns(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,RPNCS,Frame Id,Pay Len,HCRC(h),Cyc Cnt,D0,D1,D2,D3,D4,D5,D6,D7,CRC(h),DTS,"
                       "ASCII(D0-D7),Information");
}

TEST_F(FlexRayPlugin, DefaultsAsStored) {
    m_ctx.settingWords[2] = int32_t(0xF0000000u);
    m_ctx.settingWords[0] = 0x12345;
    m_ctx.displayFlags = VQ_DISPLAY_NOT_EXPANDABLE | VQ_DISPLAY_DSO_CHANNELS;
    m_ctx.roleChannels[0] = 7;
    EXPECT_EQ(defaultSettings(&m_ctx), 1);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_EQ(m_ctx.settingsFlags, 0x25);
    // Of the two display flags set above one goes and the other stays: the defaults must not wipe
    // the whole word.
    EXPECT_EQ(m_ctx.displayFlags, uint32_t(VQ_DISPLAY_DSO_CHANNELS));
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(m_ctx.roleChannels[1], 1);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[0]), 0u);
    // Four bits a colour group, lowest first: the two words count from 0 to 15, so group 5 gets
    // palette index 5. DataConvTexts relies on this for the groups it does not change.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[1]), 0x76543210u);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[2]), 0xFEDCBA98u);
}

TEST_F(FlexRayPlugin, ChannelNamesFollowTheSource) {
    struct Case {
        uint16_t source;
        int role;
        const char* text;
    };
    const Case cases[] = {{1, 1, "5 TxEN"}, {1, 0, "4 TxD"}, {2, 0, "4 RxD"}, {2, 1, "5 RxEN"},
                          {0, 0, "4 BP"},   {0, 1, "5 BM"},  {3, 0, "4 BP"},  {3, 1, "5 BM"}};
    m_ctx.roleChannels[0] = 4;
    m_ctx.roleChannels[1] = 5;
    for (const Case& c : cases) {
        // The source sits above bit 0: source 2 gives 1 | 2 << 1 = 5, as the shift binds tighter
        // than the or.
        m_ctx.settingsFlags = uint16_t(1 | c.source << 1);
        char text[32] = {};
        EXPECT_EQ(channelName(&m_ctx, c.role, text, sizeof text), 1);
        EXPECT_STREQ(text, c.text);
    }
}

TEST_F(FlexRayPlugin, AnalysisPublishesTheItems) {
    defaultSettings(&m_ctx);
    m_ctx.settingsFlags = 0x25 | flexray::kFlagShowScale;
    // n counts array entries, not fields: a field with a value takes two, its code and then the
    // value, while TSS or CID takes one.
    const int32_t n = analysis(&m_ctx);
    // TSS, FSS, 3 BSS + 9 pairs of the header, 2 x (BSS + DAT pair), BSS + CRC pair, FES, CID.
    EXPECT_EQ(n, 2 + 1 + 10 + 2 + 1 + 2 + 2 + 2 + 6 + 1 + 2 + 2);
    ASSERT_NE(m_ctx.resultCodes, nullptr);
    EXPECT_EQ(m_ctx.resultCodes[0], uint32_t(flexray::kTss));
    EXPECT_EQ(m_ctx.resultCodes[n - 1], uint32_t(flexray::kCid));
    EXPECT_EQ(m_ctx.progress, VQ_PROGRESS_MAX);
    EXPECT_EQ(m_ctx.reserved252, 10);

    // With a report name the report follows: the header and the frame's row.
    fakehost::reportPieces().clear();
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "flexray");
    // The same n from a second run shows that results are replaced, not appended to those of the
    // first.
    EXPECT_EQ(analysis(&m_ctx), n);
    const auto& pieces = fakehost::reportPieces();
    ASSERT_GE(pieces.size(), 2u);
    EXPECT_NE(pieces[1].find(R"("123","1","787","5","41","0A")"), std::string::npos) << pieces[1];
    EXPECT_NE(pieces[1].find(R"("A.")"), std::string::npos) << pieces[1];

    m_ctx.settingsFlags = 1; // the oscilloscope lines
    EXPECT_EQ(analysis(&m_ctx), 0);
    EXPECT_EQ(m_ctx.resultCodes, nullptr);
}

struct StreamHost {
    std::map<int, std::vector<int64_t>> streams;
};

// The table keeps the address of h in user, and the callbacks reach their state through it alone,
// since lambdas without captures convert to plain function pointers. So h must outlive the table.
HostStreamTable tableFor(StreamHost& h) {
    HostStreamTable t{};
    t.user = &h;
    t.declare = [](void*, int32_t, int32_t) { return 1; };
    t.streamCall = [](void*, int32_t) { return 1; };
    t.reset = [](void* u, int32_t s) {
        static_cast<StreamHost*>(u)->streams[s].clear();
        return 1;
    };
    t.count = [](void* u, int32_t s) { return int64_t(static_cast<StreamHost*>(u)->streams[s].size()); };
    t.append = [](void* u, int32_t s, const void* e) {
        // Stream 0 carries 64-bit positions, the others 32-bit codes; reading a code as int64_t
        // would run four bytes past it. Going through uint32_t keeps a code with its top bit set
        // positive.
        int64_t v = s == 0 ? *static_cast<const int64_t*>(e) : int64_t(*static_cast<const uint32_t*>(e));
        static_cast<StreamHost*>(u)->streams[s].push_back(v);
        return 1;
    };
    return t;
}

// Stream mode: a fresh decoder writes the items of Analysis into the host's streams.
TEST_F(FlexRayPlugin, StreamModeGivesTheItemsOfAnalysis) {
    auto init = m_lib.fn<PFN_InitProc>("InitProc");
    auto decodeProc = m_lib.fn<PFN_DecodeProc>("DecodeProc");
    defaultSettings(&m_ctx);
    const int32_t n = analysis(&m_ctx);
    // Without this, two empty sequences would compare equal and prove nothing.
    ASSERT_GT(n, 0);
    std::vector<int64_t> positions(m_ctx.resultPositions, m_ctx.resultPositions + n);
    std::vector<int64_t> codes(m_ctx.resultCodes, m_ctx.resultCodes + n);
    StreamHost host;
    const HostStreamTable table = tableFor(host);
    ASSERT_EQ(init(&m_ctx, &table), 1);
    ASSERT_EQ(decodeProc(&m_ctx, &table), 1);
    EXPECT_EQ(host.streams[0], positions);
    EXPECT_EQ(host.streams[1], codes);
}

struct ConvCase {
    const char* name;
    uint32_t flags;
    std::vector<uint32_t> codes; // one code, or a group
    const char* text;
    int group; // colour group, -1: none (idle)
};

TEST_F(FlexRayPlugin, DataConvTexts) {
    using namespace flexray;
    // The calls run with the hex radix, yet frame id, payload length and cycle count are expected
    // in decimal. The error bit on a code adds "Err" and moves the entry from its own colour group
    // to the error group.
    const ConvCase cases[] = {
        {"FrameId", 0, {kFid, 1234}, "FID:1234", kFid},
        {"FrameIdShort", VQ_DISPLAY_NO_ADDRESS_PREFIX, {kFid, 1234}, "1234", kFid},
        {"HeaderCrcError", 0, {kHcrc | kErrorBit, 0x2AB}, "HCRC Err:2AB", kErrorGroup},
        {"FrameCrc", 0, {kCrc, 0x94C034}, "CRC:94C034", kCrc},
        {"PayloadByteHex", 0, {kDat, 0x41}, "DAT:41", kDat},
        {"PayloadLength", 0, {kPayLen, 127}, "PayLen:127", kPayLen},
        {"CycleCount", 0, {kCycCnt, 63}, "CycCnt:63", kCycCnt},
        {"IndicatorBit", 0, {kBitS, 1}, "S:1", 0},
        {"GroupOfASymbol", 0, {kFes, 0}, "FES", kFes},
        {"GroupLedByCid", 0, {kCid, kTss}, "CID", -1},
        {"LoneTss", 0, {kTss}, "TSS", kTss},
        {"LoneTssError", 0, {kTss | kErrorBit}, "TSS Err", kErrorGroup},
        {"LoneCid", 0, {kCid}, "CID", -1},
        {"Unknown", 0, {99}, "Unknown field", -1},
        {"SettingsError",
         0,
         {kSettingsError | kErrorBit},
         "Settings error: bit time 0 (sample rate 0 or no bit rate found)",
         kErrorGroup},
    };
    defaultSettings(&m_ctx);
    setColourIndex(&m_ctx, kErrorGroup, 3); // a palette index other than the group's own
    for (const ConvCase& c : cases) {
        SCOPED_TRACE(c.name);
        DataConvCodeList list = {};
        uint64_t arg = c.codes[0];
        m_ctx.displayFlags = c.flags;
        // A lone code is passed as the argument itself, a group as the address of the list;
        // VQ_DISPLAY_CODE_LIST tells DataConv which of the two it got.
        if (c.codes.size() > 1) {
            list.count = int32_t(c.codes.size());
            for (size_t i = 0; i < c.codes.size(); ++i)
                list.codes[i] = c.codes[i];
            arg = uint64_t(uintptr_t(&list));
            m_ctx.displayFlags |= VQ_DISPLAY_CODE_LIST;
        }
        m_ctx.displayRadix = VQ_RADIX_HEX;
        // 99 is neither expected outcome, so the 24 and the 0 must both come from the call.
        m_ctx.colourValid = 99;
        char text[80] = {};
        const int32_t r = dataConv(&m_ctx, arg, text, sizeof text);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(r, c.group >= 0 ? 1 : 0);
        if (c.group >= 0) {
            const int index = c.group == kErrorGroup ? 3 : c.group;
            EXPECT_EQ(m_ctx.colourValid, 24u);
            EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(index));
            EXPECT_EQ(m_ctx.textColour, vqplugin::textColour(index));
        } else {
            EXPECT_EQ(m_ctx.colourValid, 0u);
        }
    }
    // A short buffer is cut, never overrun.
    char small[4] = {'x', 'x', 'x', 'x'};
    // Size 3 leaves room for two characters and the terminator. The argument is read as a plain
    // code because the last table case is a lone code and left the list flag off; with a group
    // placed last, kCycCnt would be taken for an address.
    dataConv(&m_ctx, kCycCnt, small, 3);
    EXPECT_STREQ(small, "Cy");
}

} // namespace
