// The line decoders over lines built bit by bit: stuffed NRZI frames, abort,
// idle, UART characters.
#include "engine/plugins/PluginInterface.h"
#include "plugins/hdlc/VkHDLC.h"
#include "tests/plugins/LineChanges.h"

#include <gtest/gtest.h>

#include <vector>

using namespace hdlc;

namespace {

constexpr int64_t kHdlcT = 104; // one bit at 9600 bit/s and 1 MHz

// The bits of bytes, first bit the top one, stuffed after five ones unless
// they are flags.
struct HdlcBits {
    std::vector<int> bits;
    HdlcBits& flag() {
        for (int i = 7; i >= 0; --i)
            bits.push_back((0x7E >> i) & 1);
        ones = 0;
        return *this;
    }
    HdlcBits& byte(uint32_t v) {
        for (int i = 7; i >= 0; --i) {
            const int b = (v >> i) & 1;
            bits.push_back(b);
            ones = b ? ones + 1 : 0;
            if (ones == 5) {
                bits.push_back(0);
                ones = 0;
            }
        }
        return *this;
    }
    int ones = 0;
};

// NRZI-0 of the bits after a low idle of 30 bit times: a 0 changes the line.
linetest::LineChanges nrziLine(const std::vector<int>& bits, int64_t idleAfter = 30) {
    linetest::LineChanges line(0);
    line.hold(30 * kHdlcT);
    uint64_t level = 0;
    int64_t gap = 0;
    for (int b : bits) {
        if (b == 0) {
            level ^= 1;
            line.change(gap, level, level ^ 1);
            gap = 0;
        }
        gap += kHdlcT;
    }
    line.hold(gap + idleAfter * kHdlcT);
    return line;
}

struct HdlcDecoded {
    std::vector<uint32_t> codes;
    std::vector<int64_t> positions;
    // Data entries as (role, value).
    std::vector<std::pair<uint32_t, uint32_t>> data() const {
        std::vector<std::pair<uint32_t, uint32_t>> d;
        for (uint32_t c : codes)
            if (codeKind(c) == 4)
                d.push_back({codeRole(c), c & 0xFF});
        return d;
    }
};

// The capture installed, decoded.
HdlcDecoded decodeCapture(uint32_t mode, int baud = 9600, int64_t sampleRate = 1000000) {
    static int32_t abortWord = 0;
    static DecodeDataSetting ctx;
    fakehost::initContext(&ctx, &abortWord);
    ctx.sampleRate = sampleRate;
    ctx.settingWords[0] = int32_t(0x02000000u | mode << 12);
    ctx.settingWords[1] = int32_t(kDefaultColours);
    ctx.settingWords[2] = int32_t(uint32_t(baud) << 4 | 4);
    VkHDLC dec;
    dec.decode(&ctx);
    HdlcDecoded r;
    for (int64_t i = 0; i < dec.codes.count(); ++i)
        r.codes.push_back(dec.codes.at(i));
    for (int64_t i = 0; i < dec.positions.count(); ++i)
        r.positions.push_back(dec.positions.at(i));
    return r;
}

HdlcDecoded decodeLine(const linetest::LineChanges& line, uint32_t mode, int baud = 9600) {
    line.install();
    return decodeCapture(mode, baud);
}

TEST(HdlcNrzi, StuffedFrameDecodesWithItsRoles) {
    HdlcBits b;
    b.flag().flag().byte(0xFF).byte(0x3F).byte(0x7C).byte(0x1F).byte(0xA1).byte(0x52).flag();
    const HdlcDecoded d = decodeLine(nrziLine(b.bits), kModeNrzi0);
    const std::vector<std::pair<uint32_t, uint32_t>> want = {{0xF, 0x7E}, {0xF, 0x7E}, {0xE, 0xFF},
                                                             {0xB, 0x3F}, {0x8, 0x7C}, {0x8, 0x1F},
                                                             {0x7, 0xA1}, {0x7, 0x52}, {0x3, 0x7E}};
    EXPECT_EQ(d.data(), want);
    // One position more than codes; the last code is the closing idle at the range end.
    EXPECT_EQ(d.positions.size(), d.codes.size() + 1);
    EXPECT_EQ(d.codes.back(), kEntryIdle);
    EXPECT_EQ(d.positions.back(), fakehost::capture().tail);
}

// The same stuffed frame at 1 MHz (bit times by table) and at 100 MHz (by
// division), read as NRZI-0 and as NRZI-1 (a run's first cell 1, the others
// 0: the NRZI-0 values complemented), with the byte ends scaled alike.
TEST(HdlcNrzi, SampleRatesAndPolaritiesAgree) {
    HdlcBits b;
    b.flag().byte(0xFF).byte(0x3F).byte(0x7C).byte(0x1F).byte(0xA1).byte(0x52).flag();
    const linetest::LineChanges slow = nrziLine(b.bits);
    const HdlcDecoded base = decodeLine(slow, kModeNrzi0);
    std::vector<uint32_t> values;
    std::vector<int64_t> ends;
    for (size_t i = 0; i < base.codes.size(); ++i)
        if (codeKind(base.codes[i]) == 4) {
            values.push_back(base.codes[i] & 0xFF);
            ends.push_back(base.positions[i + 1]);
        }
    ASSERT_EQ(values.size(), 8u);
    struct {
        int64_t scale;
        uint32_t mode;
    } const cases[] = {{1, kModeNrzi1}, {100, kModeNrzi0}, {100, kModeNrzi1}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << k.scale << " mode " << k.mode);
        linetest::LineChanges line(0);
        int64_t last = 0;
        for (const fakehost::Change& ch : (slow.install(), fakehost::capture().changes)) {
            line.change((ch.position - last) * k.scale, ch.levels, ~ch.levels & 1);
            last = ch.position;
        }
        line.hold((fakehost::capture().tail - last) * k.scale);
        static int32_t abortWord = 0;
        static DecodeDataSetting ctx;
        line.install();
        fakehost::initContext(&ctx, &abortWord);
        ctx.sampleRate = 1000000 * k.scale;
        ctx.settingWords[0] = int32_t(0x02000000u | k.mode << 12);
        ctx.settingWords[1] = int32_t(kDefaultColours);
        ctx.settingWords[2] = int32_t(9600u << 4 | 4);
        VkHDLC dec;
        dec.decode(&ctx);
        std::vector<uint32_t> gotValues;
        std::vector<int64_t> gotEnds;
        for (int64_t i = 0; i < dec.codes.count(); ++i)
            if (codeKind(dec.codes.at(i)) == 4) {
                gotValues.push_back(dec.codes.at(i) & 0xFF);
                gotEnds.push_back(dec.positions.at(i + 1));
            }
        std::vector<uint32_t> wantValues = values;
        std::vector<int64_t> wantEnds = ends;
        for (uint32_t& v : wantValues)
            v = k.mode == kModeNrzi1 ? ~v & 0xFF : v;
        for (int64_t& e : wantEnds)
            e *= k.scale;
        EXPECT_EQ(gotValues, wantValues);
        EXPECT_EQ(gotEnds, wantEnds);
    }
}

// A byte that ends on a change ends there while the change lies less than
// the snap distance (0.3 bit times) from the bit grid, else on the grid: whole
// bit times after the change before. By table at 1 MHz (31.2 samples) and by
// division at 100 MHz (3120); the values never move.
TEST(HdlcNrzi, ByteEndSnapsToANearChangeOnly) {
    HdlcBits b;
    b.flag().byte(0x12).byte(0x34).flag();
    const linetest::LineChanges slow = nrziLine(b.bits);
    const HdlcDecoded base = decodeLine(slow, kModeNrzi0);
    const std::vector<fakehost::Change> changes = fakehost::capture().changes;
    const int64_t tail = fakehost::capture().tail;
    // The 0x12 byte: the next byte begins with a 0, so a change lies on its end.
    size_t item = 0;
    while (item < base.codes.size() && !(codeKind(base.codes[item]) == 4 && (base.codes[item] & 0xFF) == 0x12))
        ++item;
    ASSERT_LT(item, base.codes.size());
    const int64_t end = base.positions[item + 1];
    size_t moved = 0;
    while (moved < changes.size() && changes[moved].position != end)
        ++moved;
    ASSERT_LT(moved, changes.size());
    struct {
        int64_t scale, shift;
        bool snaps;
    } const cases[] = {{1, 31, true},     {1, -31, true},     {1, 32, false},     {1, -32, false},
                       {100, 3119, true}, {100, -3119, true}, {100, 3120, false}, {100, -3120, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << k.scale << " shift " << k.shift);
        fakehost::Capture& c = fakehost::capture();
        c.changes = changes;
        for (fakehost::Change& ch : c.changes)
            ch.position *= k.scale;
        c.changes[moved].position += k.shift;
        c.tail = tail * k.scale;
        const HdlcDecoded d = decodeCapture(kModeNrzi0, 9600, 1000000 * k.scale);
        ASSERT_EQ(d.data(), base.data());
        EXPECT_EQ(d.positions[item + 1], end * k.scale + (k.snaps ? k.shift : 0));
    }
}

TEST(HdlcNrzi, StuffedZeroCountsInTheByteEnd) {
    HdlcBits b;
    b.flag().byte(0xFF).flag();
    const linetest::LineChanges line = nrziLine(b.bits);
    const HdlcDecoded d = decodeLine(line, kModeNrzi0);
    ASSERT_GE(d.codes.size(), 3u);
    // The 0xFF byte carries nine cells: its end is 17 bits after the flag starts.
    const int64_t frameStart = 30 * kHdlcT;
    size_t i = 0;
    while (i < d.codes.size() && !(codeKind(d.codes[i]) == 4 && (d.codes[i] & 0xFF) == 0xFF))
        ++i;
    ASSERT_LT(i, d.codes.size());
    EXPECT_EQ(d.positions[i + 1], frameStart + 17 * kHdlcT);
}

TEST(HdlcNrzi, AbortEndsTheBlock) {
    HdlcBits b;
    b.flag().byte(0x03).byte(0x10);
    for (int i = 0; i < 12; ++i)
        b.bits.push_back(1); // an abort: ones without stuffing
    b.bits.push_back(0);
    b.flag().byte(0x05);
    const HdlcDecoded d = decodeLine(nrziLine(b.bits), kModeNrzi0);
    int idleBetween = 0;
    bool seen10 = false;
    for (uint32_t c : d.codes) {
        if (codeKind(c) == 4 && (c & 0xFF) == 0x10)
            seen10 = true;
        else if (seen10 && codeKind(c) == 8)
            ++idleBetween;
        else if (seen10 && codeKind(c) == 4)
            break;
    }
    EXPECT_TRUE(seen10);
    EXPECT_GE(idleBetween, 1);
}

TEST(HdlcNrzi, ZeroBaudIsASettingsErrorNotADivision) {
    HdlcBits b;
    b.flag();
    const HdlcDecoded d = decodeLine(nrziLine(b.bits), kModeNrzi0, 0);
    EXPECT_TRUE(d.codes.empty());
}

// UART N-8-1: start 0, eight data bits first bit first, stop 1; idle high.
TEST(HdlcUart, CharacterAfterAGapGetsAnIdleMarkerAtItsStart) {
    linetest::LineChanges line(1);
    line.hold(30 * kHdlcT);
    const int64_t firstStart = line.now();
    auto character = [&](uint32_t v) {
        const int cells[10] = {0,
                               int(v & 1),
                               int(v >> 1 & 1),
                               int(v >> 2 & 1),
                               int(v >> 3 & 1),
                               int(v >> 4 & 1),
                               int(v >> 5 & 1),
                               int(v >> 6 & 1),
                               int(v >> 7 & 1),
                               1};
        for (int c : cells) {
            line.change(0, c ? 1 : 0, c ? 0 : 1);
            line.hold(kHdlcT);
        }
    };
    character(0x55); // ends the high idle; not received as sent
    line.hold(15 * kHdlcT);
    const int64_t secondStart = line.now();
    character(0x41);
    line.hold(15 * kHdlcT);
    character(0x41);
    line.hold(30 * kHdlcT);
    const HdlcDecoded d = decodeLine(line, kModeUart);
    (void)firstStart;
    std::vector<size_t> data;
    for (size_t i = 0; i < d.codes.size(); ++i)
        if (codeKind(d.codes[i]) == 4)
            data.push_back(i);
    ASSERT_GE(data.size(), 2u);
    const size_t a = data[data.size() - 2];
    EXPECT_EQ(d.codes[a] & 0xFF, 0x82u);
    EXPECT_EQ(codeKind(d.codes[a - 1]), 8u);
    EXPECT_EQ(d.positions[a], secondStart);
    EXPECT_EQ(d.positions[a + 1], secondStart + 10 * kHdlcT);
}

// Levels of half cells into changes after an idle low of 40 bit times.
linetest::LineChanges halfCellLine(const std::vector<int>& halves, int64_t half, int64_t idleAfter) {
    linetest::LineChanges line(0);
    line.hold(40 * 2 * half);
    int64_t gap = 0;
    int level = 0;
    for (int h : halves) {
        if (h != level) {
            line.change(gap, uint64_t(h), uint64_t(h ^ 1));
            gap = 0;
            level = h;
        }
        gap += half;
    }
    line.hold(gap + idleAfter);
    return line;
}

const std::vector<std::pair<uint32_t, uint32_t>> kHdlcFrameRoles = {
    {0xF, 0x7E}, {0xE, 0xFF}, {0xB, 0x3F}, {0x8, 0x7C}, {0x8, 0x1F}, {0x7, 0xA1}, {0x7, 0x52}, {0x3, 0x7E}};

HdlcBits hdlcFrameBits() {
    HdlcBits b;
    b.flag().byte(0xFF).byte(0x3F).byte(0x7C).byte(0x1F).byte(0xA1).byte(0x52).flag();
    return b;
}

// NRZ-Space: the bit is the level; the idle is high.
TEST(HdlcNrzSpace, StuffedFrameBetweenIdlesAndBytesBeforeAFlagDropped) {
    HdlcBits b = hdlcFrameBits();
    std::vector<int> halves(80, 1);
    for (int bit : {0, 1, 0, 1, 1, 0, 0, 1}) // a byte that is no flag: hunted past
        halves.insert(halves.end(), 2, bit);
    for (int bit : b.bits)
        halves.insert(halves.end(), 2, bit);
    halves.insert(halves.end(), 80, 1);
    const HdlcDecoded d = decodeLine(halfCellLine(halves, kHdlcT / 2, 0), kModeNrzSpace);
    EXPECT_EQ(d.data(), kHdlcFrameRoles);
    EXPECT_EQ(codeKind(d.codes.front()), 8u);
    EXPECT_EQ(d.positions.size(), d.codes.size() + 1);
}

// IEEE 802.3: a rising change mid-cell is a 1, a falling one a 0; a 0 and
// ones as the preamble, then the frame from its first 0.
TEST(HdlcManchester, PreambleSyncAndStuffedFrame) {
    HdlcBits b = hdlcFrameBits();
    std::vector<int> bits = {0, 1, 1, 1, 1, 1};
    bits.insert(bits.end(), b.bits.begin(), b.bits.end());
    std::vector<int> halves;
    for (int bit : bits) {
        halves.push_back(bit ? 0 : 1);
        halves.push_back(bit ? 1 : 0);
    }
    const HdlcDecoded d = decodeLine(halfCellLine(halves, kHdlcT / 2, 40 * kHdlcT), kModeManchester);
    EXPECT_EQ(d.data(), kHdlcFrameRoles);
    int syncs = 0;
    for (uint32_t c : d.codes)
        syncs += codeKind(c) == 2;
    EXPECT_EQ(syncs, 1);
    // A reset (an interval of three half cells) closes the block and is
    // followed by a second idle marker at the next change.
    std::vector<int> broken = halves;
    broken.insert(broken.end(), {1, 1, 1, 0, 1});
    const HdlcDecoded r = decodeLine(halfCellLine(broken, kHdlcT / 2, 40 * kHdlcT), kModeManchester);
    ASSERT_GE(r.codes.size(), 2u);
    EXPECT_EQ(codeKind(r.codes[r.codes.size() - 1]), 8u);
    EXPECT_EQ(codeKind(r.codes[r.codes.size() - 2]), 8u);
}

} // namespace
