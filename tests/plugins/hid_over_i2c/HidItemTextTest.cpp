// Item texts and colours of the result items, and the command and column texts.
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Helpers.h"
#include "plugins/hid_over_i2c/HidItemText.h"
#include "plugins/hid_over_i2c/HidOverI2cDecoder.h"
#include "plugins/hid_over_i2c/HidTransactions.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace hidi2c;

namespace {

// One item and what describeItem must make of it: text, colour and return value.
struct TextCase {
    // A count followed by the code words. The first word has the kind in its top four bits; with
    // three words, the second carries the byte's index from bit 8 up and the third the byte
    // itself.
    DataConvCodeList item;
    const char* prefill; // address kinds append to what the buffer holds
    const char* text;
    int colour;
    // The expected return value. Idle is the one row with false, and its text is written all the
    // same.
    bool shown;
};

} // namespace

TEST(HidItemText, TextsAndColoursByKind) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    vqplugin::setCurrentContext(&ctx);
    vqplugin::DecodeParams params;
    memset(&params, 0, sizeof params);
    // The colour word packs one role per four bits, lowest first: 0x06ED3415 reads 5, 1, 4, 3, 13,
    // 14, 6. Write items below get role 1 and read items role 2, while idle and the acknowledge
    // show 15 and 10, which are not in the word.
    params.settingWords[kWordColours] = int32_t(kDefaultColourWord); // roles 0-6: 5 1 4 3 13 14 6
    CustomFormats names;
    names.writeFixedNames();
    const std::string custom = "023B,{Data Register:2:LE},{Data:else:BE},\r\n";
    names.parse(custom.data(), custom.size());

    // The field number sits from bit 20 up, and 9 is the entry of Data. Its text adds the index
    // from word 2, so 0x200 gives Data_2.
    const uint32_t dataField = 9u << 20;
    const TextCase cases[] = {
        {{1, {0xF0000000u}}, "", "Idle", 15, false},
        {{1, {0x80000000u}}, "", "P", 6, true},
        {{1, {0xE0000000u}}, "", "S", 13, true},
        {{1, {0xE0000001u}}, "", "Sr", 14, true},
        {{1, {0xB0000000u}}, "", "A", 10, true},
        {{1, {0x10000001u}}, "", "N", 14, true},
        {{1, {0xC0000000u}}, "", "Wr", 1, true},
        {{1, {0xC0000001u}}, "", "Rd", 4, true},
        {{1, {0xD000002Cu}}, "x ", "x Addr(7b):2C", 5, true},
        {{1, {0x700000A1u}}, "", "Addr(8b):A1", 5, true},
        {{1, {0x60000006u}}, "", "11110 + Addr(10b):10", 5, true},
        {{1, {0x50000034u}}, "11110 + Addr(10b):11", "11110 + Addr(10b):1134", 5, true},
        // A bare field code carries no byte: the value reads 00.
        {{1, {0x90140000u}}, "", "Command:00", 1, true},
        {{3, {0x90140000u, 0x300, 0x3B}}, "", "Command:3B", 1, true},
        {{3, {0xA0640000u, 0x900, 0xAA}}, "", "Report Field:AA", 4, true},
        {{3, {0x90000000u | dataField, 0x200, 0x5A}}, "", "Data_2:5A", 1, true},
        {{3, {0x20000000u, 0x200, 0x1E}}, "", "wHIDDescLength(1E)", 1, true},
        {{3, {0x20000000u, 0x2000, 0x1E}}, "", "", 1, true}, // index 32: past the table
        {{3, {0x30000000u, 0x100, 0x20}}, "", "Report Desc Addr:20", 4, true},
        {{3, {0x30000000u, 0x200, 0x05}}, "", "Report Desc:05", 4, true},
        {{1, {0x40000000u}}, "", "", -1, true},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.item.codes[0]) + " " + c.text);
        char text[64];
        snprintf(text, sizeof text, "%s", c.prefill);
        // A value no row expects, so a call that leaves the colour unset is caught. The unknown
        // kind 4 must set it to -1.
        int colour = 99;
        EXPECT_EQ(describeItem(&params, names, &c.item, text, sizeof text, &colour), c.shown);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(colour, c.colour);
    }
    // A full buffer is left as it is.
    char tiny[4] = "abc";
    int colour = 0;
    // An address kind is used because it appends: the three letters and the terminator already
    // fill the four bytes, so nothing may be added or cut.
    const DataConvCodeList addr = {1, {0xD000002Cu}};
    describeItem(&params, names, &addr, tiny, sizeof tiny, &colour);
    EXPECT_STREQ(tiny, "abc");
    // The context is a local of this function, so the shared pointer must not outlive it.
    vqplugin::setCurrentContext(nullptr);
}

// The command word splits as opcode in bits 8 to 11, report type in bits 4 and 5 and report ID in
// the low four. 0x033B therefore reads 3, 3 and B. In 0x58E1 the type digit is E, binary 1110,
// whose low two bits give 2, Output.
TEST(HidItemText, CommandAndColumnTexts) {
    EXPECT_EQ(describeCommand(0x0203), "OPCode:GET_REPORT(2), ReportType:Reserved(0), ReportID:3");
    EXPECT_EQ(describeCommand(0x033B), "OPCode:SET_REPORT(3), ReportType:Feature(3), ReportID:B");
    EXPECT_EQ(describeCommand(0x0F1F), "OPCode:RESERVED(F), ReportType:Input(1), ReportID:F");
    // bits above the opcode and the type's top bits take no part
    EXPECT_EQ(describeCommand(0xFFFF58E1u), "OPCode:SET_POWER(8), ReportType:Output(2), ReportID:1");
    // The mode word picks the address width in the heading; this value is the plug-in's default
    // and means 7-bit.
    EXPECT_EQ(reportColumns(0x20000009u), "Status,Address(7b),Field,Information");
    EXPECT_EQ(reportColumns(kMode8Bit), "Status,Address(8b),Field,Information");
    EXPECT_EQ(reportColumns(kMode10Bit), "Status,Address(10b),Field,Information");
}
