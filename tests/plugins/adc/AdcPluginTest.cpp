// The plug-in through its exports, loaded from plugin/x64 as the host loads
// it: its info, Analysis with its report, DrawItQ over the host's copies,
// and the stream mode with the clocked and unclocked pairs on their streams.
#include "AdcKit.h"
#include "engine/plugins/VqG_Recorder.h"
#include "plugins/adc/CVqADCAnalysis.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace adc;
using namespace adctest;

TEST(AdcPlugin, ExportsAndDrawing) {
    PluginLibrary lib("VqADC64.so");
    ASSERT_TRUE(lib.load()) << lib.error();
    auto info = lib.fn<PFN_GetPluginInfo>("GetPluginInfo");
    auto defaults = lib.fn<PFN_DefaultSettings>("DefaultSettings");
    auto analysis = lib.fn<PFN_Analysis>("Analysis");
    auto drawItQ = lib.fn<PFN_DrawItQ>("DrawItQ");
    auto search = lib.fn<PFN_SearchPattern>("SearchPattern");
    ASSERT_TRUE(info && defaults && analysis && drawItQ && search);
    EXPECT_EQ(info(nullptr), 0);
    PluginInfo pi;
    ASSERT_EQ(info(&pi), 1);
    EXPECT_EQ(pi.flags, 0x400000DCu);
    EXPECT_EQ(pi.roleCount, 10u);
    EXPECT_EQ(pi.channelCount2, 64);
    EXPECT_STREQ(pi.name, "A/D Converter");
    ASSERT_NE(pi.columnWidths, nullptr);
    EXPECT_EQ(pi.columnWidths[1], 300u);

    // The defaults: CLK on 0, CS(OE) on 1 (active low), 8 data lines from 2.
    AdcLines l(2, 8, 1u << kClk);
    l.clocked(0x10).clocked(0x80).clocked(0xF0);
    l.install();
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    initAdcContext(&ctx, &abortWord);
    ASSERT_EQ(defaults(&ctx), 1);
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "ADCPLUGIN");
    fakehost::reportPieces().clear();
    ASSERT_EQ(analysis(&ctx), 4);
    EXPECT_EQ(fakehost::reportLines().size(), 4u);
    EXPECT_EQ(search(&ctx), 1);

    // The curve over the host's copies of the items.
    std::vector<uint32_t> codes(ctx.resultCodes, ctx.resultCodes + 4);
    std::vector<int64_t> positions(ctx.resultPositions, ctx.resultPositions + 4);
    ctx.hostResultCodes = codes.data();
    ctx.hostResultPositions = positions.data();
    ctx.settingWords[kWordInput] |= int32_t(kCurve);
    VqG_Recorder rec;
    ASSERT_EQ(VqG_RecorderInit(&rec), 1);
    const PluginRect rect = {0, 0, 1000, 300};
    ASSERT_EQ(drawItQ(&ctx, &rec, &rect, 0, l.tail(), 4), 1);
    int polylines = 0;
    for (int i = 0; i < rec.count; ++i)
        polylines += rec.objects[i]->kind == VQG_POLYLINE;
    EXPECT_EQ(polylines, 1);
    EXPECT_GT(rec.count, 60);
    // Without a context the host ends its drawing: the recorder is emptied.
    ASSERT_EQ(drawItQ(nullptr, &rec, &rect, 0, 0, 0), 1);
    EXPECT_EQ(rec.count, 0);
    VqG_RecorderRelease(&rec);
    lib.unload();
}

// Values met again keep their own texts in the report, signed and
// unsigned, the widest tabled bus and one past it.
TEST(AdcPlugin, ReportTextOfEveryValue) {
    struct Case {
        const char* name;
        int width;
        bool isSigned;
        std::vector<uint64_t> values;
        std::vector<std::string> cells;
    };
    const Case cases[] = {
        {"signed 4-bit", 4, true, {0x8, 0xF, 0x0, 0x7, 0x8, 0xF, 0x7}, {"-8", "-1", "0", "7", "-8", "-1", "7"}},
        {"unsigned 4-bit", 4, false, {0xA, 0x3, 0xA, 0x0, 0x3}, {"A", "3", "A", "0", "3"}},
        {"signed 12-bit", 12, true, {0x800, 0x7FF, 0xFFF, 0x800, 0x001}, {"-2048", "2047", "-1", "-2048", "1"}},
        {"unsigned 13-bit", 13, false, {0x1FFF, 0x1000, 0x1FFF}, {"1FFF", "1000", "1FFF"}},
    };
    PluginLibrary lib("VqADC64.so");
    ASSERT_TRUE(lib.load()) << lib.error();
    auto defaults = lib.fn<PFN_DefaultSettings>("DefaultSettings");
    auto analysis = lib.fn<PFN_Analysis>("Analysis");
    ASSERT_TRUE(defaults && analysis);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdcLines l(2, c.width, 1u << kClk);
        for (uint64_t v : c.values)
            l.clocked(v);
        l.clocked(0);
        l.install();
        DecodeDataSetting ctx;
        int32_t abortWord = 0;
        initAdcContext(&ctx, &abortWord);
        ASSERT_EQ(defaults(&ctx), 1);
        ctx.settingWords[kWordWidth] = c.width;
        for (int i = 0; i < 2 + c.width; ++i)
            ctx.roleChannels[i] = i;
        ctx.roleCount = 2 + c.width;
        if (c.isSigned)
            ctx.settingWords[kWordRange] |= int32_t(kSigned);
        ctx.displayRadix = VQ_RADIX_HEX;
        ctx.reportTextCallback = fakehost::reportText;
        strcpy(ctx.reportName, "ADCTEXTS");
        fakehost::reportPieces().clear();
        ASSERT_GT(analysis(&ctx), 0);
        const std::vector<std::string> rows = fakehost::reportLines();
        ASSERT_GE(rows.size(), 1 + c.cells.size());
        for (size_t i = 0; i < c.cells.size(); ++i) {
            const std::string& row = rows[1 + i];
            const std::string cell = ",\"" + c.cells[i] + "\"";
            EXPECT_EQ(row.compare(row.size() - cell.size(), cell.size(), cell), 0) << row;
        }
    }
    lib.unload();
}

TEST(AdcPlugin, StreamMode) {
    PluginLibrary lib("VqADC64.so");
    ASSERT_TRUE(lib.load()) << lib.error();
    auto initProc = lib.fn<PFN_InitProc>("InitProc");
    auto decodeProc = lib.fn<PFN_DecodeProc>("DecodeProc");
    auto reportProc = lib.fn<PFN_DecodeProc>("ReportProc");
    ASSERT_TRUE(initProc && decodeProc && reportProc);
    AdcLines l(2, 8, 1u << kClk);
    l.clocked(0x10).clocked(0x80);
    l.install();
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    initAdcContext(&ctx, &abortWord);
    ctx.streamWord = 1;
    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(initProc(&ctx, &table), 1);
    EXPECT_EQ(host.sizes, (std::map<int, int>{{0, 8}, {1, 4}, {3, 8}, {4, 4}}));
    // Clocked: streams 0 and 1.
    EXPECT_EQ(decodeProc(&ctx, &table), 1);
    EXPECT_EQ(host.streams[1], (std::vector<int64_t>{0xFFFFFFFF, 0x10, 0x80}));
    EXPECT_EQ(host.streams[0], (std::vector<int64_t>{0, 5, 15}));
    EXPECT_TRUE(host.streams[4].empty());
    // Unclocked: streams 3 and 4.
    ctx.settingWords[kWordInput] = int32_t(kDefaultInput & ~3u);
    ctx.roleChannels[0] = 2;
    EXPECT_EQ(decodeProc(&ctx, &table), 1);
    EXPECT_EQ(host.streams[4], (std::vector<int64_t>{0x10, 0x80}));
    EXPECT_EQ(host.streams[3], (std::vector<int64_t>{2, 12}));
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "ADCSTREAM");
    fakehost::reportPieces().clear();
    EXPECT_EQ(reportProc(&ctx, &table), 1);
    const std::vector<std::string> lines = fakehost::reportLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("Clock,DATA(Unsigned Mode)"), std::string::npos);
    lib.unload();
}
