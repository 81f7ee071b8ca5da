// The USB 1.1 module: settings blob, capture set-up and descriptor bytes at
// both speeds, the row's operations, and the simulated bus through the read
// queue at both speeds.
#include "../SimBusKit.h"
#include "USB11WordsSupport.h"

#include "engine/foundation/DeviceRuntime.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/framework/cProtocolFilter.h"
#include "engine/pa/protocols/usb11/USB11OpsRow.h"
#include "engine/pa/protocols/usb11/cUSB11Param.h"
#include "tests/common/TestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>

using namespace usbtest;

namespace {

// Zero except the bytes listed.
QByteArray bytes(int size, std::initializer_list<std::pair<int, int>> set) {
    // Starting from zeros means a test lists just the nonzero bytes, and a stray value anywhere
    // else in the block still fails the comparison.
    QByteArray a(size, '\0');
    for (const auto& p : set)
        a[p.first] = char(p.second);
    return a;
}

TEST(USB11Param, DefaultBlobBytes) {
    cUSB11Param p;
    // The blob is little-endian with its own size, 136, in the first field. Bytes 16 to 19 read
    // 0x0BEBC200 = 200000000, the default sample rate. Bytes 24 to 27 read 0x00B71B00 = 12000000,
    // the full-speed bit rate.
    const QByteArray want = bytes(136, {{0, 136},
                                        {9, 17},
                                        {10, 0x40},
                                        {11, 0x06},
                                        {17, 0xC2},
                                        {18, 0xEB},
                                        {19, 0x0B},
                                        {25, 0x1B},
                                        {26, 0xB7},
                                        {28, 1},
                                        {30, 0xFF},
                                        {31, 0x3F},
                                        {64, 0x24},
                                        {65, 0x08},
                                        {66, 120},
                                        {120, 6},
                                        {124, 1},
                                        {132, 1}});
    // The object is compared as raw memory, so a field that moves, changes width or is left unset
    // shows up even when its accessor still returns the right value.
    EXPECT_EQ(want, QByteArray(reinterpret_cast<const char*>(&p.blob()), 136));

    // A stored blob of the current size is taken as it is; a null one
    // brings the defaults back; a larger one is refused.
    cUSB11Param other;
    // Both values differ from the defaults (fullSpeed 1, dpChannel 0), so a setParam that copied
    // nothing could not pass.
    other.blob().fullSpeed = 0;
    other.blob().dpChannel = 7;
    ASSERT_TRUE(p.setParam(&other.blob()));
    EXPECT_EQ(0, p.blob().fullSpeed);
    EXPECT_EQ(7, p.blob().dpChannel);
    // The leading qint32 is the size the blob claims for itself. The buffer really has 200 bytes,
    // so the claim matches the memory behind it, and the refusal comes from 200 being more than
    // 136.
    QByteArray big(200, '\0');
    *reinterpret_cast<qint32*>(big.data()) = 200;
    EXPECT_FALSE(p.setParam(big.constData()));
    // A refused blob must leave the earlier settings in place: dpChannel is still the 7 taken from
    // the accepted one.
    EXPECT_EQ(7, p.blob().dpChannel);
    ASSERT_TRUE(p.setParam(nullptr));
    EXPECT_EQ(want, QByteArray(reinterpret_cast<const char*>(&p.blob()), 136));
}

TEST(USB11Param, SetUpAndDescriptorBytes) {
    // These descriptor bytes are the same in every case below. Just the speed bits and the two
    // channel numbers vary, and the helper fills those in.
    const std::initializer_list<std::pair<int, int>> options = {{0, 1},    {5, 0xCD}, {6, 0xBA},  {7, 0x96},
                                                                {8, 0x53}, {9, 0x90}, {10, 0x21}, {11, 0x87},
                                                                {129, 1},  {388, 2}};
    // Channels are 16-bit little-endian and go into the descriptor unclamped: 40 becomes 28 00 and
    // -1 becomes FF FF. The set-up block treats the same values differently and leaves their mask
    // bits at zero.
    auto descriptor = [&](int speedBits, int dp, int dn) {
        QByteArray d = bytes(390, options);
        d[130] = char(speedBits);
        d[132] = char(dp & 0xFF);
        d[133] = char((dp >> 8) & 0xFF);
        d[134] = char(dn & 0xFF);
        d[135] = char((dn >> 8) & 0xFF);
        return d;
    };
    // In the set-up, bytes 0-1 and 2-3 are one-bit masks for D+ and D-: channel 3 gives 8 in byte
    // 0, channel 9 gives 2 in byte 3. Byte 109 is the sample rate over the bit rate, cut to a
    // whole number, and byte 110 is half of that rounded up: 200000000 / 1500000 gives 133 and 67.
    // At full speed the divisor is 1500000 whatever the data rate. Byte 112 is 1 shifted left by
    // setupShift, so 6 gives 0x40.
    struct Case {
        const char* name;
        std::function<void(cUSB11Param&)> set;
        QByteArray setUp;
        QByteArray descriptor;
    } cases[] = {
        {"full speed at 200 MHz (defaults): a 1.5 Mbit/s bit is 133 samples", [](cUSB11Param&) {},
         bytes(516, {{0, 1}, {2, 2}, {109, 133}, {110, 67}, {111, 3}, {112, 0x40}}), descriptor(5, 0, 1)},
        {"full speed at 100 MHz, D+ on 3, D- on 9",
         [](cUSB11Param& p) {
             // 100000000 / 1500000 is 66.67, cut to 66, and half of it is 33. The data rate stays
             // at its full-speed default and has no part in the result.
             p.setSampleRate(100000000);
             p.blob().dpChannel = 3;
             p.blob().dnChannel = 9;
         },
         bytes(516, {{0, 8}, {3, 2}, {109, 66}, {110, 33}, {111, 3}, {112, 0x40}}), descriptor(5, 3, 9)},
        {"low speed at 100 MHz and 1.5 Mbit/s",
         [](cUSB11Param& p) {
             // At low speed the divisor is the stored data rate, so it has to be set along with
             // the flag. Clearing fullSpeed alone would leave 12000000 in place.
             p.setSampleRate(100000000);
             p.setDataRate(1500000);
             p.blob().fullSpeed = 0;
         },
         bytes(516, {{0, 1}, {2, 2}, {109, 66}, {110, 33}, {111, 1}, {112, 0x40}}), descriptor(3, 0, 1)},
        {"low speed at 200 MHz and 1.5 Mbit/s",
         [](cUSB11Param& p) {
             // The sample rate stays at its 200 MHz default, so the bit time equals the full-speed
             // one. Shift 0 moves the bit in byte 112 to 0x01.
             p.setDataRate(1500000);
             p.blob().fullSpeed = 0;
             p.blob().setupShift = 0;
         },
         bytes(516, {{0, 1}, {2, 2}, {109, 133}, {110, 67}, {111, 1}, {112, 0x01}}), descriptor(3, 0, 1)},
        {"a damaged blob: channels and shift out of range, a bit time past 8 bits saturates",
         [](cUSB11Param& p) {
             // 200000000 / 150000 is 1333, more than a byte holds, so byte 109 stops at 255. Byte
             // 110 is taken from that limited value: (255 + 1) / 2 = 128. The shift of 9 and the
             // channels 40 and -1 leave their bytes at zero.
             p.setDataRate(150000);
             p.blob().fullSpeed = 0;
             p.blob().setupShift = 9;
             p.blob().dpChannel = 40;
             p.blob().dnChannel = -1;
         },
         bytes(516, {{109, 255}, {110, 128}, {111, 1}}), descriptor(3, 40, -1)},
    };
    for (const Case& c : cases) {
        cUSB11Param p;
        c.set(p);
        // The returned array belongs to the caller. It is released before the first ASSERT below,
        // because a failing ASSERT returns from the test at once.
        quint8* setUp = p.buildDeviceConfig();
        EXPECT_EQ(c.setUp, QByteArray(reinterpret_cast<const char*>(setUp), kUSB11DeviceConfigSize))
            << c.name;
        delete[] setUp;
        // The 0x55 fill exposes any byte the call leaves unwritten, since the expected descriptor
        // is zero there.
        QByteArray d(390, '\x55');
        char name[8] = "xxxxxxx";
        // The name goes out through the first pointer of this array. "USB1.1" needs 7 bytes with
        // its terminator and fits in the 8 provided.
        char* names[3] = {name, nullptr, nullptr};
        ASSERT_EQ(1, p.getLADecodeSettings(nullptr, d.data(), 390, reinterpret_cast<int**>(names), nullptr));
        EXPECT_EQ(c.descriptor, d) << c.name;
        EXPECT_STREQ("USB1.1", name);
        // The descriptor takes exactly 390 bytes. One byte less, or a null buffer, gives 0.
        EXPECT_EQ(0, p.getLADecodeSettings(nullptr, d.data(), 389, nullptr, nullptr));
        EXPECT_EQ(0, p.getLADecodeSettings(nullptr, nullptr, 390, nullptr, nullptr));
    }
}

TEST(USB11Row, InstanceLayoutAndTypeNames) {
    PAProtocolInstance instance;
    createUSB11(instance);
    // ASSERT rather than EXPECT, because the lines below dereference these objects.
    ASSERT_TRUE(instance.param && instance.decoder && instance.stat && instance.filter);
    EXPECT_EQ(kUSB11ProtocolCode, paramOf(instance)->blob().header.protocolCode);
    ASSERT_EQ(7, instance.mainColumns->count());
    char name[32];
    ASSERT_TRUE(instance.mainColumns->entryName(4, name));
    EXPECT_STREQ("Data", name);
    EXPECT_EQ(4, instance.mainColumns->entryValueType(4));
    EXPECT_EQ(9, instance.mainColumns->entryValueType(1));
    EXPECT_EQ(4, instance.mainColumns->firstStretch());
    const int order[6] = {5, 0, 1, 2, 3, 4};
    EXPECT_TRUE(std::equal(order, order + 6, instance.mainColumnOrder));
    EXPECT_EQ(52, instance.filter->blobSize());

    // The position in this list is the record type. Types 0 to 9 carry the same numbers as the
    // hide flags behind the filter panel's boxes, so a change of order here affects the filter
    // too.
    const char* names[] = {"SOF(Token)",       "IN(Token)",    "OUT(Token)",     "SETUP(Token)",
                           "DATA0(Data)",      "DATA1(Data)",  "ACK(Handshake)", "NACK(Handshake)",
                           "STALL(Handshake)", "PRE(Special)", "Invalid PID!!",  "EOP"};
    for (int t = 0; t < 12; ++t)
        EXPECT_EQ(QString::fromLatin1(names[t]), instance.recordTypeName(t)) << t;
    // 12 is the first value past the list and -1 the first below it. Both give an empty name.
    EXPECT_EQ(QString(), instance.recordTypeName(12));
    EXPECT_EQ(QString(), instance.recordTypeName(-1));

    void* config = nullptr;
    ASSERT_EQ(kUSB11DeviceConfigSize, instance.buildDeviceConfig(&config));
    // The same bit time as in the default set-up: the row's operation passes on the param object's
    // block.
    EXPECT_EQ(133, static_cast<quint8*>(config)[109]);
    // The block arrives as void* and must go back to quint8* first, since delete[] on a void
    // pointer is undefined.
    delete[] static_cast<quint8*>(config);
    // Fewer than 4 bytes: nothing decoded.
    EXPECT_EQ(0, instance.processData(nullptr, 0, 3));
}

// The simulated instrument's USB bus through the read queue at both speeds.
class USB11SimBus : public simbuskit::Fixture {
protected:
    // The sample rate is read from the settings at the moment of the call, so a test has to finish
    // changing the instance before it captures.
    Words capture(PAProtocolInstance& instance) {
        return captureWords(instance, kUSB11ProtocolCode, unsigned(paramOf(instance)->sampleRate()),
                            kUSB11DeviceConfigSize);
    }
};

TEST_F(USB11SimBus, BothSpeedsGiveTheFixtureRecords) {
    struct Case {
        const char* fixture;
        bool full;
    } cases[] = {{"pa/usb11/sim_packets_full.txt", true}, {"pa/usb11/sim_packets_low.txt", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::vector<std::string> expected = sxatest::fixtureRows(c.fixture);
        // The fixed count stops the test when a fixture is missing or cut short, before its rows
        // are compared with the decoded ones.
        ASSERT_EQ(29u, expected.size());
        PAProtocolInstance instance;
        createUSB11(instance);
        if (!c.full) {
            // Speed flag and data rate are separate fields, and the low-speed bit time is derived
            // from the rate, so both have to change. The sample rate stays at the default for both
            // cases.
            paramOf(instance)->blob().fullSpeed = 0;
            paramOf(instance)->setDataRate(1500000);
        }
        EXPECT_EQ(expected, decodeText(instance, capture(instance)));
    }
}

} // namespace
