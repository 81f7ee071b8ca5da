// The LTPI module apart from the frame decoder: the settings blob (defaults
// and loading rules), the device set-up, the LA decoder descriptors, both
// report filters and the row's two-report entries.
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/ltpi/LTPINames.h"
#include "engine/pa/protocols/ltpi/LTPIOpsRow.h"
#include "engine/pa/protocols/ltpi/cLTPIFilter.h"
#include "engine/pa/protocols/ltpi/cLTPIParam.h"
#include "engine/pa/protocols/ltpi/cLTPIStat.h"

#include <QByteArray>
#include <QtEndian>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// size zero bytes with the given runs written at their offsets.
QByteArray fixture(int size, std::initializer_list<std::pair<int, QByteArray>> runs) {
    QByteArray a(size, '\0');
    // Replaces as many bytes as the run holds, so the array keeps its size as long as each run
    // ends inside it.
    for (const auto& r : runs)
        a.replace(r.first, r.second.size(), r.second);
    return a;
}
QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

// The defaults of a fresh LTPI instance, byte by byte.
QByteArray defaultBlob() {
    // Numbers are little-endian: 18 01 00 00 is 0x118 = 280 and 40 06 is 0x640 = 1600. The run at
    // 124 holds the four lane channels, 0x20 to 0x23 or 32 to 35. Offsets without a run must be 0
    // in a fresh instance.
    return fixture(280, {
                            {0, hex("18010000")},          // size 280
                            {4, hex("0e061001")},          // protocol code
                            {8, hex("0211")},              // port selection 2, version 17
                            {10, hex("4006dc27")},         // thresholds 1600, 10204
                            {16, hex("00e40b5402000000")}, // 10 GHz
                            {28, hex("01")},               // include waveform
                            {30, hex("ff01")},             // channel mask
                            {56, hex("01")},               // header flags
                            {64, hex("24087800")},         // tag, header length
                            {120, hex("03000000")},        // part format
                            {124, hex("20000000210000002200000023000000")},
                            {140, hex("02000000")}, // latch Auto
                            {148, hex("01000000")}, // LA flag B
                            {152, hex("80250000080000000000000001000000"
                                      "01000000")},         // 9600 8N1 idle high
                            {172, hex("0100000001000000")}, // frame records, combined tunnels
                            {192, hex("10000000e0000000")}, // set-up bytes 0 and 1
                        });
}

QByteArray blobOf(PAProtocolInstance& in) {
    // The buffer is larger than the 280-byte blob and is then cut to the returned length, so a
    // wrong length also fails the comparison.
    QByteArray a(400, '\0');
    a.resize(protocolGetParamBlob(&in, a.data(), a.size()));
    return a;
}

// Each test gets its own fixture object and with it a newly created instance. The casts below rely
// on ltpiCreateInstance having filled in the LTPI classes. settings() and the filters' blob() give
// the live data, so a change made through them skips the loading rules.
struct LTPIFixture : ::testing::Test {
    LTPIFixture() { created = ltpiCreateInstance(&instance, kLTPIProtocolCode); }
    cLTPIParam* param() { return static_cast<cLTPIParam*>(instance.param); }
    LTPISettingsBlob& settings() { return param()->blob(); }
    cLTPIFilter* filter(int report) {
        return static_cast<cLTPIFilter*>(report ? instance.filter2 : instance.filter);
    }
    PAProtocolInstance instance;
    int created = 0;
};

} // namespace

TEST_F(LTPIFixture, FreshInstance) {
    EXPECT_EQ(created, 2);
    EXPECT_EQ(blobOf(instance).toHex(), defaultBlob().toHex());
    EXPECT_EQ(instance.mainColumns->count(), 7);
    EXPECT_EQ(instance.secondaryColumns->count(), 7);
    EXPECT_EQ(std::vector<int>(instance.mainColumnOrder, instance.mainColumnOrder + 7),
              (std::vector<int>{6, 0, 1, 2, 3, 5, 6}));
    EXPECT_EQ(std::vector<int>(instance.secondaryColumnOrder, instance.secondaryColumnOrder + 7),
              (std::vector<int>{6, 0, 1, 2, 3, 4, 5}));
    // 3c is the blob's own size, 60. The two runs of ff are 32-bit values with all bits set.
    const QByteArray filterDefaults =
        fixture(60, {{0, hex("3c000000")}, {45, hex("01")}, {48, hex("ffffffff")}, {56, hex("ffffffff")}});
    for (int which : {0, 1}) {
        QByteArray f(60, '\0');
        ASSERT_EQ(pairGetFilterBlob(&instance, f.data(), 60, which), 60);
        // The second filter names its report only from its next reset on.
        EXPECT_EQ(f.toHex(), filterDefaults.toHex()) << which;
        // The filter object knows its report from the start, even while the report field in its
        // blob still has the default.
        EXPECT_EQ(filter(which)->report(), which);
        EXPECT_TRUE(pairGetStatList(&instance, which)->isEmpty());
    }
    // The two reports must not share a filter object, or changing the settings of one would change
    // the other.
    EXPECT_NE(instance.filter, instance.filter2);
    // A null blob asks for a reset to defaults, and this reset is what writes the report number
    // into the second filter's blob.
    ASSERT_TRUE(pairSetFilterBlob(&instance, nullptr, 1));
    EXPECT_EQ(filter(1)->blob().report, 1);

    // Filled with 7 beforehand so that the three expected zero bytes prove that all four were
    // written. The 2 is the port selection from the default blob.
    char port[4] = {7, 7, 7, 7};
    ASSERT_TRUE(protocolGetPortSelection(&instance, port, 4));
    EXPECT_EQ(QByteArray(port, 4), hex("02000000"));
    EXPECT_EQ(ltpiGetRecordTypeName(&instance, 0xBC05), "K28.5");
}

// Each row changes a copy of the defaults, loads it through the protocol call and then looks at
// what the instance kept.
TEST_F(LTPIFixture, LoadingABlob) {
    struct Row {
        const char* name;
        std::function<void(LTPISettingsBlob&)> stored;
        std::function<bool(const LTPISettingsBlob&)> loaded;
    } rows[] = {
        {"a lane out of range resets all four",
         [](LTPISettingsBlob& s) { s.laneChannel[0] = 35, s.laneChannel[3] = 36; },
         [](const LTPISettingsBlob& s) {
             // Lane 0 held 35, a valid channel, yet it goes back to 32 as well: one bad lane
             // discards the whole assignment, not just its own entry.
             return s.laneChannel[0] == 32 && s.laneChannel[1] == 33 && s.laneChannel[2] == 34 &&
                    s.laneChannel[3] == 35;
         }},
        {"lanes in range are kept, in any order",
         [](LTPISettingsBlob& s) { std::swap(s.laneChannel[0], s.laneChannel[3]); },
         [](const LTPISettingsBlob& s) { return s.laneChannel[0] == 35 && s.laneChannel[3] == 32; }},
        {"display mode 0 becomes 1", [](LTPISettingsBlob& s) { s.tunnelDisplayMode = 0; },
         [](const LTPISettingsBlob& s) { return s.tunnelDisplayMode == 1; }},
        {"display mode 7 becomes 1", [](LTPISettingsBlob& s) { s.tunnelDisplayMode = 7; },
         [](const LTPISettingsBlob& s) { return s.tunnelDisplayMode == 1; }},
        {"display mode 2 stays", [](LTPISettingsBlob& s) { s.tunnelDisplayMode = 2; },
         [](const LTPISettingsBlob& s) { return s.tunnelDisplayMode == 2; }},
        {"raw-sample mode is cleared", [](LTPISettingsBlob& s) { s.decodeMode = 1; },
         [](const LTPISettingsBlob& s) { return s.decodeMode == 0; }},
        {"port selection, flag bit 0 and the rate are LTPI's",
         [](LTPISettingsBlob& s) {
             s.header.extPort = 0, s.header.reserved56[0] = 0x04, s.header.sampleRate = 100000000;
         },
         [](const LTPISettingsBlob& s) {
             // The stored 0x04 comes back as 0x05: loading forces bit 0 on and leaves the other
             // flag bits as stored.
             return s.header.extPort == 2 && s.header.reserved56[0] == 0x05 &&
                    s.header.sampleRate == kLTPISampleRate;
         }},
        {"other fields are taken", [](LTPISettingsBlob& s) { s.latchMode = 1, s.uartBaud = 115200; },
         [](const LTPISettingsBlob& s) { return s.latchMode == 1 && s.uartBaud == 115200; }},
    };
    for (const Row& r : rows) {
        PAProtocolInstance in;
        ltpiCreateInstance(&in, kLTPIProtocolCode);
        // Edits a copy rather than the live blob, since the rules under test are applied when the
        // blob is loaded.
        LTPISettingsBlob stored = static_cast<cLTPIParam*>(in.param)->blob();
        r.stored(stored);
        ASSERT_TRUE(protocolSetParamBlob(&in, &stored)) << r.name;
        EXPECT_TRUE(r.loaded(static_cast<cLTPIParam*>(in.param)->blob())) << r.name;
    }

    // Larger than 280: refused, nothing changes.
    QByteArray big = defaultBlob() + QByteArray(4, '\0');
    // The size field is raised along with the array, so 284 is both the stated and the real
    // length. The latch mode of 1 would show up if any of the refused blob were taken over.
    qToLittleEndian<qint32>(284, big.data());
    big[140] = 1;
    EXPECT_FALSE(protocolSetParamBlob(&instance, big.constData()));
    EXPECT_EQ(settings().latchMode, 2);

    // An older, smaller blob: its protocol part goes behind the header and
    // what it lacks is 0.
    QByteArray old = defaultBlob().left(180);
    // 180 bytes are the 120-byte header and the first 60 bytes of the protocol part. The latch
    // mode at 140 is inside, the set-up bytes at 192 are not.
    qToLittleEndian<qint32>(180, old.data());
    old[140] = 1;
    ASSERT_TRUE(protocolSetParamBlob(&instance, old.constData()));
    // The instance reports its own full size after loading, not the 180 of the stored blob.
    EXPECT_EQ(settings().header.size, 280);
    EXPECT_EQ(settings().latchMode, 1);
    EXPECT_EQ(settings().tunnelDisplayMode, 1);
    // A fresh instance has 0x10 here, so fields missing from a short blob do not fall back to
    // their defaults.
    EXPECT_EQ(settings().setupByte0, 0);

    // Null brings the defaults back after the short blob. The comparison starts at 8, behind the
    // size and the protocol code.
    ASSERT_TRUE(protocolSetParamBlob(&instance, nullptr));
    EXPECT_EQ(blobOf(instance).mid(8).toHex(), defaultBlob().mid(8).toHex());
}

TEST_F(LTPIFixture, DeviceSetUp) {
    // A trigger is enabled, and the threshold and flags are set to values that the set-up has to
    // replace.
    settings().triggerEnable = 1;
    settings().triggerErrorFlags = 0xE0;
    settings().header.extThreshold = 100;
    settings().header.reserved56[0] = 0;
    void* block = nullptr;
    // No command layout for identifier 52: nothing reaches the instrument.
    EXPECT_EQ(ltpiBuildDeviceConfig(&instance, &block), 0);
    // A return of 0 does not mean that there is no block: it is allocated all the same, and the
    // caller has to free it as an array of quint8.
    ASSERT_NE(block, nullptr);
    const QByteArray got(static_cast<const char*>(block), kLTPIDeviceConfigSize);
    delete[] static_cast<quint8*>(block);
    // Apart from the four lane channels at offset 8 the block is zero, even though a trigger is
    // enabled.
    EXPECT_EQ(got.toHex(), fixture(564, {{8, hex("20212223")}}).toHex());
    // Building the configuration also writes to the settings: the threshold of 100 and the cleared
    // flags are replaced in the live blob.
    EXPECT_EQ(settings().header.extThreshold, kLTPIPortThreshold);
    EXPECT_EQ(settings().header.sampleRate, kLTPISampleRate);
    EXPECT_EQ(settings().header.reserved56[0], kLTPIFlagChained);

    // Leaving the four-lane LA mode adds the plain-capture bit to the chained one.
    settings().header.laMode = 0;
    ASSERT_EQ(ltpiBuildDeviceConfig(&instance, &block), 0);
    delete[] static_cast<quint8*>(block);
    EXPECT_EQ(settings().header.reserved56[0], kLTPIFlagChained | kLTPIFlagPlainCapture);
}

TEST_F(LTPIFixture, PreparedDeviceParameters) {
    struct Row {
        const char* name;
        std::function<void(LTPISettingsBlob&)> set;
        const char* parameters; // 16 bytes, hex
        const char* errorCondition;
        bool dataCondition;
        bool anyCondition;
    } rows[] = {
        {"defaults", [](LTPISettingsBlob&) {}, "10e00800000000000000000000000000", "000000", false, false},
        {"lanes reversed: inverts and duty steps follow the inputs",
         [](LTPISettingsBlob& s) {
             // Lane 0 moves to channel 35, which is input 3, so its invert bit 0 becomes bit 3,
             // 0x08 in byte 3. The dec value 2 is the bit of lane 1, now on input 2: 0x04 in byte
             // 13. The inc value has two bits per lane, so 3 for lane 0 and 1 for lane 3 trade
             // places: 3 << 6 | 1 = 0xC1 in byte 14.
             for (int i = 0; i < 4; ++i)
                 s.laneChannel[i] = 35 - i;
             // 0x1A5 and 0x1AB do not fit a byte and leave A5 and AB. Latch mode 1 and glitch
             // filter 3 share byte 2 as 1 << 2 | 3 = 7, where the default latch mode 2 gives 8.
             // The shifts 5 and 9 share byte 12 as 0x95.
             s.setupByte0 = 0x1A5, s.latchMode = 1, s.glitchFilter = 3, s.laneInvert = 1,
             s.setupByte10 = 0x1AB, s.setupByte11 = 7, s.waveShiftTx = 5, s.waveShiftRx = 9,
             s.waveDutyDec = 2, s.waveDutyInc = 3 | 1 << 6;
         },
         "a5e00708000000000000ab079504c100", "000000", false, false},
        {"error condition", [](LTPISettingsBlob& s) { s.triggerEnable = 1, s.triggerErrorFlags = 0x80; },
         "10e00800000000000000000000000000", "800000", false, true},
        {"data condition",
         [](LTPISettingsBlob& s) {
             // The data condition needs its own enable besides the trigger's. Pattern byte 4 must
             // arrive at the same index of the prepared condition.
             s.triggerEnable = 1, s.triggerDataEnable = 1, s.triggerPattern[4] = 0xBC;
         },
         "10e00800000000000000000000000000", "000000", true, true},
        {"raw-sample mode checks nothing",
         [](LTPISettingsBlob& s) { s.triggerEnable = 1, s.triggerErrorFlags = 0x80, s.decodeMode = 1; },
         "10e00800000000000000000000000000", "000000", false, false},
    };
    for (const Row& r : rows) {
        PAProtocolInstance in;
        ltpiCreateInstance(&in, kLTPIProtocolCode);
        auto* p = static_cast<cLTPIParam*>(in.param);
        // Writing to the live blob is what lets the raw-sample row keep decodeMode 1; loading a
        // blob would clear it.
        r.set(p->blob());
        void* block = nullptr;
        // Called for its side effect of filling deviceParams(). The block itself is of no interest
        // here and is freed at once.
        p->buildDeviceConfig(&block);
        delete[] static_cast<quint8*>(block);
        const LTPIDeviceParams& d = p->deviceParams();
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(d.parameters), 16).toHex(), r.parameters)
            << r.name;
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(d.errorCondition), 3).toHex(), r.errorCondition)
            << r.name;
        EXPECT_EQ(d.dataCondition[4] == 0xBC, r.dataCondition) << r.name;
        EXPECT_EQ(d.anyCondition, r.anyCondition) << r.name;
        // The count stays 1 even when no condition is set, so anyCondition is the field that tells
        // whether there is something to check.
        EXPECT_EQ(d.conditionCount, 1) << r.name;
    }
}

// The four-lane form gives five descriptors of 390 bytes, the decoder first and then one for each
// lane. The single form gives just the decoder.
TEST_F(LTPIFixture, LADecoderDescriptors) {
    char names[5][32];
    char extras[5][32];
    char* nameSlots[5];
    char* extraSlots[5];
    // Empties the texts between calls, so a name left by an earlier call cannot satisfy a later
    // check, and points the slots at their buffers again.
    auto clear = [&] {
        std::memset(names, 0, sizeof names);
        std::memset(extras, 0, sizeof extras);
        for (int i = 0; i < 5; ++i)
            nameSlots[i] = names[i], extraSlots[i] = extras[i];
    };
    // An empty array is passed as null. len counts bytes, not descriptors. The name slots are text
    // buffers, though the call declares them as int**, hence the cast.
    auto call = [&](QByteArray& out, unsigned len) {
        return protocolGetLADecodeSettings(&instance, out.isEmpty() ? nullptr : out.data(), len,
                                           reinterpret_cast<int**>(nameSlots), extraSlots);
    };
    // Bytes 1 to 4 are the settings word, 0x12000000 in little-endian order. The 16-bit inputs at
    // 132 are 0 to 3, the numbers of the lane descriptors that follow, and 388 holds their count.
    const QByteArray decoder = fixture(
        390,
        {{0, hex("0100000012")}, {129, hex("010100")}, {132, hex("0000010002000300")}, {388, hex("0400")}});
    auto lane = [](int i) {
        return fixture(390, {{1, QByteArray(1, char(i))}, {132, QByteArray(1, char(i))}, {388, hex("0100")}});
    };

    clear();
    // Filled with 0x55 so that a byte the call fails to write, even one that should be 0, breaks
    // the comparison.
    QByteArray out(5 * 390, '\x55');
    ASSERT_EQ(call(out, 5 * 390), 5);
    EXPECT_EQ(out.left(390).toHex(), decoder.toHex());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(out.mid(390 * (1 + i), 390).toHex(), lane(i).toHex()) << i;
    EXPECT_STREQ(names[0], "LTPI");
    EXPECT_STREQ(extras[0], "Decode");
    EXPECT_STREQ(names[4], "LA");
    EXPECT_STREQ(extras[1], "Tx CLK");
    EXPECT_STREQ(extras[4], "Rx DATA");

    clear();
    // The room is one byte short of three descriptors. Only the two whole ones are written and
    // counted, and the text slot of the third stays empty.
    EXPECT_EQ(call(out, 2 * 390 + 389), 2);
    EXPECT_STREQ(extras[1], "Tx CLK");
    EXPECT_STREQ(extras[2], "");

    // Without room for one descriptor, the four-lane form writes nothing.
    clear();
    QByteArray small(389, '\x55');
    EXPECT_EQ(call(small, 389), 0);
    EXPECT_EQ(small, QByteArray(389, '\x55'));
    EXPECT_STREQ(names[0], "");

    // Single form: the lane inputs; the name even without room.
    settings().header.laMode = 0;
    // Changes the top byte of the settings word from 0x12 to 0x11, which shows that the descriptor
    // follows the current latch mode.
    settings().latchMode = 1;
    clear();
    ASSERT_EQ(call(out, 5 * 390), 1);
    EXPECT_EQ(out.left(390).toHex(), fixture(390, {{0, hex("0100000011")},
                                                   {129, hex("010100")},
                                                   {132, hex("2000210022002300")},
                                                   {388, hex("0400")}})
                                         .toHex());
    EXPECT_STREQ(names[0], "LTPI");
    EXPECT_STREQ(extras[0], "");
    clear();
    QByteArray none;
    EXPECT_EQ(call(none, 0), 0);
    EXPECT_STREQ(names[0], "LTPI");
    EXPECT_EQ(param()->laSettingsWord(), 0x11000000u);
    // The latch mode 1 sits at bit 24, flag B at bit 28 and flag A at bit 14. Swapping the flags
    // turns 0x11000000 into 0x01004000.
    settings().laDecodeFlagA = 1;
    settings().laDecodeFlagB = 0;
    EXPECT_EQ(param()->laSettingsWord(), 0x01004000u);
}

namespace {
PAReportRecord frameRecord(int lane, quint8 comma, quint8 subtype) {
    PAReportRecord r;
    r.cells.setInt(kLTPIMainCellDir, lane);
    // Six bytes come before the 16-byte frame, so the comma is at 6 and the subtype at 7 of the 22
    // bytes.
    QByteArray data(22, '\0');
    data[0] = 3;
    data[6] = char(comma);
    data[7] = char(subtype);
    r.cells.setBytes(kLTPIMainCellData, data);
    return r;
}
PAReportRecord incompleteRecord(int lane) {
    PAReportRecord r;
    r.cells.setInt(kLTPIMainCellDir, lane);
    // The data cell holds text here instead of bytes. Although the text begins with BC 01, the
    // filter rows below expect the Unknown/OEM kind, not Link Speed.
    r.cells.setText(kLTPIMainCellData, QStringLiteral("BC 01 02"));
    return r;
}
PAReportRecord tunnelRecord(int channelCode) {
    PAReportRecord r;
    r.cells.setInt(kLTPISecondaryCellChannel, channelCode);
    return r;
}
} // namespace

TEST_F(LTPIFixture, ReportFilters) {
    PARecordList mainList;
    PARecordList tunnelList;
    // The lanes alternate, with 0 as Tx and 1 as Rx, so the direction rows expect alternating
    // results. The last comma is an unknown one and belongs to kind bit 7 like the incomplete
    // record.
    const PAReportRecord frames[] = {frameRecord(0, 0xBC, 0x01), frameRecord(1, 0xFC, 0x00),
                                     incompleteRecord(0), frameRecord(1, 0xDC, 0x02),
                                     frameRecord(0, 0x3C, 0x00)};
    for (const PAReportRecord& r : frames)
        mainList.append(&r);
    // Code 16 is channel bit 0, so 22 is bit 6, GPIO. Code 30 is kept whether the checked channels
    // are shown or hidden, so the channel mask does not apply to it.
    const PAReportRecord tunnels[] = {tunnelRecord(16), tunnelRecord(22), tunnelRecord(23), tunnelRecord(30)};
    for (const PAReportRecord& r : tunnels)
        tunnelList.append(&r);
    protocolAttachOutputs(&instance, &mainList, nullptr, nullptr, &tunnelList);

    struct Row {
        const char* name;
        int which;
        std::function<void(LTPIFilterBlob&)> set;
        const char* kept; // per record: k kept, h hidden
    } rows[] = {
        {"main, off", 0, [](LTPIFilterBlob& f) { f.header.enable = 0, f.direction = 1; }, "kkkkk"},
        {"main, every kind shown", 0, [](LTPIFilterBlob&) {}, "kkkkk"},
        {"Tx only", 0, [](LTPIFilterBlob& f) { f.direction = 1; }, "khkhk"},
        {"Rx only", 0, [](LTPIFilterBlob& f) { f.direction = 2; }, "hkhkh"},
        {"every kind hidden", 0, [](LTPIFilterBlob& f) { f.showChecked = 0; }, "hhhhh"},
        {"Tx only, every kind hidden", 0, [](LTPIFilterBlob& f) { f.direction = 1, f.showChecked = 0; },
         "hhhhh"},
        {"Link Speed unchecked", 0, [](LTPIFilterBlob& f) { f.frameTypes = ~2u; }, "hkkkk"},
        {"only Unknown/OEM: incomplete frames are of that kind", 0,
         [](LTPIFilterBlob& f) { f.frameTypes = 1u << 7; }, "hhkhk"},
        {"tunnel, off", 1, [](LTPIFilterBlob& f) { f.header.enable = 0, f.channels = 0; }, "kkkk"},
        {"tunnel, GPIO unchecked, hide checked", 1,
         [](LTPIFilterBlob& f) { f.channels = ~(1u << 6), f.showChecked = 0; }, "hkhk"},
        {"tunnel, GPIO unchecked, show checked", 1, [](LTPIFilterBlob& f) { f.channels = ~(1u << 6); },
         "khkk"},
    };
    for (const Row& r : rows) {
        // The reference is taken before the reset and used after it, so a reset has to write into
        // the same blob.
        LTPIFilterBlob& f = filter(r.which)->blob();
        ASSERT_TRUE(pairSetFilterBlob(&instance, nullptr, r.which));
        // Set before the row's own change, so that the "off" rows can switch the filter off again.
        f.header.enable = 1;
        r.set(f);
        // Preparation has to come after the settings are final and before the first record is
        // matched.
        ASSERT_TRUE(pairPrepareFilter(&instance, r.which));
        const int n = r.which ? int(tunnelList.size()) : int(mainList.size());
        std::string kept;
        // Collects the results in one string, so a failure shows the pattern of the whole report
        // at once.
        for (int i = 0; i < n; ++i)
            kept += pairMatchRecord(&instance, i, r.which) ? 'k' : 'h';
        EXPECT_EQ(kept, r.kept) << r.name;
        // Outside the report the record is kept.
        EXPECT_TRUE(pairMatchRecord(&instance, n, r.which)) << r.name;
        EXPECT_TRUE(filter(r.which)->canMatchListed(r.which ? &tunnelList : &mainList, r.which));
    }
    // With no lists attached even index 0 lies outside the report, so the record is kept.
    protocolAttachOutputs(&instance, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(pairMatchRecord(&instance, 0, 1));

    // Only a 60-byte blob is taken.
    LTPIFilterBlob other = filter(0)->blob();
    // The size alone makes the blob unacceptable. The direction of 2 would reveal a partial copy.
    other.header.size = 64;
    other.direction = 2;
    EXPECT_FALSE(pairSetFilterBlob(&instance, &other, 0));
    EXPECT_NE(filter(0)->blob().direction, 2);
}

TEST_F(LTPIFixture, ResetEmptiesBothTrees) {
    // Puts an entry into both trees first, as the checks after the reset would prove nothing on
    // trees that were empty anyway.
    for (cProtocolStat* s : {instance.stat, instance.stat2}) {
        PTC_STAT item;
        item.setCaption("frames");
        item.count = 3;
        s->currentTree()->append(item);
    }
    EXPECT_FALSE(pairGetStatList(&instance, 1)->isEmpty());
    protocolResetInstance(&instance);
    EXPECT_TRUE(instance.stat->currentTree()->isEmpty());
    EXPECT_TRUE(instance.stat2->currentTree()->isEmpty());
}

TEST(LTPIRow, RegisteredAsRow22) {
    // The row has to be registered before the lookups below can find it by protocol code.
    registerLTPIOps();
    const int row = paProtocolRowOf(kLTPIProtocolCode);
    EXPECT_EQ(row, 22);
    const PAProtocolOps* ops = paProtocolRow(row);
    ASSERT_NE(ops, nullptr);
    EXPECT_EQ(ops->CreateInstance, &ltpiCreateInstance);
    EXPECT_EQ(ops->GetStatList, &pairGetStatList);
    EXPECT_EQ(ops->MatchRecord, &pairMatchRecord);
    // These two entries are null for LTPI, so code that calls through a row has to test them
    // first.
    EXPECT_EQ(ops->AttachGraph, nullptr);
    EXPECT_EQ(ops->GetCapabilities, nullptr);
    PAProtocolInstance in;
    // Selecting by code goes through the registered row and gives the same result as calling
    // ltpiCreateInstance directly.
    EXPECT_EQ(in.selectProtocol(kLTPIProtocolCode), 2);
    // The low byte, 35, is the record type and the bits above it carry the value, shown in
    // decimal: 0x1234 is 4660.
    EXPECT_EQ(in.recordTypeName(0x1234 << 8 | 35), "Data[4660]");
    const QByteArray info = QByteArray::fromHex("a2050100");
    EXPECT_EQ(in.describeRawData(&info), "5/16 bytes | Opposite lane advanced 3 frames");
}
