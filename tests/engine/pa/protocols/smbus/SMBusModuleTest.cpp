// The SMBus module: settings blobs from outside, the capture set-up and LA
// descriptor bytes, the row and its column layouts, the record filter and
// the statistics tree.
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/smbus/SMBusOpsRow.h"
#include "engine/pa/protocols/smbus/SMBusRecords.h"
#include "engine/pa/protocols/smbus/cSMBusFilter.h"
#include "engine/pa/protocols/smbus/cSMBusParam.h"
#include "engine/pa/protocols/smbus/cSMBusStat.h"

#include <QByteArray>
#include <QMutexLocker>
#include <QtEndian>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// Registers the SMBus operations while this unit's statics are set up, so that
// selectProtocol(kSMBusProtocolCode) finds them when the tests run. The comma expression only
// supplies a value to initialise with.
[[maybe_unused]] const bool kSMBusModuleRegistered = (registerSMBusOps(), true);

// Takes a deep copy of the settings in memory order, so a copy made before a call stays valid for
// comparison after the blob has changed.
QByteArray blobBytes(const cSMBusParam& p) {
    return QByteArray(reinterpret_cast<const char*>(&p.blob()), int(sizeof(SMBusSettingsBlob)));
}

// The 160 default bytes serve as a template: a case alters the bytes it is about and leaves the
// rest valid.
QByteArray defaultBlob() {
    cSMBusParam p;
    return blobBytes(p);
}

// Writes at a byte offset, which lets a test build values and layouts the struct would not
// express. There is no range check, so at + 4 must lie within the array.
void put32(QByteArray& b, int at, qint32 v) {
    qToLittleEndian<qint32>(v, b.data() + at);
}
// Used for the two 16-bit header fields: the tag at offset 64 and the header length at 66. Writing
// 0 at 64 makes a blob untagged.
void put16(QByteArray& b, int at, quint16 v) {
    qToLittleEndian<quint16>(v, b.data() + at);
}
int get32(const quint8* p, int at) {
    return qFromLittleEndian<qint32>(p + at);
}

TEST(SMBusParam, DefaultsAreTheDocumentedBlob) {
    cSMBusParam p;
    const SMBusSettingsBlob& s = p.blob();
    EXPECT_EQ(160, s.header.size);
    EXPECT_EQ(1, s.header.extPort);
    EXPECT_EQ(17, s.header.formatMark);
    EXPECT_EQ(1600, s.header.laThreshold);
    EXPECT_EQ(50000000u, s.header.sampleRate);
    // Bits 14 and 15, the same two channels that SCK and SDA use by default below.
    EXPECT_EQ(0xC000, s.header.channelMask);
    EXPECT_EQ(0x0824, s.header.headerTag);
    // The protocol part starts at this offset, and its 40 bytes bring the total to 160.
    EXPECT_EQ(120, s.header.headerLength);
    EXPECT_EQ(5, s.busMode);
    EXPECT_EQ(14, s.sckChannel);
    EXPECT_EQ(15, s.sdaChannel);
    // Derived from the sample rate: 1000000000 / 50000000 = 20 ns.
    EXPECT_EQ(20, s.samplePeriodNs);
}

// Blobs from capture files: refused ones leave the settings alone, accepted
// ones are normalised.
TEST(SMBusParam, BlobAcceptanceAndNormalisation) {
    // A row gives the buffer length, an edit made after the buffer has that length, the expected
    // verdict, and a check of the stored settings. Refused rows need no check, because the loop
    // compares the whole blob with its earlier state.
    struct Case {
        const char* name;
        int size; // bytes handed over (the blob's size field says the same unless set() changes it)
        std::function<void(QByteArray&)> set;
        bool taken;
        std::function<void(const SMBusSettingsBlob&)> check;
    } cases[] = {
        {"whole tagged blob", 160, [](QByteArray& b) { put32(b, 124, 3); }, true,
         [](const SMBusSettingsBlob& s) { EXPECT_EQ(3, s.sckChannel); }},
        {"161 bytes", 161, [](QByteArray& b) { put32(b, 0, 161); }, false, nullptr},
        {"0 bytes", 160, [](QByteArray& b) { put32(b, 0, 0); }, false, nullptr},
        {"negative size", 160, [](QByteArray& b) { put32(b, 0, -5); }, false, nullptr},
        {"tagged, header length 60", 160, [](QByteArray& b) { put16(b, 66, 60); }, false, nullptr},
        {"tagged, header longer than the blob", 100,
         [](QByteArray& b) { put32(b, 0, 100), put16(b, 66, 110); }, false, nullptr},
        {"tagged, header above 120", 160, [](QByteArray& b) { put16(b, 66, 124); }, false, nullptr},
        {"tagged, protocol part above 40", 150, [](QByteArray& b) { put32(b, 0, 150), put16(b, 66, 100); },
         false, nullptr},
        {"untagged 63 bytes", 63, [](QByteArray& b) { put32(b, 0, 63); }, false, nullptr},
        {"untagged 110 bytes, old mark", 110,
         [](QByteArray& b) { put32(b, 0, 110), put16(b, 64, 0), b[9] = 3; }, false, nullptr},
        {"untagged 110 bytes, mark 17", 110,
         [](QByteArray& b) { put32(b, 0, 110), put16(b, 64, 0), b[12] = 0x11; }, true,
         [](const SMBusSettingsBlob& s) {
             // The stored size is the full 160 even though 110 bytes came in.
             EXPECT_EQ(160, s.header.size);
             EXPECT_EQ(0x0611, s.header.extThreshold); // 1600 with its low byte changed
             EXPECT_EQ(5, s.busMode);                  // behind the copied bytes: zero, then 5
             // The 110 bytes end before the protocol part at 120, so SCK is zero-filled. Zero is a
             // valid channel and stays; it does not go back to the default 14.
             EXPECT_EQ(0, s.sckChannel);
         }},
        {"oldest 104 bytes: protocol part after 64", 104,
         [](QByteArray& b) {
             // 104 is 64 header bytes plus the 40-byte protocol part, which therefore begins where
             // newer blobs keep their tag.
             put32(b, 0, 104), put16(b, 64, 0), b[9] = 3;
             put32(b, 64 + 4, 9); // SCK in the oldest layout
         },
         true, [](const SMBusSettingsBlob& s) { EXPECT_EQ(9, s.sckChannel); }},
        {"out-of-range fields corrected", 160,
         [](QByteArray& b) {
             // Each value lies outside its field's range, and the outcomes differ: flags become 1
             // for any non-zero value, while the bus mode, the channels, the addressing mode and
             // the time-out go to a fixed value.
             b[8] = 7;          // port flag
             put32(b, 120, 9);  // bus mode
             put32(b, 124, 16); // SCK
             put32(b, 128, -1); // SDA
             put32(b, 132, 2);  // addressing mode
             put32(b, 136, 5);  // PEC
             b[140] = 2, b[141] = 9, b[142] = char(0xFF), b[148] = 3;
             put32(b, 144, -100); // time-out
             // One above the highest rate, so it is cut to 200000000. The period must then be
             // recomputed from the corrected rate: 1000000000 / 200000000 = 5 ns, not the 20 still
             // in the blob.
             qToLittleEndian<quint64>(200000001, b.data() + 16);
         },
         true,
         [](const SMBusSettingsBlob& s) {
             EXPECT_EQ(1, s.header.extPort);
             EXPECT_EQ(5, s.busMode);
             // The two channels have different fallbacks, 0 for SCK and 1 for SDA, so correcting
             // both does not put them on the same channel.
             EXPECT_EQ(0, s.sckChannel);
             EXPECT_EQ(1, s.sdaChannel);
             EXPECT_EQ(0, s.addressMode);
             EXPECT_EQ(1, s.pecCheck);
             EXPECT_EQ(1, s.clockStretching);
             EXPECT_EQ(1, s.stretchCheck);
             EXPECT_EQ(1, s.timeoutCheck);
             EXPECT_EQ(1, s.violationCheck);
             EXPECT_EQ(0, s.timeoutNs);
             EXPECT_EQ(200000000u, s.header.sampleRate);
             EXPECT_EQ(5, s.samplePeriodNs);
         }},
        {"sample period follows the rate", 160,
         [](QByteArray& b) { qToLittleEndian<quint64>(100000000, b.data() + 16), put32(b, 152, 777); }, true,
         [](const SMBusSettingsBlob& s) { EXPECT_EQ(10, s.samplePeriodNs); }},
    };
    for (const Case& c : cases) {
        cSMBusParam p;
        p.blob().sckChannel = 11; // marks a refused blob
        const QByteArray before = blobBytes(p);
        QByteArray b = defaultBlob();
        // The resize has to come before the edit, since the edit's offsets and size field refer to
        // the shortened or lengthened buffer.
        b.resize(c.size);
        c.set(b);
        // setParam() gets a pointer without a length, so the size field inside the blob is all it
        // has to judge the length by.
        EXPECT_EQ(c.taken, p.setParam(b.constData())) << c.name;
        if (!c.taken)
            EXPECT_EQ(before, blobBytes(p)) << c.name;
        else if (c.check)
            c.check(p.blob());
    }
    // A null blob is not a refusal: it returns true and restores the defaults, which takes SCK
    // from 3 back to 14.
    cSMBusParam p;
    p.blob().sckChannel = 3;
    EXPECT_TRUE(p.setParam(nullptr));
    EXPECT_EQ(14, p.blob().sckChannel);
}

// The capture set-up: channel masks, the clock-stretch word, the bus mode.
TEST(SMBusParam, DeviceSetupBytes) {
    // The flags of the three checks are OR-ed: 0xA0 | 0x50 | 0x88 = 0xF8, with bit 7 shared by the
    // stretch and violation checks. Ticks are the time-out in sample periods: 1000000 ns at 50 MHz
    // (20 ns each) gives 50000. The largest time-out at 200 MHz would need about 429 million
    // ticks, more than 24 bits hold, so it stops at 0xFFFFFF.
    struct Case {
        const char* name;
        bool stretch, timeout, violation;
        qint32 timeoutNs;
        quint64 rate;
        quint8 flags;
        quint32 ticks;
    } cases[] = {
        {"none", false, false, false, 0, 50000000, 0x00, 0},
        {"stretch check", true, false, false, 0, 50000000, 0xA0, 0},
        {"time-out check", false, true, false, 0, 50000000, 0x50, 0},
        {"violation check", false, false, true, 0, 50000000, 0x88, 0},
        {"all three", true, true, true, 0, 50000000, 0xF8, 0},
        {"1 ms at 50 MHz", false, true, false, 1000000, 50000000, 0x50, 50000},
        {"1 ms at 200 MHz", false, true, false, 1000000, 200000000, 0x50, 200000},
        {"time-out kept without its check", false, false, false, 1000000, 50000000, 0x00, 50000},
        {"largest time-out saturates", false, true, false, 0x7FFFFFFF, 200000000, 0x50, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        cSMBusParam p;
        SMBusSettingsBlob& s = p.blob();
        // Two channels on different sides of bit 8 put one mask in a low byte and the other in a
        // high byte, which shows up a swapped byte order.
        s.sckChannel = 3;
        s.sdaChannel = 12;
        s.stretchCheck = c.stretch;
        s.timeoutCheck = c.timeout;
        s.violationCheck = c.violation;
        s.timeoutNs = c.timeoutNs;
        s.header.sampleRate = c.rate;
        // Starts as zeros and is compared over its full length, so a byte not set below must come
        // out as zero.
        quint8 expected[kSMBusDeviceSetupSize] = {};
        expected[0] = 0x08; // 1 << 3
        expected[3] = 0x10; // 1 << 12, high byte
        expected[112] = c.flags;
        // The tick count is stored in 24 bits, low byte first: 50000 = 0xC350 becomes 50 C3 00.
        expected[113] = quint8(c.ticks);
        expected[114] = quint8(c.ticks >> 8);
        expected[115] = quint8(c.ticks >> 16);
        expected[116] = 0x20;
        // A fresh instance for each row keeps settings of the previous one from carrying over.
        PAProtocolInstance instance;
        ASSERT_EQ(1, instance.selectProtocol(kSMBusProtocolCode));
        ASSERT_TRUE(instance.setParamBlob(&s));
        // Starts as a junk address, so the call has to store its own buffer and cannot count on
        // finding null.
        void* out = reinterpret_cast<void*>(1);
        ASSERT_EQ(kSMBusDeviceSetupSize, instance.buildDeviceConfig(&out)) << c.name;
        ASSERT_NE(nullptr, out);
        EXPECT_EQ(0, std::memcmp(expected, out, sizeof expected)) << c.name;
        // The caller owns the returned buffer and must release it with delete[] as quint8, once
        // per successful call.
        delete[] static_cast<quint8*>(out);
    }
}

TEST(SMBusParam, DecodeDescriptor) {
    // at1 and at130 are the values expected at those byte offsets. With the dedicated port the
    // descriptor names channels 9 and 10, whatever SCK and SDA are set to (4 and 6 here).
    struct Case {
        const char* name;
        int port, mode, pec;
        quint32 at1;
        quint16 at130, sck, sda;
    } cases[] = {
        {"LA channels, 7-bit", 0, 0, 0, 0, 0x1000, 4, 6},
        {"LA channels, 8-bit, PEC", 0, 1, 1, 0x1000, 0x1004, 4, 6},
        {"dedicated port", 1, 0, 0, 0, 0x1000, 9, 10},
    };
    for (const Case& c : cases) {
        cSMBusParam p;
        p.blob().header.extPort = quint8(c.port);
        p.blob().sckChannel = 4;
        p.blob().sdaChannel = 6;
        p.blob().addressMode = c.mode;
        p.blob().pecCheck = c.pec;
        // The extra bytes stand guard behind the descriptor. The 0xEE filling also proves that the
        // call clears the bytes it has no value for, since the expected array is zero there.
        quint8 d[kSMBusDescriptorSize + 2];
        std::memset(d, 0xEE, sizeof d);
        char name[16] = {};
        // The name comes back as text through a pointer to an int pointer, so the character buffer
        // is passed under that type.
        int* nameOut = reinterpret_cast<int*>(name);
        ASSERT_EQ(1, p.getLADecodeSettings(nullptr, d, kSMBusDescriptorSize, &nameOut, nullptr)) << c.name;
        quint8 e[kSMBusDescriptorSize] = {};
        e[0] = 1;
        qToLittleEndian<quint32>(c.at1, e + 1);
        qToLittleEndian<quint32>(0x101BA5, e + 5);
        qToLittleEndian<quint32>(0x0643DC, e + 9);
        e[129] = 1;
        qToLittleEndian<quint16>(c.at130, e + 130);
        qToLittleEndian<quint16>(c.sck, e + 132);
        qToLittleEndian<quint16>(c.sda, e + 134);
        qToLittleEndian<quint16>(2, e + 388);
        EXPECT_EQ(0, std::memcmp(e, d, sizeof e)) << c.name;
        // The first guard byte must be untouched, so nothing was written past the stated size.
        EXPECT_EQ(0xEE, d[kSMBusDescriptorSize]) << c.name;
        EXPECT_STREQ("SMBus", name);
    }
    cSMBusParam p;
    quint8 d[kSMBusDescriptorSize];
    // A buffer one byte short is refused with 0, and so is a null one. The name pointer may be
    // null in these calls.
    EXPECT_EQ(0, p.getLADecodeSettings(nullptr, d, kSMBusDescriptorSize - 1, nullptr, nullptr));
    EXPECT_EQ(0, p.getLADecodeSettings(nullptr, nullptr, kSMBusDescriptorSize, nullptr, nullptr));
}

std::string columnName(const PAReportColumns* c, int i) {
    // Room for 32 characters; the zero filling leaves a terminator behind a shorter name.
    char n[33] = {};
    c->entryName(i, n);
    return n;
}

TEST(SMBusRow, InstanceColumnsAndMissingParts) {
    PAProtocolInstance instance;
    ASSERT_EQ(1, instance.selectProtocol(kSMBusProtocolCode));
    ASSERT_TRUE(instance.mainColumns);
    EXPECT_EQ(11, instance.mainColumns->count());
    EXPECT_EQ("Address(7b)", columnName(instance.mainColumns, 2));
    EXPECT_EQ("Information", columnName(instance.mainColumns, 10));
    EXPECT_EQ(6, instance.mainColumns->firstStretch());
    EXPECT_EQ(7, instance.mainColumnOrder[0]);
    EXPECT_EQ(118, static_cast<cSMBusParam*>(instance.param)->blob().header.protocolCode);
    // Filled with 9 so that the 1 read below can only come from the call.
    char port[4] = {9, 9, 9, 9};
    EXPECT_TRUE(instance.getPortSelection(port, 4));
    EXPECT_EQ(1, port[0]);
    EXPECT_EQ("Repeat Start", instance.recordTypeName(1).toStdString());

    // The layout follows the addressing mode of a taken blob only.
    SMBusSettingsBlob b = static_cast<cSMBusParam*>(instance.param)->blob();
    b.addressMode = 1;
    ASSERT_TRUE(instance.setParamBlob(&b));
    EXPECT_EQ("Address(8b)", columnName(instance.mainColumns, 2));
    // 500 exceeds the 160-byte blob, so the settings are refused and the columns stay as the last
    // accepted blob left them.
    b.header.size = 500;
    EXPECT_FALSE(instance.setParamBlob(&b));
    EXPECT_EQ("Address(8b)", columnName(instance.mainColumns, 2));

    // Calls the row's entries directly, to check how they answer null arguments themselves: 0 or
    // false.
    const PAProtocolOps& row = smbusOpsRow();
    void* out = nullptr;
    EXPECT_EQ(0, row.CreateInstance(nullptr, 118));
    EXPECT_EQ(0, row.BuildDeviceConfig(nullptr, &out));
    EXPECT_EQ(0, row.BuildDeviceConfig(&instance, nullptr));
    EXPECT_FALSE(row.SetParamBlob(nullptr, &b));
    // No protocol has been selected on this instance, so the entries must report null or false
    // instead of reaching for its parts.
    PAProtocolInstance empty;
    EXPECT_EQ(nullptr, row.GetStatList(&empty, 0));
    EXPECT_FALSE(row.SetParamBlob(&empty, &b));
}

// Records as the decoder writes them.
PAReportRecord rec(int address, int rw, const char* command, const char* pec = nullptr,
                   const char* error = nullptr) {
    PAReportRecord r;
    r.cells.setInt(kSMBusCellStatus, 0);
    r.cells.setUInt(kSMBusCellAddress, uint(address));
    // The cell holds 3 for a write and 2 for a read; the filter's hideWrite and hideRead use the
    // same codes.
    r.cells.setInt(kSMBusCellRW, rw);
    // A cell without text differs from one with text: a read that has no command is judged by the
    // command of the write before it.
    if (command)
        r.cells.setText(kSMBusCellCommand, QString::fromLatin1(command));
    if (pec)
        r.cells.setText(kSMBusCellPec, QString::fromLatin1(pec));
    if (error)
        r.cells.setText(kSMBusCellError, QString::fromLatin1(error));
    return r;
}

TEST(SMBusFilter, Conditions) {
    PAProtocolInstance instance;
    ASSERT_EQ(1, instance.selectProtocol(kSMBusProtocolCode));
    PARecordList list;
    // Commands occur in both written forms, as a name with the code in brackets and as the bare
    // code, and the filter must recognise either. Record 5 carries a bit above the low address
    // byte, which marks the address as not acknowledged.
    const PAReportRecord records[] = {
        rec(0x0B, 3, "Voltage (09)"),                   // 0
        rec(0x0B, 2, nullptr),                          // 1: read half of 0
        rec(0x0B, 3, "16"),                             // 2
        rec(0x0B, 2, nullptr, "5A"),                    // 3: read half of 2, valid PEC
        rec(0x50, 3, "Key Byte/DRAM Device Type (02)"), // 4
        rec(0x50 | 0x1000000, 2, nullptr, "33", "PEC"), // 5: NACK address, failed PEC
        rec(0x2C, 3, "09"),                             // 6
    };
    for (const PAReportRecord& r : records)
        list.append(&r);
    instance.attachOutputs(&list, nullptr, nullptr, nullptr);

    // kept has one digit per record, record 0 first; 1 means the record stays visible. A condition
    // names what is hidden, so address 0B gives 0000111: records 0 to 3 go, 4 to 6 stay.
    struct Case {
        const char* name;
        std::function<void(SMBusFilterBlob&)> set;
        const char* kept;
    } cases[] = {
        {"filter off", [](SMBusFilterBlob& f) { f.enable = 0, f.addressOn = 1, f.address = 0x0B; },
         "1111111"},
        {"second flag alone is not on",
         [](SMBusFilterBlob& f) { f.enable = 0, f.secondFlag = 1, f.addressOn = 1, f.address = 0x0B; },
         "1111111"},
        {"address 0B", [](SMBusFilterBlob& f) { f.addressOn = 1, f.address = 0x0B; }, "0000111"},
        {"address 0B, Not", [](SMBusFilterBlob& f) { f.addressOn = 1, f.address = 0x0B, f.addressNot = 1; },
         "1111000"},
        {"address 50 compares the low byte", [](SMBusFilterBlob& f) { f.addressOn = 1, f.address = 0x50; },
         "1111001"},
        {"commands 09 and 16, and the reads after them",
         [](SMBusFilterBlob& f) {
             // commandCount says how many entries of the list apply. Records 0, 2 and 6 match by
             // their own command, 1 and 3 through the write before them.
             f.commandOn = 1, f.commands[0] = 0x09, f.commands[1] = 0x16, f.commandCount = 2;
         },
         "0000110"},
        {"commands 09 and 16, Not",
         [](SMBusFilterBlob& f) {
             // Not turns the choice round for the reads as well: record 4 has command 02, which is
             // not listed, so it goes and takes its read, record 5, with it.
             f.commandOn = 1, f.commands[0] = 0x09, f.commands[1] = 0x16, f.commandCount = 2,
             f.commandNot = 1;
         },
         "1111001"},
        {"plain command 16 and the read after it",
         [](SMBusFilterBlob& f) { f.commandOn = 1, f.commands[0] = 0x16, f.commandCount = 1; }, "1100111"},
        {"command count 0 lists nothing", [](SMBusFilterBlob& f) { f.commandOn = 1, f.commands[0] = 0x09; },
         "1111111"},
        {"non-SPD devices", [](SMBusFilterBlob& f) { f.hideNonSpd = 1; }, "0000110"},
        {"valid PEC", [](SMBusFilterBlob& f) { f.hideValidPec = 1; }, "1110111"},
        {"invalid PEC", [](SMBusFilterBlob& f) { f.hideInvalidPec = 1; }, "1111101"},
        {"acknowledged address keeps record 0", [](SMBusFilterBlob& f) { f.hideAcked = 1; }, "1000010"},
        {"not acknowledged address", [](SMBusFilterBlob& f) { f.hideNacked = 1; }, "1111101"},
        {"writes", [](SMBusFilterBlob& f) { f.hideWrite = 3; }, "0101010"},
        {"reads", [](SMBusFilterBlob& f) { f.hideRead = 2; }, "1010101"},
    };
    for (const Case& c : cases) {
        SMBusFilterBlob f{};
        f.size = 368;
        f.enable = 1;
        // Runs after enable is set, so a row can switch the filter off again.
        c.set(f);
        ASSERT_TRUE(instance.setFilterBlob(&f, 0)) << c.name;
        std::string kept;
        for (int i = 0; i < 7; ++i)
            kept += instance.matchRecord(i, 0) ? '1' : '0';
        EXPECT_EQ(c.kept, kept) << c.name;
        EXPECT_TRUE(instance.matchRecord(7, 0)) << c.name; // no such record
    }

    // 8-bit addressing: the SPD test shifts the display value back.
    SMBusSettingsBlob b = static_cast<cSMBusParam*>(instance.param)->blob();
    // The records stay the same; only their reading changes. In 7-bit mode the cell value 0x50
    // passed as an SPD address, whereas now 0x50 >> 1 = 0x28 does not. The filter thus depends on
    // the instance's current settings.
    b.addressMode = 1;
    ASSERT_TRUE(instance.setParamBlob(&b));
    SMBusFilterBlob f{};
    f.size = 368;
    f.enable = 1;
    f.hideNonSpd = 1;
    ASSERT_TRUE(instance.setFilterBlob(&f, 0));
    EXPECT_FALSE(instance.matchRecord(4, 0)); // 0x50 reads as 7-bit 0x28
}

TEST(SMBusFilter, BlobNormalisation) {
    PAProtocolInstance instance;
    ASSERT_EQ(1, instance.selectProtocol(kSMBusProtocolCode));
    auto* filter = static_cast<cSMBusFilter*>(instance.filter);
    SMBusFilterBlob f{};
    f.size = 368;
    f.enable = 5;
    // Only the low byte of the address is kept: 0x1A0B becomes 0x0B.
    f.address = 0x1A0B;
    f.addressNot = 7;
    // 2 is the code for reads, so it is dropped to 0 here but kept in hideRead below.
    f.hideWrite = 2;
    f.hideRead = 2;
    f.hideAcked = 9;
    f.commands[0] = 0x116;
    // The list holds eight commands, so 20 is cut to 8. A negative count also becomes 8, not 0, as
    // the second call shows.
    f.commandCount = 20;
    ASSERT_TRUE(instance.setFilterBlob(&f, 0));
    const SMBusFilterBlob& g = filter->blob();
    EXPECT_EQ(1, g.enable);
    EXPECT_EQ(0x0B, g.address);
    EXPECT_EQ(1, g.addressNot);
    EXPECT_EQ(0, g.hideWrite);
    EXPECT_EQ(2, g.hideRead);
    EXPECT_EQ(1, g.hideAcked);
    EXPECT_EQ(0x16, g.commands[0]);
    EXPECT_EQ(8, g.commandCount);
    f.commandCount = -1;
    ASSERT_TRUE(instance.setFilterBlob(&f, 0));
    EXPECT_EQ(8, filter->blob().commandCount);

    // The blob is consistent in itself, its size field matching its length, yet a size other than
    // 368 is refused.
    QByteArray wrong(124, '\0');
    put32(wrong, 0, 124);
    EXPECT_FALSE(instance.setFilterBlob(wrong.constData(), 0));
    // Null is accepted and puts the filter back to its switched-off state.
    EXPECT_TRUE(instance.setFilterBlob(nullptr, 0));
    EXPECT_EQ(0, filter->blob().enable);
    // Prefilled so that the size read back must have been written by the call. A buffer one byte
    // too small gets 0.
    QByteArray out(368, '\x55');
    EXPECT_EQ(368, instance.getFilterBlob(out.data(), 368, 0));
    EXPECT_EQ(368, get32(reinterpret_cast<const quint8*>(out.constData()), 0));
    EXPECT_EQ(0, instance.getFilterBlob(out.data(), 367, 0));
}

std::string itemText(const PTC_STAT& s) {
    // Packs an item into one line: id/subCount, caption, key, count, bytes and number of records.
    // "2/2 7 bit Address: 0B k11 t3 b19 r3" is id 2 with two sub-items, key 11, 3 packets, 19
    // bytes and 3 records.
    return std::to_string(s.id) + "/" + std::to_string(s.subCount) + " " + s.caption + " k" +
           std::to_string(s.key) + " t" + std::to_string(s.count) + " b" + std::to_string(s.bytes) + " r" +
           std::to_string(s.records.size());
}

// A packet as the decoder reports it: the address byte, data bytes, the
// length figures, then the record that follows.
void packet(cSMBusStat& st, quint8 address, int dataBytes, bool nack = false) {
    // Takes the byte as sent on the bus, with the direction in bit 0: 0x16 is a write to 0x0B,
    // 0x17 a read from it.
    st.countAddressByte(address, nack, true);
    for (int i = 0; i < dataBytes; ++i) {
        // Both calls are needed per data byte: one extends the packet's text, which sets its
        // length bucket, the other does the byte counting.
        st.appendAsciiByte(quint8('A' + i % 26));
        st.countDataByte(quint8('A' + i % 26), false);
    }
    st.countPacketEnd();
    // Moves on only after the packet has been counted, so its items are filed under its own record
    // and the next packet gets the following number.
    st.setRecordLink(st.recordLink() + 1);
}

TEST(SMBusStat, TreeShapeAndLengthBuckets) {
    PAProtocolInstance instance;
    cSMBusStat st(&instance);
    st.rebuild();
    ASSERT_EQ(1, st.currentTree()->size());
    EXPECT_EQ("1/0 SMBus Bus k0 t-1 b0 r0", itemText(st.currentTree()->at(0)));
    {
        // The stat's mutex is held while packets are counted, and the block releases it before the
        // tree is read.
        QMutexLocker lock(st.mutex());
        packet(st, 0x16, 2);       // 0B write, 2 bytes
        packet(st, 0x17, 17);      // 0B read, 17 bytes
        packet(st, 0xA0, 0);       // 50 write, address only
        packet(st, 0x16, 0, true); // 0B write, not acknowledged
    }
    // Seven items: the root, then an address, a Read and a Write item for each of the two
    // addresses.
    const QList<PTC_STAT>& t = *st.currentTree();
    ASSERT_EQ(7, t.size());
    EXPECT_EQ(2, st.addressCount());
    EXPECT_EQ("1/2 SMBus Bus k0 t-1 b0 r0", itemText(t.at(0)));
    // Key 11 is 0x0B. Its three packets carry 2 + 17 + 0 = 19 data bytes; address bytes are not
    // included here.
    EXPECT_EQ("2/2 7 bit Address: 0B k11 t3 b19 r3", itemText(t.at(1)));
    EXPECT_EQ("3/0 Read k0 t1 b17 r1", itemText(t.at(2)));
    EXPECT_EQ("4/0 Write k0 t2 b2 r2", itemText(t.at(3)));
    EXPECT_EQ("2/2 7 bit Address: 50 k80 t1 b0 r1", itemText(t.at(4)));
    ASSERT_TRUE(t.at(1).children);
    const QList<PTC_STAT>& d = *t.at(1).children;
    ASSERT_EQ(13, d.size());
    // Acknowledgement bytes do include address bytes: 3 + 19 = 22, of which 21 were acknowledged
    // and 1 was not. Length counts two packets because the refused one had no data; 2 bytes fall
    // under <= 16 and 17 under <= 64. t-1 marks items that keep no packet count.
    const char* expected[] = {
        "5/2 Acknowledgement k0 t3 b22 r3", "5/2 ACK k0 t-1 b21 r2",    "6/0 Address k0 t-1 b2 r2",
        "7/0 Data k0 t-1 b19 r2",           "8/2 NACK k0 t-1 b1 r1",    "9/0 Address k0 t-1 b1 r1",
        "10/0 Data k0 t-1 b0 r0",           "11/5 Length k0 t2 b19 r2", "12/0 <= 16 k0 t1 b2 r1",
        "13/0 <= 64 k0 t1 b17 r1",          "14/0 <= 256 k0 t0 b0 r0",  "15/0 <= 1024 k0 t0 b0 r0",
        "16/0 > 1024 k0 t0 b0 r0",
    };
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(expected[i], itemText(d.at(i))) << i;
    // The address-only packet counts in no length bucket.
    EXPECT_EQ("11/5 Length k0 t0 b0 r0", itemText(t.at(4).children->at(7)));
    // Records are filed under the record link, starting at 1.
    EXPECT_EQ(1, t.at(1).records.at(0));
    // Packet 3 went to address 50, so the records of 0B are 1, 2 and 4.
    EXPECT_EQ(4, t.at(1).records.at(2));

    st.rebuild();
    EXPECT_EQ(1, st.currentTree()->size());
    EXPECT_EQ(0, st.addressCount());
    EXPECT_EQ(-1, st.currentAddressItem());
}

// The window's reset between chunks: the tree starts again with the next
// packet, its root counting only the addresses seen since.
TEST(SMBusStat, AResetBetweenChunksStartsTheTreeAfresh) {
    PAProtocolInstance instance;
    cSMBusStat st(&instance);
    st.rebuild();
    {
        QMutexLocker lock(st.mutex());
        packet(st, 0x16, 2);
        packet(st, 0x20, 1);
        st.endChunk();
    }
    // With the flag set, the next snapshot is empty, without even the root that rebuild() leaves.
    instance.statResetFlag = 1;
    EXPECT_TRUE(st.snapshot(&instance)->isEmpty());
    {
        QMutexLocker lock(st.mutex());
        packet(st, 0x20, 3);
        st.endChunk();
    }
    const QList<PTC_STAT>& t = *st.snapshot(&instance);
    // Root, address, Read and Write: the two addresses counted before the reset have left no
    // items.
    ASSERT_EQ(4, t.size());
    EXPECT_EQ(1, t.at(0).subCount);
    EXPECT_EQ(1, st.addressCount());
    EXPECT_EQ("2/2 7 bit Address: 10 k16 t1 b3 r1", itemText(t.at(1)));
    // The reset clears the tree but not the record link, so this third packet is still filed under
    // 3.
    EXPECT_EQ(3, t.at(1).records.at(0));
    EXPECT_EQ("4/0 Write k0 t1 b3 r1", itemText(t.at(3)));
    ASSERT_TRUE(t.at(1).children);
    // One address byte plus three data bytes make 4.
    EXPECT_EQ("5/2 Acknowledgement k0 t1 b4 r1", itemText(t.at(1).children->at(0)));
    EXPECT_EQ("11/5 Length k0 t1 b3 r1", itemText(t.at(1).children->at(7)));
}

TEST(SMBusStat, AsciiTextIsBounded) {
    PAProtocolInstance instance;
    cSMBusStat st(&instance);
    QMutexLocker lock(st.mutex());
    st.countAddressByte(0x16, false, true);
    // More bytes than the text can hold, the first one unprintable so that its replacement by a
    // dot shows up in the slice below.
    for (int i = 0; i < 1100; ++i)
        st.appendAsciiByte(i == 0 ? 0x7F : quint8('a'));
    // The text stops at 1023 characters; together with the terminator that is 1024 bytes. Further
    // bytes are dropped.
    EXPECT_EQ(1023, st.asciiLength());
    EXPECT_EQ(1023u, std::strlen(st.asciiText()));
    // The second argument is the number of characters left off the end: 1023 - 1020 = 3. A
    // negative one leaves off nothing, and a start outside the text gives an empty string.
    EXPECT_EQ(".aa", st.asciiSlice(0, 1020).toStdString());
    EXPECT_EQ("", st.asciiSlice(-1, 0).toStdString());
    EXPECT_EQ("", st.asciiSlice(1024, 0).toStdString());
    EXPECT_EQ(1023, st.asciiSlice(0, -4).size());
    // No data byte was counted here, so the bucket comes from the text length: the capped 1023
    // lands in <= 1024, although 1100 bytes were appended.
    st.countPacketEnd();
    const QList<PTC_STAT>& d = *st.currentTree()->at(1).children;
    EXPECT_EQ(1, d.at(11).count); // "<= 1024"
    // The next address byte begins a new packet and empties the text.
    st.countAddressByte(0x16, false, true);
    EXPECT_EQ(0, st.asciiLength());
}

} // namespace
