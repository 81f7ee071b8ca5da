// The I3C row: settings blob and capture set-up bytes, the switch between
// the two column layouts, the record-type names, the record filter and its
// blob, and the LA decoder descriptor.
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/i3c/I3COpsRow.h"
#include "engine/pa/protocols/i3c/cI3CFilter.h"
#include "engine/pa/protocols/i3c/cI3CParam.h"
#include "engine/pa/protocols/i3c/cPAI3C_FWData.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The comma expression runs registerI3COps() during static initialisation, so the row is
// registered before any test body selects the protocol. The constant itself is only a carrier for
// that call.
[[maybe_unused]] const bool kI3CModuleRegistered = (registerI3COps(), true);

// Gives the live blob inside the instance, not a copy, so a write here skips setParamBlob and
// whatever that does on loading. The cast is unchecked: call it only after the I3C protocol has
// been selected.
I3CSettingsBlob& settings(PAProtocolInstance& i) {
    return static_cast<cI3CParam*>(i.param)->blob();
}

// A new I3C instance, with the process-wide layout back at the current one.
void createI3C(PAProtocolInstance& i) {
    // The layout choice is shared by the whole process, and a newly opened window takes whichever
    // is in use. Without this reset, a test that loaded an old blob would pass its column names on
    // to the next one.
    setI3CColumnsInUse(i3cCurrentColumns());
    // A fatal assertion returns from this helper only. The calling test goes on, so a failure here
    // can be followed by further ones that it caused.
    ASSERT_EQ(1, i.selectProtocol(kI3CProtocolCode));
}

// No buffer size is passed to entryName, so a name and its terminator have to fit in these 32
// bytes. The zero fill yields an empty string if nothing is written.
std::string columnName(const PAProtocolInstance& i, int column) {
    char name[32] = {};
    i.mainColumns->entryName(column, name);
    return name;
}

// Writes at a byte offset, whatever the alignment or the host's byte order. There is no bounds
// check: the vector must already hold at + 2 bytes.
void putU16(std::vector<quint8>& b, int at, quint16 v) {
    qToLittleEndian<quint16>(v, b.data() + at);
}
void putU32(std::vector<quint8>& b, int at, quint32 v) {
    qToLittleEndian<quint32>(v, b.data() + at);
}

// The block comes from buildDeviceConfig by pointer and belongs to the caller, so it is copied
// first and then released with delete[]. The return value n is its length in bytes.
std::vector<quint8> deviceConfig(PAProtocolInstance& i) {
    void* block = nullptr;
    const int n = i.buildDeviceConfig(&block);
    std::vector<quint8> out(static_cast<quint8*>(block), static_cast<quint8*>(block) + n);
    delete[] static_cast<quint8*>(block);
    return out;
}

TEST(I3CModule, NewSettingsBlobBytes) {
    PAProtocolInstance instance;
    createI3C(instance);
    // Starting from 216 zeros makes each byte not named below an expectation too: a stray value in
    // a gap between fields fails the comparison. Writing by offset rather than through the struct
    // also catches a field that moves.
    std::vector<quint8> expected(216, 0);
    putU32(expected, 0, 216);
    putU32(expected, 4, 125);
    expected[8] = 1;
    expected[9] = 17;
    putU16(expected, 10, 900);
    putU16(expected, 12, 900);
    expected[14] = 2;
    putU32(expected, 16, 10000000);
    expected[28] = 1;
    // C000h has bits 14 and 15 set, (1 << 14) | (1 << 15), in step with the 14 and 15 expected at
    // offsets 124 and 128.
    putU16(expected, 30, 0xC000);
    putU16(expected, 64, 0x0824);
    putU16(expected, 66, 120);
    putU32(expected, 120, 5);
    putU32(expected, 124, 14);
    putU32(expected, 128, 15);
    putU32(expected, 196, 1);
    // The buffer is larger than the blob and filled with EEh, so the result must be the blob's own
    // size, not the buffer's, and a byte left unwritten shows up. The tail is then cut off for the
    // comparison.
    std::vector<quint8> blob(300, 0xEE);
    ASSERT_EQ(216, instance.getParamBlob(blob.data(), int(blob.size())));
    blob.resize(216);
    EXPECT_EQ(expected, blob);

    // A null blob restores these defaults and keeps the protocol code.
    settings(instance).sclChannel = 3;
    // Both fields are moved off their defaults first, otherwise a reset that did nothing would
    // pass unnoticed.
    settings(instance).startupMode = 2;
    EXPECT_TRUE(instance.setParamBlob(nullptr));
    // The vector was cut to 216 bytes above, so this call also covers a buffer of exactly the
    // needed size.
    ASSERT_EQ(216, instance.getParamBlob(blob.data(), int(blob.size())));
    EXPECT_EQ(expected, blob);

    // Preset to 9, a value neither expectation uses, so both entries have to be written by the
    // call.
    char port[2] = {9, 9};
    EXPECT_TRUE(instance.getPortSelection(port, 2));
    EXPECT_EQ(1, port[0]);
    EXPECT_EQ(0, port[1]);
    EXPECT_EQ(12, instance.mainColumns->count());
    // Only the first eight entries of the order are compared, although the layout has 12 columns.
    // Index 7 is expected twice, at both ends of that stretch.
    const std::vector<int> order(instance.mainColumnOrder, instance.mainColumnOrder + 8);
    EXPECT_EQ((std::vector<int>{7, 0, 1, 2, 3, 4, 5, 7}), order);
}

TEST(I3CModule, DeviceConfigBytes) {
    struct Row {
        const char* name;
        bool port;
        int scl, sda, shift;
        // With the LA channels in use, each word is one bit, 1 << channel: SCL 3 gives 0008h and
        // SDA 5 gives 0020h. On the dedicated port the words stay 4000h and 8000h whatever the
        // channels say.
        quint16 first, second;
        // The low byte of 1 << (shift mod 32). Shift 5 gives 20h; 33 wraps to 1 and gives 02h; 9
        // gives 200h, whose low byte is 0.
        quint8 byte116;
    } rows[] = {
        {"dedicated port, defaults", true, 14, 15, 5, 0x4000, 0x8000, 0x20},
        {"dedicated port ignores the LA channels", true, 2, 3, 5, 0x4000, 0x8000, 0x20},
        {"LA channels", false, 3, 5, 2, 0x0008, 0x0020, 0x04},
        {"shift taken modulo 32, cut to the byte", false, 0, 1, 33, 0x0001, 0x0002, 0x02},
        {"a shift past the byte leaves 0", false, 0, 1, 9, 0x0001, 0x0002, 0x00},
    };
    for (const Row& r : rows) {
        // A new instance for each row keeps channels and shift of one row out of the next.
        PAProtocolInstance instance;
        createI3C(instance);
        I3CSettingsBlob& s = settings(instance);
        s.header.extPort = r.port ? 1 : 0;
        s.sclChannel = r.scl;
        s.sdaChannel = r.sda;
        s.setupShift = r.shift;
        // All 536 bytes are compared, so apart from the two words and bytes 116 and 117 the block
        // must be zero. Byte 117 is 16 in every row, independent of port, channels and shift.
        std::vector<quint8> expected(536, 0);
        putU16(expected, 0, r.first);
        putU16(expected, 2, r.second);
        expected[116] = r.byte116;
        expected[117] = 16;
        EXPECT_EQ(expected, deviceConfig(instance)) << r.name;
    }
}

TEST(I3CModule, StoredMarkerSwitchesTheLayoutOfEveryWindow) {
    PAProtocolInstance a;
    createI3C(a);
    // Both layouts have 12 columns, so the count cannot tell them apart. Columns 8 and 10 can:
    // "Error" and "End" now, "Stop" and "Information" in the earlier layout.
    EXPECT_EQ("Error", columnName(a, 8));
    EXPECT_EQ("End", columnName(a, 10));
    EXPECT_EQ("RAW(h)", columnName(a, 11));

    // The change is made in a copy and loaded through setParamBlob, since that call is what
    // switches the layout; setting the field in place would only alter the stored value.
    I3CSettingsBlob old = settings(a);
    old.header.layoutSelector = 1;
    old.startupMode = 4;
    EXPECT_TRUE(a.setParamBlob(&old));
    EXPECT_EQ(4, settings(a).startupMode);
    EXPECT_EQ(12, a.mainColumns->count());
    EXPECT_EQ("Stop", columnName(a, 8));
    EXPECT_EQ("Information", columnName(a, 10));
    EXPECT_EQ(7, a.mainColumnOrder[0]);

    // A window opened now takes the earlier layout too.
    PAProtocolInstance b;
    // Selected directly rather than through createI3C, because that helper puts the current layout
    // back first and would hide what is being checked here.
    ASSERT_EQ(1, b.selectProtocol(kI3CProtocolCode));
    EXPECT_EQ("Stop", columnName(b, 8));

    // A blob too large for the settings is refused and switches nothing.
    I3CSettingsBlob big = settings(a);
    // 4096 is far more than the 216 bytes the settings hold. The selector of 2 would bring the
    // current layout back if it were acted on, so a column still named "Stop" shows that the
    // refusal comes before the switch.
    big.header.size = 4096;
    big.header.layoutSelector = 2;
    EXPECT_FALSE(a.setParamBlob(&big));
    EXPECT_EQ("Stop", columnName(a, 8));
    EXPECT_EQ(1, settings(a).header.layoutSelector);

    // A marker of 2 or more brings the current layout back.
    for (quint8 marker : {quint8(2), quint8(200)}) {
        I3CSettingsBlob now = settings(a);
        // Each round first returns to the earlier layout, so that marker 200 has to make the
        // switch itself and cannot inherit it from the round with marker 2. It also shows that 0
        // selects the earlier layout, as 1 does.
        now.header.layoutSelector = 0;
        EXPECT_TRUE(a.setParamBlob(&now));
        EXPECT_EQ("Stop", columnName(a, 8));
        now.header.layoutSelector = marker;
        EXPECT_TRUE(a.setParamBlob(&now));
        EXPECT_EQ("Error", columnName(a, 8)) << int(marker);
        EXPECT_EQ(i3cCurrentColumns(), i3cColumnsInUse());
    }
}

TEST(I3CModule, CaptureStartShowsTheCurrentLayoutInEachWindow) {
    PAProtocolInstance a;
    createI3C(a);
    PAProtocolInstance b;
    ASSERT_EQ(1, b.selectProtocol(kI3CProtocolCode));
    I3CSettingsBlob old = settings(a);
    // The option and the mode are changed along with the selector so that the end of the test can
    // tell the values loaded from the blob from the defaults.
    old.header.layoutSelector = 0;
    old.option205 = 1;
    old.startupMode = 3;
    ASSERT_TRUE(a.setParamBlob(&old));
    ASSERT_TRUE(b.setParamBlob(&old));
    ASSERT_EQ("Stop", columnName(a, 8));
    ASSERT_EQ("Stop", columnName(b, 8));

    // b's capture puts the shared choice back; a still shows the earlier
    // layout until its own capture starts.
    const quint32 words[] = {0xC0000010u, 0x80000001u};
    b.processData(words, sizeof words, 3);
    EXPECT_EQ("End", columnName(b, 10));
    EXPECT_EQ(i3cCurrentColumns(), i3cColumnsInUse());
    // The shared choice and the columns a window shows are separate state: b's capture has already
    // changed the first, while a keeps its own columns until the next processData call on a.
    EXPECT_EQ("Stop", columnName(a, 8));
    a.processData(words, sizeof words, 3);
    EXPECT_EQ("End", columnName(a, 10));
    // The capture also rewrites the selector stored in the settings, from 0 to 2. Since 2 selects
    // the current layout, a blob saved from now on reopens with the columns on screen.
    EXPECT_EQ(2, settings(a).header.layoutSelector);
    auto* decoder = static_cast<cPAI3C_FWData*>(a.fwData());
    // After the capture the decoder holds the option and start-up mode of the loaded blob, so
    // these values have travelled from the settings into the decoding side.
    EXPECT_EQ(1, decoder->option205());
    EXPECT_EQ(3, decoder->startupMode());
    EXPECT_EQ(12, decoder->columnCount());
}

TEST(I3CModule, RecordTypeNames) {
    PAProtocolInstance instance;
    createI3C(instance);
    // A command type is 20000h plus the code, and the low byte is printed as two hex digits:
    // 20007h becomes "ENTDAA(07)". Code 00h therefore still has a name, while the bare 7 is
    // "Private". Numbers without a name give an empty text.
    const struct {
        int type;
        const char* text;
    } rows[] = {
        {0x20007, "ENTDAA(07)"},
        {0x2008D, "GETPID(8D)"},
        {0x200AB, "MIPI Sensor WG Reserved(AB)"},
        {0x20000, "ENEC(00)"},
        {7, "Private"},
        {0x10007, "Private"},
        {20, ""},
        {65, "HDR_EXIT"},
        {66, ""},
        {0xFF, ""},
    };
    for (const auto& r : rows)
        EXPECT_EQ(QString::fromLatin1(r.text), instance.recordTypeName(r.type)) << r.type;
}

// Records of each frame class, with and without a command code.
struct FilterFixture {
    PAProtocolInstance instance;
    PARecordList list;
    // Borrowed from the instance, which selects it; the fixture never deletes it.
    cI3CFilter* filter = nullptr;

    FilterFixture() {
        createI3C(instance);
        const struct {
            quint8 kind;
            int command; // -1 none
        } rows[] = {
            {8, -1},   // legacy I2C
            {4, -1},   // private SDR
            {2, 0x07}, // ENTDAA
            {3, 0x90}, // GETSTATUS
            {9, -1},   // HDR
            {2, 0x00}, // ENEC
            {0, 0x07}, // a command row with an error
        };
        for (const auto& r : rows) {
            PAReportRecord rec;
            rec.kind = r.kind;
            rec.cells.setInt(0, 5);
            // A row without a command leaves cell 1 unset instead of storing 0. ENEC is code 00h
            // and is stored as 20000h, so the two cases must stay distinct for the filter.
            if (r.command >= 0)
                rec.cells.setInt(1, 0x20000 | r.command);
            list.append(&rec);
        }
        instance.attachOutputs(&list, nullptr, nullptr, nullptr);
        filter = static_cast<cI3CFilter*>(instance.filter);
    }

    // One digit per row in list order, 1 for kept. "0010010" thus means that rows 2 and 5, the two
    // broadcast commands, remain.
    std::string kept() {
        std::string s;
        for (int i = 0; i < int(list.size()); ++i)
            s += instance.matchRecord(i, 0) ? '1' : '0';
        return s;
    }
};

TEST(I3CFilter, ShowAndHideByFrameClassAndCommand) {
    struct Condition {
        // In both selectors 0 means any. A command selector is the code plus one: 1 is 00h, 8 is
        // 07h and 91h is 90h. The two must both hold within a condition, and one matching
        // condition is enough for a row.
        int frame, command;
    };
    struct Row {
        const char* name;
        int enable;
        quint8 show;
        // An empty list keeps each row in both modes; show does not turn into "show nothing". The
        // error row has kind 0 and belongs to none of the frame classes, so only a command or an
        // any condition reaches it.
        std::vector<Condition> conditions;
        const char* kept;
    } rows[] = {
        {"disabled", 0, 1, {{1, 0}}, "1111111"},
        {"hide, no conditions", 1, 0, {}, "1111111"},
        {"show, no conditions", 1, 1, {}, "1111111"},
        {"show, any frame and command", 1, 1, {{0, 0}}, "1111111"},
        {"hide, any frame and command", 1, 0, {{0, 0}}, "0000000"},
        {"show legacy I2C", 1, 1, {{1, 0}}, "1000000"},
        {"show typical SDR", 1, 1, {{2, 0}}, "0100000"},
        {"show SDR broadcast class", 1, 1, {{3, 0}}, "0010010"},
        {"hide SDR broadcast class", 1, 0, {{3, 0}}, "1101101"},
        {"show SDR direct class", 1, 1, {{4, 0}}, "0001000"},
        {"show HDR", 1, 1, {{5, 0}}, "0000100"},
        {"a frame selector outside the list meets nothing", 1, 1, {{6, 0}}, "0000000"},
        {"show ENTDAA, error rows too", 1, 1, {{0, 8}}, "0010001"},
        {"00h ENEC names only its own code", 1, 1, {{0, 1}}, "0000010"},
        {"hide 00h ENEC", 1, 0, {{0, 1}}, "1111101"},
        {"frame and command both", 1, 1, {{3, 8}}, "0010000"},
        {"either of two conditions", 1, 1, {{1, 0}, {0, 0x91}}, "1001000"},
        {"hide two frame classes", 1, 0, {{5, 0}, {1, 0}}, "0111011"},
        {"eight conditions",
         1,
         1,
         {{6, 0}, {6, 0}, {6, 0}, {6, 0}, {6, 0}, {6, 0}, {6, 0}, {2, 0}},
         "0100000"},
    };
    FilterFixture f;
    for (const Row& r : rows) {
        I3CFilterBlob blob = {};
        blob.header.size = 112;
        blob.header.enable = r.enable;
        blob.showMode = r.show;
        // Unused slots stay 0/0, which would read as any frame and any command. Only this count
        // keeps them out: for "show legacy I2C" slots 1 to 7 are zero, yet row 0 alone is kept.
        blob.conditionCount = int(r.conditions.size());
        // The loop has no bound of its own, so a table row may list eight conditions at most.
        for (size_t k = 0; k < r.conditions.size(); ++k) {
            blob.frameSelector[k] = r.conditions[k].frame;
            blob.commandSelector[k] = r.conditions[k].command;
        }
        ASSERT_TRUE(f.instance.setFilterBlob(&blob, 0)) << r.name;
        EXPECT_EQ(std::string(r.kept), f.kept()) << r.name;
        // The hiding worker's path judges rows as match() does.
        ASSERT_TRUE(f.filter->canMatchListed(&f.list, 0));
        std::string listed;
        for (int i = 0; i < int(f.list.size()); ++i)
            listed += f.filter->matchListed(*f.list.constAt(quint64(i)), 0) ? '1' : '0';
        EXPECT_EQ(std::string(r.kept), listed) << r.name;
    }
    // Rows past the list are kept.
    EXPECT_TRUE(f.instance.matchRecord(int(f.list.size()), 0));
    EXPECT_TRUE(f.instance.matchRecord(-1, 0));
}

TEST(I3CFilter, BlobBytesAndRefusedBlobs) {
    FilterFixture f;
    std::vector<quint8> raw(112, 0);
    putU32(raw, 0, 112);
    putU32(raw, 4, 1);
    raw[40] = 1;
    // Two conditions: selectors for frames start at 48 and for commands at 80, eight 4-byte
    // entries each, ending at 112. The first is frame class 3 with any command, the second any
    // frame with 91h, code 90h. Together they keep rows 2, 3 and 5.
    putU32(raw, 44, 2);
    putU32(raw, 48, 3);
    putU32(raw, 52, 0);
    putU32(raw, 80, 0);
    putU32(raw, 84, 0x91);
    ASSERT_TRUE(f.instance.setFilterBlob(raw.data(), 0));
    EXPECT_EQ("0011010", f.kept());
    std::vector<quint8> out(200, 0xEE);
    ASSERT_EQ(112, f.instance.getFilterBlob(out.data(), int(out.size()), 0));
    out.resize(112);
    EXPECT_EQ(raw, out);

    // Another size, or a count past the eight conditions, is refused and the
    // filter in use stays.
    for (int size : {111, 113, 124, 0}) {
        // At least eight bytes even for size 0, since the size word has to be written into the
        // vector before the call.
        std::vector<quint8> other(std::max(size, 8), 0);
        putU32(other, 0, quint32(size));
        EXPECT_FALSE(f.instance.setFilterBlob(other.data(), 0)) << size;
    }
    for (int count : {9, -1, 1000000}) {
        // Each try starts from the accepted blob, so the count is the only reason for a refusal.
        // Nine is the first value past the limit, and -1 is stored as FFFFFFFFh.
        std::vector<quint8> bad = raw;
        putU32(bad, 44, quint32(count));
        EXPECT_FALSE(f.instance.setFilterBlob(bad.data(), 0)) << count;
    }
    EXPECT_EQ("0011010", f.kept());
    // Cleared first, so that the equal bytes must come from this read and not from the one before.
    out.assign(112, 0);
    f.instance.getFilterBlob(out.data(), 112, 0);
    EXPECT_EQ(raw, out);

    // A null blob resets to 112 zero bytes: nothing hidden.
    EXPECT_TRUE(f.instance.setFilterBlob(nullptr, 0));
    std::vector<quint8> zero(112, 0);
    // The size word is the one part that is not zero after the reset.
    putU32(zero, 0, 112);
    f.instance.getFilterBlob(out.data(), 112, 0);
    EXPECT_EQ(zero, out);
    EXPECT_EQ("1111111", f.kept());
}

TEST(I3CModule, LADecodeDescriptor) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    PAProtocolInstance instance;
    createI3C(instance);
    I3CSettingsBlob& s = settings(instance);

    std::vector<quint8> expected(390, 0);
    expected[0] = 1;
    // This value sits at the odd offset 5, so the descriptor is packed and has to be compared as
    // bytes.
    putU32(expected, 5, 0x76543210);
    putU32(expected, 9, 8);
    expected[129] = 1;
    putU16(expected, 130, 1);
    // On the dedicated port these two words are 9 and 10. With the port off they carry the SCL and
    // SDA channels, 4 and 6 further down.
    putU16(expected, 132, 9);
    putU16(expected, 134, 10);
    putU16(expected, 388, 2);
    // The EEh fill requires the function to write all 390 bytes itself, zeros included.
    std::vector<quint8> d(390, 0xEE);
    i3cLADecodeDescriptor(s, dir.path(), d.data()); // no address file
    EXPECT_EQ(expected, d);

    // Addresses 8 to 119 are taken, at most six; others are skipped.
    QFile file(dir.filePath("I3C_CustomStaticAddr.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 00h and 78h (120) fall outside the range, while 77h (119) is its last member. The second 08h
    // is kept, so duplicates count toward the six places, and 0Dh and 0Eh come too late.
    file.write(QByteArray::fromHex("00087778080A0B0C0D0E"));
    // Closing writes out QFile's buffer; the descriptor reads the file by its path and could
    // otherwise find it empty.
    file.close();
    s.header.extPort = 0;
    s.sclChannel = 4;
    s.sdaChannel = 6;
    s.reserved200[0] = 1;
    s.reserved200[4] = 1;
    s.option205 = 1;
    putU32(expected, 13, (6u << 24) | 0x80000);
    const quint8 addresses[6] = {8, 0x77, 8, 0x0A, 0x0B, 0x0C};
    // Each address takes eight bytes: a fixed word, then the address shifted left by 16. The sixth
    // entry starts at 17 + 40 = 57.
    for (int k = 0; k < 6; ++k) {
        putU32(expected, 17 + 8 * k, 0x30000);
        putU32(expected, 21 + 8 * k, quint32(addresses[k]) << 16);
    }
    putU16(expected, 130, 5 | 0x20 | 0x80);
    putU16(expected, 132, 4);
    putU16(expected, 134, 6);
    i3cLADecodeDescriptor(s, dir.path(), d.data());
    EXPECT_EQ(expected, d);

    // Through the row: a short buffer gets nothing; the name is "I3C".
    std::vector<quint8> small(389, 0xEE);
    // One byte too few gives 0 and leaves the caller's buffer as it was, with no partial
    // descriptor in it.
    EXPECT_EQ(0, instance.getLADecodeSettings(small.data(), 389, nullptr, nullptr));
    EXPECT_EQ(std::vector<quint8>(389, 0xEE), small);
    char name[8] = {};
    // The name comes back through an int pointer parameter although it is text, hence the cast.
    // The buffer has room for the three letters and the terminator.
    int* namePtr = reinterpret_cast<int*>(name);
    EXPECT_EQ(1, instance.getLADecodeSettings(d.data(), 390, &namePtr, nullptr));
    EXPECT_STREQ("I3C", name);
}

} // namespace
