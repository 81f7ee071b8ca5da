// The DisplayPort AUX module: the settings blob, set-up and descriptor bytes,
// the decoder on hand-made words (requests, replies, wake pairs, HPD events,
// the row queue and the EDID collectors), the row, and the simulated
// instrument's AUX channel through the read queue.
#include "../SimBusKit.h"
#include "DPAUXWordsSupport.h"

#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/dpaux/DPAUXOpsRow.h"
#include "engine/pa/protocols/dpaux/cDP_AUXFilter.h"
#include "engine/pa/protocols/dpaux/cDP_AUXParam.h"
#include "engine/pa/protocols/dpaux/cPADP_AUX_FWData.h"
#include "tests/common/TestSupport.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

using namespace dpauxtest;

namespace {

// Builds an expected blob from the offsets that matter. Offsets not named must be zero, so a stray
// byte anywhere in the compared block fails the test.
QByteArray bytes(int size, std::initializer_list<std::pair<int, int>> set) {
    QByteArray a(size, '\0');
    for (const auto& p : set)
        a[p.first] = char(p.second);
    return a;
}

// Two upper-case digits and a space per byte, the trailing space included, which is how the data
// cell shows them. Masking keeps a value to two digits, so the four-byte buffer has room for them,
// the space and the terminator.
std::string hexRun(const std::vector<int>& v) {
    std::string s;
    char b[4];
    for (int x : v) {
        std::snprintf(b, sizeof b, "%02X ", unsigned(x & 0xFF));
        s += b;
    }
    return s;
}

// Values wrap after FFh; seqBytes(1, 16) gives 01h to 10h.
std::vector<int> seqBytes(int first, int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back((first + i) & 0xFF);
    return v;
}

// n bytes of 00h and F5h, then eight others.
std::vector<int> filler(int n) {
    // For 48 bytes this is 40 of the alternating pattern and then eight of 11h. The first byte is
    // 00h, so a length that is not taken as filler shows up as an I2C write. An n below 8 would
    // still give eight bytes.
    std::vector<int> v;
    for (int i = 0; i < n - 8; ++i)
        v.push_back(i & 1 ? 0xF5 : 0x00);
    for (int i = 0; i < 8; ++i)
        v.push_back(0x11);
    return v;
}

// Drops the command byte, which the rows show as a name and not in the data cell. The vector must
// not be empty.
std::vector<int> afterFirst(const std::vector<int>& v) {
    return std::vector<int>(v.begin() + 1, v.end());
}

TEST(DPAUXParam, SetUpAndDescriptorBytes) {
    // Bytes shared by the AUX and HPD descriptors. The lambda below works on a copy and sets the
    // channel at offset 132 and, for HPD, the byte at offset 2.
    const QByteArray auxDescriptor = bytes(390, {{0, 1},
                                                 {3, 0x02},
                                                 {4, 0x13},
                                                 {5, 0x10},
                                                 {6, 0x32},
                                                 {7, 0x54},
                                                 {10, 0x40},
                                                 {11, 0x66},
                                                 {12, 0x02},
                                                 {129, 1},
                                                 {130, 1},
                                                 {388, 1}});
    auto descriptor = [&](int channel, bool hpd) {
        QByteArray d = auxDescriptor;
        d[132] = char(channel);
        if (hpd)
            d[2] = 0x10;
        return d;
    };
    // Offsets 109 to 114 hold three little-endian 16-bit counts. At 200 MHz and 1 Mbit/s a bit is
    // 200 samples, so half a bit is 100 and a quarter 50, and 38h 01h is 312. At 1000 bit/s the
    // half bit of 100000 samples is cut to FFFFh, while the quarter of 50000 (C350h) still fits.
    // The third count follows the sample rate alone and stays when the data rate is 0.
    struct Case {
        const char* name;
        std::function<void(DPAUXSettingsBlob&)> set;
        // Bytes 0 and 1 are the mask for the AUX channel and bytes 2 and 3 the one for HPD:
        // channel 4 gives 10h in byte 0, and HPD channel 9 gives 02h in byte 3. The HPD bit is set
        // even while HPD is off, but then there is no second descriptor.
        QByteArray setUp;
        QByteArray descriptors;
    } cases[] = {
        {"defaults: 100, 50 and 312 at 200 MHz and 1 Mbit/s", [](DPAUXSettingsBlob&) {},
         bytes(890, {{0, 1}, {2, 2}, {109, 100}, {111, 50}, {113, 0x38}, {114, 1}}), descriptor(0, false)},
        {"dedicated port",
         [](DPAUXSettingsBlob& s) {
             s.header.extPort = 1;
             s.auxChannel = 3;
         },
         bytes(890, {{1, 0x80}, {2, 2}, {109, 100}, {111, 50}, {113, 0x38}, {114, 1}}),
         descriptor(12, false)},
        {"slow sample rate", [](DPAUXSettingsBlob& s) { s.header.sampleRate = 1000000; },
         bytes(890, {{0, 1}, {2, 2}, {109, 1}, {113, 1}}), descriptor(0, false)},
        {"HPD on channels 4 and 9",
         [](DPAUXSettingsBlob& s) {
             s.auxChannel = 4;
             s.hpdChannel = 9;
             s.hpdEnabled = 1;
         },
         bytes(890, {{0, 0x10}, {3, 0x02}, {109, 100}, {111, 50}, {113, 0x38}, {114, 1}}),
         descriptor(4, false) + descriptor(9, true)},
        {"a half bit past 16 bits saturates; a channel from a damaged file has no mask bit",
         [](DPAUXSettingsBlob& s) {
             s.header.dataRate = 1000;
             s.hpdChannel = 40;
         },
         bytes(890, {{0, 1}, {109, 0xFF}, {110, 0xFF}, {111, 0x50}, {112, 0xC3}, {113, 0x38}, {114, 1}}),
         descriptor(0, false)},
        {"no data rate: no bit time", [](DPAUXSettingsBlob& s) { s.header.dataRate = 0; },
         bytes(890, {{0, 1}, {2, 2}, {113, 0x38}, {114, 1}}), descriptor(0, false)},
    };
    for (const Case& c : cases) {
        cDP_AUXParam p;
        c.set(p.blob());
        quint8* setUp = p.buildDeviceConfig();
        EXPECT_EQ(c.setUp, QByteArray(reinterpret_cast<const char*>(setUp), kDPAUXDeviceConfigSize))
            << c.name;
        // The caller owns the set-up array, so it is released after the comparison above has
        // copied it.
        delete[] setUp;
        EXPECT_EQ(2, p.channelMaskCount()) << c.name;
        // The expected bytes give the count too: 390 bytes are one descriptor and 780 are two.
        const int count = c.descriptors.size() / 390;
        QByteArray d(780, '\x55');
        // The "x" texts show whether an entry was written: with HPD off the second pair has to
        // keep them. The pointer lists end with a null.
        char dn[2][16] = {"x", "x"}, ln[2][8] = {"x", "x"};
        char* decoderNames[3] = {dn[0], dn[1], nullptr};
        char* labelNames[3] = {ln[0], ln[1], nullptr};
        ASSERT_EQ(count, p.getLADecodeSettings(nullptr, d.data(), 780, reinterpret_cast<int**>(decoderNames),
                                               labelNames))
            << c.name;
        EXPECT_EQ(c.descriptors, d.left(c.descriptors.size())) << c.name;
        EXPECT_STREQ("DP_AuxCh", dn[0]) << c.name;
        EXPECT_STREQ("Aux", ln[0]) << c.name;
        EXPECT_STREQ(count == 2 ? "DP_AuxCh" : "x", dn[1]) << c.name;
        EXPECT_STREQ(count == 2 ? "HPD" : "x", ln[1]) << c.name;
    }

    // Two descriptors do not fit the window's first 390-byte call: nothing is
    // copied, so the channel list it reads stays as it prepared it.
    cDP_AUXParam p;
    QByteArray d(390, '\xFF');
    EXPECT_EQ(1, p.getLADecodeSettings(nullptr, d.data(), 390, nullptr, nullptr));
    p.blob().hpdEnabled = 1;
    d.fill('\xFF');
    char name[16] = "x";
    // Both entries share one buffer, which works because the AUX and HPD decoders have the same
    // name.
    char* names[3] = {name, name, nullptr};
    // The call gives 0 and leaves the descriptor buffer alone, yet it still fills in the names, as
    // the check of name below shows.
    EXPECT_EQ(0, p.getLADecodeSettings(nullptr, d.data(), 390, reinterpret_cast<int**>(names), nullptr));
    EXPECT_EQ(QByteArray(390, '\xFF'), d);
    EXPECT_STREQ("DP_AuxCh", name);
    // Without a buffer the result is 0, although a size of 780 would have room for both
    // descriptors.
    EXPECT_EQ(0, p.getLADecodeSettings(nullptr, nullptr, 780, nullptr, nullptr));
}

TEST(DPAUXParam, BlobDefaultsAndVersionBlock) {
    cDP_AUXParam p;
    // The expected bytes contain the protocol code 126 at offset 4, so it is set before the
    // comparison.
    p.blob().header.protocolCode = kDPAUXProtocolCode;
    // The integers are little-endian: 88h 01h at offset 0 is the blob's own size of 392, the four
    // bytes from offset 16 are 200000000 samples per second, and those from offset 24 are 1000000
    // bit/s.
    const QByteArray defaults =
        bytes(392, {{0, 0x88},  {1, 1},     {4, 126},   {9, 17},    {10, 0x40}, {11, 0x06}, {16, 0x00},
                    {17, 0xC2}, {18, 0xEB}, {19, 0x0B}, {24, 0x40}, {25, 0x42}, {26, 0x0F}, {28, 1},
                    {30, 0xFF}, {31, 0xFF}, {64, 0x24}, {65, 0x08}, {66, 120},  {120, 6},   {384, 1}});
    EXPECT_EQ(defaults, QByteArray(reinterpret_cast<const char*>(&p.blob()), 392));

    // A null blob restores the defaults but keeps the protocol code.
    p.blob().auxChannel = 5;
    // Changed along with the channel so that the reset has to clear the version block too.
    p.blob().version.valid = 1;
    EXPECT_TRUE(p.setParam(nullptr));
    EXPECT_EQ(defaults, QByteArray(reinterpret_cast<const char*>(&p.blob()), 392));

    // A stored version block as the chooser writes it, and the blob of
    // another size by the base rules: a larger one is refused.
    DPAUXSettingsBlob b = p.blob();
    b.version.valid = 1;
    b.version.edpChosen = 1;
    b.version.dpVersionIndex = 3;
    b.version.edpVersionIndex = 4;
    b.version.linkCodingIndex = 1;
    b.hpdEnabled = 1;
    EXPECT_TRUE(p.setParam(&b));
    EXPECT_EQ(0, std::memcmp(&b, &p.blob(), sizeof b));
    // setParam gets a bare pointer, so the size has to come from the blob itself: 144 and 1 in the
    // first two bytes are 190h, or 400. The rest is a valid blob, which leaves the size as the
    // reason for the refusal.
    QByteArray larger(400, '\0');
    std::memcpy(larger.data(), &b, sizeof b);
    larger[0] = char(144);
    larger[1] = 1;
    EXPECT_FALSE(p.setParam(larger.constData()));

    // A version index becomes a single bit: DP index 8 gives 256, eDP index 4 gives 16 and coding
    // index 1 gives 2. An index outside its list falls back to DP 64, eDP 1 or coding 1 by itself,
    // without touching the others. The eDP mask stays 0 unless edpChosen is exactly 1, and a block
    // that is not valid ignores its indexes.
    struct Case {
        const char* name;
        DpVersionBlock block;
        quint32 dp, edp, coding;
    } cases[] = {
        {"not stored: the chooser's DP 1.4a, 8b/10b", {0, 1, 2, 3, 1, {}}, 64, 0, 1},
        {"DP 2.1, 128b/132b", {1, 0, 8, 5, 1, {}}, 256, 0, 2},
        {"eDP 1.4b", {1, 1, 4, 4, 0, {}}, 16, 16, 1},
        {"eDP flag other than 1", {1, 2, 0, 5, 0, {}}, 1, 0, 1},
        {"indexes past their lists read as the defaults", {1, 1, 9, 6, 2, {}}, 64, 1, 1},
        {"negative indexes", {1, 1, -1, -7, -1, {}}, 64, 1, 1},
    };
    for (const Case& c : cases) {
        const DpcdSelection m = dpVersionMasks(c.block);
        EXPECT_EQ(c.dp, m.dp) << c.name;
        EXPECT_EQ(c.edp, m.edp) << c.name;
        EXPECT_EQ(c.coding, m.coding) << c.name;
    }
}

// Runs each word list through a decoder of its own and compares the complete list of rows, so a
// missing, extra or misplaced row fails the case.
TEST(DPAUXDecoder, WordsToRecords) {
    const std::vector<int> reply16 = seqBytes(1, 16);
    std::vector<int> overlong = {0x90};
    // 90h and 255 zeros fill the buffer to 256 bytes. The AAh after them is lost, and the four
    // bytes that follow are then read as a new request, a native read of one byte at 00100h.
    overlong.resize(256, 0x00);
    overlong.push_back(0xAA); // the 257th empties the buffer and is dropped
    for (int b : {0x90, 0x01, 0x00, 0x00})
        overlong.push_back(b);
    std::vector<int> ack16 = {0x00};
    ack16.insert(ack16.end(), reply16.begin(), reply16.end());
    // Start, four bytes and end lie one microsecond apart, so a request begun at 1000 ends at
    // 1005. A start at 1405 is 400 us after that end and opens a new request, while one at 1404 is
    // 399 us after it and is taken as the reply.
    const std::vector<int> read0 = {0x90, 0x00, 0x00, 0x00};
    // An I2C request makes the reply code be read in two parts. In A0h the lower two bits of the
    // high nibble say AUX DEFER and the upper two say I2C DEFER; the AUX part wins. With the AUX
    // part 0, as in 40h or 80h, the I2C part names the reply.
    const std::vector<int> i2cRead = {0x10, 0x00, 0x50};

    struct Case {
        const char* name;
        // With HPD on, a low level from 1000 to 1750 is an IRQ_HPD of 750 us. One from 5000 that
        // is still low at the time word 7500 is an unplug, dated back to the fall. A dip of 100 us
        // gives no row for the fall but still a plug row for the rise.
        bool hpd;
        Words words;
        // A line holds the time, the kind, and then Sync, command, address, length and data
        // between bars, with empty cells at the end left out. A stream time of 1000 reads
        // t=1000000, and a length byte of 0Fh reads 16.
        std::vector<std::string> records;
    } cases[] = {
        {"native read and its reply",
         false,
         Stream().txn(1000, {0x90, 0x01, 0x00, 0x0F}).txn(1100, ack16).words(),
         {"t=1000000 k=2 Request|Native Read (9)|00100h|16",
          "t=1100000 k=4 Reply|AUX ACK|||" + hexRun(reply16)}},
        {"native write with data, an unknown command",
         false,
         Stream()
             .txn(1000, {0x80, 0x01, 0x00, 0x01, 0x0A, 0x84})
             .txn(1100, {0x00})
             .txn(2000, {0xA0, 0x12, 0x34, 0x00})
             .words(),
         {"t=1000000 k=2 Request|Native Write (8)|00100h|2|0A 84 ", "t=1100000 k=4 Reply|AUX ACK",
          "t=2000000 k=2 Request|Unknown (10)|01234h|1"}},
        {"native NACK, DEFER and reserved replies",
         false,
         Stream()
             .txn(1000, read0)
             .txn(1100, {0x10})
             .txn(2000, read0)
             .txn(2100, {0x20})
             .txn(3000, read0)
             .txn(3100, {0x30, 0x55})
             .words(),
         {"t=1000000 k=2 Request|Native Read (9)|00000h|1", "t=1100000 k=4 Reply|AUX NACK",
          "t=2000000 k=2 Request|Native Read (9)|00000h|1", "t=2100000 k=4 Reply|AUX DEFER",
          "t=3000000 k=2 Request|Native Read (9)|00000h|1", "t=3100000 k=4 Reply|Reserved|||55 "}},
        {"a short request shows no address",
         false,
         Stream().txn(1000, {0x90, 0x02}).words(),
         {"t=1000000 k=2 Request|Native Read (9)"}},
        {"I2C-over-AUX requests by their whole first byte",
         false,
         Stream()
             .txn(1000, {0x40, 0x00, 0x50, 0x00, 0x00})
             .txn(2000, {0x50, 0x00, 0x50, 0x0F})
             .txn(3000, i2cRead)
             .txn(4000, {0x20, 0x00, 0x50})
             .txn(5000, {0x60, 0x00, 0x50})
             .txn(6000, {0x08, 0x00, 0x00, 0x00})
             .txn(7000, {0x30, 0x00, 0x50})
             .txn(8000, {0x00})
             .words(),
         {"t=1000000 k=2 Request|MOT I2C Write (4)|||00 50 00 00 ",
          "t=2000000 k=2 Request|MOT I2C Read (5)|||00 50 0F ", "t=3000000 k=2 Request|I2C Read (1)|||00 50 ",
          "t=4000000 k=2 Request|Write_Status_Update_Request (2)|||00 50 ",
          "t=5000000 k=2 Request|MOT Write_Status_Update_Request (6)|||00 50 ",
          "t=6000000 k=2 Request|Native Write (0)|||00 00 00 ", "t=7000000 k=2 Request|Unknown (3)|||00 50 ",
          "t=8000000 k=2 Request|I2C Write (0)"}},
        {"I2C-over-AUX replies: AUX codes first, then the I2C codes",
         false,
         Stream()
             .txn(1000, i2cRead)
             .txn(1100, {0x00})
             .txn(2000, i2cRead)
             .txn(2100, {0x40})
             .txn(3000, i2cRead)
             .txn(3100, {0x80})
             .txn(4000, i2cRead)
             .txn(4100, {0xC0})
             .txn(5000, i2cRead)
             .txn(5100, {0xA0})
             .txn(6000, i2cRead)
             .txn(6100, {0x10})
             .words(),
         {"t=1000000 k=2 Request|I2C Read (1)|||00 50 ", "t=1100000 k=4 Reply|I2C ACK",
          "t=2000000 k=2 Request|I2C Read (1)|||00 50 ", "t=2100000 k=4 Reply|I2C NACK",
          "t=3000000 k=2 Request|I2C Read (1)|||00 50 ", "t=3100000 k=4 Reply|I2C DEFER",
          "t=4000000 k=2 Request|I2C Read (1)|||00 50 ", "t=4100000 k=4 Reply|Reserved",
          "t=5000000 k=2 Request|I2C Read (1)|||00 50 ", "t=5100000 k=4 Reply|AUX DEFER",
          "t=6000000 k=2 Request|I2C Read (1)|||00 50 ", "t=6100000 k=4 Reply|AUX NACK"}},
        {"a start 400 us after the last end begins a request",
         false,
         Stream().txn(1000, read0).txn(1405, read0).words(),
         {"t=1000000 k=2 Request|Native Read (9)|00000h|1",
          "t=1405000 k=2 Request|Native Read (9)|00000h|1"}},
        {"399 us after, it is the reply",
         false,
         Stream().txn(1000, read0).txn(1404, read0).words(),
         {"t=1000000 k=2 Request|Native Read (9)|00000h|1", "t=1404000 k=4 Reply|AUX NACK|||00 00 00 "}},
        {"a 48-byte filler gives no row but counts as a transaction",
         false,
         Stream().txn(1000, filler(48)).txn(1100, {0x00}).words(),
         {"t=1100000 k=4 Reply|AUX ACK"}},
        {"47 and 49 bytes are rows",
         false,
         Stream().txn(1000, filler(47)).txn(2000, filler(49)).words(),
         {"t=1000000 k=2 Request|I2C Write (0)|||" + hexRun(afterFirst(filler(47))),
          "t=2000000 k=2 Request|I2C Write (0)|||" + hexRun(afterFirst(filler(49)))}},
        {"an overlong transaction starts again after its 256th byte",
         false,
         Stream().txn(1000, overlong).words(),
         {"t=1000000 k=2 Request|Native Read (9)|00100h|1"}},
        {"an empty transaction toggles the phase",
         false,
         Stream().txn(1000, {}).txn(1100, {0x00}).words(),
         {"t=1100000 k=4 Reply|AUX ACK"}},
        {"bytes and ends outside a transaction are ignored",
         false,
         Stream().word(1000, kByte | 0x90).word(1001, kEnd).txn(2000, read0).words(),
         {"t=2000000 k=2 Request|Native Read (9)|00000h|1"}},
        {"a start within a transaction restarts it",
         false,
         Stream().word(1000, kStart).word(1001, kByte | 0x11).txn(1010, {0x90, 0x01, 0x00, 0x00}).words(),
         {"t=1010000 k=2 Request|Native Read (9)|00100h|1"}},
        {"a wake pair 300 us apart",
         false,
         Stream().word(1000, kWake).word(1300, kWake).words(),
         {"t=1000000 k=2 |AUX_PHY_WAKE Signal", "t=1300000 k=4 |AUX_PHY_WAKE_ACK Signal"}},
        {"a wake followed by a transaction's bytes pairs with nothing",
         false,
         Stream().word(1000, kWake).txn(1100, read0).word(2000, kWake).word(2300, kWake).words(),
         {"t=1100000 k=2 Request|Native Read (9)|00000h|1", "t=2000000 k=2 |AUX_PHY_WAKE Signal",
          "t=2300000 k=4 |AUX_PHY_WAKE_ACK Signal"}},
        {"plug, IRQ_HPD, a long unplug seen on a time word, a glitch",
         true,
         Stream()
             .word(100, kHpdChange | kHpdHigh)
             .word(1000, kHpdChange)
             .word(1750, kHpdChange | kHpdHigh)
             .word(5000, kHpdChange)
             .time(7500)
             .word(9000, kHpdChange | kHpdHigh)
             .word(10000, kHpdChange)
             .word(10100, kHpdChange | kHpdHigh)
             .words(),
         {"t=100000 k=9 |Hot Plug/Re-plug Event", "t=1000000 k=13 |IRQ_HPD Event(750us)",
          "t=5000000 k=6 |Hot Unplug Event", "t=9000000 k=9 |Hot Plug/Re-plug Event",
          "t=10100000 k=9 |Hot Plug/Re-plug Event"}},
        {"HPD off: no HPD rows",
         false,
         Stream()
             .word(100, kHpdChange | kHpdHigh)
             .word(1000, kHpdChange)
             .word(1750, kHpdChange | kHpdHigh)
             .word(5000, kHpdChange)
             .time(7500)
             .word(9000, kHpdChange | kHpdHigh)
             .words(),
         {}},
        {"a first rise after 3 ms was an unplug from the start",
         true,
         Stream().word(3000, kHpdChange | kHpdHigh).words(),
         {"t=0 k=6 |Hot Unplug Event", "t=3000000 k=9 |Hot Plug/Re-plug Event"}},
        {"an unplug row goes before the rows that followed the fall",
         true,
         Stream().word(1000, kHpdChange).txn(1100, read0).txn(1200, {0x00}).time(3500).words(),
         {"t=1000000 k=6 |Hot Unplug Event", "t=1100000 k=2 Request|Native Read (9)|00000h|1",
          "t=1200000 k=4 Reply|AUX ACK"}},
        {"an IRQ_HPD row goes before a queued row of the same time",
         true,
         Stream()
             .word(1000, kHpdChange | kStart)
             .word(1001, kByte | 0x90)
             .word(1002, kByte)
             .word(1003, kByte)
             .word(1004, kByte)
             .word(1005, kEnd)
             .txn(1100, {0x00})
             .word(1750, kHpdChange | kHpdHigh)
             .words(),
         {"t=1000000 k=13 |IRQ_HPD Event(750us)", "t=1000000 k=2 Request|Native Read (9)|00000h|1",
          "t=1100000 k=4 Reply|AUX ACK"}},
    };
    for (const Case& c : cases) {
        // Whether the next transaction is a request or a reply depends on what came before, so no
        // case may inherit a decoder from another.
        PAProtocolInstance instance;
        createDPAUX(instance);
        // Set before decoding, because the decoder takes its settings when the capture starts.
        paramOf(instance)->blob().hpdEnabled = c.hpd ? 1 : 0;
        EXPECT_EQ(c.records, decodeText(instance, c.words)) << c.name;
    }
}

TEST(DPAUXDecoder, RawCellRepeatsOnTheRowsAfterATransaction) {
    PAProtocolInstance instance;
    createDPAUX(instance);
    const Words words = Stream()
                            .txn(1000, {0x90, 0x01, 0x00, 0x0F})
                            .txn(2000, {0x91, 0x02})
                            .word(3000, kWake)
                            .word(3300, kWake)
                            .words();
    PARecordList list;
    decodeInto(instance, words, list);
    ASSERT_EQ(4u, list.size());
    const QByteArray first = QByteArray::fromHex("039001000F019001000F");
    // The header bytes are the buffer's first four: the earlier request's
    // last two stay behind the short one.
    const QByteArray second = QByteArray::fromHex("039102000F019102");
    EXPECT_EQ(first, list.at(0)->cells.value(kDPAUXCellRaw).toByteArray());
    EXPECT_EQ(second, list.at(1)->cells.value(kDPAUXCellRaw).toByteArray());
    // The wake rows have no bytes of their own, so both repeat the raw bytes of the transaction at
    // 2000, the last one before them.
    EXPECT_EQ(second, list.at(2)->cells.value(kDPAUXCellRaw).toByteArray());
    EXPECT_EQ(second, list.at(3)->cells.value(kDPAUXCellRaw).toByteArray());
}

TEST(DPAUXDecoder, QueueHandsRowsOutByCountAgeAndAtTheEnd) {
    PAProtocolInstance instance;
    createDPAUX(instance);
    auto* d = static_cast<cPADP_AUX_FWData*>(instance.decoder);
    PARecordList list;
    instance.attachOutputs(&list, nullptr, nullptr, nullptr);

    // 600 requests within a second: all but 511 are in the report.
    Stream s;
    // The starts are 500 us apart, so all 600 span less than 0.3 s and no row leaves the queue
    // because of its age. The limit of 511 alone pushes out the first 89.
    for (int k = 0; k < 600; ++k)
        s.txn(1000 + 500 * quint64(k), {0x90, 0x00, 0x00, 0x00});
    // The size is in bytes, four per word. Phase 3 begins the capture, and no final call follows
    // yet, so the queue can be looked at while it is full.
    instance.processData(s.words().data(), int(s.words().size() * 4), 3);
    EXPECT_EQ(89u, list.size());
    EXPECT_EQ(511, d->queuedRecordCount());
    EXPECT_EQ(601, d->emittedCount());
    // A time word one second after the 90th row's start hands it out.
    Words late = {0xC0000000u | quint32(1000 + 500 * 89 + 1000000 - (1000 + 500 * 599 + 5))};
    instance.processData(late.data(), 4, 2);
    EXPECT_EQ(90u, list.size());
    // The final call, with no data and phase 0, hands out what is still queued, whatever its age.
    instance.processData(nullptr, 0, 0);
    EXPECT_EQ(600u, list.size());
    EXPECT_EQ(0, d->queuedRecordCount());
    // Rows must leave the queue in strictly rising time, across the three ways they were handed
    // out.
    for (quint64 i = 1; i < list.size(); ++i)
        ASSERT_LT(list.at(i - 1)->timestamp, list.at(i)->timestamp);

    // The next capture starts empty, whatever the last one left.
    PARecordList second;
    // This capture ends inside a transaction that has a start and no end mark.
    decodeInto(instance, Stream().word(1000, kStart).words(), second);
    // A byte and an end mark without a start. If the open transaction had survived into the new
    // capture, these two words would complete it and give a request row.
    Words rest = Stream().word(1, kByte | 0x90).word(2, kEnd).words();
    instance.attachOutputs(&second, nullptr, nullptr, nullptr);
    instance.processData(rest.data(), int(rest.size() * 4), 3);
    instance.processData(nullptr, 0, 0);
    EXPECT_EQ(0u, second.size());
}

// Checks that a base block is found wherever its header begins and is counted once, first from I2C
// read replies and then from I2C writes.
TEST(DPAUXDecoder, EdidCollectorsAlignOnTheHeader) {
    const QByteArray edid = sxatest::readFixture("pa/dpaux/sim_edid.bin");
    ASSERT_EQ(128, edid.size());
    std::vector<int> block(edid.begin(), edid.end());
    // A char may be signed, in which case FFh arrives as -1; the mask brings the values back to 0
    // to 255.
    for (int& b : block)
        b &= 0xFF;
    // An EDID header is 00, six times FF, 00. These bytes begin like one and break off at the
    // third, so the collector has to let them go and look again.
    const std::vector<int> falseStart = {0x00, 0xFF, 0x00, 0x12};
    struct Case {
        const char* name;
        std::vector<int> before;
        int extra; // bytes after the block
    } cases[] = {
        {"a whole block", {}, 0},
        {"bytes before a false header start are dropped", falseStart, 0},
        {"bytes after the block start a collection only at a header", {}, 16},
    };
    // Read in 16-byte replies; each byte aligns the collector.
    for (const Case& c : cases) {
        std::vector<int> stream = c.before;
        stream.insert(stream.end(), block.begin(), block.end());
        for (int i = 0; i < c.extra; ++i)
            stream.push_back(0x33);
        Stream s;
        quint64 t = 1000;
        // With the four false bytes in front there are 132 bytes, or nine replies, the last one
        // four bytes long. The min() below keeps that last piece within the stream.
        for (size_t at = 0; at < stream.size(); at += 16, t += 1000) {
            std::vector<int> piece = {0x00};
            piece.insert(piece.end(), stream.begin() + at, stream.begin() + std::min(stream.size(), at + 16));
            // The reply comes 100 us after its read, soon enough to be paired with it, and the
            // step of 1000 makes the next read a request again.
            s.txn(t, {0x50, 0x00, 0x50, 0x0F}).txn(t + 100, piece);
        }
        PAProtocolInstance instance;
        createDPAUX(instance);
        PARecordList list;
        decodeInto(instance, s.words(), list);
        const auto* d = static_cast<cPADP_AUX_FWData*>(instance.decoder);
        EXPECT_EQ(1, d->edidBlockCount()) << c.name;
        // After the block is complete neither collector may hold anything, so the trailing 33h
        // bytes must not have been kept.
        EXPECT_EQ(0, d->replyEdidCount()) << c.name;
        EXPECT_EQ(0, d->requestEdidCount()) << c.name;
    }

    // I2C writes feed every byte after the command, aligned once a write: the
    // first write leaves the header, the second fills the block exactly.
    std::vector<int> first = {0x40, 0x00, 0x50, 11};
    first.insert(first.end(), falseStart.begin(), falseStart.end());
    first.insert(first.end(), block.begin(), block.begin() + 8);
    std::vector<int> second = {0x40, 0x00, 0x50, 116};
    // Stops at 125 and not at 128 because the three bytes after the command (00, 50 and the
    // length) are collected as well: 8 from the first write, 3 and then 117 make 128.
    second.insert(second.end(), block.begin() + 8, block.begin() + 125);
    PAProtocolInstance instance;
    createDPAUX(instance);
    PARecordList list;
    // The second write has 121 bytes and is still running at 2100, so its reply is placed at 2200
    // and not 100 us after the start as for the first.
    decodeInto(instance,
               Stream().txn(1000, first).txn(1100, {0x00}).txn(2000, second).txn(2200, {0x00}).words(), list);
    const auto* d = static_cast<cPADP_AUX_FWData*>(instance.decoder);
    EXPECT_EQ(1, d->edidBlockCount());
    EXPECT_EQ(0, d->requestEdidCount());
    EXPECT_EQ(0, d->replyEdidCount());
}

TEST(DPAUXDecoder, HpdDurationText) {
    // Durations are in picoseconds. Anything under a nanosecond gives an empty text, and the
    // number is rounded to six significant digits, so 1.234567 ms reads 1.23457ms.
    const std::pair<qint64, const char*> cases[] = {
        {999, ""},
        {1000, "1ns"},
        {750000000, "750us"},
        {1250000000, "1.25ms"},
        {1234567000, "1.23457ms"},
        {2000000000000, "2s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.second), formatHpdDuration(c.first)) << c.first;
}

TEST(DPAUXRow, CreateInstanceAndSlots) {
    PAProtocolInstance instance;
    createDPAUX(instance);
    const PAProtocolOps* row = instance.row();
    ASSERT_TRUE(row);
    EXPECT_EQ(126, row->ProtocolCode);
    EXPECT_EQ(0, row->DeviceMask);
    // These slots are null in this row, so code that goes through the row must test them before
    // calling.
    EXPECT_FALSE(row->AttachGraph || row->DescribeRawData || row->GetCapabilities || row->GetWindowMenuText ||
                 row->HandleDetailLink || row->CreateRuntimeWidget);
    ASSERT_TRUE(instance.mainColumns);
    EXPECT_EQ(10, instance.mainColumns->count());
    EXPECT_EQ(4, instance.mainColumns->entryValueType(9));
    // Column 9 is placed first, in front of columns 0 to 8, which keep their own order.
    const int order[10] = {9, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(0, std::memcmp(order, instance.mainColumnOrder, sizeof order));
    // The parameter data is the settings blob itself, whose first two integers are its size and
    // the protocol code.
    const auto* data = static_cast<const qint32*>(instance.paramData());
    ASSERT_TRUE(data);
    EXPECT_EQ(392, data[0]);
    EXPECT_EQ(126, data[1]);
    EXPECT_TRUE(instance.recordTypeName(2).isEmpty());
    // The instance allocates the set-up and returns its length; the caller owns the array and
    // releases it with delete[].
    void* config = nullptr;
    ASSERT_EQ(890, instance.buildDeviceConfig(&config));
    delete[] static_cast<quint8*>(config);
    // The 55h fill makes sure that the zeros expected below were really written. The blob is
    // smaller than the buffer, and the returned 1096 tells how much of it counts.
    QByteArray filter(2048, '\x55');
    ASSERT_EQ(1096, instance.getFilterBlob(filter.data(), filter.size(), 0));
    QByteArray empty(1096, '\0');
    // 48h and 04h are 448h, the blob's size of 1096 in little-endian order. Everything after it is
    // zero in a new filter.
    empty[0] = char(0x48);
    empty[1] = 4;
    EXPECT_EQ(empty, filter.left(1096));
    EXPECT_TRUE(instance.prepareFilter(0));
    // Both entries start at 9, so the 0 expected in the second has to be written by the call and
    // cannot be left over.
    char port[2] = {9, 9};
    paramOf(instance)->blob().header.extPort = 1;
    EXPECT_TRUE(instance.getPortSelection(port, 2));
    EXPECT_EQ(1, port[0]);
    EXPECT_EQ(0, port[1]);
}

TEST(DPAUXDecoder, CaptureStartTakesTheSettings) {
    PAProtocolInstance instance;
    createDPAUX(instance);
    // A reference into the instance: the decoder already exists when the settings change, so the
    // new values can reach it only at the start of the next capture.
    DPAUXSettingsBlob& b = paramOf(instance)->blob();
    b.showDetailInMain = 1;
    // DP index 7, eDP index 5 and coding index 1 become the masks 128, 32 and 2 checked below.
    b.version = {1, 1, 7, 5, 1, {}};
    // A single time word is enough to start a capture; no transaction is needed for the settings
    // to be taken.
    decodeText(instance, Stream().time(10).words());
    const auto* d = static_cast<const cPADP_AUX_FWData*>(instance.decoder);
    EXPECT_TRUE(d->dpcdDecodeEnabled());
    EXPECT_EQ(128u, d->dpVersionMask());
    EXPECT_EQ(32u, d->edpVersionMask());
    EXPECT_EQ(2u, d->linkCodingMask());
}

// The simulated instrument's AUX channel through the read queue decodes to
// the records of the fixture list, and its EDID is the fixture block.
class DPAUXSimBus : public simbuskit::Fixture {
protected:
    // Runs the simulated instrument with the instance's own sample rate, so the rate has to be set
    // before this is called.
    Words capture(PAProtocolInstance& instance) {
        return captureWords(instance, kDPAUXProtocolCode, unsigned(paramOf(instance)->sampleRate()),
                            kDPAUXDeviceConfigSize);
    }
};

TEST_F(DPAUXSimBus, SceneGivesTheFixtureRecords) {
    const std::vector<std::string> expected = sxatest::fixtureRows("pa/dpaux/sim_records.txt");
    ASSERT_EQ(146u, expected.size());
    PAProtocolInstance instance;
    createDPAUX(instance, 200000000);
    // Switched on before the capture because the fixture list contains HPD rows.
    paramOf(instance)->blob().hpdEnabled = 1;
    const Words words = capture(instance);
    PARecordList list;
    decodeInto(instance, words, list);
    std::vector<std::string> got;
    for (quint64 i = 0; i < list.size(); ++i)
        got.push_back(describeRecord(*list.at(i)));
    EXPECT_EQ(expected, got);
    EXPECT_EQ(1, static_cast<const cPADP_AUX_FWData*>(instance.decoder)->edidBlockCount());

    // The EDID read in the replies is the fixture block.
    QByteArray edid;
    for (quint64 i = 0; i < list.size(); ++i) {
        const PAReportRecord& r = *list.at(i);
        // A full reply has 16 data bytes, shown as two digits and a space each, which is 48
        // characters. fromHex skips the spaces.
        if (r.kind == kDPAUXKindReply && r.cells.value(kDPAUXCellData).toString().size() == 48)
            edid += QByteArray::fromHex(r.cells.value(kDPAUXCellData).toString().toLatin1());
    }
    // The first 16 bytes come from a full reply ahead of the block and are skipped. The remainder
    // has to be the block and nothing more, so any other full reply in the capture would fail
    // this.
    EXPECT_EQ(sxatest::readFixture("pa/dpaux/sim_edid.bin"), edid.mid(16));

    // Without HPD the same words give every row but the HPD ones.
    PAProtocolInstance noHpd;
    createDPAUX(noHpd, 200000000);
    std::vector<std::string> withoutHpd;
    // Kinds 6, 9 and 13 are the HPD rows. The space after the number keeps a longer number with
    // the same first digit from matching.
    for (const std::string& line : expected)
        if (line.find("k=6 ") == std::string::npos && line.find("k=9 ") == std::string::npos &&
            line.find("k=13 ") == std::string::npos)
            withoutHpd.push_back(line);
    // The words were captured with HPD on, and the new instance has it off, so the HPD marks are
    // present in the input and have to be ignored by the decoder.
    EXPECT_EQ(withoutHpd, decodeText(noHpd, words));
}

} // namespace

TEST_F(DPAUXSimBus, FilterHidesTheCheckedKindsOfTheCapture) {
    PAProtocolInstance instance;
    createDPAUX(instance, 200000000);
    paramOf(instance)->blob().hpdEnabled = 1;
    PARecordList list;
    decodeInto(instance, capture(instance), list);
    const std::vector<std::string> lines = sxatest::fixtureRows("pa/dpaux/sim_records.txt");
    // Line i of the fixture is used as the description of record i, so the two lists must have the
    // same length before the loop relies on it.
    ASSERT_EQ(lines.size(), list.size());
    auto* filter = static_cast<cDP_AUXFilter*>(instance.filter);
    DPAUXFilterBlob& f = filter->blob();
    f.header.enable = 1;
    f.requestCount = 1;
    f.requests[4] = 1; // MOT I2C Read
    f.replyCount = 1;
    f.replies[3] = 1; // I2C ACK
    // The choices above are edits to the filter's own blob; prepareFilter takes them up, so it has
    // to come after them and before the first matchRecord.
    ASSERT_TRUE(instance.prepareFilter(0));
    // The EDID rows (no Sync or command cell) go with the reply above them.
    int hidden = 0;
    // Carries the decision for a transaction down to the interpretation rows beneath it, so the
    // rows have to be visited in list order.
    bool transactionHidden = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        // With Sync and command both empty, two bars follow the space after the kind. An HPD or
        // wake row has its text after the first bar and does not match.
        const bool interpretation = lines[i].find(" ||") != std::string::npos;
        const bool hide = interpretation ? transactionHidden
                                         : lines[i].find("MOT I2C Read") != std::string::npos ||
                                               lines[i].find("I2C ACK") != std::string::npos;
        if (!interpretation)
            transactionHidden = hide;
        // matchRecord is true for a row that stays visible, the opposite of hide.
        EXPECT_EQ(!hide, instance.matchRecord(int(i), 0));
        hidden += hide;
    }
    // 130 of the 146 rows are hidden and 16 stay, which guards against a filter and an expectation
    // that agree on hiding nothing.
    EXPECT_EQ(18 + 112, hidden);
}
