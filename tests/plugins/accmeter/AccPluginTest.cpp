// The plug-in through its exports, loaded from plugin/x64 as the host loads
// it: what it tells the host, its defaults, names, columns and item texts,
// and the stream-mode calls beside Analysis.
#include "engine/plugins/VqG_Recorder.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "plugins/accmeter/CGSensorDecoder.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/LineChanges.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Each test reaches the plug-in through fn<>, which looks an export up by its name, and drives it
// over the shared m_ctx, so a setting written into m_ctx stays in force for the later calls of the
// same test.
class AccPluginTest : public PluginLibraryTest {
protected:
    AccPluginTest() : PluginLibraryTest("VqAccMeter64.so") {}
};

TEST_F(AccPluginTest, WhatTheHostIsTold) {
    auto info = fn<PFN_GetPluginInfo>("GetPluginInfo");
    ASSERT_TRUE(info);
    EXPECT_EQ(info(nullptr), 0);
    PluginInfo p;
    // The fill is non-zero so that a field the plug-in leaves unwritten reads 0x5A5A5A5A and fails
    // below. Starting from zeros would hide it for the twelfth column width, which has to be
    // written as 0.
    memset(&p, 0x5A, sizeof p);
    ASSERT_EQ(info(&p), 1);
    EXPECT_EQ(p.size, 176u);
    EXPECT_EQ(p.version, 0x200u);
    EXPECT_EQ(p.flags, 0x400000DCu);
    EXPECT_EQ(p.roleCount, 4u);
    EXPECT_EQ(p.channelCount2, -1);
    EXPECT_STREQ(p.name, "AccMeter");
    EXPECT_EQ(std::vector<uint32_t>(p.columnWidths, p.columnWidths + 12),
              (std::vector<uint32_t>{100, 100, 100, 50, 50, 50, 50, 50, 50, 50, 50, 0}));
    QuickSetInfo q{};
    ASSERT_EQ(fn<PFN_GetQuickSetInfo>("GetQuickSetInfo")(&q), 1);
    EXPECT_EQ(q.channelCount, 4u);
    EXPECT_EQ(q.level, 1600u);
    EXPECT_EQ(q.sampleRate, 10000000u);
}

TEST_F(AccPluginTest, DefaultSettings) {
    // The word starts as 0xABCDFFFF and has to end as 0xABCD5432: the defaults replace the low 16
    // bits only and keep the high half. The mode and range words start at -1 so that their reset
    // to 0 is visible.
    m_ctx.settingWords[accmeter::kWordColours] = int32_t(0xABCD0000u | 0xFFFF);
    m_ctx.settingWords[accmeter::kWordMode] = -1;
    m_ctx.settingWords[accmeter::kWordRange] = -1;
    ASSERT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
    EXPECT_EQ(m_ctx.roleCount, 4);
    EXPECT_EQ(m_ctx.settingsFlags, 0x10);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m_ctx.roleChannels[i], i);
    EXPECT_EQ(m_ctx.settingWords[accmeter::kWordMode], 0);
    EXPECT_EQ(m_ctx.settingWords[accmeter::kWordRange], 0);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[accmeter::kWordColours]), 0xABCD5432u);
    EXPECT_EQ(m_ctx.dialogResult, 1);
}

TEST_F(AccPluginTest, ChannelNamesAndColumns) {
    auto name = fn<PFN_ChannelName>("ChannelName");
    char text[64];
    // Only role 1 gets a channel here and DefaultSettings is not called, so role 3 still names
    // channel 0. The number in the text therefore comes from roleChannels and not from the role
    // index.
    m_ctx.roleChannels[1] = 5;
    ASSERT_EQ(name(&m_ctx, 1, text, sizeof text), 1);
    EXPECT_STREQ(text, " CH 5 CLK");
    ASSERT_EQ(name(&m_ctx, 3, text, sizeof text), 1);
    EXPECT_STREQ(text, " CH 0 SDO");

    auto columns = fn<PFN_GetReportColumnStr>("GetReportColumnStr");
    // The size counts the terminator and a column is written whole or left out. "clock,R/W" has 9
    // characters and fits a size of 10; at 9 the text falls back to "clock", and at 3 not even
    // that fits, which leaves an empty string.
    struct {
        uint32_t mode;
        uint16_t flags;
        int size;
        const char* header;
    } const cases[] = {
        {0, 0, 200, "clock,R/W,M/S,Address,D0,D1,D2,D3,D4,D5,D6,D7"},
        {0, 0, 10, "clock,R/W"},
        {0, 0, 9, "clock"},
        {0, 0, 3, ""},
        {accmeter::kModeAdvanced, 0, 200, "clock,R/W,M/S,Address,Data,Acc. X,Acc. Y,Acc. Z"},
        {accmeter::kModeAdvanced, accmeter::kFlagAverage, 200,
         "clock,R/W,M/S,Address,Data,Acc. X,Acc. Y,Acc. Z,Avr. X,Avr. Y,Avr. Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        m_ctx.settingWords[accmeter::kWordMode] = int32_t(c.mode);
        m_ctx.settingsFlags = c.flags;
        // One byte longer than the largest size, so out[c.size] is a valid guard byte even for
        // 200.
        char out[201];
        memset(out, 'x', sizeof out);
        ASSERT_EQ(columns(&m_ctx, out, c.size), 1);
        EXPECT_STREQ(out, c.header);
        EXPECT_EQ(out[c.size], 'x') << "nothing past the buffer";
    }
}

TEST_F(AccPluginTest, DataConvTexts) {
    auto conv = fn<PFN_DataConv>("DataConv");
    // Grouped codes are a kind followed by its value. R/W and M/S carry their bit as 0x100,
    // Address sits in the high byte (0x2800 shows as 28), and Data shows its low byte, so 0x47A5
    // gives A5. End returns 0, while code 5 returns 1 with an equally empty text.
    struct {
        uint32_t radix;
        bool grouped;
        std::vector<uint32_t> codes;
        const char* text;
        int32_t result;
    } const cases[] = {
        {VQ_RADIX_HEX, true, {kGsRW, 0x100}, "Read", 1},
        {VQ_RADIX_HEX, true, {kGsRW, 0}, "Write", 1},
        {VQ_RADIX_HEX, true, {kGsMS, 0x100}, "M", 1},
        {VQ_RADIX_HEX, true, {kGsMS, 0}, "S", 1},
        {VQ_RADIX_HEX, true, {kGsAddress, 0x2800}, "Addr 28", 1},
        {VQ_RADIX_ASCII, true, {kGsAddress, 0x2000}, "Addr 20", 1}, // ASCII shows as hex
        {VQ_RADIX_DEC, true, {kGsAddress, 0x2000}, "Addr 32", 1},
        {VQ_RADIX_HEX, true, {kGsData, 0x47A5}, "A5", 1}, // the SDO byte
        {VQ_RADIX_HEX, true, {kGsEnd, 0}, "", 0},
        {VQ_RADIX_HEX, true, {5, 0}, "", 1},
        {VQ_RADIX_HEX, false, {kGsData}, "", 0}, // a single code is idle
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.codes[0]));
        m_ctx.displayRadix = c.radix;
        m_ctx.displayFlags = c.grouped ? VQ_DISPLAY_CODE_LIST : 0;
        DataConvCodeList list{};
        list.count = int32_t(c.codes.size());
        for (size_t i = 0; i < c.codes.size(); ++i)
            list.codes[i] = c.codes[i];
        // The argument is either the address of the list or the code itself, and
        // VQ_DISPLAY_CODE_LIST tells the plug-in which. The list has to outlive the call.
        const uint64_t arg = c.grouped ? uint64_t(uintptr_t(&list)) : c.codes[0];
        char text[32];
        // With the buffer filled, an expected empty text proves that a terminator was written,
        // also where the result is 0.
        memset(text, 'x', sizeof text);
        EXPECT_EQ(conv(&m_ctx, arg, text, sizeof text), c.result);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(m_ctx.colourValid, 24u);
    }
}

TEST_F(AccPluginTest, AnalysisAndStreamMode) {
    linetest::LineChanges bus(1); // CS inactive, CLK low
    // The second mask raises lines and the third lowers them: 1 is CS, 2 CLK, 4 SDI and 8 SDO.
    // This change pulls CS low and opens the transaction.
    bus.change(3, 0, 1);
    // 0xE8 is 11 101000 in binary: read, M/S set, address 0x28. The 0x00 after it clocks one data
    // byte.
    for (uint8_t sdi : {0xE8, 0x00}) {
        for (int b = 7; b >= 0; --b) {
            // SDI takes its level before CLK rises and holds it until CLK has fallen again, so the
            // bit is stable at both edges.
            bus.change(2, (sdi >> b) & 1 ? 4 : 0, (sdi >> b) & 1 ? 0 : 4);
            bus.change(2, 2, 0).change(2, 0, 2);
        }
    }
    bus.change(3, 1, 0);
    bus.install();
    fakehost::initContext(&m_ctx, &m_abort);
    ASSERT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
    m_ctx.settingWords[accmeter::kWordMode] = int32_t(accmeter::kModeAdvanced);
    const int32_t n = fn<PFN_Analysis>("Analysis")(&m_ctx);
    ASSERT_EQ(n, 13); // End, R/W, M/S, Address, Data, End pairs and the closing End
    // Copied out now, because the stream calls below run on the same context.
    std::vector<std::pair<int64_t, uint32_t>> analysed;
    for (int i = 0; i < n; ++i)
        analysed.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
    // GetPluginInfo takes no context, so these widths, unlike the plain ones, show that the
    // library remembers the advanced mode from the Analysis call.
    PluginInfo p;
    ASSERT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(&p), 1);
    EXPECT_EQ(std::vector<uint32_t>(p.columnWidths, p.columnWidths + 12),
              (std::vector<uint32_t>{50, 50, 200, 70, 70, 70, 70, 70, 70, 70, 70, 0}));

    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(fn<PFN_InitProc>("InitProc")(&m_ctx, &table), 1);
    // Stream 0 carries 8-byte positions and stream 1 carries 4-byte codes, paired by index in the
    // loop below.
    EXPECT_EQ(host.sizes, (std::map<int, int>{{0, 8}, {1, 4}}));
    ASSERT_EQ(fn<PFN_DecodeProc>("DecodeProc")(&m_ctx, &table), 1);
    std::vector<std::pair<int64_t, uint32_t>> streamed;
    for (size_t i = 0; i < host.streams[0].size() && i < host.streams[1].size(); ++i)
        streamed.push_back({host.streams[0][i], uint32_t(host.streams[1][i])});
    EXPECT_EQ(streamed, analysed);
    EXPECT_EQ(fn<PFN_ReportProc>("ReportProc")(&m_ctx, &table), 1);

    // A non-zero return asks the decoder to stop, and both ways of decoding then return 0. This
    // comes last because the callback stays installed in the context.
    m_ctx.stopCheckCallback = [](void*, DecodeDataSetting*, int32_t) -> int32_t { return 1; };
    EXPECT_EQ(fn<PFN_DecodeProc>("DecodeProc")(&m_ctx, &table), 0);
    EXPECT_EQ(fn<PFN_Analysis>("Analysis")(&m_ctx), 0);
}

// The curve through the exports: DrawItQ records into the host's recorder
// from the host's copies and empties it without a context; the settings
// dialog (cancelled until it comes) asks for the curve file again.
TEST_F(AccPluginTest, CurveExports) {
    linetest::LineChanges bus(1);
    bus.change(3, 0, 1);
    // A read of OUTX_H (command 0xA9), 0x40 on SDO.
    for (const auto& [sdi, sdo] : {std::pair<uint8_t, uint8_t>{0xA9, 0x00}, {0x00, 0x40}}) {
        for (int b = 7; b >= 0; --b) {
            // Both data lines change together: the lines in set go high and the rest of 12 (SDI
            // and SDO) go low. For bit 6 of the second byte, SDO is 1 and SDI is 0, so set is 8
            // and the cleared mask is 4.
            const uint64_t set = ((sdi >> b) & 1 ? 4 : 0) | ((sdo >> b) & 1 ? 8 : 0);
            bus.change(2, set, 12 & ~set);
            bus.change(2, 2, 0).change(2, 0, 2);
        }
    }
    bus.change(3, 1, 0);
    bus.install();
    fakehost::initContext(&m_ctx, &m_abort);
    ASSERT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
    m_ctx.settingWords[accmeter::kWordMode] =
        int32_t(5u << 12 | accmeter::kModePlot | accmeter::kModeCurveX | accmeter::kModeAdvanced);
    m_ctx.displayFlags |= accmeter::kDisplayCurve;
    m_ctx.sampleRate = 1000000;
    const int32_t n = fn<PFN_Analysis>("Analysis")(&m_ctx);
    ASSERT_GT(n, 0);
    std::vector<uint32_t> codes(m_ctx.resultCodes, m_ctx.resultCodes + n);
    std::vector<int64_t> positions(m_ctx.resultPositions, m_ctx.resultPositions + n);
    // DrawItQ reads the results through these pointers, so both vectors have to stay alive and
    // unchanged until the last drawing call.
    m_ctx.hostResultCodes = codes.data();
    m_ctx.hostResultPositions = positions.data();

    VqG_Recorder rec;
    ASSERT_TRUE(VqG_RecorderInit(&rec));
    auto drawItQ = fn<PFN_DrawItQ>("DrawItQ");
    ASSERT_TRUE(drawItQ);
    const PluginRect rect{0, 0, 400, 120};
    EXPECT_EQ(drawItQ(&m_ctx, &rec, &rect, 0, bus.tail(), n), 1);
    int polylines = 0;
    for (int i = 0; i < rec.count; ++i)
        polylines += rec.objects[i]->kind == VQG_POLYLINE;
    EXPECT_EQ(polylines, 1); // the X sample
    EXPECT_GT(rec.count, 11);
    // A null context still returns 1, but the recorder has to be emptied of the objects from the
    // call before.
    EXPECT_EQ(drawItQ(nullptr, &rec, &rect, 0, 0, 0), 1);
    EXPECT_EQ(rec.count, 0);

    // Only the X curve bit is dropped. Plot and advanced mode stay on, so the empty recorder is
    // down to the missing axis alone.
    m_ctx.settingWords[accmeter::kWordMode] &= ~int32_t(accmeter::kModeCurveX);
    EXPECT_EQ(drawItQ(&m_ctx, &rec, &rect, 0, bus.tail(), n), 1);
    EXPECT_EQ(rec.count, 0); // no axis, no curve
    VqG_RecorderRelease(&rec);

    fn<PFN_ConfigDialog>("ConfigDialog")(&m_ctx);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_CANCELLED);
}

} // namespace
