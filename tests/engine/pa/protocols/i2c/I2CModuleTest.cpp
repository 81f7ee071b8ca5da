// The I2C row: settings blob defaults and layout switching, the capture
// set-up block bytes (clock-stretching options), the LA decoder descriptor
// and the record type names.
#include "I2CWordsSupport.h"

#include "engine/pa/framework/PAProtocolOps.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/i2c/I2COpsRow.h"
#include "engine/pa/protocols/i2c/cI2CParam.h"
#include "tests/common/TestSupport.h"

#include <QtEndian>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace i2ctest;

namespace {

// The module's row, as the program registers it.
[[maybe_unused]] const bool kI2CModuleRegistered = (registerI2COps(), true);

// Returns the instance's live blob, so a write through it changes the settings without
// i2cSetParamBlob. The cast needs an instance on which the I2C protocol has already been selected.
I2CSettingsBlob& settings(PAProtocolInstance& i) {
    return static_cast<cI2CParam*>(i.param)->blob();
}

// Builds the set-up block and hands it back as a vector. The caller of i2cBuildDeviceConfig has to
// free the block as a quint8 array, so the bytes are copied first and then released.
std::vector<quint8> deviceConfig(PAProtocolInstance& i) {
    void* block = nullptr;
    const int n = i2cBuildDeviceConfig(&i, &block);
    std::vector<quint8> out(static_cast<quint8*>(block), static_cast<quint8*>(block) + n);
    delete[] static_cast<quint8*>(block);
    return out;
}

TEST(I2CModule, RowIsInTheBuiltinTable) {
    // Looks the row up by protocol code 100, the same code that selectProtocol takes below.
    const PAProtocolOps* row = paProtocolRow(paProtocolRowOf(100));
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(i2cCreateInstance, row->CreateInstance);
    EXPECT_EQ(nullptr, row->GetRecordDetail);
    EXPECT_EQ(0, row->DeviceMask);
    PAProtocolInstance instance;
    EXPECT_EQ(1, instance.selectProtocol(100));
    EXPECT_EQ(QString("Repeat Start"), instance.recordTypeName(1));
    EXPECT_EQ(QString("Wr"), instance.recordTypeName(3));
    EXPECT_EQ(QString("P"), instance.recordTypeName(6));
    // Type numbers on either side of the named range, 7 and -1, give an empty name.
    EXPECT_EQ(QString(), instance.recordTypeName(7));
    EXPECT_EQ(QString(), instance.recordTypeName(-1));
}

// Reads the default blob at fixed byte offsets instead of through the struct, so a moved or
// resized field shows up even if the code around it still compiles.
TEST(I2CModule, NewSettingsBlob) {
    PAProtocolInstance instance;
    createI2C(instance);
    quint8 b[256] = {};
    // The buffer is larger than needed; the return value is the blob's own size, which is also
    // stored in its first four bytes.
    ASSERT_EQ(176, protocolGetParamBlob(&instance, b, sizeof b));
    auto i32 = [&](int at) { return qFromLittleEndian<qint32>(b + at); };
    auto u16 = [&](int at) { return qFromLittleEndian<quint16>(b + at); };
    EXPECT_EQ(176, i32(0));
    EXPECT_EQ(100, i32(4));
    EXPECT_EQ(1, b[8]);
    EXPECT_EQ(17, b[9]);
    EXPECT_EQ(1600, u16(10));
    EXPECT_EQ(1600, u16(12));
    EXPECT_EQ(0, b[14]);
    EXPECT_EQ(50000000u, qFromLittleEndian<quint64>(b + 16));
    EXPECT_EQ(1, b[28]);
    // The channel mask has bits 14 and 15 set, matching the default clock channel 14 and data
    // channel 15 read further down.
    EXPECT_EQ(0xC000, u16(30));
    EXPECT_EQ(0x0824, u16(64));
    EXPECT_EQ(120, u16(66));
    EXPECT_EQ(5, i32(120));
    EXPECT_EQ(14, i32(124));
    EXPECT_EQ(15, i32(128));
    EXPECT_EQ(0, i32(132));
    EXPECT_EQ(4, i32(136));
    EXPECT_EQ(2, i32(168));
    // Column layout without the Error column, order {5, 0, 1, 2, 3, 4}.
    EXPECT_EQ(7, instance.mainColumns->count());
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(kI2CColumnOrder[k], instance.mainColumnOrder[k]);
    // Filled with 9 so that the 0 expected in the second byte proves it was written.
    char port[2] = {9, 9};
    EXPECT_TRUE(protocolGetPortSelection(&instance, port, 2));
    EXPECT_EQ(1, port[0]);
    EXPECT_EQ(0, port[1]);
}

TEST(I2CModule, SetParamBlobSelectsTheLayout) {
    // The marker goes into layoutSelector. Mode 2 appears with 32 and with 31 to show the limit:
    // 32 brings the eighth column, 31 does not, and the address heading follows the mode either
    // way.
    struct Row {
        int mode;
        quint8 marker;
        int columns;
        const char* address;
    } rows[] = {
        {0, 0, 7, "Address(7b)"},
        {1, 32, 8, "Address(8b)"},
        {2, 32, 8, "Address(10b)"},
        {2, 31, 7, "Address(10b)"},
    };
    for (const Row& r : rows) {
        PAProtocolInstance instance;
        createI2C(instance);
        // A copy, not a reference: the live blob must change through i2cSetParamBlob and not
        // before it.
        I2CSettingsBlob blob = settings(instance);
        blob.addressMode = r.mode;
        blob.header.layoutSelector = r.marker;
        EXPECT_TRUE(i2cSetParamBlob(&instance, &blob));
        EXPECT_EQ(r.columns, instance.mainColumns->count());
        char name[32];
        instance.mainColumns->entryName(2, name);
        EXPECT_STREQ(r.address, name);
        // The information column is last in both layouts, at index 6 of seven or index 7 of eight.
        instance.mainColumns->entryName(r.columns - 1, name);
        EXPECT_STREQ("Information", name);
        EXPECT_EQ(r.mode, settings(instance).addressMode);
    }
    // A null blob restores the defaults.
    PAProtocolInstance instance;
    createI2C(instance);
    // Moves the clock channel away from its default 14, so that the null blob has something to
    // restore.
    settings(instance).sclChannel = 3;
    EXPECT_TRUE(i2cSetParamBlob(&instance, nullptr));
    EXPECT_EQ(14, settings(instance).sclChannel);
    // A blob claiming a larger size is refused and leaves the layout alone.
    I2CSettingsBlob big = settings(instance);
    // 4096 is more than the 176 bytes of the settings blob. The mode and marker set next would
    // give eight columns if accepted, so seven columns and mode 0 show that none of it was taken.
    big.header.size = 4096;
    big.addressMode = 1;
    big.header.layoutSelector = 32;
    EXPECT_FALSE(i2cSetParamBlob(&instance, &big));
    EXPECT_EQ(7, instance.mainColumns->count());
    EXPECT_EQ(0, settings(instance).addressMode);
}

// Byte 112 holds the option flags and bytes 113 to 115 the time-out in samples, lowest byte first.
// At 50 MHz a sample lasts 20 ns, so 1000000 ns is 50000 samples, 0xC350, written as 50 C3 00. The
// largest time-out, 67108860 ns at 4 ns, is 0xFFFFFF and fills the three bytes.
TEST(I2CModule, DeviceConfigBytes) {
    struct Row {
        const char* name;
        bool port;
        quint8 stretch, timeout, violation;
        qint32 timeoutNs;
        quint64 rate;
        // First byte by option: stretch detect gives 0x80 and 0x20, the time-out check 0x40 and
        // 0x10, the violation check 0x80 and 0x08. Together they make 0xF8.
        const char* bytes112; // bytes 112 to 116
        // Expected bit masks. With the port they are bits 14 and 15 whatever the channels say;
        // with LA channels 3 and 0 they are 1 << 3 and 1 << 0.
        quint16 scl, sda;
    } rows[] = {
        {"defaults", true, 0, 0, 0, 0, 50000000, "00 00 00 00 20", 0x4000, 0x8000},
        {"all options, 1 ms at 50 MHz", true, 1, 1, 1, 1000000, 50000000, "F8 50 C3 00 20", 0x4000, 0x8000},
        {"stretch detect", true, 1, 0, 0, 0, 50000000, "A0 00 00 00 20", 0x4000, 0x8000},
        {"timeout check", true, 0, 1, 0, 1000, 50000000, "50 32 00 00 20", 0x4000, 0x8000},
        {"violation check", true, 0, 0, 1, 0, 50000000, "88 00 00 00 20", 0x4000, 0x8000},
        {"timeout written whatever the check", true, 0, 0, 0, 2000, 100000000, "00 C8 00 00 20", 0x4000,
         0x8000},
        {"above 200 MHz the period is 4 ns", true, 0, 1, 0, 400, 400000000, "50 64 00 00 20", 0x4000, 0x8000},
        {"largest timeout", true, 0, 1, 0, 67108860, 400000000, "50 FF FF FF 20", 0x4000, 0x8000},
        {"LA channels", false, 0, 0, 0, 0, 50000000, "00 00 00 00 20", 0x0008, 0x0001},
        // A damaged blob's rate 0 counts the timeout at the default rate.
        {"rate 0 from a damaged blob", true, 0, 1, 0, 1000, 0, "50 32 00 00 20", 0x4000, 0x8000},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PAProtocolInstance instance;
        createI2C(instance);
        I2CSettingsBlob& s = settings(instance);
        s.header.extPort = r.port;
        // Set in every row, so the port rows also show that these channel numbers do not reach the
        // block.
        s.sclChannel = 3;
        s.sdaChannel = 0;
        s.stretchDetect = r.stretch;
        s.timeoutCheck = r.timeout;
        s.violationCheck = r.violation;
        s.timeoutNs = r.timeoutNs;
        s.header.sampleRate = r.rate;
        const std::vector<quint8> b = deviceConfig(instance);
        ASSERT_EQ(size_t(kI2CDeviceConfigSize), b.size());
        EXPECT_EQ(r.scl, qFromLittleEndian<quint16>(b.data()));
        EXPECT_EQ(r.sda, qFromLittleEndian<quint16>(b.data() + 2));
        EXPECT_EQ(sxatest::hexBytes(r.bytes112),
                  QByteArray(reinterpret_cast<const char*>(b.data()) + 112, 5));
        for (size_t k = 0; k < b.size(); ++k) {
            // Apart from the two masks in bytes 0 to 3 and the option bytes 112 to 116, the block
            // must be zero.
            if (k >= 4 && (k < 112 || k > 116)) {
                ASSERT_EQ(0, b[k]) << "byte " << k;
            }
        }
    }
}

TEST(I2CModule, LADecodeDescriptor) {
    PAProtocolInstance instance;
    createI2C(instance);
    // Filled with x so that the name and its terminator are seen to be written.
    char name[16] = "xxxxxxxx";
    int* namePtr = reinterpret_cast<int*>(name);
    quint8 d[400];
    // The 0xEE fill makes untouched bytes visible: the refused call must leave d[0] alone, and the
    // accepted one must not write past byte 389.
    std::memset(d, 0xEE, sizeof d);
    EXPECT_EQ(0, protocolGetLADecodeSettings(&instance, d, 389, &namePtr, nullptr));
    EXPECT_STREQ("I2C", name); // written even when the buffer is too small
    EXPECT_EQ(0xEE, d[0]);
    EXPECT_EQ(0, protocolGetLADecodeSettings(&instance, nullptr, 390, nullptr, nullptr));

    struct Row {
        int mode;
        bool port;
        quint32 bits;
        quint16 scl, sda;
    } rows[] = {
        {0, true, 0x80000E00u, 9, 10},
        {1, false, 0x40000E00u, 3, 4},
        {2, false, 0x20000E00u, 3, 4},
    };
    for (const Row& r : rows) {
        settings(instance).addressMode = r.mode;
        settings(instance).header.extPort = r.port;
        settings(instance).sclChannel = 3;
        settings(instance).sdaChannel = 4;
        EXPECT_EQ(1, protocolGetLADecodeSettings(&instance, d, 390, nullptr, nullptr));
        EXPECT_EQ(0xEE, d[390]);
        // The expected descriptor starts as zeros, so the full comparison also checks every byte
        // not set here. Fields sit at odd offsets such as 1, 5 and 9, which is why they are
        // written through byte pointers.
        uchar e[390] = {};
        e[0] = 1;
        qToLittleEndian<quint32>(r.bits, e + 1);
        qToLittleEndian<quint32>(0xAB8CF645u, e + 5);
        qToLittleEndian<quint32>(17, e + 9);
        e[129] = 1;
        qToLittleEndian<quint16>(1, e + 130);
        qToLittleEndian<quint16>(r.scl, e + 132);
        qToLittleEndian<quint16>(r.sda, e + 134);
        qToLittleEndian<quint16>(2, e + 388);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(e), 390),
                  QByteArray(reinterpret_cast<const char*>(d), 390));
    }
}

// Above 200 MHz the period is a flat 4 ns; up to there it is 1000000000 divided by the rate and
// cut to a whole number, so 3 MHz gives 333. The largest unsigned rate must count as fast: read as
// signed it would be -1 and get the default 20.
TEST(I2CModule, SamplePeriod) {
    const struct {
        qint64 rate;
        qint64 ns;
    } rows[] = {
        {400000000, 4}, {250000000, 4}, {200000001, 4}, {200000000, 5}, {100000000, 10},
        {50000000, 20}, {3000000, 333}, {1000000, 1000}, {1, 1000000000},
        // No division by zero: the default rate's period.
        {0, 20}, {-1, 20}, {std::numeric_limits<qint64>::min(), 20},
    };
    for (const auto& r : rows)
        EXPECT_EQ(r.ns, samplePeriodNs(r.rate)) << r.rate;
    // A stored rate beyond the signed range is still above the limit.
    EXPECT_EQ(4, blobSamplePeriodNs(std::numeric_limits<quint64>::max()));
    EXPECT_EQ(20, blobSamplePeriodNs(0));
    // The last rate that is still divided: 1000000000 / 200000000 is 5.
    EXPECT_EQ(5, blobSamplePeriodNs(200000000));
}

} // namespace
