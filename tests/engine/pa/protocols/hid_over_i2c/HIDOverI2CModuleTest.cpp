// The HID over I2C row: settings, capture set-up and LA descriptor blobs
// byte for byte, the layouts, the filter carrying a transaction's direction
// over its field records, the statistics, and a capture of a word file on
// the simulated instrument.
#include "../SimBusKit.h"
#include "HIDWordsSupport.h"

#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/hid_over_i2c/HIDOverI2COpsRow.h"
#include "engine/pa/protocols/hid_over_i2c/cHIDOverI2CFilter.h"
#include "engine/pa/protocols/hid_over_i2c/cHIDOverI2CParam.h"
#include "engine/pa/protocols/hid_over_i2c/cHIDOverI2CStat.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <fstream>

using namespace hidtest;

namespace {

// Tests the protocol through its registered operations and the objects an instance holds.
// Registration runs in this constant's initialiser, before any test body, so that the protocol can
// be selected by its code. Settings are changed in the parameter blob, and the capture set-up, the
// LA block and the column layout are then checked against it. Decoded words fill a record list,
// which the filter tests by index and the statistics count by device. The last tests take the
// words from the simulated instrument and send them through the same decoder.
[[maybe_unused]] const bool kHIDOverI2CModuleRegistered = (registerHIDOverI2COps(), true);

using Bytes = std::vector<quint8>;

// Writes low byte first on any host. Offsets are not checked against the size, so the block must
// already be large enough.
void put16(Bytes& b, int at, quint16 v) {
    qToLittleEndian<quint16>(v, b.data() + at);
}
// Also used at odd offsets, such as 5 and 9 in the LA block, where storing through a cast pointer
// would be misaligned.
void put32(Bytes& b, int at, quint32 v) {
    qToLittleEndian<quint32>(v, b.data() + at);
}

// The cast is unchecked and holds only for an instance set to this protocol. blob() gives access
// to the live settings: writing through a reference to it changes the instance, while a copy
// leaves it alone.
cHIDOverI2CParam* paramOf(PAProtocolInstance& i) {
    return static_cast<cHIDOverI2CParam*>(i.param);
}

TEST(HIDOverI2CModule, NewInstanceSettingsBlob) {
    PAProtocolInstance instance;
    createHID(instance);
    // Starts from zeros, so each byte not set below is pinned to zero as well.
    Bytes expected(144, 0);
    put32(expected, 0, 144);
    put32(expected, 4, 121);
    expected[8] = 1;
    expected[9] = 17;
    put16(expected, 10, 1600);
    put16(expected, 12, 1600);
    put32(expected, 16, 50000000);
    expected[28] = 1;
    put16(expected, 30, 0xC000);
    put16(expected, 64, 0x0824);
    put16(expected, 66, 120);
    put32(expected, 120, 5);
    put32(expected, 124, 14);
    put32(expected, 128, 15);
    put32(expected, 136, 4);
    // Larger than the blob, so that the returned 144 is the blob's own size and not the buffer's.
    // The 0xEE fill makes a byte that was never written differ from the expected zero.
    Bytes got(200, 0xEE);
    ASSERT_EQ(protocolGetParamBlob(&instance, got.data(), int(got.size())), 144);
    got.resize(144);
    EXPECT_EQ(got, expected);
}

TEST(HIDOverI2CModule, CaptureSetupAndLADescriptors) {
    struct Case {
        const char* name;
        bool port;
        int mode;
        // One bit for each channel: 14 gives 1 << 14. These go into the capture set-up, while the
        // LA block takes plain channel numbers.
        quint16 sclMask, sdaMask;
        // Follows the address mode: 9 for 7-bit, 10 for 8-bit and 12 for 10-bit.
        quint32 width;
        // Equal to the chosen channels when LA channels are used, but 9 and 10 for the port, whose
        // settings say 14 and 15.
        quint16 laScl, laSda;
    };
    const Case cases[] = {
        {"port, 7-bit", true, 0, 1u << 14, 1u << 15, 9, 9, 10},
        {"LA channels 3 and 5, 8-bit", false, 1, 1u << 3, 1u << 5, 10, 3, 5},
        {"LA channels 3 and 5, 10-bit", false, 2, 1u << 3, 1u << 5, 12, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PAProtocolInstance instance;
        createHID(instance, c.mode);
        // Must be a reference, since the two builders below read the instance's own settings.
        HIDOverI2CSettingsBlob& s = paramOf(instance)->blob();
        s.header.extPort = c.port ? 1 : 0;
        s.sclChannel = c.port ? 14 : 3;
        s.sdaChannel = c.port ? 15 : 5;

        Bytes setup(520, 0);
        put16(setup, 0, c.sclMask);
        put16(setup, 2, c.sdaMask);
        setup[108] = 0x20;
        void* block = nullptr;
        // The builder hands over a new array through block, and the caller has to free it. A wrong
        // size ends the test before the block is read.
        ASSERT_EQ(hidOverI2CBuildDeviceConfig(&instance, &block), 520);
        const auto* p = static_cast<const quint8*>(block);
        EXPECT_EQ(Bytes(p, p + 520), setup);
        // The block comes back as void*, so it has to be cast to its byte type again before
        // delete[].
        delete[] static_cast<quint8*>(block);

        Bytes la(390, 0);
        la[0] = 1;
        put32(la, 5, 0x06ED3415u);
        put32(la, 9, c.width);
        la[129] = 1;
        put16(la, 130, 1);
        put16(la, 132, c.laScl);
        put16(la, 134, c.laSda);
        put16(la, 388, 2);
        Bytes got(390, 0xEE);
        char name[32] = {};
        // The call takes the name buffer as an int pointer and writes plain characters through it,
        // hence the cast and the string check below.
        int* namePtr = reinterpret_cast<int*>(name);
        EXPECT_EQ(protocolGetLADecodeSettings(&instance, got.data(), 390, &namePtr, nullptr), 1);
        EXPECT_EQ(got, la);
        EXPECT_STREQ(name, "HIDoverI2C");
        // One byte less than the 390 needed must be refused with 0.
        EXPECT_EQ(protocolGetLADecodeSettings(&instance, got.data(), 389, nullptr, nullptr), 0);
    }
}

TEST(HIDOverI2CModule, SettingsBlobSelectsTheAddressLayout) {
    PAProtocolInstance instance;
    createHID(instance);
    char name[32];
    ASSERT_TRUE(instance.mainColumns->entryName(2, name));
    EXPECT_STREQ(name, "Address(7b)");
    // A copy on purpose: the new mode may reach the instance only through hidOverI2CSetParamBlob,
    // which has to switch the address column as well as store the value.
    HIDOverI2CSettingsBlob blob = paramOf(instance)->blob();
    blob.addressMode = 2;
    ASSERT_TRUE(hidOverI2CSetParamBlob(&instance, &blob));
    ASSERT_TRUE(instance.mainColumns->entryName(2, name));
    EXPECT_STREQ(name, "Address(10b)");
    EXPECT_EQ(instance.mainColumns->count(), 6);
    // A 10-bit address with its NACK mark shows whole.
    quint32 value = 0, flags = 0;
    // The top byte, 01, is the flag part and 0x134 the address. The split follows the column's
    // value type, so it also shows that the layout for 10-bit addresses is in use; the flag then
    // becomes the star.
    parec::splitNumber(instance.mainColumns->entryValueType(2), 0x01000134u, &value, &flags);
    EXPECT_EQ(parec::decorate(parec::tableNumberText(value, instance.mainColumns->entryFormat(2), 5), flags),
              "0134*");
    // The null blob restores the defaults.
    ASSERT_TRUE(hidOverI2CSetParamBlob(&instance, nullptr));
    EXPECT_EQ(paramOf(instance)->blob().addressMode, 0);
}

// A descriptor read (write, then read after the repeated START), a
// SET_POWER write, a report-descriptor read.
Words mixedCapture() {
    // Six data bytes after the read address hold just three descriptor fields, so this transaction
    // gives four records. With two for SET_POWER and three for the report descriptor, the capture
    // gives nine.
    Words w = transaction({0x2A, 0x01, 0x00, 0x2B, 0x1E, 0x00, 0x00, 0x01, 0x23, 0x01}, 3);
    for (const Words& t : {transaction({0x2A, 0x05, 0x00, 0x00, 0x08}),
                           transaction({0x2A, 0x02, 0x00, 0x2B, 0x05, 0x01, 0xC0}, 3)})
        w.insert(w.end(), t.begin(), t.end());
    return w;
}

TEST(HIDOverI2CModule, FilterCarriesTheDirectionOverFieldRecords) {
    PAProtocolInstance instance;
    createHID(instance);
    PARecordList list;
    decodeInto(instance, mixedCapture(), list);
    // 0 HID Descriptor Address (write), 1-3 descriptor fields (read, the
    // last two without RW), 4-5 SET_POWER, 6 report descriptor address
    // (write), 7-8 items (read).
    ASSERT_EQ(list.size(), 9u);
    auto* filter = static_cast<cHIDOverI2CFilter*>(instance.filter);
    struct Case {
        const char* name;
        // A pointer to member lets each row switch on a single setting while the others stay zero.
        int HIDOverI2CFilterBlob::*field;
        // The direction settings use the record's own codes, 2 for read and 3 for write; the
        // others are switched on with 1.
        int value;
        const char* kept; // '1' kept, '0' hidden, per record
    };
    const Case cases[] = {
        {"hide reads", &HIDOverI2CFilterBlob::hideRead, 2, "100011100"},
        {"hide writes", &HIDOverI2CFilterBlob::hideWrite, 3, "011100011"},
        {"hide report descriptor records", &HIDOverI2CFilterBlob::hideReportDescriptor, 1, "111111000"},
        {"hide the others", &HIDOverI2CFilterBlob::hideNonReportDescriptor, 1, "000000111"},
        {"hide HID descriptor records", &HIDOverI2CFilterBlob::hideHidDescriptor, 1, "000011111"},
        {"hide the others", &HIDOverI2CFilterBlob::hideNonHidDescriptor, 1, "111100000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HIDOverI2CFilterBlob blob{};
        blob.header.size = 64;
        blob.header.enable = 1;
        blob.*c.field = c.value;
        ASSERT_TRUE(filter->setFilter(&blob, 0));
        std::string kept;
        // Records have to be passed in order from 0. Those without an RW cell take the direction
        // of the last one that had it: with reads hidden, record 1 sets read, 2 and 3 follow it,
        // and record 4 sets write again.
        for (int i = 0; i < int(list.size()); ++i)
            kept += filter->match(i, 0) ? '1' : '0';
        EXPECT_EQ(kept, c.kept);
    }
    // Setting a blob starts the carried direction again.
    HIDOverI2CFilterBlob blob{};
    blob.header.size = 64;
    blob.header.enable = 1;
    blob.hideRead = 2;
    ASSERT_TRUE(filter->setFilter(&blob, 0));
    EXPECT_FALSE(filter->match(1, 0)); // read header
    // Record 1 has just left read as the carried direction. Without the restart here, record 3
    // would be hidden, as it is in the first row of the table.
    ASSERT_TRUE(filter->setFilter(&blob, 0));
    EXPECT_EQ(filter->lastDirection(), 0);
    EXPECT_TRUE(filter->match(3, 0)); // no RW cell and nothing carried
    // A disabled filter keeps everything.
    blob.header.enable = 0;
    ASSERT_TRUE(filter->setFilter(&blob, 0));
    EXPECT_TRUE(filter->match(1, 0));
    // The list is declared after the instance and so is destroyed first; the instance's outputs
    // are cleared while it still exists.
    protocolAttachOutputs(&instance, nullptr, nullptr, nullptr, nullptr);
}

TEST(HIDOverI2CModule, StatisticsCountTheDeviceWithItsWidth) {
    struct Case {
        int mode;
        Words words;
        // 8-bit mode is still captioned as a 7-bit address: 0x2A counts under 15, although the
        // decoded records show 2A in that mode.
        const char* caption;
        // Each addressed part counts, so a write followed by a read after a repeated START is 2.
        int transfers;
    };
    const Case cases[] = {
        {0, transaction({0x2A, 0x01, 0x00, 0x2B, 0x1E, 0x00, 0x00, 0x01}, 3), "7 bit Address: 15", 2},
        {1, transaction({0x2A, 0x05, 0x00, 0x00, 0x08}), "7 bit Address: 15", 1},
        {2, transaction({0xF2, 0x34, 0x05, 0x00, 0x00, 0x08}), "10 bit Address: 134", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        PAProtocolInstance instance;
        createHID(instance, c.mode);
        // The records are not needed here; decoding is what fills the statistics tree.
        decode(instance, c.words);
        const QList<PTC_STAT>& tree = *instance.stat->currentTree();
        ASSERT_EQ(tree.size(), 4);
        EXPECT_STREQ(tree[0].caption, "HIDOverI2C Bus");
        EXPECT_EQ(tree[0].subCount, 1);
        EXPECT_STREQ(tree[1].caption, c.caption);
        EXPECT_EQ(tree[1].count, c.transfers);
    }
}

// Adds nothing to the fixture, but gives the simulator tests a suite name of their own.
class HIDOverI2CSimBus : public simbuskit::Fixture {};

TEST_F(HIDOverI2CSimBus, WordFileCaptureDecodesAsTheWords) {
    const Words words = mixedCapture();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("hid.words");
    {
        // The stream lives in its own block, so the file is flushed and closed before the capture
        // reads it.
        std::ofstream f(path.toStdString(), std::ios::binary);
        // The file is just the words, four bytes each, low byte first, with no header.
        for (quint32 w : words) {
            quint8 b[4];
            qToLittleEndian<quint32>(w, b);
            f.write(reinterpret_cast<const char*>(b), 4);
        }
    }
    // Must be set before the capture starts, as it names the file the simulated instrument plays.
    qputenv("VQ_SIM_WORDS", path.toUtf8());
    PAProtocolInstance instance;
    ASSERT_EQ(instance.selectProtocol(kHIDOverI2CProtocolCode), 1);
    const Words captured = captureWords(instance, kHIDOverI2CProtocolCode, 50000000, 520);
    // The variable belongs to the whole process. Left set, it would feed this file to the next
    // test, which needs the simulator's own bus.
    qunsetenv("VQ_SIM_WORDS");
    EXPECT_EQ(captured, words);
    // A second instance decodes the original words, so the comparison covers the captured path
    // against the direct one with no shared decoder state.
    PAProtocolInstance direct;
    createHID(direct);
    const std::vector<std::string> got = decode(instance, captured);
    EXPECT_EQ(got.size(), 9u);
    EXPECT_EQ(got, decode(direct, words));
}

// The simulated instrument's own HID over I2C bus: a mouse brought up and
// used, every transaction giving its fields.
TEST_F(HIDOverI2CSimBus, SimulatedMouseGivesItsFields) {
    PAProtocolInstance instance;
    ASSERT_EQ(instance.selectProtocol(kHIDOverI2CProtocolCode), 1);
    const Words captured = captureWords(instance, kHIDOverI2CProtocolCode, 50000000, 520);
    // The HID descriptor read starts word for word at 50 MHz: START after
    // 120 bit times of 10 us, each byte nine bit times later.
    const Words first = {T(60000), S(),    T(4500), B(0x2A), T(4500), B(0x01), T(4500),
                         B(0x00),  T(500), Sr(),    T(4500), B(0x2B), T(4500), B(0x1E)};
    // Guards the range below: with fewer words, begin() + size would run past the end.
    ASSERT_GE(captured.size(), first.size());
    EXPECT_EQ(first, Words(captured.begin(), captured.begin() + qint64(first.size())));
    const std::vector<std::string> got = decode(instance, captured);
    // The HID descriptor's fields, then the report descriptor's 35 items.
    const std::vector<std::string> head = {
        "k=3 s=0 a=15 rw=3 f=[HID Descriptor Address (0001)] i=[HID Descriptor]",
        "k=2 s=1 a=15 rw=2 f=[wHIDDescLength(001E)] i=[30 bytes HID Descriptor]",
        "k=2 f=[bcdVersion(0100)] i=[Compliant with Version 1.00]",
        "k=2 f=[wReportDescLength(0043)] i=[67 bytes Report Descriptor]",
        "k=2 f=[wReportDescRegister(0002)] i=[Identifier to read Report Descriptor]",
        "k=2 f=[wInputRegister(0003)] i=[Identifier to read Input Report]",
        "k=2 f=[wMaxInputLength(0006)] i=[6 bytes length field of Input Report]",
        "k=2 f=[wOutputRegister(0004)] i=[Identifier to read Output Report]",
        "k=2 f=[wMaxOutputLength(0004)] i=[4 bytes length field of Output Report]",
        "k=2 f=[wCommandRegister(0005)] i=[Identifier for Command Register]",
        "k=2 f=[wDataRegister(0006)] i=[Identifier for Data Register]",
        "k=2 f=[wVendorID(5358)] i=[Vendor ID 0x5358]",
        "k=2 f=[wProductID(0001)] i=[Device ID 0001]",
        "k=2 f=[wVersionID(0003)] i=[Version 1.03]",
        "k=2 f=[RESERVED(00000000)] i=[RESERVED]",
        "k=3 s=0 a=15 rw=3 f=[Report Descriptor Address (0002)] i=[Report Descriptor]",
        "k=2 s=1 a=15 rw=2 f=[(05 01)  USAGE_PAGE(Generic Desktop)] i=[Report Descriptor]",
    };
    // SET_POWER, RESET and the device's empty report, GET_REPORT, three
    // input reports and an output report.
    const std::vector<std::string> tail = {
        "k=2 f=[(C0)  END_COLLECTION] i=[Report Descriptor]",
        "k=3 s=0 a=15 rw=3 f=[Command Register(0005)] i=[Request]",
        "k=3 f=[Command(0800)] i=[Op Code(SET_POWER);Report Type(RESERVED);Report ID(0h)]",
        "k=3 s=0 a=15 rw=3 f=[Command Register(0005)] i=[Request]",
        "k=3 f=[Command(0100)] i=[Op Code(RESET);Report Type(RESERVED);Report ID(0h)]",
        "k=2 s=0 a=15 rw=2 f=[Length Field(0000)] i=[Input Report]",
        "k=3 s=0 a=15 rw=3 f=[Command Register(0005)] i=[Request]",
        "k=3 f=[Command(0211)] i=[Op Code(GET_REPORT);Report Type(INPUT);Report ID(1h)]",
        "k=3 f=[Data Register(0006)] i=[Request]",
        "k=2 s=1 a=15 rw=2 f=[Length Field(0006)] i=[Request]",
        "k=2 f=[0001 0000 ] i=[Input Report]",
        "k=2 s=0 a=15 rw=2 f=[Length Field(0006)] i=[Input Report]",
        "k=2 f=[0001 FD05 ] i=[Input Report]",
        "k=2 s=0 a=15 rw=2 f=[Length Field(0006)] i=[Input Report]",
        "k=2 f=[0101 0000 ] i=[Input Report]",
        "k=2 s=0 a=15 rw=2 f=[Length Field(0006)] i=[Input Report]",
        "k=2 f=[0001 07F4 ] i=[Input Report]",
        "k=3 s=0 a=15 rw=3 f=[Output Register(0004)] i=[Output Report]",
        "k=3 f=[Length Field(0004)] i=[Output Report]",
        "k=3 f=[0102 ] i=[Output Report]",
    };
    // The HID descriptor read gives 15 records, its address and 14 fields. Then come the report
    // descriptor address, its 35 items and 19 records of later traffic, 70 in all.
    ASSERT_EQ(got.size(), 15u + 1 + 35 + 19);
    // The head list has 17 entries, so it reaches two past the HID descriptor, to the report
    // descriptor's address and first item.
    EXPECT_EQ(head, std::vector<std::string>(got.begin(), got.begin() + qint64(head.size())));
    // The tail list has 20 entries and starts at index 50, the last of the 35 items.
    EXPECT_EQ(tail, std::vector<std::string>(got.end() - qint64(tail.size()), got.end()));
    // Items sit at 16 to 50. Only the first and last are compared as whole texts; for those
    // between, this checks that they are marked as report descriptor records.
    for (size_t i = 16; i < 16 + 35; ++i)
        EXPECT_NE(got[i].find("i=[Report Descriptor]"), std::string::npos) << got[i];
}

} // namespace
