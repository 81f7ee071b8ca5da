// The SDQ decoders over lines sdq_traffic.py writes: one transaction and one
// BQ2025 exchange byte-exact (codes and positions as they cross to the host),
// the edge cases as one table of named lines, the bounds at three rates, and
// generated traffic against the script's own reader.
#include "SdqTestKit.h"

#include <algorithm>
#include <functional>

namespace {

using sdqtest::Item;
using sdqtest::Traffic;
using namespace sdq;

// One microsecond is 100 samples at this rate, so a low of 5 us spans 500 of them; at the 2 GHz
// below it spans 10000.
constexpr int64_t kSdq100M = 100000000;
constexpr int64_t kSdq2G = 2000000000;

// GTEST_SKIP returns from the function it stands in, so the macro has to sit in the test body
// itself. Inside a loop it ends the whole test, not just the current row.
#define SDQ_NEED_PYTHON(t)                                                                                   \
    if (!(t).ok)                                                                                             \
    GTEST_SKIP() << "python3 is not installed"

// Codes and positions are checked together: an item's position is where it starts, taken from the
// marks that come with the line. byteCode takes the transaction's byte count before the index and
// the value, so even the first byte's code depends on the bytes that follow it.
TEST(SdqDecode, TransactionByteExact) {
    const Traffic t = sdqtest::line(kSdq100M, {"high:100", "reset", "tx:33,12,8C", "high:1000"});
    SDQ_NEED_PYTHON(t);
    sdqtest::install(t);
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    sdqtest::initSdqContext(&ctx, &abortWord, kSdq100M);
    VkSDQ d;
    int32_t count = 0;
    int64_t end = 0;
    const std::vector<Item> items = sdqtest::decodeItems(d, &ctx, &count, &end);
    // At 100 MHz this is 12020 samples: 120 us and 20 samples of tolerance. The closing idle is
    // expected that far behind the mark of the third byte's eighth bit.
    const int64_t tail = transactionTiming(kSdq100M).tail;
    EXPECT_EQ(items, (std::vector<Item>{{0, kIdle},
                                        {t.mark("reset"), kReset},
                                        {t.mark("presence"), kPresence},
                                        {t.mark("byte0"), byteCode(3, 0, 0x33)},
                                        {t.mark("byte1"), byteCode(3, 1, 0x12)},
                                        {t.mark("byte2"), byteCode(3, 2, 0x8C)},
                                        {t.mark("eighth", 2) + tail, kIdle}}));
    EXPECT_EQ(end, t.tail); // the closing idle at the capture end
}

// Here no reset opens the exchange: the commands stand on a plain idle line, and a quiet gap
// separates the first from the second.
TEST(SdqDecode, Bq2025ByteExact) {
    const Traffic t = sdqtest::line(kSdq100M, {"high:200", "cmd:A5,01,02", "high:100", "cmd:F0", "high:100"});
    SDQ_NEED_PYTHON(t);
    sdqtest::install(t);
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    sdqtest::initSdqContext(&ctx, &abortWord, kSdq100M, sdqtest::kModelBQ2025);
    // Set to a wrong value on purpose, so that the 1 checked at the end must come from the decode.
    ctx.roleCount = 0;
    VkSDQ d;
    int64_t end = 0;
    const std::vector<Item> items = sdqtest::decodeItems(d, &ctx, nullptr, &end);
    // Index 1 picks the second byte0 mark of the line, which is the F0 command.
    const int64_t second = t.mark("byte0", 1);
    // The top hex digit is F for a command and E for a data byte; the next digit is the tag taken
    // from the command's bit 0. A5 has that bit set, so A5, 01, 02 give FE, EE, EE, while F0 gives
    // FF. The idle in front of F0 shares its position and so has no length. The last idle starts
    // one sample before the capture ends.
    EXPECT_EQ(items, (std::vector<Item>{{0, kIdle},
                                        {t.mark("byte0"), 0xFE0000A5u}, // bit 0 set: tag E
                                        {t.mark("byte1"), 0xEE000001u},
                                        {t.mark("byte2"), 0xEE000002u}, // ended by the gap
                                        {t.mark("end2"), kIdle},
                                        {second, kIdle},
                                        {second, 0xFF0000F0u}, // bit 0 clear: tag F
                                        {t.mark("end0", 1), kEndMarker},
                                        {t.tail - 1, kIdle}}));
    EXPECT_EQ(end, t.tail);
    EXPECT_EQ(ctx.roleCount, 1);
}

// One row of the edge-case table: the tokens are turned into a line at `rate`, decoded under
// `mode`, and the resulting codes compared with `codes`.
struct SdqCase {
    const char* name;
    int64_t rate;
    uint32_t mode;
    QStringList tokens;
    // The capture's end from the line (0: its tail).
    std::function<int64_t(const Traffic&)> cut;
    // Codes alone: for positions the loop only asks that they never go back.
    std::vector<uint32_t> codes;
};

// Builds the codes expected of one complete transaction. The byte count goes into each byte's
// code, so sdqTx({0x33, 0x12}) holds byteCode(2, 0, 0x33) and byteCode(2, 1, 0x12) between the
// presence and the closing idle.
std::vector<uint32_t> sdqTx(std::initializer_list<uint8_t> bytes) {
    std::vector<uint32_t> c{kIdle, kReset, kPresence};
    int k = 0;
    for (uint8_t b : bytes)
        c.push_back(byteCode(int(bytes.size()), k++, b));
    c.push_back(kIdle);
    return c;
}

// Makes a transaction of n bytes running 05, 2A, 4F, 74 and so on. The step of 37 is odd, so no
// value repeats within 256 bytes and a lost or swapped byte shows. EdgeCases computes its expected
// bytes with the same formula; change both together.
QStringList sdqBytesToken(int n) {
    QStringList hex;
    for (int i = 0; i < n; ++i)
        hex << QString::asprintf("%02X", (i * 37 + 5) & 0xFF);
    return {"high:100", "reset", "tx:" + hex.join(','), "high:1000"};
}

TEST(SdqDecode, EdgeCases) {
    const uint32_t b2025 = sdqtest::kModelBQ2025;
    // Expected for both the 32-byte and the 33-byte line. The count inside each code stays 32, so
    // the extra byte must not change the codes of the bytes before it either.
    std::vector<uint32_t> bytes32{kIdle, kReset, kPresence};
    for (int i = 0; i < 32; ++i)
        bytes32.push_back(byteCode(32, i, uint8_t((i * 37 + 5) & 0xFF)));
    bytes32.push_back(kIdle);
    // The second row ends 20000 samples (200 us) after the last edge. That is more than the
    // 12020-sample tail, yet nothing is emitted: the tail places the closing idle but does not
    // decide that a transaction is over. In the BQ2025 rows bits arrive least significant first,
    // so seven 1s and then a 12 us low, which reads as 0, give 7F.
    const SdqCase cases[] = {
        {"a quiet end of 1 ms emits the transaction, its last byte the CRC",
         kSdq100M,
         0,
         {"high:100", "reset", "tx:33,12,8C", "high:1000"},
         nullptr,
         sdqTx({0x33, 0x12, 0x8C})},
        {"the capture ending 200 us after the last edge emits nothing of it",
         kSdq100M,
         0,
         {"high:100", "reset", "tx:33,12,8C", "high:1000"},
         [](const Traffic& t) { return t.changes.back().position + 20000; },
         {kIdle}},
        {"BQ2026 reads transactions too, at the quick set-up's rate",
         kSdq2G,
         sdqtest::kModelBQ2026,
         {"high:100", "reset", "tx:F0,00,00,A1", "high:1000"},
         nullptr,
         sdqTx({0xF0, 0x00, 0x00, 0xA1})},
        {"a transaction of exactly 32 bytes", kSdq100M, 0, sdqBytesToken(32), nullptr, bytes32},
        {"a 33rd byte is ignored", kSdq100M, 0, sdqBytesToken(33), nullptr, bytes32},
        {"a reset ends the transaction before it",
         kSdq100M,
         0,
         {"high:100", "reset", "tx:CC,44", "high:1000", "reset", "tx:CC,BE,01", "high:1000"},
         nullptr,
         {kIdle, kReset, kPresence, byteCode(2, 0, 0xCC), byteCode(2, 1, 0x44), kIdle, kReset, kPresence,
          byteCode(3, 0, 0xCC), byteCode(3, 1, 0xBE), byteCode(3, 2, 0x01), kIdle}},
        {"a one-byte command closed by the next reset's fall",
         kSdq100M,
         0,
         {"high:100", "reset", "tx:CC", "high:100", "reset", "tx:33,01", "high:1000"},
         nullptr,
         {kIdle, kReset, kPresence, byteCode(1, 0, 0xCC), kIdle, kReset, kPresence, byteCode(2, 0, 0x33),
          byteCode(2, 1, 0x01), kIdle}},
        {"no reset: no transaction", kSdq100M, 0, {"high:100", "tx:33,12", "high:1000"}, nullptr, {kIdle}},
        {"BQ2025 command with bit 0 set: tag E, its data repeat it",
         kSdq100M,
         b2025,
         {"high:200", "cmd:A5,10,20", "high:100"},
         nullptr,
         {kIdle, 0xFE0000A5u, 0xEE000010u, 0xEE000020u, kEndMarker, kIdle}},
        {"BQ2025 command with bit 0 clear: tag F",
         kSdq100M,
         b2025,
         {"high:200", "cmd:F0,FF", "high:100"},
         nullptr,
         {kIdle, 0xFF0000F0u, 0xEF0000FFu, kEndMarker, kIdle}},
        {"BQ2025: a 1 is a low under 5 us",
         kSdq100M,
         b2025,
         {"high:200", "lows:4.9,5.1", "cmd:01,80", "high:100"},
         nullptr,
         {kIdle, 0xFE000001u, 0xEE000080u, kEndMarker, kIdle}},
        {"BQ2025: a late cell closes its byte with an idle item",
         kSdq100M,
         b2025,
         {"high:200", "cmd:0F", "cell:12", "cmd:00", "cell:10", "cmd:00", "high:100"},
         nullptr,
         {kIdle, 0xFE00000Fu, 0xEE000000u, kIdle, 0xEE000000u, kEndMarker, kIdle}},
        {"BQ2025: two short cells stop the bytes until the gap",
         kSdq100M,
         b2025,
         {"high:200", "cmd:0F", "cell:8", "lows:1,3", "cmd:55", "cell:10", "lows:2,7", "cmd:AA", "high:100",
          "cmd:3C", "high:100"},
         nullptr,
         {kIdle, 0xFE00000Fu, kIdle, 0xFF00003Cu, kEndMarker, kIdle}},
        {"BQ2025: a long low drops the byte begun",
         kSdq100M,
         b2025,
         {"high:200", "cmd:C3", "bits:101", "low:20", "high:5", "cmd:81", "high:100"},
         nullptr,
         {kIdle, 0xFE0000C3u, kIdle, 0xFE000081u, kEndMarker, kIdle}}, // a command again
        {"BQ2025 at 1 MHz: a 13 us break opens a command, no cell of it",
         1000000,
         b2025,
         {"high:200", "low:13", "high:5", "cmd:A5,01,02", "high:100"},
         nullptr,
         {kIdle, kIdle, 0xFE0000A5u, 0xEE000001u, 0xEE000002u, kEndMarker, kIdle}},
        {"BQ2025 at 1 MHz: a 12 us low is a cell of its byte",
         1000000,
         b2025,
         {"high:200", "cmd:A5", "bits:1111111", "low:12", "high:1", "high:100"},
         nullptr,
         {kIdle, 0xFE0000A5u, 0xEE00007Fu, kEndMarker, kIdle}},
        {"BQ2025 bit display: one item a cell",
         kSdq100M,
         b2025 | kBitDisplay,
         {"high:200", "bits:1011", "high:100"},
         nullptr,
         {kIdle, kBit + 1, kBit + 0, kBit + 1, kBit + 1, kEndMarker, kIdle}},
    };
    for (const SdqCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Traffic t = sdqtest::line(c.rate, c.tokens);
        SDQ_NEED_PYTHON(t);
        sdqtest::install(t, c.cut ? c.cut(t) : 0);
        std::vector<uint32_t> codes;
        int64_t last = -1;
        // Equal positions are allowed, because an idle without length shares its position with the
        // command after it. Starting from -1 lets the first item stand at 0.
        for (const Item& i : sdqtest::decode(c.rate, c.mode)) {
            codes.push_back(i.code);
            EXPECT_GE(i.pos, last) << "positions ascend";
            last = i.pos;
        }
        EXPECT_EQ(codes, c.codes);
    }
}

// A transaction cut off before any byte's eighth bit closes after its last
// edge; one whose last bit runs into the next reset closes before it.
TEST(SdqDecode, ClosingIdleStaysInOrder) {
    const int64_t tail = transactionTiming(kSdq100M).tail;
    {
        // FF would be eight slots, but only three are kept, so there is no eighth bit to measure
        // from. The closing idle then counts its tail from the last edge. Without a finished byte
        // the items are idle, reset, presence and that idle.
        const Traffic t = sdqtest::line(kSdq100M, {"high:100", "reset", "tx:FF", "high:1000"});
        SDQ_NEED_PYTHON(t);
        sdqtest::Traffic cut = t;
        // Keep the reset, the presence and three slots.
        cut.changes.resize(5 + 6);
        cut.tail = t.tail;
        sdqtest::install(cut);
        const std::vector<Item> items = sdqtest::decode(kSdq100M);
        // The size is asserted, not just expected, because the next line indexes the last item.
        ASSERT_EQ(items.size(), 4u);
        EXPECT_EQ(items[3], (Item{cut.changes.back().position + tail, kIdle}));
    }
    {
        // The 500 us low follows the last slot directly. No presence answers it, so it adds no
        // reset item: idle, reset, presence, two bytes and the closing idle make six.
        const Traffic t = sdqtest::line(kSdq100M, {"high:100", "reset", "tx:33,FF", "low:500", "high:1000"});
        SDQ_NEED_PYTHON(t);
        sdqtest::install(t);
        const std::vector<Item> items = sdqtest::decode(kSdq100M);
        ASSERT_EQ(items.size(), 6u);
        // The last slot's high is 59 us: the tail of 120 us would pass the reset's fall.
        const int64_t resetFall = t.changes[t.changes.size() - 2].position;
        EXPECT_EQ(items[5], (Item{resetFall, kIdle}));
    }
}

// Pins the limits in samples, so that a change in rounding or tolerance shows up here before it
// shifts a decode.
TEST(SdqDecode, BoundsFollowTheSampleRate) {
    struct Row {
        int64_t rate, m, reset, presenceGap, presence, bit1, tail;
    };
    // The reset limit is 480 us less the tolerance: 48000 - 20 = 47980 at 100 MHz, 480000 - 2 =
    // 479998 at 1 GHz, and the full 960000 at 2 GHz, where the tolerance is 0. The two presence
    // limits shrink in the same way from 15 and 60 us, while bit1 (15 us) and the tail (120 us)
    // grow by it.
    const Row rows[] = {
        {1000000000, 2, 479998, 14998, 59998, 15002, 120002},
        {2000000000, 0, 960000, 30000, 120000, 30000, 240000},
        {100000000, 20, 47980, 1480, 5980, 1520, 12020},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.rate);
        const TransactionTiming t = transactionTiming(r.rate);
        EXPECT_EQ(t.m, r.m);
        EXPECT_EQ(t.reset, r.reset);
        EXPECT_EQ(t.presenceGap, r.presenceGap);
        EXPECT_EQ(t.presence, r.presence);
        EXPECT_EQ(t.bit1, r.bit1);
        EXPECT_EQ(t.tail, r.tail);
    }
    // These limits are plain multiples of 100 samples with no tolerance: a gap of 30 us, a long
    // low of 13 us, and a cell that is short below 9 us or late above 11 us.
    const BitStreamTiming b = bitStreamTiming(kSdq100M);
    EXPECT_EQ(b.t5, 500);
    EXPECT_EQ(b.t10, 1000);
    EXPECT_EQ(b.t70, 7000);
    EXPECT_EQ(b.gap, 3000);
    EXPECT_EQ(b.longLow, 1300);
    EXPECT_EQ(b.shortCell, 900);
    EXPECT_EQ(b.lateCell, 1100);
}

// A reset of 479 999 samples at 1 GHz is one (the tolerance of 2 samples),
// one of 479 998 is not.
TEST(SdqDecode, ResetToleranceAtOneGigahertz) {
    for (int64_t low : {479999, 479998}) {
        SCOPED_TRACE(low);
        fakehost::Capture& c = fakehost::capture();
        c = fakehost::Capture();
        const int64_t us = 1000;
        // Written by hand because the case turns on a single sample. After the reset's rise the
        // line stays high for 60 us, then the presence holds it low for 100 us.
        c.changes = {{0, 1}, {100 * us, 0}, {100 * us + low, 1}, {160 * us + low, 0}, {260 * us + low, 1}};
        int64_t at = 280 * us + low;
        for (int b = 0; b < 16; ++b) { // 0x00 then 0xFF
            c.changes.push_back({at, 0});
            // Against the 15 us limit a low of 60 us reads as 0 and one of 6 us as 1. Each slot
            // takes 65 us in either case.
            c.changes.push_back({at + (b < 8 ? 60 : 6) * us, 1});
            at += 65 * us;
        }
        // A full millisecond of quiet, so that the transaction is emitted; otherwise a missing
        // reset item could have another cause than its length.
        c.tail = at + 1000 * us;
        const std::vector<Item> items = sdqtest::decode(1000000000);
        const bool found =
            std::any_of(items.begin(), items.end(), [](const Item& i) { return i.code == kReset; });
        // The limit itself is 479998 and is not enough: the low has to be longer, so 479999 is the
        // shortest reset at this rate.
        EXPECT_EQ(found, low == 479999);
    }
}

TEST(SdqDecode, RangeFromTheModeWord) {
    const Traffic t = sdqtest::line(
        kSdq100M, {"high:100", "reset", "tx:33,12", "high:1000", "reset", "tx:CC,44", "high:1000"});
    SDQ_NEED_PYTHON(t);
    sdqtest::install(t);
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    // Cursor A goes 50 us before the second reset, in the quiet stretch between the transactions,
    // so that a range starting or ending there holds exactly one of them whole.
    const int64_t second = t.mark("reset", 1) - 5000;
    struct Row {
        const char* name;
        uint32_t selectors; // From in bits 16-19, To in bits 20-23
        size_t transactions;
    };
    // 0x12 reads as From = 2 (cursor A) and To = 1 (the trigger). The trigger lies before the
    // cursor, so the two ends are swapped and the range covers the first transaction.
    const Row rows[] = {
        {"head to tail", 0x00, 2},
        {"cursor A to tail", 0x02, 1},
        {"cursor A to the trigger before it: put in order", 0x12, 1},
        {"a selector above 6 takes the head", 0x07, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        sdqtest::initSdqContext(&ctx, &abortWord, kSdq100M, r.selectors << 16);
        ctx.PositionTable[2] = uint64_t(second);
        VkSDQ d;
        const std::vector<Item> items = sdqtest::decodeItems(d, &ctx);
        // Each transaction in these lines begins with one reset item, so counting resets counts
        // transactions.
        EXPECT_EQ(
            size_t(std::count_if(items.begin(), items.end(), [](const Item& i) { return i.code == kReset; })),
            r.transactions);
    }
}

// A rate of 0 times nothing: no items, the user told once.
TEST(SdqDecode, SampleRateZeroIsASettingsError) {
    // Static, so that the hook can reach it from a lambda without captures. It is set to 0 again
    // by hand, as a static keeps its value when the test is repeated in one process.
    static int told = 0;
    told = 0;
    sdq::setNoticeHook([](const char*) { ++told; });
    // The capture has edges to decode, so an empty result comes from the rate and not from an
    // empty line.
    fakehost::squareWave(0, 100, 1000);
    for (uint32_t mode : {0u, sdqtest::kModelBQ2025}) {
        // Starts at -1 so that the 0 checked below must have been written by the decode.
        int32_t count = -1;
        EXPECT_TRUE(sdqtest::decode(0, mode, &count).empty());
        EXPECT_EQ(count, 0);
    }
    // One notice for each of the two modes.
    EXPECT_EQ(told, 2);
    // The hook outlives this test, so it is taken out again before other tests run.
    sdq::setNoticeHook(nullptr);
}

TEST(SdqDecode, StopBeforeTheDecodeGivesNothing) {
    const Traffic t = sdqtest::line(kSdq100M, {"high:100", "reset", "tx:33,12", "high:1000"});
    SDQ_NEED_PYTHON(t);
    sdqtest::install(t);
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    sdqtest::initSdqContext(&ctx, &abortWord, kSdq100M);
    VkSDQ d;
    // Shows that the line does decode, so the empty result below can only come from the stop. The
    // same object is used again, which also checks that the items of this first decode do not
    // remain.
    EXPECT_FALSE(sdqtest::decodeItems(d, &ctx).empty());
    ctx.stopCheckCallback = [](void*, DecodeDataSetting*, int32_t) { return int32_t(1); };
    int32_t count = -1;
    EXPECT_TRUE(sdqtest::decodeItems(d, &ctx, &count).empty());
    EXPECT_EQ(count, 0);
}

// Generated traffic at the quick set-up's rate under the defaults and at
// 100 MHz: the decoder's bytes are those written, and those the script's
// own reader (slots sampled 15 us, cells 5 us after their fall) takes.
TEST(SdqDecode, GeneratedTrafficAgreesWithTheReader) {
    struct Run {
        const char* kind;
        int64_t rate;
        uint32_t mode;
        const char* reader;
    };
    // Both decoders run at two rates. Mode 0 and BQ2026 read transactions, BQ2025 reads command
    // cells; at 20 MHz its 5 us limit is only 100 samples.
    const Run runs[] = {{"random-tx", kSdq2G, 0, "read-tx"},
                        {"random-tx", kSdq100M, sdqtest::kModelBQ2026, "read-tx"},
                        {"random-cmd", kSdq100M, sdqtest::kModelBQ2025, "read-cmd"},
                        {"random-cmd", 20000000, sdqtest::kModelBQ2025, "read-cmd"}};
    for (const Run& r : runs) {
        SCOPED_TRACE(std::string(r.kind) + " at " + std::to_string(r.rate));
        const Traffic t = sdqtest::runTraffic({r.kind, QString::number(r.rate), "321", "40"});
        SDQ_NEED_PYTHON(t);
        // Makes sure there is traffic at all: two empty lists would compare equal below.
        ASSERT_EQ(t.written.size(), 40u);
        const Traffic read = sdqtest::runTraffic({r.reader, QString::number(r.rate)}, sdqtest::changeText(t));
        sdqtest::install(t);
        const std::vector<std::vector<uint8_t>> ours = sdqtest::byteRuns(sdqtest::decode(r.rate, r.mode));
        // The reader is compared with the written bytes first. If this fails, the line or the
        // reader is at odds with the writer; if only the next check fails, the decoder is.
        EXPECT_EQ(read.written, t.written);
        EXPECT_EQ(ours, t.written);
    }
}

} // namespace
