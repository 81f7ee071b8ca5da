// The two MCTP rows: the instance they build, the settings record, the
// device set-up and the LA decode descriptors as bytes, refused records and
// the record-type names.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/mctp/MCTPOpsRow.h"
#include "engine/pa/protocols/mctp/cMCTPFilter.h"
#include "engine/pa/protocols/mctp/cMCTPParam.h"
#include "engine/pa/protocols/mctp/cPAMCTP_FWData.h"

#include <QByteArray>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

namespace {

[[maybe_unused]] const bool kMCTPModuleRegistered = (registerMCTPOps(), true);

cMCTPParam* paramOf(PAProtocolInstance& i) {
    return static_cast<cMCTPParam*>(i.param);
}

void put16(QByteArray& b, int at, quint16 v) {
    qToLittleEndian<quint16>(v, b.data() + at);
}
void put32(QByteArray& b, int at, quint32 v) {
    qToLittleEndian<quint32>(v, b.data() + at);
}

// The default record of a row, as the table of the settings lays it out.
QByteArray defaultRecord(int code, int variant) {
    QByteArray b(392, '\0');
    put32(b, 0, 392);
    put32(b, 4, quint32(code));
    b[8] = 1;
    b[9] = 17;
    put16(b, 10, 900);
    put16(b, 12, 900);
    put32(b, 16, 10000000);
    b[28] = 1;
    put16(b, 30, 0xC000);
    put16(b, 64, 0x0824);
    put16(b, 66, 120);
    put32(b, 120, quint32(variant));
    put32(b, 124, 5);
    put32(b, 128, 14);
    put32(b, 132, 15);
    put32(b, 200, 1);
    put32(b, 376, 256);
    put32(b, 380, 2);
    put32(b, 384, 1);
    put32(b, 388, 1);
    return b;
}

TEST(MCTPModule, InstanceAndDefaultRecordOfEachRow) {
    struct Case {
        int code;
        int variant;
    } cases[] = {{0x1100578, 2}, {0x11005AA, 1}};
    for (const Case& c : cases) {
        PAProtocolInstance instance;
        ASSERT_EQ(2, instance.selectProtocol(c.code)) << std::hex << c.code;
        EXPECT_EQ(c.variant, static_cast<cPAMCTP_FWData*>(instance.decoder)->transportVariant);
        ASSERT_TRUE(instance.mainColumns && instance.secondaryColumns);
        EXPECT_EQ(16, instance.mainColumns->count());
        EXPECT_EQ(7, instance.secondaryColumns->count());
        char name[32];
        instance.mainColumns->entryName(15, name);
        EXPECT_STREQ("RAW(h)", name);
        for (const int* order : {instance.mainColumnOrder, instance.secondaryColumnOrder})
            EXPECT_EQ(std::vector<int>({4, 0, 1, 2, 3}), std::vector<int>(order, order + 5));
        ASSERT_TRUE(instance.stat && instance.stat2 && instance.filter && instance.filter2);
        char filter[112];
        EXPECT_EQ(112, instance.getFilterBlob(filter, sizeof filter, 1));
        EXPECT_EQ(112, qFromLittleEndian<qint32>(filter));

        QByteArray blob(400, '\x55');
        EXPECT_EQ(392, instance.getParamBlob(blob.data(), blob.size()));
        EXPECT_EQ(defaultRecord(c.code, c.variant).toHex(), blob.left(392).toHex());
        char port[4] = {9, 9, 9, 9};
        EXPECT_TRUE(instance.getPortSelection(port, 4));
        EXPECT_EQ(1, port[0]);
        EXPECT_EQ(0, port[1]);
    }
}

TEST(MCTPModule, StoredRecordsAndRefusedOnes) {
    PAProtocolInstance instance;
    ASSERT_EQ(2, instance.selectProtocol(0x1100578));
    QByteArray stored = defaultRecord(0x1100578, 2);
    put32(stored, 376, 600); // kept in the record; the decoder's context falls back
    put32(stored, 384, quint32(-1));
    stored[232 + 3] = 0x20; // 1Dh an endpoint
    EXPECT_TRUE(instance.setParamBlob(stored.constData()));
    QByteArray back(392, '\0');
    instance.getParamBlob(back.data(), back.size());
    EXPECT_EQ(stored.toHex(), back.toHex());

    QByteArray larger(400, '\0');
    put32(larger, 0, 400);
    EXPECT_FALSE(instance.setParamBlob(larger.constData()));
    instance.getParamBlob(back.data(), back.size());
    EXPECT_EQ(stored.toHex(), back.toHex());
    // Null brings back the defaults, protocol code kept.
    EXPECT_TRUE(paramOf(instance)->setParam(nullptr));
    instance.getParamBlob(back.data(), back.size());
    EXPECT_EQ(defaultRecord(0x1100578, 2).toHex(), back.toHex());
}

TEST(MCTPModule, DeviceSetupBytes) {
    struct Case {
        quint8 extPort;
        qint32 scl, sda, engine;
        quint16 mask0, mask1;
        quint8 byte116;
    } cases[] = {
        {1, 3, 4, 5, 0x4000, 0x8000, 0x20},
        {0, 3, 4, 5, 0x0008, 0x0010, 0x20},
        {0, 3, 4, 39, 0x0008, 0x0010, 0x80}, // 39 & 31 = 7
        {0, 3, 4, 8, 0x0008, 0x0010, 0x00},  // bit 8 does not fit the byte
    };
    for (const Case& c : cases) {
        PAProtocolInstance instance;
        ASSERT_EQ(2, instance.selectProtocol(0x11005AA));
        MCTPSettings& s = paramOf(instance)->blob();
        s.header.extPort = c.extPort;
        s.sclChannel = c.scl;
        s.sdaChannel = c.sda;
        s.captureEngine = c.engine;
        void* out = nullptr;
        ASSERT_EQ(536, instance.buildDeviceConfig(&out));
        QByteArray expected(536, '\0');
        put16(expected, 0, c.mask0);
        put16(expected, 2, c.mask1);
        expected[116] = char(c.byte116);
        expected[117] = 16;
        EXPECT_EQ(expected.toHex(), QByteArray(static_cast<const char*>(out), 536).toHex()) << c.engine;
        delete[] static_cast<quint8*>(out);
    }
}

TEST(MCTPModule, LADecodeDescriptors) {
    PAProtocolInstance instance;
    ASSERT_EQ(2, instance.selectProtocol(0x11005AA));
    MCTPSettings& s = paramOf(instance)->blob();
    s.header.extPort = 0;
    s.sclChannel = 3;
    s.sdaChannel = 4;
    // 05h and 7Ah lie outside 08h-77h; 70h is the seventh and is dropped.
    for (int a : {0x05, 0x10, 0x1D, 0x30, 0x31, 0x7A})
        mctpMapSet(s.mctpAddrMap, a);
    for (int a : {0x50, 0x51, 0x70})
        mctpMapSet(s.staticI2CAddrMap, a);
    QByteArray one(390, '\0');
    one[0] = 1;
    put32(one, 5, 0x76543210u);
    put32(one, 9, 8);
    put32(one, 13, 6u << 24 | 0x80000u);
    const int listed[] = {0x10, 0x1D, 0x30, 0x31, 0x50, 0x51};
    for (int k = 0; k < 6; ++k) {
        put32(one, 17 + 8 * k, 0x30000u);
        put32(one, 21 + 8 * k, quint32(listed[k]) << 16);
    }
    one[129] = 1;
    put16(one, 130, 1);
    put16(one, 132, 3);
    put16(one, 134, 4);
    put16(one, 388, 2);

    char d0[32] = {}, d1[32] = {}, l0[32] = {}, l1[32] = {};
    char* decoders[2] = {d0, d1};
    char* labels[2] = {l0, l1};
    QByteArray out(780, '\x55');
    EXPECT_EQ(2, instance.getLADecodeSettings(out.data(), 780, reinterpret_cast<int**>(decoders), labels));
    EXPECT_EQ((one + one).toHex(), out.toHex());
    EXPECT_STREQ("MCTP over I3C", d0);
    EXPECT_STREQ("I3C", d1);
    EXPECT_STREQ("MCTP over I3C", l0);
    EXPECT_STREQ("I3C", l1);

    // With the port: channels 9 and 10. A buffer for one descriptor is
    // refused untouched; none gives the names and the count.
    s.header.extPort = 1;
    QByteArray small(779, '\x55');
    EXPECT_EQ(0, instance.getLADecodeSettings(small.data(), 779, nullptr, nullptr));
    EXPECT_EQ(QByteArray(779, '\x55'), small);
    EXPECT_EQ(2, instance.getLADecodeSettings(nullptr, 0, reinterpret_cast<int**>(decoders), nullptr));
    EXPECT_EQ(2, instance.getLADecodeSettings(out.data(), 780, nullptr, nullptr));
    EXPECT_EQ(9, qFromLittleEndian<quint16>(out.constData() + 390 + 132));
    EXPECT_EQ(10, qFromLittleEndian<quint16>(out.constData() + 390 + 134));
}

TEST(MCTPModule, RecordTypeNames) {
    PAProtocolInstance instance;
    ASSERT_EQ(2, instance.selectProtocol(0x1100578));
    struct Case {
        int type;
        const char* name;
    } cases[] = {
        {2, "I2C_STATIC"},       {42, ""},          {43, ""}, {0x20007, "ENTDAA(07)"},
        {0x20106, "RSTDAA(06)"}, {0x106, "Direct"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.name), instance.recordTypeName(c.type)) << c.type;
}

} // namespace
