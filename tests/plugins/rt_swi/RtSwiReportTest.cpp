// The RT_SWI report over hand-made items: command-only frames, the row time
// of the first data byte, sixteen-byte rows and their continuation, a report
// of no byte, the display flag that asks for none, the host's abort and live
// mode; and the item texts and colours of DataConv.
#include "RtSwiTestKit.h"
#include "engine/plugins/PluginUtil.h"

#include <cstring>

using namespace rtswitest;
using namespace rt_swi;

namespace {

using RtSwiCells = std::vector<std::string>;

// A frame after an idle line: idle, break, recovery, the bytes (10 samples
// each, C1 first), stop and the idle that follows; items start at `*at`.
void rtSwiFrame(Items* items, int64_t* at, const std::vector<uint8_t>& bytes) {
    auto add = [&](uint32_t code, int64_t length) {
        *at += length;
        items->push_back({code, *at});
    };
    add(kIdle, 1000);
    add(kBreak, 110);
    add(kRecovery, 55);
    for (size_t k = 0; k < bytes.size(); ++k)
        add(byteCode(uint32_t(k), bytes[k]), 10);
    add(kStop, 1);
    add(idleCode(uint32_t(bytes.size() - 1)), 0);
}

// The report of `items` with their closing idle at the capture end.
std::vector<fakehost::ReportRow> rtSwiReport(const Items& items, std::vector<std::string>* lines = nullptr,
                                             uint32_t displayFlags = 0, int32_t abortWord = 0,
                                             bool live = false) {
    fakehost::capture() = fakehost::Capture();
    fakehost::capture().changes.push_back({0, 1});
    fakehost::capture().tail = 100000;
    DecodeDataSetting ctx;
    int32_t abortFlag = abortWord;
    initRtSwiContext(&ctx, &abortFlag);
    ctx.displayFlags = displayFlags;
    ctx.streamWord = live ? 1 : 0;
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "RTSWITEST");
    fakehost::reportPieces().clear();
    VkRT_SWI d;
    d.positions.append(0);
    for (const Item& i : items) {
        d.codes.append(i.code);
        d.positions.append(i.end);
    }
    if (!live) {
        d.codes.append(kIdle);
        d.positions.append(100000);
    }
    d.buildReport(&ctx, d.codes.count());
    if (lines)
        *lines = fakehost::reportLines();
    return fakehost::takeReportRows();
}

RtSwiCells rtSwiRow(std::initializer_list<const char*> first) {
    RtSwiCells c(kColumnCount, "");
    size_t i = 0;
    for (const char* t : first)
        c[i++] = t;
    return c;
}

} // namespace

TEST(RtSwiReport, RowsOfFrames) {
    struct Case {
        const char* name;
        std::vector<std::vector<uint8_t>> frames;
        // The rows: their time as an item index and their cells.
        std::vector<std::pair<int, RtSwiCells>> rows;
    };
    std::vector<uint8_t> twenty = {0xC1, 0xC2};
    for (int k = 0; k < 20; ++k)
        twenty.push_back(uint8_t(k));
    std::vector<uint8_t> sixteen(twenty.begin(), twenty.begin() + 18);
    RtSwiCells first16 = {"C1", "C2"};
    for (int k = 0; k < 16; ++k) {
        char b[4];
        snprintf(b, sizeof b, "%02X", k);
        first16.push_back(b);
    }
    // Item indexes: each frame has 3 items before C1, then its bytes, stop and idle.
    const Case cases[] = {
        {"command-only frames: one row each, at C1, written by the next C1 or the end",
         {{0x12, 0x34}, {0x56, 0x78}},
         {{3, rtSwiRow({"12", "34"})}, {3 + 4 + 3, rtSwiRow({"56", "78"})}}},
        {"a frame with data bytes: the row's time is D0's start",
         {{0xA0, 0x0B, 0x01, 0x02, 0x03}},
         {{5, rtSwiRow({"A0", "0B", "01", "02", "03"})}}},
        {"twenty data bytes: a row after D15, D16 on carries on from column D0",
         {twenty},
         {{5, first16}, {5 + 16, rtSwiRow({"", "", "10", "11", "12", "13"})}}},
        {"exactly sixteen data bytes: the next C1 adds no empty row",
         {sixteen, {0x01, 0x02}},
         {{5, first16}, {3 + 20 + 3, rtSwiRow({"01", "02"})}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Items items;
        int64_t at = 0;
        for (const auto& f : c.frames)
            rtSwiFrame(&items, &at, f);
        const std::vector<fakehost::ReportRow> rows = rtSwiReport(items);
        ASSERT_EQ(rows.size(), c.rows.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            SCOPED_TRACE(r);
            // Item k starts where item k - 1 ends.
            const int k = c.rows[r].first;
            EXPECT_EQ(rows[r].time, k == 0 ? 0 : items[size_t(k - 1)].end);
            EXPECT_EQ(rows[r].cells, c.rows[r].second);
            for (size_t col = 0; col < kColumnCount && col < rows[r].pairs.size(); ++col)
                EXPECT_EQ(rows[r].pairs[col], 5) << "column " << col;
        }
    }
}

TEST(RtSwiReport, HeaderFlagsAbortAndLiveMode) {
    // No byte: the header alone, with the column names after "Clock".
    std::vector<std::string> lines;
    EXPECT_TRUE(rtSwiReport({{kIdle, 500}}, &lines).empty());
    ASSERT_FALSE(lines.empty());
    // The default pair and the seven of the report, then the columns.
    const std::string columns = "||Clock,C1,C2,D0,D1,D2,D3,D4,D5,D6,D7,D8,D9,D10,D11,D12,D13,D14,D15";
    EXPECT_EQ(lines[0].find(columns), 2 + 8 * 12u) << lines[0];

    Items frame;
    int64_t at = 0;
    rtSwiFrame(&frame, &at, {0x12, 0x34, 0x56});
    // The display flags ask for no report.
    lines.clear();
    EXPECT_TRUE(rtSwiReport(frame, &lines, 0x200u).empty());
    EXPECT_TRUE(lines.empty());
    // The host aborts before the first item: no row.
    EXPECT_TRUE(rtSwiReport(frame, nullptr, 0, 1).empty());
    // Live mode runs to the last item the host holds (no closing idle there).
    Items open = frame;
    open.resize(6); // up to D0
    const std::vector<fakehost::ReportRow> live = rtSwiReport(open, nullptr, 0, 0, true);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].cells, rtSwiRow({"12", "34", "56"}));
}

TEST(RtSwiTexts, DataConvTextsAndColours) {
    struct Case {
        uint32_t code;
        const char* text;
        int palette; // -1: no colours
    };
    // Colour word 0x35A9: data 9, command 10, break recovery 5, break and stop 3.
    const Case cases[] = {
        {byteCode(0, 0x05), "C1= 05", 10},
        {byteCode(1, 0x05), "C2= 05", 10},
        {byteCode(2, 0x05), "D0= 05", 9},
        {byteCode(18, 0x05), "D16= 05", 9},
        {byteCode(257, 0xFE), "C2= FE", 10}, // the texts read bits 8-15 only
        {kRecovery, "Break Recovery", 5},
        {kBreak, "Break", 3},
        {kStop, "STOP", 3},
        {idleCode(4), "Idle", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DecodeDataSetting ctx;
        int32_t abortWord = 0;
        initRtSwiContext(&ctx, &abortWord);
        ctx.textColour = 0x111111;
        ctx.backColour = 0x222222;
        char text[32];
        const int32_t r = dataConv(&ctx, c.code, text, sizeof text);
        EXPECT_STREQ(text, c.text);
        if (c.palette < 0) {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(ctx.colourValid, 0u);
            EXPECT_EQ(ctx.textColour, 0x111111u);
            EXPECT_EQ(ctx.backColour, 0x222222u);
        } else {
            EXPECT_EQ(r, 1);
            EXPECT_EQ(ctx.colourValid, 24u);
            EXPECT_EQ(ctx.textColour, vqplugin::textColour(c.palette));
            EXPECT_EQ(ctx.backColour, vqplugin::backgroundColour(c.palette));
        }
    }
    // A short buffer takes what fits; no context or buffer, nothing.
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    initRtSwiContext(&ctx, &abortWord);
    char small[4];
    EXPECT_EQ(dataConv(&ctx, byteCode(18, 5), small, sizeof small), 1);
    EXPECT_STREQ(small, "D16");
    EXPECT_EQ(dataConv(nullptr, kBreak, small, sizeof small), 0);
    EXPECT_EQ(dataConv(&ctx, kBreak, nullptr, 4), 0);
}
