// The UART plug-in as the host loads it: its fixed exports, its default
// settings words, and Analysis over 9600-baud lines with the report it writes.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/uart/VkUart.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace uart;

namespace {

// 1 MHz and 9600 baud: 104 samples a bit, the decoder's own timing.
constexpr int64_t kRate = 1000000;
// 1000000 / 9600 is 104.17, cut to 104. A frame of start, eight data and one stop bit thus takes
// 1040 samples.
constexpr int64_t kBit = 104;

// Lines of 8-bit frames (no parity, one stop bit) on channels 0 and 1.
class Lines {
public:
    // `lowStop`: the stop bit at the start level, then idle (a framing error).
    Lines& frame(int channel, int64_t at, uint32_t value, bool idleHigh = true, bool lowStop = false) {
        // Turns a logical bit into a line level. With idle low everything is inverted, so the
        // start bit 0 becomes a high level.
        auto level = [&](int bit) { return idleHigh ? bit : 1 - bit; };
        set(channel, at, level(0));
        // Data goes out lowest bit first, one bit time after the start bit: 'A' (0x41) gives 1 0 0
        // 0 0 0 1 0.
        for (int i = 0; i < 8; ++i)
            set(channel, at + (i + 1) * kBit, level((value >> i) & 1));
        set(channel, at + 9 * kBit, level(lowStop ? 0 : 1));
        // The line has to return to idle one bit later, or the next frame would have no edge to
        // start on.
        if (lowStop)
            set(channel, at + 10 * kBit, level(1));
        return *this;
    }
    Lines& text(int channel, int64_t at, const std::string& s, bool idleHigh = true) {
        // Read as unsigned char so that a byte above 0x7F is not sign-extended when it widens to
        // the frame value.
        for (unsigned char ch : s) {
            frame(channel, at, ch, idleHigh);
            at += 12 * kBit;
        }
        return *this;
    }
    // Merges the edges of the channels into the shared fake capture, where each entry holds the
    // levels of all channels from its position on. The idle levels are a bit mask: 3 holds
    // channels 0 and 1 high, 0 suits idle-low lines.
    void install(int64_t tail, uint64_t idleLevels = 3) const {
        auto& cap = fakehost::capture();
        cap.changes.clear();
        uint64_t levels = idleLevels;
        cap.changes.push_back({0, levels});
        // The map yields positions in rising order whatever order the frames were added in, and
        // `levels` carries each channel's last level forward to the next entry.
        for (const auto& [pos, edges] : m_edges) {
            for (const auto& [ch, l] : edges)
                levels = l ? levels | (1u << ch) : levels & ~(uint64_t(1) << ch);
            // Positions in the map are unique, so this matches just an edge at 0, which then
            // replaces the initial entry instead of adding a second one at the same place.
            if (cap.changes.back().position == pos)
                cap.changes.back().levels = levels;
            else
                cap.changes.push_back({pos, levels});
        }
        cap.tail = tail;
    }

private:
    // Keyed by position and then by channel, so two channels can change at the same sample; a
    // second write for the same channel and position wins.
    void set(int channel, int64_t at, int level) { m_edges[at][channel] = level; }
    std::map<int64_t, std::map<int, int>> m_edges;
};

class UartPluginTest : public PluginLibraryTest {
protected:
    UartPluginTest() : PluginLibraryTest("VqUart64.so") {}
    // Resolves the exports by name from the loaded library, so the tests call them through the
    // same function types as a host would.
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so the failure must be
        // checked here before the library is used.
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
        displayName = reinterpret_cast<PFN_GetDisplayName>(get("GetDisplayName"));
        deleteNotify = reinterpret_cast<PFN_DeleteNotify>(get("DeleteNotify"));
        drawIt = reinterpret_cast<PFN_DrawIt>(get("DrawIt"));
        // ConfigDialog and SetMsgInfo are checked just for being present; no pointer to them is
        // kept.
        ASSERT_TRUE(getPluginInfo && defaultSettings && analysis && dataConv && channelName && columns &&
                    quickSet && displayName && deleteNotify && drawIt && get("ConfigDialog") &&
                    get("SetMsgInfo"));
        m_ctx.sampleRate = kRate;
        m_ctx.reportTextCallback = fakehost::reportText;
        fakehost::reportPieces().clear();
    }
    void TearDown() override {
        // SetUp can fail before the library is loaded, and TearDown still runs then.
        if (m_lib.isLoaded())
            m_lib.unload();
    }

    struct Item {
        int64_t pos;
        uint32_t code;
    };
    // Runs Analysis on the installed capture and copies its results out of the context.
    // `sampleCount` is the number of level changes, not of samples; the end of the capture goes in
    // through PositionTable[0] and captureEnd. Old report pieces are dropped first, so report()
    // shows the latest run alone.
    std::vector<Item> decode() {
        fakehost::reportPieces().clear();
        m_ctx.sampleCount = int64_t(fakehost::capture().changes.size());
        m_ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
        m_ctx.captureEnd = fakehost::capture().tail;
        const int32_t n = analysis(&m_ctx);
        std::vector<Item> items;
        // With a count of 0 the result arrays are not touched, which matters because a stopped run
        // leaves resultCodes null.
        for (int32_t i = 0; i < n; ++i)
            items.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
        return items;
    }
    // The data values of the items, as DataConv shows them.
    std::string texts(const std::vector<Item>& items) {
        std::string out;
        for (const Item& i : items) {
            char t[32] = {};
            // DataConv returns 0 for items without a data value, such as the idle ones, and these
            // are skipped. A caller can therefore compare the bytes without knowing how many idle
            // items lie between them.
            if (dataConv(&m_ctx, i.code, t, sizeof t))
                out += std::string(t) + " ";
        }
        return out;
    }
    std::string report() const {
        std::string all;
        for (const auto& p : fakehost::reportPieces())
            all += p + "\n";
        return all;
    }

    PFN_GetPluginInfo getPluginInfo = nullptr;
    PFN_DefaultSettings defaultSettings = nullptr;
    PFN_Analysis analysis = nullptr;
    PFN_DataConv dataConv = nullptr;
    PFN_ChannelName channelName = nullptr;
    PFN_GetReportColumnStr columns = nullptr;
    PFN_GetQuickSetInfo quickSet = nullptr;
    PFN_GetDisplayName displayName = nullptr;
    PFN_DeleteNotify deleteNotify = nullptr;
    PFN_DrawIt drawIt = nullptr;
};

TEST_F(UartPluginTest, FixedExports) {
    EXPECT_EQ(getPluginInfo(nullptr), 0);
    PluginInfo info;
    // Filled with a non-zero pattern so that a field the plug-in forgets to set does not pass for
    // 0, as in the reserved48 check below.
    memset(&info, 0xCC, sizeof info);
    ASSERT_EQ(getPluginInfo(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.version, 0x200u);
    EXPECT_EQ(info.flags, 0x4000009Cu);
    EXPECT_EQ(info.roleCount, 2u);
    EXPECT_EQ(info.channelCount2, 2);
    EXPECT_STREQ(info.name, "UART(RS232)");
    ASSERT_NE(info.columnWidths, nullptr);
    EXPECT_EQ(info.reserved48[0], 0);

    QuickSetInfo q{};
    ASSERT_EQ(quickSet(&q), 1);
    EXPECT_EQ(q.channelCount, 1u);
    EXPECT_EQ(q.level, 1600u);
    EXPECT_EQ(q.sampleRate, 50000000u);
    char name[32];
    ASSERT_EQ(displayName(name), 1);
    EXPECT_STREQ(name, "UART(RS232)");
    EXPECT_EQ(deleteNotify(&m_ctx), 1);
    EXPECT_EQ(drawIt(&m_ctx, nullptr, nullptr, 0, 0), 1);

    // Role names: Tx then Rx, swapped only when two directions show Rx.
    m_ctx.roleChannels[0] = 4;
    m_ctx.roleChannels[1] = 7;
    // The flag and the option bit must both be set for the swap. The channel number stays with its
    // role and just the name changes: role 0 on channel 4 goes from "4 Tx" to "4 Rx".
    const struct {
        uint16_t flags;
        uint32_t word2;
        const char* role0;
        const char* role1;
    } cases[] = {
        {0, 0, "4 Tx", "7 Rx"},
        {0, kShownIsRx, "4 Tx", "7 Rx"},
        {kFlagTwoDirections, 0, "4 Tx", "7 Rx"},
        {kFlagTwoDirections, kShownIsRx, "4 Rx", "7 Tx"},
    };
    for (const auto& c : cases) {
        m_ctx.settingsFlags = c.flags;
        m_ctx.settingWords[kOptionWord] = int32_t(c.word2);
        char text[32];
        ASSERT_EQ(channelName(&m_ctx, 0, text, sizeof text), 1);
        EXPECT_STREQ(text, c.role0);
        ASSERT_EQ(channelName(&m_ctx, 1, text, sizeof text), 1);
        EXPECT_STREQ(text, c.role1);
    }
}

TEST_F(UartPluginTest, DefaultSettingsWords) {
    // The fill shows which words the call writes, and flags of 0xFFFF ending as 0x20 show that
    // they are assigned, not merged into the old value.
    memset(m_ctx.settingWords, 0x5A, sizeof m_ctx.settingWords);
    m_ctx.settingsFlags = 0xFFFF;
    ASSERT_EQ(defaultSettings(&m_ctx), 1);
    EXPECT_EQ(m_ctx.settingsFlags, 0x20);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(m_ctx.roleChannels[1], 1);
    EXPECT_EQ(m_ctx.roleCount, 2);
    EXPECT_EQ(m_ctx.settingWords[0], 9600);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[1]), 0x01200000u);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[2]), 0x25330A0Au);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[3]), 0x5A5A5A5Au); // left as it was
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
}

TEST_F(UartPluginTest, DefaultsDecode9600EightNOneOnChannelZero) {
    defaultSettings(&m_ctx);
    // Channel 1 carries 0x55 at the same time; as the defaults decode one direction, it must
    // appear in neither the items nor the report.
    Lines().text(0, 1000, "Hi\r\n").frame(1, 1000, 0x55).install(1000 + 60 * kBit);
    const auto items = decode();
    // A lower bound, because idle items may come on top of the four characters.
    ASSERT_GE(items.size(), 4u);
    EXPECT_EQ(texts(items), "48 69 0D 0A ");
    EXPECT_EQ(m_ctx.reserved252, 104); // samples per bit: "Show Scale" is on
    EXPECT_EQ(columns(&m_ctx, nullptr, 0), 0);
    PluginInfo info;
    getPluginInfo(&info);
    EXPECT_EQ(info.columnWidths[0], 65u);
    EXPECT_EQ(info.columnWidths[17], 150u);
    // The report: one Tx row (the pattern options are off), with the format.
    const std::string r = report();
    EXPECT_NE(r.find("\"Tx\",\"48\",\"69\",\"0D\",\"0A\""), std::string::npos) << r;
    // The text column shows 0D and 0A as dots, since they have no printable form.
    EXPECT_NE(r.find("\"Hi..\",\"Baud rate: 9600bps, N-8-1\""), std::string::npos) << r;
    EXPECT_EQ(r.find("\"Rx\""), std::string::npos) << r;

    // Idle low at 9600 baud from settings word 0 = 0x40002580.
    m_ctx.settingWords[0] = 0x40002580;
    // The idle levels must be 0 here: the start bit is high, and on a line already high the first
    // frame would have no starting edge.
    Lines().text(0, 1000, "ok", false).install(1000 + 40 * kBit, 0);
    EXPECT_EQ(texts(decode()), "6F 6B ");
}

// The plug-in shows a frame without its stop level with its error mark, in
// the waveform and in the report, between the good frames around it.
TEST_F(UartPluginTest, AFramingErrorShowsItsByteMarked) {
    defaultSettings(&m_ctx);
    Lines()
        .frame(0, 1000, 'A')
        .frame(0, 1000 + 12 * kBit, 'B', true, true)
        .frame(0, 1000 + 24 * kBit, 'C')
        .install(1000 + 60 * kBit);
    // 'B' has its stop bit low until bit time 22 and 'C' starts at 24, so the decoder has two idle
    // bits in which to recover.
    EXPECT_EQ(texts(decode()), "41 42* 43 ");
    const std::string r = report();
    EXPECT_NE(r.find("\"Tx\",\"41\",\"42*\",\"43\""), std::string::npos) << r;
}

TEST_F(UartPluginTest, TwoDirectionsWithRxShown) {
    defaultSettings(&m_ctx);
    m_ctx.settingsFlags |= kFlagTwoDirections;
    m_ctx.settingWords[kOptionWord] |= int32_t(kShownIsRx);
    // Set by hand because DefaultSettings leaves this word alone. Tx gets 3 and Rx 5, so the
    // background colour checked below tells which direction was used.
    m_ctx.settingWords[kColourWord] = int32_t(0x01000000u | 3u | 5u << 4);
    m_ctx.roleChannels[0] = 1; // the Rx line
    m_ctx.roleChannels[1] = 0;
    Lines().text(0, 1000, "T").text(1, 3000, "R").install(6000);
    const auto items = decode();
    // The items hold just the direction shown, while the report further down has a row for each of
    // the two.
    EXPECT_EQ(texts(items), "52 ") << "role 0 is the Rx line";
    char text[32];
    channelName(&m_ctx, 0, text, sizeof text);
    EXPECT_STREQ(text, "1 Rx");
    dataConv(&m_ctx, items[1].code, text, sizeof text);
    EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(5));
    const std::string r = report();
    const size_t tx = r.find("\"Tx\",\"54\""), rx = r.find("\"Rx\",\"52\"");
    ASSERT_NE(tx, std::string::npos) << r;
    ASSERT_NE(rx, std::string::npos) << r;
}

TEST_F(UartPluginTest, DetectionStopAndNoBaud) {
    defaultSettings(&m_ctx);
    const std::string hello = "The quick brown fox jumps over the lazy dog 0123456789";
    // 54 characters at 12 bit times each, plus four empty character slots as idle time before the
    // end: 1000 + 58 * 12 * 104 = 73384.
    Lines().text(0, 1000, hello).install(1000 + int64_t(hello.size() + 4) * 12 * kBit);

    // Auto Detect on: a wrong baud in the settings does not matter.
    m_ctx.settingsFlags &= uint16_t(~kFlagNoAutoDetect);
    m_ctx.settingWords[0] = 300;
    std::string expected;
    for (unsigned char ch : hello) {
        char t[4];
        snprintf(t, sizeof t, "%02X ", ch);
        expected += t;
    }
    EXPECT_EQ(texts(decode()), expected);

    // A baud text without digits stored 0: no frames, only the idle items,
    // and a report of its header alone (no row to carry the format text).
    m_ctx.settingsFlags |= kFlagNoAutoDetect;
    // Takes effect because Auto Detect was switched off again just above; with it on, the stored
    // baud does not matter, as the 300 has shown.
    m_ctx.settingWords[0] = 0;
    // A value that is no possible scale, so an untouched field can be told from one written as 0.
    m_ctx.reserved252 = -1;
    auto items = decode();
    EXPECT_EQ(texts(items), "");
    EXPECT_GE(items.size(), 1u);
    EXPECT_EQ(m_ctx.reserved252, -1) << "no scale word without a baud";
    EXPECT_EQ(report().find("|@"), std::string::npos) << report();

    // The host asks to stop: no items, yet the (empty) report is written.
    m_ctx.settingWords[0] = 9600;
    // The valid baud is put back first, so that the empty result comes from the stop request and
    // not from a missing baud.
    m_ctx.stopCheckCallback = fakehost::stopCheckNothing;
    items = decode();
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(m_ctx.resultCodes, nullptr);
    // Checked with ASSERT because front() on an empty list is undefined.
    ASSERT_FALSE(fakehost::reportPieces().empty());
    EXPECT_NE(fakehost::reportPieces().front().find("||Clock,State,D0"), std::string::npos);
}

} // namespace
