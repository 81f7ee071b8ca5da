// The SPI module from hand-made device words: packets and their records,
// the settings blob, set-up and descriptor bytes, the statistics tree with
// its caps, the record filter and the row.
#include "SPIWordsSupport.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolSharedOps.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/spi/SPIOpsRow.h"
#include "engine/pa/protocols/spi/cPASPI_FWData.h"
#include "engine/pa/protocols/spi/cSPIFilter.h"
#include "engine/pa/protocols/spi/cSPIParam.h"
#include "engine/pa/protocols/spi/cSPIStat.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace spitest;

namespace {

// A frame start, the words (SDI, SDO; 10 ticks apart) and, with closed, the
// frame end.
Words frame(std::initializer_list<std::pair<int, int>> words, bool closed = true) {
    // Time words are relative: the start comes 10 ticks in and word i, counted from 0, at 20 + 10
    // * i ticks. The expected times below rest on this, for example tick 100 for the ninth word of
    // tenWords().
    Words w{T(10), start()};
    for (const auto& p : words) {
        w.push_back(T(10));
        w.push_back(W(p.first, p.second));
    }
    // The end comes 5 ticks after the last word, and anything appended counts on from there: after
    // T(1), end() and a one-word frame the time is 26, so a further T(4) puts the next word at
    // tick 30.
    if (closed) {
        w.push_back(T(5));
        w.push_back(end());
    }
    return w;
}
// The left side is taken by value and extended, so neither operand changes. As time words are
// relative, the right side's times move back by the length of the left.
Words operator+(Words a, const Words& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// SDI carries the letters A to J and SDO the digits 0 to 9, so the text part of an expected line
// shows which words a packet took. Ten is two more than the 8 words of an unwrapped row.
Words tenWords() {
    return frame({{0x41, 0x30},
                  {0x42, 0x31},
                  {0x43, 0x32},
                  {0x44, 0x33},
                  {0x45, 0x34},
                  {0x46, 0x35},
                  {0x47, 0x36},
                  {0x48, 0x37},
                  {0x49, 0x38},
                  {0x4A, 0x39}});
}

// At 10 MHz a tick is 100000 ps.
constexpr quint64 kTick = 100000;

// A pair of records, SDI then SDO, bears the time of its first word, not of the event that flushes
// it: ten words without word wrap give pairs at ticks 20 and 100.
TEST(SPIDecoder, PacketsFromHandMadeWords) {
    struct Row {
        const char* name;
        std::function<void(SPISettingsBlob&)> set;
        Words words;
        // In the expected lines d= holds the stored values, after the width mask and any bit
        // reversal, and a= the same bytes as text. 0x20 to 0x7E print as themselves; 0x1F and 0x7F
        // already read as a full stop.
        std::vector<std::string> want;
    } rows[] = {
        {"ten words without word wrap: 8, then 2 flushed by the frame end",
         [](SPISettingsBlob&) {},
         tenWords(),
         {"t=" + std::to_string(20 * kTick) + " SDI d=41 42 43 44 45 46 47 48 a=ABCDEFGH",
          "t=" + std::to_string(20 * kTick) + " SDO d=30 31 32 33 34 35 36 37 a=01234567",
          "t=" + std::to_string(100 * kTick) + " SDI d=49 4A a=IJ",
          "t=" + std::to_string(100 * kTick) + " SDO d=38 39 a=89"}},
        {"the same frame with word wrap: one pair of ten",
         [](SPISettingsBlob& s) { s.wordWrap = 1; },
         tenWords(),
         {"t=" + std::to_string(20 * kTick) + " SDI d=41 42 43 44 45 46 47 48 49 4A a=ABCDEFGHIJ",
          "t=" + std::to_string(20 * kTick) + " SDO d=30 31 32 33 34 35 36 37 38 39 a=0123456789"}},
        {"words before the first frame start are dropped",
         [](SPISettingsBlob&) {},
         Words{T(3), W(0x11, 0x22), T(3), W(0x33, 0x44), T(2), end()} + frame({{0x55, 0x66}}),
         {"t=" + std::to_string(28 * kTick) + " SDI d=55 a=U",
          "t=" + std::to_string(28 * kTick) + " SDO d=66 a=f"}},
        {"a frame end with nothing pending writes nothing; words after a frame end still count",
         [](SPISettingsBlob&) {},
         Words{T(1), end()} + frame({{0x01, 0x02}}) + Words{T(4), W(0x03, 0x04)},
         {"t=" + std::to_string(21 * kTick) + " SDI d=01 a=.",
          "t=" + std::to_string(21 * kTick) + " SDO d=02 a=.",
          "t=" + std::to_string(30 * kTick) + " SDI d=03 a=.",
          "t=" + std::to_string(30 * kTick) + " SDO d=04 a=."}},
        {"an open frame is flushed by the final call",
         [](SPISettingsBlob&) {},
         frame({{0x41, 0x0A}, {0x0A, 0x7F}}, false),
         {"t=" + std::to_string(20 * kTick) + " SDI d=41 0A a=A.",
          "t=" + std::to_string(20 * kTick) + " SDO d=0A 7F a=.."}},
        {"a frame start flushes the pending words; start with valid is the first word",
         [](SPISettingsBlob& s) { s.wordWrap = 1; },
         frame({{0x31, 0x32}}, false) + Words{T(10), W(0x33, 0x34, kStart | kValid), T(5), end()},
         {"t=" + std::to_string(20 * kTick) + " SDI d=31 a=1",
          "t=" + std::to_string(20 * kTick) + " SDO d=32 a=2",
          "t=" + std::to_string(30 * kTick) + " SDI d=33 a=3",
          "t=" + std::to_string(30 * kTick) + " SDO d=34 a=4"}},
        {"ASCII: 0x41 0x0A 0x7F reads A and two full stops",
         [](SPISettingsBlob&) {},
         frame({{0x41, 0x20}, {0x0A, 0x7E}, {0x7F, 0x1F}}),
         {"t=" + std::to_string(20 * kTick) + " SDI d=41 0A 7F a=A..",
          "t=" + std::to_string(20 * kTick) + " SDO d=20 7E 1F a= ~."}},
        {"8 bits LSB first: 0x01 shows as 0x80",
         [](SPISettingsBlob& s) { s.bitOrder = 1; },
         frame({{0x01, 0x82}}),
         {"t=" + std::to_string(20 * kTick) + " SDI d=80 a=.",
          "t=" + std::to_string(20 * kTick) + " SDO d=41 a=A"}},
        {"4 bits: 0x5AB3 stores SDI 0x03 and SDO 0x0A",
         [](SPISettingsBlob& s) { s.dataBits = 4; },
         frame({{0xB3, 0x5A}}),
         {"t=" + std::to_string(20 * kTick) + " SDI d=03 a=.",
          "t=" + std::to_string(20 * kTick) + " SDO d=0A a=."}},
        {"5 bits LSB first turn round within the word: 0x13 reads 0x19, 0x01 reads 0x10",
         [](SPISettingsBlob& s) {
             // The bits above the width go before the turn: 0xF3 cut to 5 bits is 0x13, 10011,
             // which turns into 11001, 0x19. Turning all 8 bits first and cutting afterwards would
             // give 0x0F.
             s.dataBits = 5;
             s.bitOrder = 1;
         },
         frame({{0xF3, 0x01}}),
         {"t=" + std::to_string(20 * kTick) + " SDI d=19 a=.",
          "t=" + std::to_string(20 * kTick) + " SDO d=10 a=."}},
        {"a stored width past 8 reads as 8, one below 4 as 4",
         [](SPISettingsBlob& s) { s.dataBits = 40; },
         frame({{0xFF, 0xEE}}),
         {"t=" + std::to_string(20 * kTick) + " SDI d=FF a=.",
          "t=" + std::to_string(20 * kTick) + " SDO d=EE a=."}},
        {"a width below 4 reads as 4",
         [](SPISettingsBlob& s) { s.dataBits = -3; },
         frame({{0xFF, 0xEE}}),
         {"t=" + std::to_string(20 * kTick) + " SDI d=0F a=.",
          "t=" + std::to_string(20 * kTick) + " SDO d=0E a=."}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new instance for each row, because the decoder remembers that a frame has started.
        // With a shared one, the row whose words come before the first frame start would find them
        // accepted.
        PAProtocolInstance instance;
        createSPI(instance);
        r.set(settingsOf(instance));
        EXPECT_EQ(r.want, decodeText(instance, r.words));
    }
}

TEST(SPIDecoder, PacketsSplitAcrossChunksAndAFullFrame) {
    // 1025 words in one frame with word wrap: 1024, then 1, whatever the chunks.
    Words w{T(1), start()};
    // Word i lies at tick 2 + i. The SDI value is i cut to 8 bits, so it falls from 0xFF back to
    // 0x00 at word 256, which the byte checks below use to prove the position.
    for (int i = 0; i < 1025; ++i) {
        w.push_back(T(1));
        w.push_back(W(i, 255 - i));
    }
    w.push_back(end());
    // The stream is 2053 device words long, so both sizes cut through the frame. The pending words
    // and the running time have to survive from one call to the next for the two runs to agree.
    for (size_t chunk : {size_t(3), size_t(2048)}) {
        PAProtocolInstance instance;
        createSPI(instance);
        settingsOf(instance).wordWrap = 1;
        PARecordList list;
        EXPECT_EQ(0, decodeInto(instance, w, list, chunk));
        // Two pairs, at 0/1 and 2/3. This has to be an ASSERT, since the lines below index the
        // list up to 2.
        ASSERT_EQ(4u, list.size()) << chunk;
        int n = 0;
        QByteArray keep;
        // Byte 0 of the cell is the element size, 1, and the data follow, so word i is at d[i +
        // 1]. A full packet of 1024 words thus takes 1025 bytes, and the single word left over
        // takes 2.
        const uchar* d = list.at(0)->cells.bytesOf(kSPICellData, &n, &keep);
        ASSERT_EQ(1025, n);
        EXPECT_EQ(1, d[0]);
        EXPECT_EQ(0xFF, d[256]);
        EXPECT_EQ(0x00, d[257]);
        list.at(2)->cells.bytesOf(kSPICellData, &n, &keep);
        EXPECT_EQ(2, n);
        // The first pair starts with word 0 at tick 2, the second with word 1024 at tick 1026.
        EXPECT_EQ(quint64(2) * kTick, list.at(0)->timestamp);
        EXPECT_EQ(quint64(1026) * kTick, list.at(2)->timestamp);
        EXPECT_EQ(15, list.at(0)->kind);
    }
}

// The reversal stays inside the given width, so bit 0 moves to bit width - 1: 0x01 becomes 0x80 in
// 8 bits but 0x08 in 4.
TEST(SPIDecoder, ReverseBitsWithinTheWidth) {
    struct {
        int value, bits, want;
    } rows[] = {{0x01, 8, 0x80}, {0x01, 4, 0x08}, {0x13, 5, 0x19},
                {0x3C, 6, 0x0F}, {0x7E, 7, 0x3F}, {0xA5, 8, 0xA5}};
    // Two more worked values: 0x3C in 6 bits is 111100 and turns into 001111, 0x0F; 0xA5 is
    // 10100101, the same from both ends, and must come back unchanged.
    for (const auto& r : rows)
        EXPECT_EQ(r.want, cPASPI_FWData::reverseBits(quint8(r.value), r.bits)) << r.value << " " << r.bits;
}

using pamodulekit::sparseBytes;

// Builds the set-up bytes for the instance's present settings and hands them back as a vector, so
// the rows can compare whole images and need not care about the raw buffer.
std::vector<quint8> setupOf(PAProtocolInstance& instance) {
    void* out = nullptr;
    const int n = spiBuildDeviceConfig(&instance, &out);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function that returns one.
    EXPECT_EQ(kSPIDeviceConfigSize, n);
    std::vector<quint8> v(static_cast<quint8*>(out), static_cast<quint8*>(out) + n);
    // The builder leaves the array to its caller, who frees it here. The cast matters: delete[] on
    // a void pointer is undefined.
    delete[] static_cast<quint8*>(out);
    return v;
}

// Bytes 0 to 7 are four 16-bit masks, low byte first, for clock, chip select, SDI and SDO, each
// with the bit of its channel set. By default these are channels 0 to 3, hence 1, 2, 4 and 8.
// Bytes 111 to 113 hold the idle time, 114 the width and 135 one bit chosen by modeBit.
TEST(SPIParam, SetupBytes) {
    const int N = kSPIDeviceConfigSize;
    struct Row {
        const char* name;
        std::function<void(SPISettingsBlob&)> set;
        std::vector<quint8> bytes;
    } rows[] = {
        {"defaults: idle 50 ns", [](SPISettingsBlob&) {},
         sparseBytes(
             N, {{0, 0x01}, {2, 0x02}, {4, 0x04}, {6, 0x08}, {109, 0x20}, {111, 50}, {114, 8}, {135, 0x08}})},
        {"CS active high, falling edge, no idle time, 5 bits, channels 15 4 9 12",
         [](SPISettingsBlob& s) {
             // Channel 15 is mask 0x8000 and so shows as 0x80 in the high byte 1; channel 9 is
             // 0x0200, seen as 0x02 in byte 5. In byte 109 the clock edge is bit 6 and the
             // polarity bit 7, together 0xC0; 0x20 is missing because there is no idle time.
             s.csPolarity = 1;
             s.clockEdge = 1;
             s.idleTime = 0;
             s.dataBits = 5;
             s.clkChannel = 15;
             s.csChannel = 4;
             s.sdiChannel = 9;
             s.sdoChannel = 12;
         },
         sparseBytes(N, {{1, 0x80}, {2, 0x10}, {5, 0x02}, {7, 0x10}, {109, 0xC0}, {114, 5}, {135, 0x08}})},
        {"bit order is no set-up byte; nibbles 5 and 6 (high bits dropped)",
         [](SPISettingsBlob& s) {
             // Three bits of each value are kept: 13 is 1101, which leaves 101, 5, and 6 stays 6.
             // The two share byte 110 as 0x56.
             s.bitOrder = 1;
             s.setupNibbleHigh = 13;
             s.setupNibbleLow = 6;
         },
         sparseBytes(N, {{0, 0x01},
                         {2, 0x02},
                         {4, 0x04},
                         {6, 0x08},
                         {109, 0x20},
                         {110, 0x56},
                         {111, 50},
                         {114, 8},
                         {135, 0x08}})},
        {"idle time fills its 18 bits", [](SPISettingsBlob& s) { s.idleTime = 0x3FFFF; },
         sparseBytes(N, {{0, 0x01},
                         {2, 0x02},
                         {4, 0x04},
                         {6, 0x08},
                         {109, 0x20},
                         {111, 0xFF},
                         {112, 0xFF},
                         {113, 0x03},
                         {114, 8},
                         {135, 0x08}})},
        {"an idle time past its field saturates, never wraps to its low bits",
         [](SPISettingsBlob& s) { s.idleTime = 0x40000; },
         sparseBytes(N, {{0, 0x01},
                         {2, 0x02},
                         {4, 0x04},
                         {6, 0x08},
                         {109, 0x20},
                         {111, 0xFF},
                         {112, 0xFF},
                         {113, 0x03},
                         {114, 8},
                         {135, 0x08}})},
        {"a negative idle time is none", [](SPISettingsBlob& s) { s.idleTime = -7; },
         sparseBytes(N, {{0, 0x01}, {2, 0x02}, {4, 0x04}, {6, 0x08}, {114, 8}, {135, 0x08}})},
        {"channels outside 0-15 give empty masks; bounded width and mode bit; polarity 2 drops past bit 7",
         [](SPISettingsBlob& s) {
             // Clock, chip select and SDI lie outside the range and leave bytes 0 to 5 zero, while
             // SDO on channel 0 gives 0x01 in byte 6. In byte 109 the polarity 2, shifted by 7,
             // falls out of the byte; the edge value, shifted by 6, fills bits 6 and 7, which with
             // the idle bit 0x20 makes 0xE0.
             s.clkChannel = 16;
             s.csChannel = -1;
             s.sdiChannel = 1000;
             s.sdoChannel = 0;
             s.dataBits = 63;
             s.modeBit = 40;
             s.csPolarity = 2;
             s.clockEdge = 0x7FFFFFFF;
         },
         sparseBytes(N, {{6, 0x01}, {109, 0xE0}, {111, 50}, {114, 8}, {135, 0x08}})},
        {"mode bit 7", [](SPISettingsBlob& s) { s.modeBit = 7; },
         sparseBytes(
             N, {{0, 0x01}, {2, 0x02}, {4, 0x04}, {6, 0x08}, {109, 0x20}, {111, 50}, {114, 8}, {135, 0x80}})},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PAProtocolInstance instance;
        createSPI(instance);
        r.set(settingsOf(instance));
        // The whole image is compared, so a stray value at an offset the row does not list fails
        // as well.
        EXPECT_EQ(r.bytes, setupOf(instance));
    }
}

// Checks the stored form byte by byte, since saved blobs depend on these offsets, then carries a
// changed blob into a second instance and resets that one with null.
TEST(SPIParam, DefaultsBlobAndReload) {
    PAProtocolInstance instance;
    EXPECT_EQ(1, spiCreateInstance(&instance, kSPIProtocolCode));
    quint8 blob[192];
    // The return value is the number of bytes written, which equals the blob's size, also found in
    // its byte 0. Numbers are low byte first: 0x40, 0x06 at 10 is 0x0640, 1600.
    ASSERT_EQ(192, protocolGetParamBlob(&instance, blob, sizeof blob));
    // 10 MHz is 0x989680; the channel mask 0x1FF.
    const std::vector<quint8> want =
        sparseBytes(192, {{0, 192},   {4, 101}, {9, 17},    {10, 0x40}, {11, 0x06}, {16, 0x80}, {17, 0x96},
                          {18, 0x98}, {28, 1},  {30, 0xFF}, {31, 0x01}, {64, 0x24}, {65, 0x08}, {66, 120},
                          {120, 3},   {128, 1}, {132, 2},   {136, 3},   {164, 8},   {176, 50},  {180, 2}});
    EXPECT_EQ(want, std::vector<quint8>(blob, blob + sizeof blob));
    EXPECT_EQ(5, instance.mainColumns->count());
    // The order array starts with its length, 5, followed by the column indexes 0 to 4. That is
    // why six ints are read for five columns, and why the pointer has to be checked first.
    ASSERT_TRUE(instance.mainColumnOrder);
    EXPECT_EQ(std::vector<int>({5, 0, 1, 2, 3, 4}),
              std::vector<int>(instance.mainColumnOrder, instance.mainColumnOrder + 6));

    // A stored blob is taken whole, its out-of-range fields as they are;
    // null brings the defaults back and keeps the protocol code.
    settingsOf(instance).dataBits = 99;
    settingsOf(instance).wordWrap = 1;
    // The copy is taken after the edits, so it carries the width 99 and the word wrap into the
    // other instance.
    quint8 changed[192];
    protocolGetParamBlob(&instance, changed, sizeof changed);
    PAProtocolInstance other;
    spiCreateInstance(&other, kSPIProtocolCode);
    ASSERT_TRUE(protocolSetParamBlob(&other, changed));
    EXPECT_EQ(99, settingsOf(other).dataBits);
    EXPECT_EQ(1, settingsOf(other).wordWrap);
    ASSERT_TRUE(protocolSetParamBlob(&other, nullptr));
    quint8 again[192];
    protocolGetParamBlob(&other, again, sizeof again);
    // Equality over all 192 bytes shows that null leaves nothing behind of the 99 or the word wrap
    // loaded just before.
    EXPECT_EQ(0, std::memcmp(blob, again, sizeof blob));
}

// Compares the complete descriptor. Unlike the set-up bytes, which leave out the bit order, its
// flags have to change with polarity, edge and bit order; the idle time plays no part in the rows.
TEST(SPIParam, DecodeDescriptor) {
    struct Row {
        const char* name;
        std::function<void(SPISettingsBlob&)> set;
        quint8 bits;   // byte 5: dataBits - 4
        quint16 flags; // at 130
        // Channel numbers in the order chip select, SDI, SDO, clock, which is not the order of the
        // settings. The defaults 0, 1, 2, 3 for clock, chip select, SDI and SDO therefore read 1,
        // 2, 3, 0.
        std::vector<quint16> roles;
    } rows[] = {
        {"defaults", [](SPISettingsBlob&) {}, 4, 0x943, {1, 2, 3, 0}},
        {"CS active high, falling edge, LSB first, 4 bits, channels moved",
         [](SPISettingsBlob& s) {
             s.csPolarity = 1;
             s.clockEdge = 1;
             s.bitOrder = 1;
             s.dataBits = 4;
             s.clkChannel = 7;
             s.csChannel = 6;
             s.sdiChannel = 5;
             s.sdoChannel = 4;
         },
         0,
         0x90D,
         {6, 5, 4, 7}},
        {"a stored width of 2 reads as 4",
         [](SPISettingsBlob& s) { s.dataBits = 2; },
         0,
         0x943,
         {1, 2, 3, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PAProtocolInstance instance;
        createSPI(instance);
        r.set(settingsOf(instance));
        quint8 d[kSPIDescriptorSize];
        // The filler is non-zero so that a byte the function fails to write, even one expected to
        // be 0, shows up in the comparison.
        std::memset(d, 0xEE, sizeof d);
        char name[8] = {};
        // The name is written into the caller's own buffer, reached through slot 0. The parameter
        // is typed int**, hence the cast at the call.
        char* nameSlots[2] = {name, nullptr};
        ASSERT_EQ(1, protocolGetLADecodeSettings(&instance, d, sizeof d, reinterpret_cast<int**>(nameSlots),
                                                 nullptr));
        EXPECT_STREQ("SPI", name);
        std::vector<quint8> want = sparseBytes(kSPIDescriptorSize, {{0, 1},
                                                                    {2, 0x53},
                                                                    {5, quint8(r.bits | 0x60)},
                                                                    {7, 0x02},
                                                                    {9, 0x08},
                                                                    {10, 0x80},
                                                                    {129, 1},
                                                                    {130, quint8(r.flags)},
                                                                    {131, quint8(r.flags >> 8)},
                                                                    {388, 4}});
        // Roles take two bytes each from offset 132. Channel numbers fit the low byte, and the
        // high bytes stay at the zero that sparseBytes gave them.
        for (size_t i = 0; i < r.roles.size(); ++i)
            want[132 + 2 * i] = quint8(r.roles[i]);
        EXPECT_EQ(want, std::vector<quint8>(d, d + sizeof d));
    }
    // Too small a buffer: nothing copied, the name still given.
    PAProtocolInstance instance;
    createSPI(instance);
    // One byte short is the tightest case: the size check must reject it before any copying
    // starts.
    quint8 small[kSPIDescriptorSize - 1];
    std::memset(small, 0xEE, sizeof small);
    char name[8] = {};
    char* nameSlots[1] = {name};
    EXPECT_EQ(0, protocolGetLADecodeSettings(&instance, small, sizeof small,
                                             reinterpret_cast<int**>(nameSlots), nullptr));
    EXPECT_STREQ("SPI", name);
    // The filler must be intact to the last byte, which rules out a copy cut to the buffer's
    // length.
    for (quint8 b : small)
        ASSERT_EQ(0xEE, b);
}

using pamodulekit::statTree;

// Lines read n= for occurrences, b= for words (-1 on a value item), k= for the value and r= for
// record numbers. Value items appear in order of first arrival, not sorted: 01 comes after 4A.
TEST(SPIStat, TreeCountsReceivedValues) {
    PAProtocolInstance instance;
    createSPI(instance);
    EXPECT_EQ(std::vector<std::string>({"SDI 2/0 n=0 b=0 k=0 r=", "SDO 3/0 n=0 b=0 k=0 r="}),
              statTree(instance));

    // LSB first: the records show 0x80, the statistics the received 0x01.
    settingsOf(instance).bitOrder = 1;
    // Without word wrap the first frame gives pairs of 8 and 2 words and the second a pair of 2,
    // so six records. Both channels note a pair by the number of its SDI record, hence 0 2 4 under
    // SDO too. The value 30 occurs twice in the last packet and lists 4 twice.
    PARecordList list;
    decodeInto(instance, tenWords() + frame({{0x41, 0x30}, {0x01, 0x30}}), list);
    ASSERT_EQ(6u, list.size());
    const std::vector<std::string> want = {
        "SDI 2/0 n=3 b=12 k=0 r= 0 2 4",     "  Data: 41 1/0 n=2 b=-1 k=65 r= 0 4",
        "  Data: 42 1/0 n=1 b=-1 k=66 r= 0", "  Data: 43 1/0 n=1 b=-1 k=67 r= 0",
        "  Data: 44 1/0 n=1 b=-1 k=68 r= 0", "  Data: 45 1/0 n=1 b=-1 k=69 r= 0",
        "  Data: 46 1/0 n=1 b=-1 k=70 r= 0", "  Data: 47 1/0 n=1 b=-1 k=71 r= 0",
        "  Data: 48 1/0 n=1 b=-1 k=72 r= 0", "  Data: 49 1/0 n=1 b=-1 k=73 r= 2",
        "  Data: 4A 1/0 n=1 b=-1 k=74 r= 2", "  Data: 01 1/0 n=1 b=-1 k=1 r= 4",
        "SDO 3/0 n=3 b=12 k=0 r= 0 2 4",     "  Data: 30 1/0 n=3 b=-1 k=48 r= 0 4 4",
        "  Data: 31 1/0 n=1 b=-1 k=49 r= 0", "  Data: 32 1/0 n=1 b=-1 k=50 r= 0",
        "  Data: 33 1/0 n=1 b=-1 k=51 r= 0", "  Data: 34 1/0 n=1 b=-1 k=52 r= 0",
        "  Data: 35 1/0 n=1 b=-1 k=53 r= 0", "  Data: 36 1/0 n=1 b=-1 k=54 r= 0",
        "  Data: 37 1/0 n=1 b=-1 k=55 r= 0", "  Data: 38 1/0 n=1 b=-1 k=56 r= 2",
        "  Data: 39 1/0 n=1 b=-1 k=57 r= 2",
    };
    EXPECT_EQ(want, statTree(instance));
    // Record 4 is the second frame's SDI packet. Behind the size byte at 0, offset 2 is its second
    // word, received as 0x01 and stored turned round.
    EXPECT_EQ(0x80, uchar(list.at(4)->cells.value(kSPICellData).toByteArray().at(2)));
    auto* stat = static_cast<cSPIStat*>(instance.stat);
    // These are distinct values: SDI has ten letters and 0x01, while on SDO the second frame
    // brings nothing but repeats of 0x30.
    EXPECT_EQ(11, stat->valueCount(0));
    EXPECT_EQ(10, stat->valueCount(1));

    // A reset rebuilds the two empty channel items.
    protocolResetInstance(&instance);
    EXPECT_EQ(std::vector<std::string>({"SDI 2/0 n=0 b=0 k=0 r=", "SDO 3/0 n=0 b=0 k=0 r="}),
              statTree(instance));
    // The pointer fetched before the reset is used again here, so a reset has to empty the
    // statistics object in place and not replace it.
    EXPECT_EQ(0, stat->valueCount(0));
}

// The caps differ in what they stop: the word total and a value's record list are limited, whereas
// the occurrence counts run on past the length of that list.
TEST(SPIStat, CountsStopAtTheirCaps) {
    PAProtocolInstance instance;
    createSPI(instance);
    settingsOf(instance).wordWrap = 1;
    // Nearly the word cap on SDI already: it fills up and stays there.
    QList<PTC_STAT>* items = instance.stat->currentTree();
    (*items)[0].bytes = cSPIStat::kWordCap - 3;
    // One value in more words than a record list holds, 1024 a packet.
    const int packets = cSPIStat::kRowCap / 1024 + 2;
    Words w;
    w.reserve(size_t(packets) * 1026 + 2);
    // No time words and no frame ends: the next start flushes the packet before it, and the last
    // one is written by the end of decoding at the latest. With word wrap on, 1024 words still fit
    // one packet, so the number of pairs equals the number of starts.
    for (int p = 0; p < packets; ++p) {
        w.push_back(start());
        w.insert(w.end(), 1024, W(0x5A, 0x00));
    }
    PARecordList list;
    decodeInto(instance, w, list, 1 << 16);
    EXPECT_EQ(quint64(packets) * 2, list.size());
    items = instance.stat->currentTree();
    const PTC_STAT& sdi = items->at(0);
    // Three words were left below the cap and 1024 arrive with the first packet, so the sum has to
    // stop at the cap exactly and neither pass it nor refuse the packet.
    EXPECT_EQ(cSPIStat::kWordCap, sdi.bytes);
    EXPECT_EQ(packets, sdi.count);
    EXPECT_EQ(packets, sdi.records.size());
    const PTC_STAT& value = sdi.children->at(0);
    // packets * 1024 is at least 1024 above kRowCap, so the count must exceed the list's length
    // while the list keeps exactly kRowCap entries.
    EXPECT_EQ(packets * 1024, value.count);
    EXPECT_EQ(cSPIStat::kRowCap, value.records.size());
    // SDO started from zero and shows the plain sum, so one channel reaching its cap does not hold
    // back the other.
    EXPECT_EQ(packets * 1024, items->at(1).bytes);
}

// A pattern applies to the records of its own channel. Record 1 is there to prove it: it is SDO
// and holds 0x41, yet the SDI rows for 41 must leave it visible.
TEST(SPIFilter, HidesByChannelAndPattern) {
    PAProtocolInstance instance;
    createSPI(instance);
    PARecordList list;
    // Records: 0 SDI {41 42}, 1 SDO {00 41}, 2 SDI {43}, 3 SDO {01}.
    decodeInto(instance, frame({{0x41, 0x00}, {0x42, 0x41}}) + frame({{0x43, 0x01}}), list);
    ASSERT_EQ(4u, list.size());
    struct Row {
        const char* name;
        std::function<void(SPIFilterBlob&)> set;
        // One flag per record, true when it stays visible. Rows that do not touch header.enable
        // rely on the helper switching the filter on before it calls set.
        std::vector<bool> keep;
    } rows[] = {
        {"off keeps all, whatever it holds",
         [](SPIFilterBlob& f) {
             f.header.enable = 0;
             f.hideChannel = 1;
         },
         {true, true, true, true}},
        {"enabled with nothing set keeps all", [](SPIFilterBlob&) {}, {true, true, true, true}},
        {"channel 1 hides the SDI records",
         [](SPIFilterBlob& f) { f.hideChannel = 1; },
         {false, true, false, true}},
        {"channel 2 hides the SDO records",
         [](SPIFilterBlob& f) { f.hideChannel = 2; },
         {true, false, true, false}},
        {"SDI pattern 41 hides SDI records holding it",
         [](SPIFilterBlob& f) {
             f.sdiOn = 1;
             f.sdiValues[0] = 0x41;
             f.sdiCount = 1;
         },
         {false, true, true, true}},
        {"the same with Not hides SDI records without it",
         [](SPIFilterBlob& f) {
             // Record 0 holds 0x41 and stays, record 2 holds just 0x43 and goes. The SDO records
             // lie outside the SDI pattern, so Not does not hide them for lacking the value.
             f.sdiOn = 1;
             f.sdiNot = 1;
             f.sdiValues[0] = 0x41;
             f.sdiCount = 1;
         },
         {true, true, false, true}},
        {"a pattern of several values, on SDO",
         [](SPIFilterBlob& f) {
             // One hit is enough: record 3 holds 0x01 but not 0x07 and is hidden all the same.
             f.sdoOn = 1;
             f.sdoValues[0] = 0x07;
             f.sdoValues[1] = 0x01;
             f.sdoCount = 2;
         },
         {true, true, true, false}},
        {"the element-size byte 1 is no data byte",
         [](SPIFilterBlob& f) {
             // Each data cell begins with the size byte 1, so a search from offset 0 would hide
             // all four records. Record 3 goes because 0x01 is its real data.
             f.sdoOn = 1;
             f.sdoValues[0] = 1;
             f.sdoCount = 1;
             f.sdiOn = 1;
             f.sdiValues[0] = 1;
             f.sdiCount = 1;
         },
         {true, true, true, false}},
        {"values past the count are not compared",
         [](SPIFilterBlob& f) {
             // Record 2 does hold 0x43, but that value sits at index 1 with a count of 1. The
             // compared value at index 0 matches neither SDI record.
             f.sdiOn = 1;
             f.sdiValues[1] = 0x43;
             f.sdiCount = 1;
         },
         {true, true, true, true}},
        {"a stored count past 128 reads as 128, a negative one as none",
         [](SPIFilterBlob& f) {
             // Index 127 is the last slot of the 128, so record 2 is hidden only if the count is
             // cut to 128 and not to less. With the negative SDO count, 0x01 is not looked at and
             // record 3 stays.
             f.sdiOn = 1;
             f.sdiValues[127] = 0x43;
             f.sdiCount = 100000;
             f.sdoOn = 1;
             f.sdoValues[0] = 0x01;
             f.sdoCount = -5;
         },
         {true, true, false, true}},
        {"an off pattern with Not keeps all",
         [](SPIFilterBlob& f) {
             f.sdiNot = 1;
             f.sdiValues[0] = 0x41;
             f.sdiCount = 1;
         },
         {true, true, true, true}},
    };
    auto* filter = static_cast<cSPIFilter*>(instance.filter);
    // The records are decoded once and stay as they are; the rows change nothing but the filter
    // blob, so visibility must follow from the current blob alone.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.keep, pamodulekit::keptRecords<SPIFilterBlob>(instance, 4, r.set));
    }
    // A null blob empties the filter: 1084 bytes, off.
    ASSERT_TRUE(protocolSetFilterBlob(&instance, nullptr, 0));
    // The first bytes hold the blob's own size, low byte first: 0x043C is 1084. Even the emptied
    // filter keeps it; the rest is zero.
    quint8 out[1084];
    ASSERT_EQ(1084, protocolGetFilterBlob(&instance, out, sizeof out, 0));
    EXPECT_EQ(sparseBytes(1084, {{0, 0x3C}, {1, 0x04}}), std::vector<quint8>(out, out + sizeof out));
    EXPECT_FALSE(filter->isEnabled());
}

// Record types are 0 for SDI and 1 for SDO, and a number past them gives an empty name, not an
// error. The code 101 is also what the settings blob stores at byte 4.
TEST(SPIRow, TypeNamesAndSlots) {
    const PAProtocolOps row = spiOpsRow();
    EXPECT_EQ(101, row.ProtocolCode);
    PAProtocolInstance instance;
    createSPI(instance);
    EXPECT_EQ(QStringLiteral("SDI"), row.GetRecordTypeName(&instance, 0));
    EXPECT_EQ(QStringLiteral("SDO"), row.GetRecordTypeName(&instance, 1));
    EXPECT_TRUE(row.GetRecordTypeName(&instance, 2).isEmpty());
    // Comparing addresses shows that these slots hold the shared functions themselves and no SPI
    // wrapper around them.
    EXPECT_EQ(&protocolGetStatList, row.GetStatList);
    EXPECT_EQ(&protocolSetFilterBlob, row.SetFilterBlob);
    EXPECT_EQ(&protocolGetLADecodeSettings, row.GetLADecodeSettings);
    // These two slots are empty, so a caller has to test them before the call.
    EXPECT_FALSE(row.GetRecordDetail);
    EXPECT_FALSE(row.AttachGraph);
    // A chunk of fewer than 4 bytes decodes nothing.
    const quint32 w = W(1, 2);
    EXPECT_EQ(0, spiProcessData(&instance, &w, 3, 3));
}

} // namespace
