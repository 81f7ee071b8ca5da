// The CAN plug-in as an oscilloscope source: the settings taken from the
// request, the packing of items with a value, DsoDataConv's texts with small
// buffers, and whole requests built byte by byte over a synthetic record,
// decoded through the loaded plug-in and compared with sigrok-cli.
#include "CanBus.h"
#include "CanOracle.h"
#include "CanPlugin.h"
#include "plugins/can/CanDso.h"
#include "plugins/can/VkCan.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace cantest;

// A request as the oscilloscope program lays it out, byte by byte.
struct Request {
    // The whole block starts as zeros, so a field a test leaves alone reads as 0 and a string
    // written into it ends at the next untouched byte. The plug-in gets the address of these bytes
    // as its request.
    std::vector<uint8_t> bytes = std::vector<uint8_t>(1276, 0);
    // Stores the low size bytes of value, lowest byte first: put(252, 500000, 4) writes 20 A1 07
    // 00. Going byte by byte allows unaligned fields such as the 8-byte one at 76. Callers keep
    // size at 8 or less, so the shift stays below 64, and offset + size within the 1276 bytes.
    void put(int offset, uint64_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes[size_t(offset + i)] = uint8_t(value >> (8 * i));
    }
    // Reverses put. Each byte is widened to 64 bits before its shift, because shifting an int by
    // 32 or more is undefined. Pointers the plug-in stores are read back this way too, as 8-byte
    // integers.
    uint64_t get(int offset, int size) const {
        uint64_t v = 0;
        for (int i = 0; i < size; ++i)
            v |= uint64_t(bytes[size_t(offset + i)]) << (8 * i);
        return v;
    }
    // Reads up to the first zero byte, so a name that lost its terminator shows up as extra
    // characters in the comparison.
    std::string text(int offset) const {
        return std::string(reinterpret_cast<const char*>(&bytes[size_t(offset)]));
    }
};

// Fills the setting fields alone. A test that runs an analysis still has to add the sample rate at
// 76 and the sample count at 84.
Request canRequest(int line, int rate, int fd, int dataRate, int iso) {
    Request r;
    r.put(252, uint32_t(line), 4);
    r.put(256, uint32_t(rate), 4);
    r.put(296, uint32_t(fd), 4);
    r.put(300, uint32_t(dataRate), 4);
    r.put(304, uint32_t(iso), 4);
    return r;
}

TEST(CanDsoSettings, RequestFieldsBecomeTheSettingsBlock) {
    struct Case {
        const char* name;
        // A line of 7 selects CAN_H just as 1 does. A rate of 0 asks for the automatic rate, but
        // with fd set bit 3 of the flags stays clear, and iso leaves no trace in the flags unless
        // fd is set.
        int line, rate, fd, dataRate, iso;
        // The flags hold the line in bits 1 and 2 (1 CAN_H, 2 CAN_L), the automatic rate in bit 3,
        // CAN FD in bit 7, non-ISO in bit 8 and, from bit 9, the data rate in steps of 250 kbit/s
        // less one: 2000000 / 250000 - 1 = 7. The range word holds the nominal rate in kbit/s from
        // bit 16, capped at 0xFFF, with bit 12 for CAN FD.
        uint32_t flags, rangeWord;
    } const cases[] = {
        {"CAN_H, 500 kbit/s", 1, 500000, 0, 0, 0, 0x23, 500u << 16},
        {"CAN_L, 500 kbit/s", 0, 500000, 0, 0, 0, 0x25, 500u << 16},
        {"rate found on the line", 7, 0, 0, 0, 1, 0x2B, 0},
        {"CAN FD, 2 Mbit/s, ISO", 1, 500000, 1, 2000000, 1, 0x23 | 0x80 | 7u << 9, 500u << 16 | 1u << 12},
        {"CAN FD, 750 kbit/s, non-ISO", 0, 1000000, 1, 750000, 0, 0x25 | 0x80 | 0x100 | 2u << 9,
         1000u << 16 | 1u << 12},
        {"CAN FD needs a set rate", 1, 0, 1, 1000000, 1, 0x23 | 0x80 | 3u << 9, 1u << 12},
        {"data rate below 250 kbit/s saturates", 1, 500000, 1, 100000, 1, 0x23 | 0x80, 500u << 16 | 1u << 12},
        {"data rate above 10 Mbit/s saturates", 1, 500000, 1, 20000000, 1, 0x23 | 0x80 | 39u << 9,
         500u << 16 | 1u << 12},
        {"a rate too large for its bits saturates", 1, 2147483647, 0, 0, 0, 0x23, 0xFFFu << 16},
    };
    const uint32_t widths[] = {100, 150, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodeDataSetting ctx;
        memset(&ctx, 0, sizeof ctx);
        can::writeDefaults(&ctx);
        // Stale values, written after the defaults, so the zeros expected below can only come from
        // canDsoSettings.
        ctx.roleChannels[0] = 5;
        ctx.displayRadix = 3;
        ctx.displayFlags = 0x400;
        // All bits set, so the comparison with rangeWord shows that the whole word is replaced and
        // not merged into.
        ctx.settingWords[0] = -1;
        Request r = canRequest(c.line, c.rate, c.fd, c.dataRate, c.iso);
        // Eight letters A where the name goes. "CAN Bus" has seven characters, so its terminator
        // must overwrite the eighth byte or the text would read "CAN BusA".
        r.put(32, 0x4141414141414141ull, 8);
        EXPECT_TRUE(can::canDsoSettings(&ctx, r.bytes.data(), widths));
        EXPECT_EQ(ctx.settingsFlags, c.flags);
        EXPECT_EQ(uint32_t(ctx.settingWords[0]), c.rangeWord);
        EXPECT_EQ(ctx.roleChannels[0], 0);
        EXPECT_EQ(ctx.roleCount, 1);
        EXPECT_EQ(ctx.displayRadix, 0u);
        EXPECT_EQ(ctx.displayFlags, 0u);
        // The request receives the address of the width table, not a copy of it, so the table has
        // to outlive the request.
        EXPECT_EQ(r.get(116, 8), uint64_t(reinterpret_cast<uintptr_t>(widths)));
        EXPECT_EQ(r.text(32), "CAN Bus");
    }
}

TEST(CanDsoPacking, ItemsWithAValueOnly) {
    struct Case {
        const char* name;
        std::vector<uint32_t> codes;
        // An item has a value when the next code sits at the same position. In the second case
        // this holds for the DLC alone, where 11 and 8 both stand at 9, so six codes leave one
        // entry.
        std::vector<int64_t> positions;
        // The type takes bits 0 to 4 and the value the 27 bits above: type 4 with 0x123 gives
        // 0x2464. 0x80001234 loses its top bit in the shift and packs like 0x1234. Type 0 is
        // marked by bit 31, so with a value of 3 it gives 0x80000060.
        std::vector<uint32_t> packed;
        std::vector<uint32_t> packedPositions;
    } const cases[] = {
        {"a value item", {can::kBaseId, 0x123}, {10, 10}, {4u | 0x123u << 5}, {10}},
        {"value-less items left out",
         {can::kIdle, can::kSof, can::kDlc, 8, can::kBitStuffing, can::kErrActive},
         {0, 5, 9, 9, 20, 30},
         {11u | 8u << 5},
         {9}},
        {"type 0 packs with bit 31", {can::kUnknown, 3}, {7, 7}, {0x80000000u | 3u << 5}, {7}},
        {"a value at the top of its range", {can::kData, 0x7FFFFFF}, {1, 1}, {0xFFFFFFECu}, {1}},
        {"value bits above bit 26 are lost", {can::kCrc15, 0x80001234u}, {2, 2}, {14u | 0x1234u << 5}, {2}},
        {"a last item alone has no value", {can::kDlc, 2, can::kAck}, {3, 3, 4}, {11u | 2u << 5}, {3}},
        {"positions keep their low 32 bits",
         {can::kAck, 1},
         {0x100000005ll, 0x100000005ll},
         {22u | 1u << 5},
         {5}},
        {"nothing", {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One slot more than there are input codes, all filled with a marker. An entry uses up two
        // codes, so a slot after the last packed entry exists even for empty input.
        std::vector<uint32_t> codes(c.codes.size() + 1, 0xDEADBEEF),
            positions(c.codes.size() + 1, 0xDEADBEEF);
        const int64_t n = can::canDsoPackResults(int64_t(c.codes.size()), nullptr, codes.data(),
                                                 positions.data(), c.codes.data(), c.positions.data());
        // Fatal on a mismatch, since n bounds the iterator ranges and the index below.
        ASSERT_EQ(n, int64_t(c.packed.size()));
        EXPECT_EQ(std::vector<uint32_t>(codes.begin(), codes.begin() + n), c.packed);
        EXPECT_EQ(std::vector<uint32_t>(positions.begin(), positions.begin() + n), c.packedPositions);
        EXPECT_EQ(codes[size_t(n)], 0xDEADBEEFu) << "nothing written past the packed entries";
    }
}

// Texts per type; a buffer of any size is never overrun (the formatted values
// get size - 10 bytes, or the whole buffer below ten).
TEST(CanDsoDataConv, TextsPerTypeWithinTheBuffer) {
    // With size 16 the value text gets 6 bytes, five characters and the terminator, hence "ID=12";
    // with 11 the one byte left holds just the terminator. At size 10 the whole buffer counts
    // again and the full text fits, while 5 bytes hold "ID=1".
    struct Case {
        uint32_t code;
        int32_t size;
        const char* text;
    } const cases[] = {
        {4u | 0x123u << 5, 32, "ID=123"},
        {5u | 0x3FFFFu << 5, 32, "ID=3FFFF"},
        {11u | 8u << 5, 32, "L=8"},
        {12u | 0x5Au << 5, 32, "D=5A"},
        {13u | 0x0Fu << 5, 32, "D=0F"},
        {14u | 0x1234u << 5, 32, "C=1234"},
        {22u | 1u << 5, 32, "n"},
        {22u, 32, "A"},
        {3u, 32, "I"},
        {0x80000000u | 3u << 5, 32, "I"},
        {19u | 0x1ABCDu << 5, 32, "I"},
        {4u | 0x123u << 5, 16, "ID=12"}, // 6 bytes for the value text
        {4u | 0x123u << 5, 11, ""},      // 1 byte
        {4u | 0x123u << 5, 10, "ID=123"},
        {4u | 0x123u << 5, 5, "ID=1"},
        {12u | 0x5Au << 5, 1, ""},
        {22u, 1, ""},
        {22u, 2, "A"},
        {3u, 2, "I"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " in " + std::to_string(c.size));
        // Twice the largest size in the table, so at least 32 marker bytes lie past the size each
        // case announces.
        char buffer[64];
        memset(buffer, '#', sizeof buffer);
        // The result is 1 even where the text is cut down to nothing.
        EXPECT_EQ(can::dsoDataConv(c.code, buffer, c.size), 1);
        EXPECT_STREQ(buffer, c.text);
        for (size_t i = size_t(c.size); i < sizeof buffer; ++i)
            ASSERT_EQ(buffer[i], '#') << "byte " << i << " past the buffer";
    }
    // With a size of 0 not even a terminator may be written, so one char is enough to show it. A
    // null buffer also answers 1.
    char one = '#';
    EXPECT_EQ(can::dsoDataConv(4u | 0x123u << 5, &one, 0), 1);
    EXPECT_EQ(one, '#');
    EXPECT_EQ(can::dsoDataConv(4u, nullptr, 32), 1);
}

// ---- whole requests through the loaded plug-in ----

using PFN_DsoDllInfo = int32_t (*)(char*, int32_t*);
using PFN_DsoAnalysis = int32_t (*)(void*, const uint16_t*);
using PFN_DsoFreeRes = int32_t (*)(void*);

class CanDsoRequest : public CanPluginTest {
protected:
    void SetUp() override {
        CanPluginTest::SetUp();
        dllInfo = m_lib.fn<PFN_DsoDllInfo>("DsoDllInfo");
        dsoAnalysis = m_lib.fn<PFN_DsoAnalysis>("DsoAnalysis");
        freeRes = m_lib.fn<PFN_DsoFreeRes>("DsoFreeRes");
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests call these
        // pointers without checking them again.
        ASSERT_TRUE(dllInfo && dsoAnalysis && freeRes);
    }
    // The installed capture as an oscilloscope record: channel 0 the line,
    // channel 9 a clock the decoder must not see.
    static std::vector<uint16_t> record() {
        // Reads the capture that install() put in place, so a test has to call install() first.
        const fakehost::Capture& c = fakehost::capture();
        std::vector<uint16_t> samples(size_t(c.tail));
        // Index of the last change at or before p. It only moves forward, which needs the changes
        // sorted by position. With changes at 0 and 20, samples 0 to 19 take the first and sample
        // 20 the second.
        size_t k = 0;
        for (int64_t p = 0; p < c.tail; ++p) {
            while (k + 1 < c.changes.size() && c.changes[k + 1].position <= p)
                ++k;
            // Bit 9 flips every 7 samples, low for 0 to 6 and high for 7 to 13, so a decoder that
            // looked at the whole word instead of bit 0 would see extra edges.
            samples[size_t(p)] = uint16_t((c.changes[k].levels & 1) | ((p / 7) & 1) << 9);
        }
        return samples;
    }
    PFN_DsoDllInfo dllInfo = nullptr;
    PFN_DsoAnalysis dsoAnalysis = nullptr;
    PFN_DsoFreeRes freeRes = nullptr;
};

// The packed results of the words a correct decoder writes.
void expectedPacking(const std::vector<Word>& words, std::vector<uint32_t>* codes,
                     std::vector<uint32_t>* positions) {
    // Stopping one short of the end drops a last word without a partner and also covers an empty
    // list.
    for (size_t i = 0; i + 1 < words.size();) {
        // Different positions mean the first word has no value: step by one and let the second
        // start a pair. For positions 5, 9, 9 the word at 5 is left out and the two at 9 are
        // packed.
        if (words[i + 1].pos != words[i].pos) {
            ++i;
            continue;
        }
        // The layout is spelled out again instead of taken from canDsoPackResults, so an error
        // there cannot cancel out in the comparison.
        codes->push_back((words[i].word == 0 ? 0x80000000u : words[i].word) | words[i + 1].word << 5);
        positions->push_back(uint32_t(words[i].pos));
        i += 2;
    }
}

TEST_F(CanDsoRequest, RecordDecodesAndPacks) {
    char name[32] = {};
    int32_t ok = 0;
    EXPECT_EQ(dllInfo(nullptr, &ok), 0);
    ASSERT_EQ(dllInfo(name, &ok), 1);
    EXPECT_STREQ(name, "DSPLUGINCAN");
    EXPECT_EQ(ok, 1);

    CanBus bus(kT);
    bus.idle(20);
    Frame f;
    f.id = 0x5A5;
    f.dlc = 8;
    f.data = bytes(8, 0x31);
    Frame g;
    g.ext = true;
    g.id = 0x1ABCDEF;
    g.dlc = 2;
    g.data = bytes(2, 0x90);
    bus.frame(f).idle(5).frame(g).idle(20).install();
    const std::vector<uint16_t> samples = record();

    Request r = canRequest(1, 500000, 0, 0, 0);
    r.put(68, 0x1122334455667788ull, 8);
    r.put(76, uint64_t(kRate), 8);
    r.put(84, samples.size(), 4);
    ASSERT_EQ(dsoAnalysis(r.bytes.data(), samples.data()), 1);
    EXPECT_EQ(r.text(32), "CAN Bus");
    // The table is the plug-in's own; nine entries are compared so that the closing 0 is included.
    const uint32_t* widths = reinterpret_cast<const uint32_t*>(uintptr_t(r.get(116, 8)));
    ASSERT_TRUE(widths);
    EXPECT_EQ(std::vector<uint32_t>(widths, widths + 9),
              (std::vector<uint32_t>{100, 150, 40, 210, 60, 120, 230, 110, 0}));
    std::vector<uint32_t> wantCodes, wantPositions;
    expectedPacking(bus.expected, &wantCodes, &wantPositions);
    const uint32_t count = uint32_t(r.get(112, 4));
    ASSERT_EQ(count, wantCodes.size());
    // The arrays carry no length of their own, which is why the count at 112 is checked fatally
    // before they are read. They must also be compared before the release below.
    const uint32_t* codes = reinterpret_cast<const uint32_t*>(uintptr_t(r.get(88, 8)));
    const uint32_t* positions = reinterpret_cast<const uint32_t*>(uintptr_t(r.get(96, 8)));
    ASSERT_TRUE(codes && positions);
    EXPECT_EQ(std::vector<uint32_t>(codes, codes + count), wantCodes);
    EXPECT_EQ(std::vector<uint32_t>(positions, positions + count), wantPositions);

    // Freed on request; without the request's word the arrays stay.
    EXPECT_EQ(freeRes(r.bytes.data()), 1);
    EXPECT_EQ(r.get(112, 4), count);
    // The word at 104 asks for the release. The call above found it 0 and left the count in place;
    // with 1 the code pointer and the count are cleared.
    r.put(104, 1, 4);
    EXPECT_EQ(freeRes(r.bytes.data()), 1);
    EXPECT_EQ(r.get(88, 8), 0u);
    EXPECT_EQ(r.get(112, 4), 0u);
    EXPECT_EQ(freeRes(nullptr), 1);
}

// A null request, no samples or no sample rate decode nothing: 0, no results.
TEST_F(CanDsoRequest, NothingToDecodeReturnsZero) {
    CanBus bus(kT);
    Frame f;
    f.dlc = 1;
    bus.idle(20).frame(f).idle(20).install();
    const std::vector<uint16_t> samples = record();
    EXPECT_EQ(dsoAnalysis(nullptr, samples.data()), 0);
    struct Case {
        const char* name;
        // Only the low four bytes reach the request: -5 is stored as FB FF FF FF and has to be
        // read as signed, since unsigned it would mean 4294967291 samples.
        int64_t count;
        uint64_t rate;
        bool withSamples;
    } const cases[] = {
        {"no samples", 0, uint64_t(kRate), true},
        {"a negative sample count", -5, uint64_t(kRate), true},
        {"no sample rate", int64_t(samples.size()), 0, true},
        {"no record", int64_t(samples.size()), uint64_t(kRate), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Request r = canRequest(1, 500000, 0, 0, 0);
        r.put(76, c.rate, 8);
        r.put(84, uint64_t(c.count), 4);
        // A leftover count, so the 0 expected below shows that the call clears it even when it
        // decodes nothing.
        r.put(112, 77, 4);
        EXPECT_EQ(dsoAnalysis(r.bytes.data(), c.withSamples ? samples.data() : nullptr), 0);
        EXPECT_EQ(r.get(112, 4), 0u);
        EXPECT_EQ(r.get(88, 8), 0u);
    }
}

// Frames of a VCD scene through a request found at their rate read as
// sigrok-cli's CAN decoder reads them: ids, DLCs and data.
TEST_F(CanDsoRequest, PackedFramesAgreeWithSigrok) {
    if (sigrokCli().isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    CanBus bus(kT);
    bus.idle(20);
    addRandomClassicFrames(bus, 240, 30);
    bus.idle(20).install();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString vcd = dir.path() + "/dso.vcd";
    // The VCD for sigrok and the record for the plug-in come from the same bus, so a difference in
    // the frames comes from the decoding side.
    ASSERT_TRUE(bus.writeVcd(vcd.toLocal8Bit().constData(), kRate));
    const std::vector<uint16_t> samples = record();
    Request r = canRequest(1, 0, 0, 0, 0); // the rate found on the line
    r.put(76, uint64_t(kRate), 8);
    r.put(84, samples.size(), 4);
    ASSERT_EQ(dsoAnalysis(r.bytes.data(), samples.data()), 1);
    const uint32_t* codes = reinterpret_cast<const uint32_t*>(uintptr_t(r.get(88, 8)));
    std::vector<FrameContent> ours;
    for (uint32_t i = 0; i < uint32_t(r.get(112, 4)); ++i) {
        // The mark of a type 0 entry, bit 31, ends up in value as bit 26. No branch below takes
        // type 0, so such an entry is ignored.
        const uint32_t type = codes[i] & 0x1F, value = codes[i] >> 5;
        // SOF has no value and is therefore not packed, so here the base id is what opens a frame.
        if (type == can::kBaseId) {
            ours.emplace_back();
            ours.back().id = value;
        } else if (ours.empty()) {
            // Entries ahead of the first base id have no frame to go to, and back() on an empty
            // vector is undefined.
            continue;
        } else if (type == can::kExtendedId) {
            // The base id is the upper 11 of the 29 bits: 0x6A << 18 | 0x3CDEF gives 0x1ABCDEF.
            ours.back().id = ours.back().id << 18 | value;
            ours.back().ext = true;
        } else if (type == can::kRtr) {
            ours.back().remote = value != 0;
        } else if (type == can::kDlc) {
            ours.back().dlc = int(value);
        } else if (type == can::kData || type == can::kDataNext) {
            ours.back().data.push_back(int(value));
        }
    }
    std::vector<FrameContent> theirs;
    ASSERT_TRUE(sigrokFrames(vcd, 500000, &theirs));
    // Two empty lists would also compare equal, so the number of frames put on the bus is checked
    // first.
    ASSERT_EQ(ours.size(), 30u);
    EXPECT_EQ(theirs, ours);
}

} // namespace
