// The small framework operations of the LCD, LED and single-wire decoders:
// the report progress step, the cursor's end position, the rate-gated glitch
// filter, host-stream arrays that never spill, the report-safe ASCII names and
// the second-generation column list.
#include "FakeHost.h"
#include "engine/plugins/Gen2Exports.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paBuildReport.h"
#include "engine/plugins/paResultArray.h"
#include "engine/plugins/paSampleCursor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(FrameworkAdditions, ReportProgressStep) {
    const std::pair<int32_t, int32_t> cases[] = {{0, 1},    {999, 1},    {-5, 1},        {1000, 4},
                                                 {2500, 8}, {-2500, -8}, {1000000, 4000}};
    for (const auto& c : cases)
        EXPECT_EQ(vqplugin::reportProgressStep(c.first), c.second) << c.first;
}

TEST(FrameworkAdditions, EndPositionAndTheRateGatedGlitchFilter) {
    // Channel 0 changes at 100, 200 and 201 (a one-sample pulse), 300.
    fakehost::capture().changes = {{0, 0}, {100, 1}, {200, 0}, {201, 1}, {300, 0}};
    fakehost::capture().tail = 400;
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    struct Case {
        int64_t rate;
        std::vector<int64_t> changes;
    };
    // At 200 MHz the one-sample pulse's start is not reported; the sample after
    // it is reported with the level the line already had.
    const Case cases[] = {{199999999, {100, 200, 201, 300}}, {200000000, {100, 201, 300}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        ctx.sampleRate = c.rate;
        paSampleCursor cursor;
        cursor.setRange(&ctx, 0, 350);
        EXPECT_EQ(cursor.endPosition(), 350);
        cursor.clearChannels();
        cursor.addChannel(0);
        cursor.setGlitchFilter(true, 0);
        uint8_t st[16];
        cursor.seek(0, st);
        std::vector<int64_t> got;
        int64_t p;
        while (cursor.nextChange(&p, st))
            got.push_back(p);
        EXPECT_EQ(got, c.changes);
        // A new range turns the filter off again.
        cursor.setRange(&ctx, 0, 1000);
        EXPECT_EQ(cursor.endPosition(), 400); // the capture end is the smaller
        cursor.clearChannels();
        cursor.addChannel(0);
        cursor.seek(0, st);
        got.clear();
        while (cursor.nextChange(&p, st))
            got.push_back(p);
        EXPECT_EQ(got.size(), 4u);
    }
}

TEST(FrameworkAdditions, BitPeriodAtTheSampleRateCountsEveryDistance) {
    // Channel 0 changes 5 and 10 samples apart by turns.
    fakehost::Capture& c = fakehost::capture();
    c.changes.clear();
    int64_t t = 0;
    for (int i = 0; i < 200; ++i) {
        c.changes.push_back({t, uint64_t(i & 1)});
        t += i % 2 ? 10 : 5;
    }
    c.tail = t;
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    paSampleCursor cursor;
    cursor.setRange(&ctx, 0, c.tail);
    cursor.clearChannels();
    cursor.addChannel(0);
    EXPECT_DOUBLE_EQ(estimateBitPeriodAtSampleRate(&cursor, 0), 5.0);
    // A coarser tolerance of 6 samples drops the 5-sample distances as glitches.
    EXPECT_DOUBLE_EQ(estimateBitPeriod(&cursor, 0, ctx.sampleRate / 6), 10.0);
    ctx.sampleRate = 0; // a settings error for the caller, not a division
    EXPECT_EQ(estimateBitPeriodAtSampleRate(&cursor, 0), 0.0);
    EXPECT_EQ(estimateBitPeriodAtSampleRate(nullptr, 0), 0.0);
}

// A host stream that keeps what it is given.
struct Streams {
    std::vector<std::vector<uint8_t>> data{2};
    static Streams& of(void* user) { return *static_cast<Streams*>(user); }
};

TEST(FrameworkAdditions, AStreamBoundArrayNeverSpills) {
    Streams streams;
    HostStreamTable table = {};
    table.user = &streams;
    table.declare = [](void*, int32_t, int32_t) -> int32_t { return 1; };
    table.streamCall = [](void*, int32_t) -> int32_t { return 1; };
    table.reset = [](void* u, int32_t s) -> int32_t {
        Streams::of(u).data[size_t(s)].clear();
        return 1;
    };
    table.count = [](void* u, int32_t s) -> int64_t {
        return int64_t(Streams::of(u).data[size_t(s)].size() / 4);
    };
    table.append = [](void* u, int32_t s, const void* e) -> int32_t {
        auto& d = Streams::of(u).data[size_t(s)];
        d.insert(d.end(), static_cast<const uint8_t*>(e), static_cast<const uint8_t*>(e) + 4);
        return int32_t(d.size() / 4);
    };
    paCodeArray codes;
    codes.bindStream(&table, 1);
    for (uint32_t i = 0; i < 3 * uint32_t(paResultArrayBase::kBlock); i += 4096)
        codes.append(i);
    codes.finish();
    EXPECT_EQ(codes.view(), nullptr);
    EXPECT_FALSE(codes.isMapped());
    EXPECT_EQ(codes.capacity(), 0); // no storage of its own
    EXPECT_TRUE(codes.spillPath() == nullptr || codes.spillPath()[0] == 0);
    EXPECT_EQ(streams.data[1].size(), size_t(3 * paResultArrayBase::kBlock / 4096 * 4));
}

TEST(FrameworkAdditions, ReportSafeAsciiNames) {
    char text[32];
    const struct {
        uint32_t value;
        const char* plain;
        const char* csv;
    } cases[] = {
        {0x22, "'\"'", "'\\\"'"}, {0x2C, "','", "\"','\""}, {0x41, "'A'", "'A'"}, {0x0A, "<LF>", "<LF>"}};
    for (const auto& c : cases) {
        vqplugin::formatValueAscii(0, c.value, 4, 8, text, sizeof text);
        EXPECT_STREQ(text, c.plain) << c.value;
        vqplugin::formatValueAsciiCsv(0, c.value, 4, 8, text, sizeof text);
        EXPECT_STREQ(text, c.csv) << c.value;
    }
    vqplugin::formatValueAsciiCsv(0, 0x2C, 0, 8, text, sizeof text);
    EXPECT_STREQ(text, "2C"); // other radixes are untouched
}

// "A,BC" needs 5 bytes with its end; a buffer too small keeps what it held.
TEST(FrameworkAdditions, Gen2ColumnListFitsWholeOrWritesNothing) {
    const struct {
        int32_t size;
        bool ok;
        const char* text;
    } cases[] = {{64, true, "A,BC"}, {5, true, "A,BC"}, {4, false, "xxx"}, {0, false, "xxx"}};
    for (const auto& c : cases) {
        char out[64] = "xxx";
        EXPECT_EQ(vqplugin::gen2ColumnList(out, c.size, {"A", "BC"}), c.ok) << c.size;
        EXPECT_STREQ(out, c.text) << c.size;
    }
    EXPECT_FALSE(vqplugin::gen2ColumnList(nullptr, 16, {"A"}));
}

} // namespace

// Hex and decimal value texts against printf's, over widths from none to
// wider than the value and values that need masking.
TEST(FrameworkAdditions, HexAndDecimalValueTextsAsPrintfWritesThem) {
    const uint32_t values[] = {0,     1,      0x9,    0xA,        0x7F,        0x80,        0xFF,
                               0x100, 0x1234, 0xFFFF, 0x7FFFFFFF, 0x80000000u, 0xDEADBEEFu, 0xFFFFFFFFu};
    const int widths[] = {-1, 0, 1, 2, 3, 4, 5, 7, 8, 9, 12, 16, 17, 24, 31, 32, 33, 64};
    char text[64], expected[64];
    for (uint32_t v : values) {
        for (int w : widths) {
            const uint32_t masked = w >= 32 ? v : w <= 0 ? 0 : v & ((1u << w) - 1);
            const int digits = w >= 32 ? 8 : (w + 3) / 4;
            if (digits > 0)
                snprintf(expected, sizeof expected, "%0*X", digits, masked);
            else
                expected[0] = 0;
            vqplugin::formatValueAscii(0, v, VQ_RADIX_HEX, w, text, sizeof text);
            EXPECT_STREQ(text, expected) << std::hex << v << " width " << std::dec << w;
        }
        snprintf(expected, sizeof expected, "%u", v);
        vqplugin::formatValueAscii(0, v, VQ_RADIX_DEC, 8, text, sizeof text);
        EXPECT_STREQ(text, expected) << v;
    }
}

namespace {

// The code DataConv reads: the argument, or the first of a code list; a null
// or empty list and a missing context, text or room give none.
TEST(FrameworkAdditions, DataConvCodeOfTheArgumentOrTheList) {
    DecodeDataSetting ctx;
    std::memset(&ctx, 0, sizeof ctx);
    char text[8];
    uint32_t code = 7;
    EXPECT_TRUE(vqplugin::dataConvCode(&ctx, 0x12345678u, text, int32_t(sizeof text), &code));
    EXPECT_EQ(code, 0x12345678u);
    EXPECT_FALSE(vqplugin::dataConvCode(nullptr, 1, text, int32_t(sizeof text), &code));
    EXPECT_FALSE(vqplugin::dataConvCode(&ctx, 1, nullptr, int32_t(sizeof text), &code));
    EXPECT_FALSE(vqplugin::dataConvCode(&ctx, 1, text, 0, &code));

    ctx.displayFlags = VQ_DISPLAY_CODE_LIST;
    DataConvCodeList list = {2, {0xA1u, 0xB2u}};
    EXPECT_TRUE(vqplugin::dataConvCode(&ctx, uint64_t(uintptr_t(&list)), &code));
    EXPECT_EQ(code, 0xA1u);
    list.count = 0; // an empty list names no item, whatever its first slot holds
    EXPECT_FALSE(vqplugin::dataConvCode(&ctx, uint64_t(uintptr_t(&list)), &code));
    EXPECT_FALSE(vqplugin::dataConvCode(&ctx, 0, &code));
}

} // namespace
