// The DALI module apart from the decoder's frames: vocabulary and answer
// texts, the shared bit extraction, the settings set-up and descriptor
// bytes, the statistics tree, the record filter and the row.
#include "DALIWordsSupport.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolHelpers.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/dali/DALINames.h"
#include "engine/pa/protocols/dali/DALIOpsRow.h"
#include "engine/pa/protocols/dali/cDALIFilter.h"
#include "engine/pa/protocols/dali/cDALIParam.h"
#include "engine/pa/protocols/dali/cDALIStat.h"
#include "engine/pa/protocols/dali/cPADALI_FWData.h"

#include <QString>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace dalitest;

namespace {

// The rows sit at the edges of the tables, where a shifted or missing entry shows first. Special
// names use the indices 16 to 47, and the listed commands put them behind the 256 normal ones:
// listed 272 is index 272 - 256 + 16 = 32, ENABLE DEVICE TYPE. Indices outside a table, and gaps
// inside one such as instance command 133, give an empty text.
TEST(DALIVocabulary, NamesByIndexAndEmptyOutsideTheTables) {
    struct {
        QString got;
        const char* want;
    } rows[] = {
        {daliCommandName(0), "OFF"},
        {daliCommandName(10), "GO TO LAST ACTIVE LEVEL"},
        {daliCommandName(31), "GO TO SCENE 15"},
        {daliCommandName(48), "SET EXTENDED FADE TIME(DTR0)"},
        {daliCommandName(127), "REMOVE FROM GROUP 15"},
        {daliCommandName(128), "STORE DTR AS SHORT ADDRESS"},
        {daliCommandName(156), "RESERVED"},
        {daliCommandName(158), "QUERY LIGHT SOURCE TYPE"},
        {daliCommandName(168), "QUERY EXTENDED FADE TIME"},
        {daliCommandName(173), "PING"},
        {daliCommandName(191), "QUERY SCENE 15 LEVEL"},
        {daliCommandName(196), "QUERY RANDOM ADDRESS (L)"},
        {daliCommandName(201), "WRITE MEMORY LOCATION - NO REPLY"},
        {daliCommandName(223), "RESERVED"},
        {daliCommandName(255), "APPLICATION EXTENDED COMMANDS"},
        {daliCommandName(256), ""},
        {daliCommandName(-1), ""},
        {daliSpecialName(16), "TERMINATE"},
        {daliSpecialName(29), "QUERY SHORT ADDRESS"},
        {daliSpecialName(32), "ENABLE DEVICE TYPE"},
        {daliSpecialName(47), "RESERVED"},
        {daliSpecialName(15), ""},
        {daliSpecialName(48), ""},
        {daliListedCommandName(272), "ENABLE DEVICE TYPE"},
        {daliListedCommandName(5), "RECALL MAX LEVEL"},
        {daliDeviceCommandName(26), "ADD TO DEVICE GROUPS 16-31 ( DTR2:DTR1 )"},
        {daliDeviceCommandName(72), "QUERY RESET STATE"},
        {daliDeviceCommandName(2), ""},
        {daliDeviceCommandName(73), ""},
        {daliInstanceCommandName(104), "SET EVENT FILTER (DTR2, DTR1, DTR0)"},
        {daliInstanceCommandName(133), ""},
        {daliInstanceCommandName(145), "QUERY EVENT FILTER 8-15"},
        {daliInstanceCommandName(146), ""},
        {daliSpecialDeviceCommandName(51), "SEND TESTFRAME (data)"},
        {daliSpecialDeviceCommandName(11), ""},
        {daliSpecialDeviceCommandName(33), "WRITE MEMORY LOCATION \xEF\xBF\xBD"
                                           "V NO REPLY (DTR1, DTR0, data)"},
    };
    // The wanted texts are read as UTF-8 because one of them holds a multi-byte sequence; a
    // Latin-1 conversion would turn that into several characters.
    for (const auto& r : rows)
        EXPECT_EQ(QString::fromUtf8(r.want), r.got);
    // The code is the index plus 240, so 16 to 47 become 256 to 287. An index below that range
    // gives 0, which is also the number of the command OFF, so the caller cannot tell the two
    // apart by the value.
    EXPECT_EQ(256, daliSpecialCode(16));
    EXPECT_EQ(287, daliSpecialCode(47));
    EXPECT_EQ(0, daliSpecialCode(3));
}

// The same answer byte reads differently depending on the command before it: 0xFF is YES after 146
// but a mask after 269. Commands without a text of their own, and numbers outside the table such
// as 300 or -5, fall back to the decimal and hexadecimal value, so 0x21 after 165 gives Res =
// 33(0x21h).
TEST(DALIVocabulary, AnswerDescriptions) {
    struct {
        int command, answer;
        const char* text;
    } rows[] = {
        {146, 0xFF, "YES\n(0xFFh)"},
        {146, 0x00, "NO\n(0x00h)"},
        {260, 0xFF, "YES\n(0xFFh)"},
        {153, 6, "device for light-emitting diodes (LED) \n(0x06h)"},
        {153, 7, "Res = 7(0x07h)"},
        {269, 0x0B, "0AAAAAA1 = 00001011\n(0x0Bh)"},
        {269, 0xFF, "MASK11111111\n(0xFFh)"},
        {269, 0x00, "MASK00000000\n(0x00h)"},
        {192, 0x80, "not belonging to group, belonging to group1\n(0x80h)"},
        {193, 0x7F, "not belonging to group, belonging to group0\n(0x7Fh)"},
        {151, 0x12, "VERSION NUMBER = 18\n(0x12h)"},
        {160, 254, "level = 254\n(0xFEh)"},
        {266, 3, "random address = 3\n(0x03h)"},
        {257, 9, "DTR = 9\n(0x09h)"},
        {144, 0x04, "Res = 4(0x04h)"},
        {152, 0x04, "Res = 4(0x04h)"},
        {165, 0x21, "Res = 33(0x21h)"},
        {272, 0x01, "Res = 1(0x01h)"},
        {0, 0x10, "Res = 16(0x10h)"},
        {299, 0x10, "Res = 16(0x10h)"},
        {300, 0x10, "Res = 16(0x10h)"},
        {-5, 0x10, "Res = 16(0x10h)"},
    };
    // describeAnswer is called without an instance, so its result can depend on no decoder state,
    // just on the two numbers passed in.
    for (const auto& r : rows)
        EXPECT_EQ(QString::fromUtf8(r.text), cPADALI_FWData::describeAnswer(r.command, r.answer))
            << r.command << " " << r.answer;
}

// Both bit positions are inclusive and may come in either order: bits 4 to 7 of 0xF0 are 0xF both
// ways. The result is not sign-extended, so bit 31 alone gives 1. Bits 1 to 6 of 0x0B are 5, the
// short address the decoder reports for a frame starting with 0B. A negative position gives -1,
// the same value as the full 32 bits of -1.
TEST(DALIShared, ExtractBitsAndEmptyTypeName) {
    struct {
        int value, low, high, want;
    } rows[] = {
        {0xF0, 4, 7, 0xF},
        {0xF0, 7, 4, 0xF},
        {0x80, 7, 7, 1},
        {-1, 31, 0, -1},
        {0x12345678, 0, 31, 0x12345678},
        {int(0x80000000), 31, 31, 1},
        {5, -1, 3, -1},
        {5, 2, -1, -1},
        {0x0B, 1, 6, 5},
    };
    for (const auto& r : rows)
        EXPECT_EQ(r.want, extractBits(r.value, r.low, r.high)) << r.value << " " << r.low << " " << r.high;
    // The name is empty even without an instance. The row installs this shared function itself,
    // which the address comparison below checks.
    EXPECT_TRUE(protocolEmptyTypeName(nullptr, 3).isEmpty());
    EXPECT_EQ(&protocolEmptyTypeName, daliOpsRow().GetRecordTypeName);
}

// Set-up bytes: every byte zero but those listed.
std::vector<quint8> sparse(std::initializer_list<std::pair<int, quint8>> bytes) {
    std::vector<quint8> v(size_t(kDALIDeviceConfigSize), 0);
    for (const auto& b : bytes)
        v[size_t(b.first)] = b.second;
    return v;
}

// Copies the set-up bytes into a vector and frees the buffer, which the builder hands over to its
// caller. The size is checked with EXPECT because ASSERT can be used only in functions returning
// void.
std::vector<quint8> setupOf(PAProtocolInstance& instance) {
    void* out = nullptr;
    const int n = daliBuildDeviceConfig(&instance, &out);
    EXPECT_EQ(kDALIDeviceConfigSize, n);
    std::vector<quint8> v(static_cast<quint8*>(out), static_cast<quint8*>(out) + n);
    // The buffer arrives as a void pointer and has to be cast back before delete[], since deleting
    // through void* is undefined.
    delete[] static_cast<quint8*>(out);
    return v;
}

// H is half a bit in samples and Q half of H, both stored low byte first in three bytes from 109
// and from 112. With 50 MHz and 1000 bit/s, H = 50,000,000 / 2000 = 25000 = 0x61A8, stored as A8
// 61, and Q = 12500 = 0x30D4, stored as D4 30. At 1 bit/s H would be 25,000,000; it is held at
// 0x3FFFF, and Q becomes its rounded half, 0x20000.
TEST(DALIParam, SetupBytes) {
    struct Row {
        const char* name;
        quint64 sampleRate;
        int dataRate;
        // With the port on, the channel is ignored: channel 3 would set bit 3 of byte 0 (0x08),
        // but the row expects bit 14 instead, which is 0x40 in byte 1.
        bool port;
        // Channels 0 to 15 select one bit of the two mask bytes, and channel 40 leaves both at 0.
        // Polarity 1 adds 0x08 to byte 115, turning 0x40 into 0x48.
        int channel, polarity;
        std::vector<quint8> bytes;
    } rows[] = {
        {"defaults: H 25000, Q 12500", 50000000, 1000, false, 0, 0,
         sparse({{0, 0x01}, {109, 0xA8}, {110, 0x61}, {112, 0xD4}, {113, 0x30}, {115, 0x40}})},
        {"1 MHz, 1000 bit/s, channel 3, D-", 1000000, 1000, false, 3, 1,
         sparse({{0, 0x08}, {109, 0xF4}, {110, 0x01}, {112, 0xFA}, {115, 0x48}})},
        {"odd H rounds Q up: 100 kHz, 2000 bit/s gives H 25, Q 13", 100000, 2000, false, 0, 0,
         sparse({{0, 0x01}, {109, 25}, {112, 13}, {115, 0x40}})},
        {"protocol port", 50000000, 1000, true, 3, 0,
         sparse({{1, 0x40}, {109, 0xA8}, {110, 0x61}, {112, 0xD4}, {113, 0x30}, {115, 0x40}})},
        {"no data rate: zero timing", 50000000, 0, false, 0, 0, sparse({{0, 0x01}, {115, 0x40}})},
        {"1 bit/s saturates both fields", 50000000, 1, false, 0, 0,
         sparse({{0, 0x01}, {109, 0xFF}, {110, 0xFF}, {111, 0x03}, {114, 0x02}, {115, 0x40}})},
        {"a channel beyond 15 gives no mask", 50000000, 1000, false, 40, 0,
         sparse({{109, 0xA8}, {110, 0x61}, {112, 0xD4}, {113, 0x30}, {115, 0x40}})},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PAProtocolInstance instance;
        // Creating the instance fills in the defaults; the row then overwrites the five fields
        // below, so no expected byte hangs on a default for them.
        daliCreateInstance(&instance, kDALIProtocolCode);
        DALISettingsBlob& s = settingsOf(instance);
        s.header.sampleRate = r.sampleRate;
        s.header.dataRate = r.dataRate;
        s.header.extPort = r.port;
        s.channel = r.channel;
        s.polarity = r.polarity;
        EXPECT_EQ(r.bytes, setupOf(instance));
    }
}

// Pins the stored layout of the settings byte by byte. Settings saved earlier are read back in
// this form, so moving a field shows up here even when saving and loading still agree with each
// other.
TEST(DALIParam, DefaultsBlobAndReload) {
    PAProtocolInstance instance;
    EXPECT_EQ(1, daliCreateInstance(&instance, kDALIProtocolCode));
    quint8 blob[144];
    ASSERT_EQ(144, protocolGetParamBlob(&instance, blob, sizeof blob));
    // Maps an offset to the bytes expected from there on; offsets in the gaps are not compared.
    // Numbers are stored low byte first: 144 at 0 is the blob size, 122 at 4 the protocol code, 80
    // F0 FA 02 at 16 is 0x02FAF080 = 50,000,000 for the sample rate, and E8 03 at 24 is 1000 for
    // the data rate, which appears again at 132.
    std::map<int, std::vector<quint8>> want = {
        {0, {144, 0, 0, 0, 122, 0, 0, 0, 0, 17, 0x40, 0x06}},
        {16, {0x80, 0xF0, 0xFA, 0x02, 0, 0, 0, 0, 0xE8, 0x03, 0, 0, 1, 0, 0xFF, 0x7F}},
        {64, {0x24, 0x08, 120, 0}},
        {120, {6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xE8, 0x03, 0, 0}},
    };
    for (const auto& w : want)
        EXPECT_EQ(w.second, std::vector<quint8>(blob + w.first, blob + w.first + w.second.size())) << w.first;
    EXPECT_EQ(6, instance.mainColumns->count());

    // A stored blob is taken whole; null brings the defaults back.
    settingsOf(instance).polarity = 1;
    // Polarity 1 and channel 9 both differ from the default 0, so a load that changed nothing
    // could not pass for a good one.
    settingsOf(instance).channel = 9;
    quint8 changed[144];
    protocolGetParamBlob(&instance, changed, sizeof changed);
    // The second instance starts from its own defaults, so the 9 found in it can come only from
    // the blob.
    PAProtocolInstance other;
    daliCreateInstance(&other, kDALIProtocolCode);
    ASSERT_TRUE(protocolSetParamBlob(&other, changed));
    EXPECT_EQ(9, settingsOf(other).channel);
    ASSERT_TRUE(protocolSetParamBlob(&other, nullptr));
    quint8 again[144];
    protocolGetParamBlob(&other, again, sizeof again);
    // Compares the full 144 bytes, including the gaps left out of the table above, so the defaults
    // have to be filled in the same way each time.
    EXPECT_EQ(0, std::memcmp(blob, again, sizeof blob));
}

// The descriptor carries the input channel as a 16-bit number, low byte first. The protocol port
// replaces the chosen channel 5 by 14, and 0xFFFF passes through as FF FF.
TEST(DALIParam, DecodeDescriptor) {
    PAProtocolInstance instance;
    daliCreateInstance(&instance, kDALIProtocolCode);
    struct Row {
        bool port;
        int channel;
        quint8 low, high;
    } rows[] = {{false, 5, 5, 0}, {true, 5, 14, 0}, {false, 0xFFFF, 0xFF, 0xFF}};
    for (const Row& r : rows) {
        settingsOf(instance).header.extPort = r.port;
        settingsOf(instance).channel = r.channel;
        quint8 d[kDALIDescriptorSize];
        // The filler differs from the zeros expected in most places, so a byte the call fails to
        // write shows up in the comparison.
        std::memset(d, 0xEE, sizeof d);
        char name[8] = {};
        // The call takes an array of output pointers; the name is written through the first slot.
        // The cast to int** only fits the parameter type, as the slots really point to char.
        char* nameSlots[2] = {name, nullptr};
        ASSERT_EQ(
            1, protocolGetLADecodeSettings(&instance, d, sizeof d, reinterpret_cast<int**>(nameSlots), nullptr));
        EXPECT_STREQ("DALI2", name);
        std::vector<quint8> want(kDALIDescriptorSize, 0);
        want[0] = 1;
        // Bytes 1 to 4 hold the channel widened to 32 bits: 5 gives 05 00 00 00, while 0xFFFF
        // counts as -1 and gives FF four times. The plain 16-bit form is repeated at 132 and 133.
        want[1] = r.low;
        want[2] = r.high;
        want[3] = want[4] = r.high; // sign-extended
        const quint8 tag[] = {0x38, 0x65, 0xAD, 0x08};
        std::memcpy(want.data() + 5, tag, 4);
        want[129] = 1;
        want[130] = 17;
        want[132] = r.low;
        want[133] = r.high;
        want[388] = 1;
        EXPECT_EQ(want, std::vector<quint8>(d, d + sizeof d)) << r.port << " " << r.channel;
    }
    // Too small a buffer: nothing copied, the name still given.
    quint8 small[kDALIDescriptorSize - 1];
    // The buffer is one byte short, and the same filler makes even a partial copy visible.
    std::memset(small, 0xEE, sizeof small);
    char name[8] = {};
    // This array has one slot and no closing null, so nothing beyond the first slot may be
    // touched.
    char* nameSlots[1] = {name};
    EXPECT_EQ(0, protocolGetLADecodeSettings(&instance, small, sizeof small, reinterpret_cast<int**>(nameSlots),
                                         nullptr));
    EXPECT_STREQ("DALI2", name);
    for (quint8 b : small)
        ASSERT_EQ(0xEE, b);
}

// Flattens the statistics into lines that can be compared as text: one line per category and,
// indented by two blanks, one per child. Each record number gets a blank in front, which is why a
// wanted line reads r= 0. The list stays the property of the statistics object and is only read
// here.
std::vector<std::string> tree(PAProtocolInstance& instance) {
    std::vector<std::string> out;
    QList<PTC_STAT>* list = instance.stat->currentTree();
    for (const PTC_STAT& p : *list) {
        out.push_back(std::string(p.caption) + " id=" + std::to_string(p.id) +
                      " n=" + std::to_string(p.count));
        // A category may come without a child list; its own line is already written by then.
        if (!p.children)
            continue;
        for (const PTC_STAT& c : *p.children) {
            std::string recs;
            for (int r : c.records)
                recs += " " + std::to_string(r);
            out.push_back("  " + std::string(c.caption) + " id=" + std::to_string(c.id) +
                          " key=" + std::to_string(c.key) + " n=" + std::to_string(c.count) + " r=" + recs);
        }
    }
    return out;
}

// A record can count twice: number 0, the short address frame 0B05 with an error code, appears
// under Short address and under Error, and number 4 under Response and Error. The 24-bit frame
// C71234 counts as an error only. Children stand in the order of their first record, not of their
// key: 0x0B05 = 2821 comes before 0x00FF = 255.
TEST(DALIStat, ChildrenPerCategoryWithRecordNumbers) {
    PAProtocolInstance instance;
    createDALI(instance);
    // Numbering the frames from 0 gives the values after r= below. The two answers 0B are records
    // 1 and 2 and share one child with n=2; the frame 01 FE is record 8 and opens the child CMD
    // 254 of Short address.
    const std::vector<std::string> records = decode(instance, {T(10),
                                                               B(0x0B),
                                                               B(0x05, true, 2),
                                                               T(10),
                                                               B(0x0B, true),
                                                               T(10),
                                                               B(0x0B, true),
                                                               T(10),
                                                               B(0xFE),
                                                               B(0xFE, true),
                                                               T(10),
                                                               B(0xFF, true, 3),
                                                               T(10),
                                                               B(0xC7),
                                                               B(0x12),
                                                               B(0x34, true, 1),
                                                               T(10),
                                                               B(0x83),
                                                               B(0x05, true),
                                                               T(10),
                                                               B(0xB7),
                                                               B(0x0B, true),
                                                               T(10),
                                                               B(0x01),
                                                               B(0xFE, true)});
    // The record numbers in the wanted lines make sense only if exactly nine frames were written,
    // so a wrong number stops the test here.
    ASSERT_EQ(9u, records.size());
    const std::vector<std::string> want = {
        "Short address id=1 n=2",
        "  CMD 5 id=3 key=5 n=1 r= 0",
        "  CMD 254 id=3 key=254 n=1 r= 8",
        "Group address id=4 n=1",
        "  CMD 5 id=4 key=5 n=1 r= 6",
        "Broadcast id=7 n=1",
        "  CMD 254 id=5 key=254 n=1 r= 3",
        "Special command id=9 n=1",
        "  CMD 267 id=6 key=267 n=1 r= 7",
        "Response id=11 n=3",
        "  0x0Bh id=7 key=11 n=2 r= 1 2",
        "  0xFFh id=7 key=255 n=1 r= 4",
        "Error id=12 n=3",
        "  Error = 0x0B05h id=8 key=2821 n=1 r= 0",
        "  Error = 0x00FFh id=8 key=255 n=1 r= 4",
        "  Error = 0xC71234h id=8 key=13046324 n=1 r= 5",
    };
    EXPECT_EQ(want, tree(instance));
    // A new capture starts from the empty categories.
    protocolResetInstance(&instance);
    // The six categories stay with a count of 0 and without child lines; the reset must not remove
    // them.
    EXPECT_EQ(
        (std::vector<std::string>{"Short address id=1 n=0", "Group address id=4 n=0", "Broadcast id=7 n=0",
                                  "Special command id=9 n=0", "Response id=11 n=0", "Error id=12 n=0"}),
        tree(instance));
}

// Builds a report row by hand, without the decoder. A null argument leaves that cell unset, which
// is how the answer row gets no type and the data-lost row nothing at all.
PAReportRecord record(const char* data, const char* type, const char* description) {
    PAReportRecord r;
    if (data)
        r.cells.setText(kDALICellData, QString::fromLatin1(data));
    if (type)
        r.cells.setText(kDALICellType, QString::fromLatin1(type));
    if (description)
        r.cells.setText(kDALICellDescription, QString::fromLatin1(description));
    return r;
}

// The filter works on the cell texts: the data cell gives address and data byte, the type cell the
// kind of frame, and the number before the underscore in the description the command. A record is
// hidden as soon as one criterion matches it.
TEST(DALIFilter, WhatEachCriterionHides) {
    PAProtocolInstance instance;
    createDALI(instance);
    // The cast is unchecked and relies on createDALI having put a cDALIFilter into the instance.
    auto* filter = static_cast<cDALIFilter*>(instance.filter);
    const PAReportRecord shortCmd = record("0B05", "Short Address", "5_RECALL MAX LEVEL");
    const PAReportRecord arc = record("0A80", "Short Address", "Arc power level = 128");
    const PAReportRecord group = record("8310", "Group (131)", "16_GO TO SCENE 0");
    const PAReportRecord broadcast = record("FE00", "Broadcast", "Arc power level = 0");
    const PAReportRecord special = record("B70B", "Special CMD", "267_PROGRAM SHORT ADDRESS = 5(05h)");
    const PAReportRecord unknown = record("A005", "Unknown CMD", nullptr);
    const PAReportRecord answer = record("FF", nullptr, "YES\n(0xFFh)");
    const PAReportRecord lost = record(nullptr, nullptr, nullptr);
    // The order here fixes the meaning of the letters in kept: position 0 is the short command,
    // position 7 the data-lost row. A record inserted in between shifts the letters of every row
    // below.
    const PAReportRecord* all[] = {&shortCmd, &arc, &group, &broadcast, &special, &unknown, &answer, &lost};

    struct Row {
        const char* name;
        // Changes the blob after it has been reset and enabled, so a row names just the fields it
        // is about, and the first row can switch the filter off again.
        std::function<void(DALIFilterBlob&)> set;
        const char* kept; // one letter per record of `all`: k kept, h hidden
    } rows[] = {
        {"disabled", [](DALIFilterBlob& f) { f.header.enable = 0, f.hideShort = 1; }, "kkkkkkkk"},
        {"enabled, nothing chosen", [](DALIFilterBlob&) {}, "kkkkkkkk"},
        {"listed command 5 and special 267",
         [](DALIFilterBlob& f) { f.commandCount = 2, f.commands[0] = 5, f.commands[1] = 267; }, "hkkkhkkk"},
        {"listed 0 matches no numbered description",
         [](DALIFilterBlob& f) { f.commandCount = 1, f.commands[0] = 0; }, "kkkkkkkk"},
        {"address 0x0A-0x0B, data 0x05-0x80",
         [](DALIFilterBlob& f) {
             // The bounds are inclusive, and the two hidden records sit exactly on them: 0B05 has
             // the highest address and the lowest data byte, 0A80 the lowest address and the
             // highest data byte.
             f.rangeCount = 1, f.addressMin[0] = 0x0A, f.addressMax[0] = 0x0B, f.dataMin[0] = 0x05,
             f.dataMax[0] = 0x80;
         },
         "hhkkkkkk"},
        {"data above 0x04 only (address bounds and data maximum left out)",
         [](DALIFilterBlob& f) { f.rangeCount = 1, f.rangeMode[0] = 8 | 4 | 1, f.dataMin[0] = 0x05; },
         "hhhkhhkk"},
        {"a range with every bound left out hides nothing",
         [](DALIFilterBlob& f) { f.rangeCount = 1, f.rangeMode[0] = 15; }, "kkkkkkkk"},
        {"the second range hides",
         [](DALIFilterBlob& f) {
             // Mode 8 | 2 | 1 leaves the address maximum as the one bound in use, so addresses 0B,
             // 0A and 83 are hidden while FE, B7 and A0 lie above 0x90. The first range hides none
             // of the eight records, which shows that the search goes on to the second.
             f.rangeCount = 2, f.rangeMode[0] = 16, f.rangeMode[1] = 8 | 2 | 1, f.addressMax[1] = 0x90;
         },
         "hhhkkkkk"},
        {"counts beyond the arrays are bounded",
         [](DALIFilterBlob& f) {
             // Both counts exceed their arrays. The entries inside hide nothing, as each range has
             // its bounds left out and the listed commands are 0, so a hidden record would point
             // to reads past the arrays.
             f.rangeCount = 200, f.commandCount = 60000, f.rangeMode[0] = 15;
             for (int i = 1; i < kDALIFilterRanges; ++i)
                 f.rangeMode[i] = 15;
             f.hideResponse = 0;
         },
         "kkkkkkkk"},
        {"types", [](DALIFilterBlob& f) { f.hideShort = f.hideGroup = f.hideBroadcast = f.hideSpecial = 1; },
         "hhhhhkkk"},
        {"responses, data-lost rows with them", [](DALIFilterBlob& f) { f.hideResponse = 1; }, "kkkkkkhh"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // One filter object serves all rows, so it has to go back to its defaults first; otherwise
        // a criterion of the previous row would still hide records.
        ASSERT_TRUE(filter->setFilter(nullptr, 0));
        filter->blob().header.enable = 1;
        r.set(filter->blob());
        std::string got;
        for (const PAReportRecord* rec : all)
            got += filter->matchRecord(*rec) ? 'k' : 'h';
        EXPECT_EQ(std::string(r.kept), got);
    }
}

// Follows the filter through its life: saved, cleared, loaded, refused when damaged and finally
// applied to decoded records.
TEST(DALIFilter, BlobRoundTripAndMatchByRecordNumber) {
    PAProtocolInstance instance;
    createDALI(instance);
    auto* filter = static_cast<cDALIFilter*>(instance.filter);
    EXPECT_EQ(1480, filter->blob().header.size);
    quint8 blob[1480];
    filter->blob().header.enable = 1;
    filter->blob().hideBroadcast = 1;
    ASSERT_EQ(1480, protocolGetFilterBlob(&instance, blob, sizeof blob, 0));
    // One byte less than the blob needs: nothing is saved and the result is 0.
    EXPECT_EQ(0, protocolGetFilterBlob(&instance, blob, 1479, 0));
    ASSERT_TRUE(protocolSetFilterBlob(&instance, nullptr, 0));
    EXPECT_EQ(0, filter->blob().header.enable);
    ASSERT_TRUE(protocolSetFilterBlob(&instance, blob, 0));
    EXPECT_EQ(1, filter->blob().hideBroadcast);
    quint8 wrongSize[1480];
    std::memcpy(wrongSize, blob, sizeof blob);
    // The blob starts with its size, 1480 = 0x05C8, low byte first. Replacing C8 by 10 makes it
    // 0x0510 = 1296, and the load is refused.
    wrongSize[0] = 0x10;
    EXPECT_FALSE(protocolSetFilterBlob(&instance, wrongSize, 0));
    EXPECT_TRUE(protocolPrepareFilter(&instance, 0));

    // MatchRecord reads the record of that number from the decoder's list.
    vQListRAM<PAReportRecord> list;
    // The instance keeps the address of this local list, and the list is destroyed before the
    // instance because it was declared later. That is why the outputs are detached again at the
    // end of the test.
    protocolAttachOutputs(&instance, &list, nullptr, nullptr, nullptr);
    // Gives record 0, the short address frame 0B05, and record 1, the broadcast frame FE00.
    const Words words = {T(10), B(0x0B), B(0x05, true), T(10), B(0xFE), B(0x00, true)};
    // The length is passed in bytes, four for each word.
    daliProcessData(&instance, words.data(), int(words.size() * 4), 3);
    ASSERT_EQ(2u, list.size());
    // The loaded filter hides broadcasts, so record 1 fails while record 0 passes; the refused
    // blob has not disturbed it. Numbers without a record, 2 and -1, count as matching.
    EXPECT_TRUE(protocolMatchRecord(&instance, 0, 0));
    EXPECT_FALSE(protocolMatchRecord(&instance, 1, 0));
    EXPECT_TRUE(protocolMatchRecord(&instance, 2, 0));
    EXPECT_TRUE(protocolMatchRecord(&instance, -1, 0));
    protocolAttachOutputs(&instance, nullptr, nullptr, nullptr, nullptr);
}

TEST(DALIRow, RegisteredRowAndInstanceParts) {
    registerDALIOps();
    const int row = paProtocolRowOf(kDALIProtocolCode);
    // A negative row means the protocol is not registered, and the lookup below must not be made
    // with it.
    ASSERT_GE(row, 0);
    const PAProtocolOps* ops = paProtocolRow(row);
    EXPECT_EQ(daliCreateInstance, ops->CreateInstance);
    EXPECT_EQ(daliProcessData, ops->ProcessData);
    // A mask of 0 does not restrict the protocol: it is still offered for the device value 0x12.
    EXPECT_EQ(0, ops->DeviceMask);
    EXPECT_TRUE(isProtocolOffered(kDALIProtocolCode, 0x12));
    PAProtocolInstance instance;
    ASSERT_EQ(1, instance.selectProtocol(kDALIProtocolCode));
    EXPECT_EQ(122, settingsOf(instance).header.protocolCode);
    // The order has seven entries, one more than the six columns counted in the defaults test, and
    // entry 6 comes first.
    const int order[7] = {6, 0, 1, 2, 3, 4, 5};
    EXPECT_EQ(0, std::memcmp(order, instance.mainColumnOrder, sizeof order));
    char name[32];
    ASSERT_TRUE(instance.mainColumns->entryName(4, name));
    EXPECT_STREQ("(CMD)Description", name);
    EXPECT_EQ(450, instance.mainColumns->entryWidth(4));
    // Starts with 9 in both places, so the 1 and the 0 below prove that each was written.
    char port[2] = {9, 9};
    settingsOf(instance).header.extPort = 1;
    EXPECT_TRUE(instance.getPortSelection(port, 2));
    EXPECT_EQ(1, port[0]);
    EXPECT_EQ(0, port[1]);
}

} // namespace
