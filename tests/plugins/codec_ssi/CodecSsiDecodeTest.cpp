// The codec SSI decoder core over lines the encoder writes and a few made by
// hand: the codes and positions of each transaction, byte for byte.
#include "CodecSsiTestKit.h"
#include "plugins/codec_ssi/VkCODEC_SSI.h"

namespace {

using linetest::DecodedItem;

std::vector<DecodedItem> decodeItems(DecodeDataSetting& ctx) {
    VkCODEC_SSI d;
    d.decode(&ctx);
    std::vector<DecodedItem> items;
    for (int64_t i = 0; i < d.itemCount(); ++i)
        items.push_back({d.positions.at(i), d.codes.at(i)});
    return items;
}

TEST(CodecSsiDecode, TransactionsAsTheBusWritesThem) {
    const struct {
        const char* name;
        QStringList steps;
    } cases[] = {
        {"a read of 0x1A5 returning 0x3C", {"read:1A5:3C"}},
        {"a write of 0x55 to 0x003", {"write:003:55"}},
        {"idle clocks with the data line low add nothing", {"idle:5", "read:000:FF", "idle:3"}},
        {"the turnaround waits for the data line high", {"read:1FF:00:4", "read:100:81:1"}},
        {"back to back", {"write:1FF:FF", "read:0AA:55", "write:155:AA", "read:001:01:2"}},
        {"the data line moving while the clock is high",
         {"wiggle", "read:123:45:1", "wiggle", "write:054:32"}},
        {"a read cut by the capture end", {"read:010:20", "cut:15", "read:1A5:3C:2"}},
        {"a write cut before its data", {"cut:12", "write:0F0:0F"}},
        {"slow clock", {"half:40", "write:1C3:C3", "read:03C:3C:1"}},
        {"random traffic", {"random:7:60"}},
        {"random traffic, one sample a half clock", {"half:1", "random:11:60"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ssitest::Traffic t = ssitest::encode(c.steps);
        if (!t.ok)
            GTEST_SKIP() << "python3 is not installed";
        ssitest::install(t);
        DecodeDataSetting ctx;
        int32_t abortWord = 0;
        ssitest::bindContext(&ctx, &abortWord);
        std::vector<DecodedItem> expected = t.expected;
        expected.push_back({t.tail - 1, codec_ssi::kMarker}); // the range end: the last sample
        EXPECT_EQ(decodeItems(ctx), expected);
    }
}

TEST(CodecSsiDecode, RangesStopsAndAClockHighAtTheStart) {
    const ssitest::Traffic t = ssitest::encode({"read:1A5:3C", "write:003:55"});
    if (!t.ok)
        GTEST_SKIP() << "python3 is not installed";
    ssitest::install(t);
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    ssitest::bindContext(&ctx, &abortWord);
    const int64_t writeStart = t.expected[8].at; // the write's start edge
    {
        SCOPED_TRACE("from cursor A to the tail");
        ctx.PositionTable[2] = uint64_t(writeStart - 3);
        ctx.settingWords[0] = 0x1000000 | (2 << 16);
        const std::vector<DecodedItem> got = decodeItems(ctx);
        ASSERT_EQ(got.size(), 1 + 5 + 1u);
        EXPECT_EQ(got.front(), (DecodedItem{0, codec_ssi::kMarker}));
        EXPECT_EQ(got[1], (DecodedItem{writeStart, codec_ssi::kMarker}));
        EXPECT_EQ(got.back(), (DecodedItem{t.tail - 1, codec_ssi::kMarker}));
    }
    {
        SCOPED_TRACE("a start selector past cursor E takes the head, an end selector the tail");
        ctx.settingWords[0] = 0x1000000 | (9 << 16) | (15 << 20);
        EXPECT_EQ(decodeItems(ctx).size(), t.expected.size() + 1);
    }
    {
        SCOPED_TRACE("an empty range ends after the opening marker");
        ctx.PositionTable[2] = ctx.PositionTable[3] = 100;
        ctx.settingWords[0] = 0x1000000 | (2 << 16) | (3 << 20);
        EXPECT_EQ(decodeItems(ctx), (std::vector<DecodedItem>{{0, codec_ssi::kMarker}}));
    }
    {
        SCOPED_TRACE("a stop: no closing marker");
        ctx.settingWords[0] = 0x1000000;
        abortWord = 1;
        EXPECT_EQ(decodeItems(ctx), (std::vector<DecodedItem>{{0, codec_ssi::kMarker}}));
        abortWord = 0;
    }
    {
        // The data line moves while the clock is high just after the read's
        // start edge, and the range starts between: the clock is high there
        // already, so the next data change is no rising edge. The next
        // transaction start is the read bit's edge (the line is high there).
        SCOPED_TRACE("a clock already high at the range start");
        const ssitest::Traffic w = ssitest::encode({"wiggle", "read:1A5:3C"});
        ssitest::install(w);
        ssitest::bindContext(&ctx, &abortWord);
        ctx.PositionTable[2] = uint64_t(w.expected[1].at + 1);
        ctx.settingWords[0] = 0x1000000 | (2 << 16);
        const std::vector<DecodedItem> got = decodeItems(ctx);
        ASSERT_GE(got.size(), 2u);
        EXPECT_EQ(got[1], (DecodedItem{w.expected[2].at, codec_ssi::kMarker}));
    }
}

} // namespace
