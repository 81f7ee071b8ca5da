// The change walk and the packet framing over lines built here: one bus
// reset and frame byte-exact (codes and positions as they cross to the
// host), the walk's edge cases as one table, and the refused settings.
#include "UsbLine.h"
#include "engine/plugins/DecodeMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using usbline::Line;
using usbline::UsbRun;

constexpr int64_t kWalkRate = 48000000; // 4 samples a full-speed bit
constexpr int64_t kWalkW = 4;

// The USB token CRC, reflected form, bit by bit.
uint32_t walkCrc5(uint32_t v) {
    uint32_t crc = 0x1F;
    for (int i = 0; i < 11; ++i)
        crc = ((crc ^ (v >> i)) & 1u) ? (crc >> 1) ^ 0x14u : crc >> 1;
    return crc ^ 0x1Fu;
}
std::vector<uint8_t> sofBytes(uint32_t frame) {
    const uint32_t v = frame | walkCrc5(frame) << 11;
    return {uint8_t(v), uint8_t(v >> 8)};
}
std::vector<uint32_t> sofCodes(uint32_t frame) {
    return {usb11::kSync, 0x1006C, 0x20000 + frame, 0x50000 + walkCrc5(frame) + usb11::kCrc5Correct,
            usb11::kEop};
}
std::vector<uint32_t> cat(std::initializer_list<std::vector<uint32_t>> parts) {
    std::vector<uint32_t> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}
bool has(const UsbRun& r, uint32_t code) {
    return std::find(r.codes.begin(), r.codes.end(), code) != r.codes.end();
}

constexpr uint32_t kI = usb11::kIdle, kR = usb11::kReset, kU = usb11::kUnknown;

TEST(UsbWalk, ResetAndFrameByteExact) {
    {
        Line l;
        l.j(40).se0(121).j(40).packet(0x5, sofBytes(5), kWalkW).j(40);
    }
    const UsbRun r = usbline::usbDecode(kWalkRate, usb11::kSpeedFull);
    EXPECT_EQ(r.codes, cat({{kI, kR, kI}, sofCodes(5), {kI}}));
    // SYNC and PID 32 samples each, the frame 11 bits, CRC5 5, EOP to the J;
    // the range ends at the capture's last sample.
    EXPECT_EQ(r.positions, (std::vector<int64_t>{0, 40, 161, 201, 233, 265, 309, 329, 337, 380}));
}

// D+ and D- read from other channels, in one state byte or in two, give the
// same items.
TEST(UsbWalk, LinesOnOtherChannelsGiveTheSameItems) {
    const int pairs[][2] = {{5, 6}, {10, 3}, {2, 12}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(::testing::PrintToString(pair));
        {
            Line l;
            l.j(40).se0(121).j(40).packet(0x5, sofBytes(5), kWalkW).j(40);
            for (fakehost::Change& c : fakehost::capture().changes)
                c.levels = (c.levels & 1u) << pair[0] | (c.levels >> 1 & 1u) << pair[1] | 1u << 1;
        }
        const UsbRun r = usbline::usbDecode(kWalkRate, usb11::kSpeedFull, 0, 0, pair[0], pair[1]);
        EXPECT_EQ(r.codes, cat({{kI, kR, kI}, sofCodes(5), {kI}}));
        EXPECT_EQ(r.positions, (std::vector<int64_t>{0, 40, 161, 201, 233, 265, 309, 329, 337, 380}));
    }
}

// At low speed a handshake's PID lasts to the packet end and the EOP follows.
TEST(UsbWalk, LowSpeedHandshakeByteExact) {
    {
        Line l(true);
        l.j(80).packet(0x2, {}, 8).j(80); // ACK, 8 samples a bit
    }
    const UsbRun r = usbline::usbDecode(12000000, usb11::kSpeedLow);
    EXPECT_EQ(r.codes, (std::vector<uint32_t>{kI, usb11::kSync, 0x100D8, usb11::kEop, kI}));
    EXPECT_EQ(r.positions, (std::vector<int64_t>{0, 80, 144, 208, 224, 311}));
}

struct UsbWalkCase {
    const char* name;
    std::function<void(Line&)> build;
    std::vector<uint32_t> codes; // empty: `check` decides
    std::function<bool(const UsbRun&)> check;
    uint16_t mode = usb11::kSpeedFull;
    bool lowSpeedLine = false; // J is D- high
};

TEST(UsbWalk, EdgeCases) {
    const UsbWalkCase cases[] = {
        {"an SE0 of 2.5 us is no reset",
         [](Line& l) { l.j(40).se0(120).j(40).packet(0x5, sofBytes(5), kWalkW).j(40); },
         cat({{kI}, sofCodes(5), {kI}}), nullptr},
        {"a reset between frames is followed by Idle",
         [](Line& l) {
             l.j(40)
                 .packet(0x5, sofBytes(1), kWalkW)
                 .j(40)
                 .se0(200)
                 .j(40)
                 .packet(0x5, sofBytes(2), kWalkW)
                 .j(40);
         },
         cat({{kI}, sofCodes(1), {kI, kR, kI}, sofCodes(2), {kI}}), nullptr},
        {"resets before the first packet are rebuilt behind Idle",
         [](Line& l) { l.j(40).se0(200).j(40).se0(300).j(40).packet(0x5, sofBytes(3), kWalkW).j(40); },
         cat({{kI, kR, kI, kR, kI}, sofCodes(3), {kI}}), nullptr},
        {"a crossover glitch inside a packet does not end it",
         [](Line& l) {
             l.j(40).packet(0x5, sofBytes(0x2AA), kWalkW).j(40);
             l.glitchAt(5);
         },
         cat({{kI}, sofCodes(0x2AA), {kI}}), nullptr},
        {"stuffed bits inside a frame number",
         [](Line& l) {
             l.j(40).packet(0x5, sofBytes(0x7E), kWalkW).j(40).packet(0x5, sofBytes(0x7FF), kWalkW).j(40);
         },
         cat({{kI}, sofCodes(0x7E), {kI}, sofCodes(0x7FF), {kI}}), nullptr},
        {"a quiet line inside a candidate drops it",
         [](Line& l) {
             l.j(40).k(4).j(4).k(4).j(4).k(300).j(40).packet(0x5, sofBytes(6), kWalkW).j(40);
         },
         cat({{kI}, sofCodes(6), {kI}}), nullptr},
        {"an EOP of one bit time is Unknown",
         [](Line& l) {
             l.j(40).packet(0x5, sofBytes(4), kWalkW, 1).j(40).packet(0x5, sofBytes(5), kWalkW).j(40);
         },
         cat({{kI, kU, kI}, sofCodes(5), {kI}}), nullptr},
        {"an EOP of five bit times is Unknown",
         [](Line& l) {
             l.j(40).packet(0x5, sofBytes(4), kWalkW, 5).j(40).packet(0x5, sofBytes(5), kWalkW).j(40);
         },
         cat({{kI, kU, kI}, sofCodes(5), {kI}}), nullptr},
        {"an EOP of nine bit times still closes the packet",
         [](Line& l) { l.j(40).packet(0x5, sofBytes(4), kWalkW, 9).j(40); }, cat({{kI}, sofCodes(4), {kI}}),
         nullptr},
        {"a capture that ends inside an EOP closes the packet",
         [](Line& l) {
             l.j(40).packet(0x5, sofBytes(9), kWalkW).j(40).packet(0x5, sofBytes(10), kWalkW);
             std::vector<fakehost::Change>& c = fakehost::capture().changes;
             c.pop_back(); // the J after the second EOP
             fakehost::capture().changes = c;
         },
         cat({{kI}, sofCodes(9), {kI}, sofCodes(10)}), nullptr},
        {"a run of eight cells decodes as it stands",
         [](Line& l) {
             l.j(40).packet(0x3, {0xFE, 0x00, 0x00}, kWalkW, 2, false).j(40);
         },
         {},
         [](const UsbRun& r) { return has(r, 0x700FE) && !has(r, kU); }},
        {"a run of nine cells ends the packet",
         [](Line& l) {
             l.j(40).packet(0x3, {0xFE, 0x01, 0x00, 0x00}, kWalkW, 2, false).j(40);
         },
         {},
         [](const UsbRun& r) { return !has(r, 0x700FE) && has(r, 0x10028); }},
        {"auto detect decodes a full-speed frame",
         [](Line& l) { l.j(40).packet(0x5, sofBytes(8), kWalkW).j(40); }, cat({{kI}, sofCodes(8), {kI}}),
         nullptr, usb11::kSpeedAuto},
        {"low speed reads D- as the line", [](Line& l) { l.j(400).packet(0x5, sofBytes(8), 32).j(400); },
         cat({{kI}, sofCodes(8), {kI}}), nullptr, usb11::kSpeedLow, true},
        {"auto detect does not read a low-speed frame",
         [](Line& l) { l.j(400).packet(0x5, sofBytes(8), 32).j(400); },
         {},
         [](const UsbRun& r) { return !has(r, 0x1006C); },
         usb11::kSpeedAuto,
         true},
    };
    for (const UsbWalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Line l(c.lowSpeedLine);
            c.build(l);
        }
        const UsbRun r = usbline::usbDecode(kWalkRate, c.mode);
        if (c.check) {
            EXPECT_TRUE(c.check(r)) << ::testing::PrintToString(r.codes);
        } else {
            EXPECT_EQ(r.codes, c.codes);
        }
        for (size_t i = 1; i < r.positions.size(); ++i)
            ASSERT_LE(r.positions[i - 1], r.positions[i]) << "item " << i;
    }
}

std::vector<std::string>& usbMessages() {
    static std::vector<std::string> texts;
    return texts;
}

// A sample rate of 0, or one whose bit time rounds to no sample, is told to
// the user and decodes nothing.
TEST(UsbWalk, RefusedRatesAreSettingsErrors) {
    vqplugin::setDecodeMessageHook([](const char*, const char* text) { usbMessages().push_back(text); });
    {
        Line l;
        l.j(40).packet(0x5, sofBytes(5), kWalkW).j(40);
    }
    for (const auto& [rate, mode] : {std::pair<int64_t, uint16_t>{0, usb11::kSpeedFull},
                                     {5000000, usb11::kSpeedFull},
                                     {5000000, usb11::kSpeedAuto},
                                     {700000, usb11::kSpeedLow}}) {
        SCOPED_TRACE(rate);
        usbMessages().clear();
        const UsbRun r = usbline::usbDecode(rate, mode);
        EXPECT_EQ(r.count, 0);
        EXPECT_EQ(usbMessages().size(), 1u);
    }
    usbMessages().clear();
    EXPECT_GT(usbline::usbDecode(6000000, usb11::kSpeedLow).count, 0); // 4 samples a low-speed bit
    EXPECT_TRUE(usbMessages().empty());
    vqplugin::setDecodeMessageHook(nullptr);
}

} // namespace

namespace {

// A range without a level change is the single Idle at its start.
TEST(UsbWalk, RangeWithoutChangesIsOneIdle) {
    {
        Line l;
        l.j(500);
    }
    const UsbRun r = usbline::usbDecode(kWalkRate, usb11::kSpeedAuto);
    EXPECT_EQ(r.codes, (std::vector<uint32_t>{kI}));
    EXPECT_EQ(r.positions, (std::vector<int64_t>{0, 499}));
}

// From cursor A to the buffer tail: the frame before the cursor is left out.
TEST(UsbWalk, RangeSelectorsBoundTheDecode) {
    int64_t secondStart = 0;
    {
        Line l;
        l.j(40).packet(0x5, sofBytes(1), kWalkW).j(40);
        secondStart = l.now();
        l.packet(0x5, sofBytes(2), kWalkW).j(40);
    }
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.sampleRate = kWalkRate;
    ctx.roleChannels[1] = 1;
    ctx.settingsFlags = usb11::kSpeedFull;
    ctx.settingWords[usb11::kWordRange] = int32_t(2u << 16); // From cursor A, To the tail
    ctx.PositionTable[VQ_POS_CURSOR_A] = uint64_t(secondStart - 10);
    CVkUsb d;
    const int32_t count = d.analysis(&ctx);
    ASSERT_EQ(count, 7);
    EXPECT_EQ(std::vector<uint32_t>(ctx.resultCodes, ctx.resultCodes + count),
              cat({{kI}, sofCodes(2), {kI}}));
    EXPECT_EQ(ctx.resultPositions[0], secondStart - 10);
    EXPECT_EQ(ctx.resultPositions[1], secondStart);
}

// Stream mode: a fresh decoder fills the host's streams with the items
// Analysis gives.
TEST(UsbWalk, StreamModeGivesTheAnalysisItems) {
    {
        Line l;
        l.j(40).se0(200).j(40).packet(0x5, sofBytes(1), kWalkW).j(40).packet(0x2, {}, kWalkW).j(40);
    }
    const UsbRun analysed = usbline::usbDecode(kWalkRate, usb11::kSpeedFull);
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.sampleRate = kWalkRate;
    ctx.roleChannels[1] = 1;
    ctx.settingsFlags = usb11::kSpeedFull;
    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(vqplugin::initStreams(&table), 1);
    ASSERT_EQ(paDecodeProc<CVkUsb>(&ctx, &table, false), 1);
    std::vector<uint32_t> codes;
    for (int64_t v : host.streams[1])
        codes.push_back(uint32_t(v));
    std::vector<int64_t> positions = host.streams[0];
    // The streams hold the closing Idle at the range end too.
    ASSERT_EQ(codes.size(), analysed.codes.size() + 1);
    codes.pop_back();
    EXPECT_EQ(codes, analysed.codes);
    EXPECT_EQ(positions, analysed.positions);
}

} // namespace

namespace {

// A SETUP's data packet with request decoding on: bmRequestType in three
// items from the byte's first, second and fourth bit, then one item a
// request field, wValue, wIndex and wLength from their low byte's start.
TEST(UsbWalk, StandardRequestByteExact) {
    int64_t s = 0;
    {
        Line l;
        l.j(40).packet(0xD, {0x00, 0x10}, kWalkW).j(40);
        s = l.now();
        l.packet(0x3, {0x80, 0x06, 0x00, 0x01, 0x00, 0x00, 0x12, 0x00, 0xE0, 0xF4}, kWalkW).j(40);
    }
    const UsbRun r = usbline::usbDecode(kWalkRate, usb11::kSpeedFull, 1);
    const std::vector<uint32_t> data = {usb11::kSync, 0x10028,    0x100080,   0x200080,
                                        0x400080,     0x800300,   0x21000100, 0x32000000,
                                        0x04000012,   0x2006F4E0, usb11::kEop};
    ASSERT_EQ(r.codes.size(), 8 + data.size() + 1);
    EXPECT_EQ(std::vector<uint32_t>(r.codes.begin() + 8, r.codes.end() - 1), data);
    const int64_t b = s + 64; // the first data byte
    EXPECT_EQ(std::vector<int64_t>(r.positions.begin() + 8, r.positions.end() - 2),
              (std::vector<int64_t>{s, s + 32, b, b + 4, b + 12, b + 32, b + 64, b + 128, b + 192, b + 256,
                                    b + 320}));
}

} // namespace

namespace {

// Random J, K and SE0 stretches (glitches, long runs, stray EOPs) at every
// speed: the items stay in order inside the range and nothing is committed twice.
TEST(UsbWalk, RandomLinesKeepTheItemsInOrder) {
    std::mt19937 rng(331);
    for (uint16_t mode : {usb11::kSpeedLow, usb11::kSpeedFull, usb11::kSpeedAuto}) {
        SCOPED_TRACE(mode);
        int64_t tail = 0;
        {
            Line l;
            for (int i = 0; i < 20000; ++i) {
                const int64_t d = 1 + int64_t(rng() % (rng() % 8 ? 40 : 400));
                const uint32_t pick = rng() % 16;
                if (pick < 7)
                    l.j(d);
                else if (pick < 14)
                    l.k(d);
                else
                    l.se0(d);
            }
            tail = l.now();
        }
        const UsbRun r = usbline::usbDecode(kWalkRate, mode);
        ASSERT_GT(r.count, 0);
        for (size_t i = 1; i < r.positions.size(); ++i)
            ASSERT_LT(r.positions[i - 1], r.positions[i]) << "item " << i;
        EXPECT_LE(r.positions.back(), tail);
    }
}

} // namespace

namespace {

// A data packet's bytes with their CRC-16 after them, and each byte's last
// cell counted from the SYNC's first, stuffed cells included (SYNC and the
// DATA PID take 16 cells and stuff none).
struct CellEnds {
    std::vector<uint8_t> bytes;
    uint32_t crc = 0;
    std::vector<int64_t> byteEnds;
};

CellEnds withCrcAndCellEnds(const std::vector<uint8_t>& data) {
    CellEnds p;
    p.crc = 0xFFFF;
    for (uint8_t v : data) {
        p.crc ^= v;
        for (int b = 0; b < 8; ++b)
            p.crc = (p.crc & 1u) ? (p.crc >> 1) ^ 0xA001u : p.crc >> 1;
    }
    p.crc ^= 0xFFFFu;
    p.bytes = data;
    p.bytes.push_back(uint8_t(p.crc));
    p.bytes.push_back(uint8_t(p.crc >> 8));
    int64_t cells = 16;
    for (int i = 0, ones = 0; i < int(p.bytes.size()) * 8; ++i) {
        const int bit = (p.bytes[size_t(i / 8)] >> (i % 8)) & 1;
        ++cells;
        if (i % 8 == 7)
            p.byteEnds.push_back(cells);
        ones = bit ? ones + 1 : 0;
        if (ones == 6) {
            ++cells;
            ones = 0;
        }
    }
    return p;
}

// A long data packet (stuffed runs among random bytes) gives each byte at
// its last cell's end, and a pulse shorter than half a bit inside one of
// its runs changes no item.
TEST(UsbWalk, LongDataPacketBytesAtTheirCellEnds) {
    std::mt19937 rng(77);
    std::vector<uint8_t> data(150);
    for (uint8_t& v : data)
        v = rng() % 5 ? uint8_t(rng()) : 0xFF;
    const CellEnds p = withCrcAndCellEnds(data);
    const std::vector<uint8_t>& bytes = p.bytes;
    const std::vector<int64_t>& byteEnds = p.byteEnds;
    const uint32_t crc = p.crc;
    UsbRun runs[2];
    int64_t start = 0;
    for (int pulse = 0; pulse < 2; ++pulse) {
        {
            Line l;
            l.j(40).packet(0xB, bytes, kWalkW).j(40);
            start = l.starts[0];
            if (pulse) {
                // One sample of the other level one cell into a run of three
                // cells or more halfway through the data.
                std::vector<fakehost::Change>& c = fakehost::capture().changes;
                size_t i = c.size() / 2;
                while (c[i + 1].position - c[i].position < 3 * kWalkW)
                    ++i;
                const fakehost::Change at = c[i];
                c.insert(c.begin() + long(i) + 1, {{at.position + kWalkW, at.levels ^ 3u},
                                                   {at.position + kWalkW + 1, at.levels}});
            }
        }
        runs[pulse] = usbline::usbDecode(kWalkRate, usb11::kSpeedFull);
    }
    const UsbRun& r = runs[0];
    ASSERT_EQ(r.codes.size(), 3 + data.size() + 3);
    EXPECT_EQ(r.codes[2], 0x10036u);
    for (size_t i = 0; i < data.size(); ++i) {
        EXPECT_EQ(r.codes[3 + i], usb11::kData + data[i]) << "byte " << i;
        EXPECT_EQ(r.positions[4 + i], start + byteEnds[i] * kWalkW) << "byte " << i;
    }
    EXPECT_EQ(r.codes[3 + data.size()], usb11::kCrc16 + crc + usb11::kCrc16Correct);
    EXPECT_EQ(runs[1].codes, r.codes);
    EXPECT_EQ(runs[1].positions, r.positions);
}

// Long packets thick with stuffed bits, so that a stuffed bit falls at every
// point of the data, also where the data-byte loop starts on its next block
// of changes: each byte keeps its value and its last cell's end.
TEST(UsbWalk, StuffedBitsAnywhereInLongPacketsKeepTheirBytes) {
    for (uint32_t seed = 0; seed < 12; ++seed) {
        std::mt19937 rng(seed);
        std::vector<uint8_t> data(100 + rng() % 60);
        for (uint8_t& v : data)
            v = rng() % 2 ? 0xFF : uint8_t(rng());
        const CellEnds p = withCrcAndCellEnds(data);
        const std::vector<uint8_t>& bytes = p.bytes;
        const std::vector<int64_t>& byteEnds = p.byteEnds;
        const uint32_t crc = p.crc;
        int64_t start = 0;
        {
            Line l;
            l.j(40).packet(0xB, bytes, kWalkW).j(40);
            start = l.starts[0];
        }
        const UsbRun r = usbline::usbDecode(kWalkRate, usb11::kSpeedFull);
        ASSERT_EQ(r.codes.size(), 3 + data.size() + 3) << "seed " << seed;
        for (size_t i = 0; i < data.size(); ++i) {
            ASSERT_EQ(r.codes[3 + i], usb11::kData + data[i]) << "seed " << seed << ", byte " << i;
            ASSERT_EQ(r.positions[4 + i], start + byteEnds[i] * kWalkW) << "seed " << seed << ", byte " << i;
        }
        EXPECT_EQ(r.codes[3 + data.size()], usb11::kCrc16 + crc + usb11::kCrc16Correct) << "seed " << seed;
    }
}

} // namespace

namespace {

// Many copies of one data packet: long enough that the walk drops the
// changes before a packet and the items outgrow their first buffers, and
// each copy still gives the same items at the same offsets from its SYNC.
TEST(UsbWalk, RepeatedPacketsGiveTheSameItemsThroughALongCapture) {
    std::mt19937 rng(5);
    std::vector<uint8_t> bytes(64);
    for (uint8_t& v : bytes)
        v = rng() % 4 ? uint8_t(rng()) : 0xFF;
    constexpr int kCopies = 300;
    {
        Line l;
        l.j(40);
        for (int i = 0; i < kCopies; ++i)
            l.packet(0xB, bytes, kWalkW).j(24);
        ASSERT_GT(fakehost::capture().changes.size(), size_t(3 * 8192));
    }
    const UsbRun r = usbline::usbDecode(kWalkRate, usb11::kSpeedFull);
    // Each group: a SYNC and the items up to the next one.
    std::vector<std::vector<uint32_t>> codes;
    std::vector<std::vector<int64_t>> offsets;
    for (size_t i = 0; i < r.codes.size(); ++i) {
        if (r.codes[i] == usb11::kSync) {
            codes.emplace_back();
            offsets.emplace_back();
        }
        if (codes.empty())
            continue;
        const int64_t sync = r.positions[i - codes.back().size()];
        codes.back().push_back(r.codes[i]);
        offsets.back().push_back(r.positions[i] - sync);
    }
    ASSERT_EQ(codes.size(), size_t(kCopies));
    // SYNC, PID, the bytes (the last two read as the CRC16), EOP, Idle.
    ASSERT_EQ(codes[0].size(), 2 + bytes.size() - 1 + 2);
    for (int i = 1; i + 1 < kCopies; ++i) {
        ASSERT_EQ(codes[size_t(i)], codes[0]) << "copy " << i;
        ASSERT_EQ(offsets[size_t(i)], offsets[0]) << "copy " << i;
    }
}

} // namespace
