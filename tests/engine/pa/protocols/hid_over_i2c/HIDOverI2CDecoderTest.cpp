// The HID over I2C transaction decoder on hand-made I2C words: one record per
// protocol field, bad and short transactions giving none, and transactions
// longer than the I2C-sized store decoded whole.
#include "HIDWordsSupport.h"

#include "engine/pa/protocols/hid_over_i2c/cPAHIDOverI2C_FWData.h"

#include <gtest/gtest.h>

using namespace hidtest;

namespace {

// The 30-byte HID descriptor of a touch pad, and one byte after it.
const std::vector<int> kDescriptor = {
    0x1E, 0x00, 0x00, 0x01, 0x23, 0x01, 0x02, 0x00, 0x03, 0x00, 0x20, 0x00, 0x04, 0x00, 0x00,
    0x00, 0x05, 0x00, 0x06, 0x00, 0xF3, 0x04, 0x34, 0x12, 0x07, 0x01, 0x00, 0x00, 0x00, 0x00,
};

// Takes its first list by value, so appending never changes a shared constant such as kDescriptor.
// T comes from whichever argument is a real vector, since a bare braced list such as {0x99} gives
// the compiler nothing to deduce from.
template <typename T> std::vector<T> cat(std::vector<T> a, const std::vector<T>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The fields of kDescriptor from byte 2 on, read low byte first: 0x23, 0x01 is 0x0123, or 291
// bytes. The length field in bytes 0 and 1 is left out, because it opens the read and so carries
// the address, which differs from case to case. Twelve two-byte fields and the four reserved bytes
// make up the other 28 of the 30 bytes.
const std::vector<std::string> kDescriptorFields = {
    "k=2 f=[bcdVersion(0100)] i=[Compliant with Version 1.00]",
    "k=2 f=[wReportDescLength(0123)] i=[291 bytes Report Descriptor]",
    "k=2 f=[wReportDescRegister(0002)] i=[Identifier to read Report Descriptor]",
    "k=2 f=[wInputRegister(0003)] i=[Identifier to read Input Report]",
    "k=2 f=[wMaxInputLength(0020)] i=[32 bytes length field of Input Report]",
    "k=2 f=[wOutputRegister(0004)] i=[Identifier to read Output Report]",
    "k=2 f=[wMaxOutputLength(0000)] i=[0 bytes length field of Output Report]",
    "k=2 f=[wCommandRegister(0005)] i=[Identifier for Command Register]",
    "k=2 f=[wDataRegister(0006)] i=[Identifier for Data Register]",
    "k=2 f=[wVendorID(04F3)] i=[Vendor ID 0x04F3]",
    "k=2 f=[wProductID(1234)] i=[Device ID 1234]",
    "k=2 f=[wVersionID(0107)] i=[Version 1.07]",
    "k=2 f=[RESERVED(00000000)] i=[RESERVED]",
};

// Puts the records special to one case ahead of the shared descriptor fields. The order matters,
// since the test compares whole lists.
std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Command bytes 00 08 read low byte first, giving 0x0800: 8 in the high byte is the op code, and
// the low byte holds report type and report ID, both 0 here. The text has no address cells because
// the register record before it carries them, so it fits the 7-bit, 8-bit and 10-bit cases alike.
const std::string kSetPowerCommand =
    "k=3 f=[Command(0800)] i=[Op Code(SET_POWER);Report Type(RESERVED);Report ID(0h)]";

// One bus sequence and the full list of records it must give. An empty list is a real expectation:
// the sequence has to give no record at all.
struct Case {
    const char* name;
    // 0 for 7-bit, 1 for 8-bit and 2 for 10-bit addresses. Byte 0x2A shows as 15 in mode 0, with
    // the R/W bit shifted out, and as 2A in mode 1. In mode 2 the bytes F2 34 show as 134: the two
    // address bits in F2 are 01, put above 0x34.
    int addressMode;
    // Where transaction() gets a second argument, it is the index of the read address byte, the
    // one that follows the repeated START: 3 for 2A 01 00 2B, and 4 with a 10-bit address, whose
    // write part is one byte longer.
    Words words;
    // In these texts s counts the parts of a transaction, 0 before and 1 after a repeated START, a
    // is the address, and rw is 2 for a read and 3 for a write. Only the first record of a part
    // has these cells; the records after it show just their field and info.
    std::vector<std::string> records;
};

// Report lengths count their own two bytes: 06 00 is followed by four data bytes. A length of 9
// with only two data bytes does not fit, so the length is shown as data too, 0009 0201. Data is
// shown in pairs, low byte first, so AA BB CC gives BBAA and the lone CC is dropped. Usages depend
// on the page in force: 22 stays a number on page 01 and is Finger on page 0D, while the four-byte
// usage D0030 brings its own page and is named although page 01 is set.
std::vector<Case> cases() {
    return {
        {"HID descriptor read; the byte after the last field gives nothing", 0,
         transaction(cat(cat<int>({0x2A, 0x01, 0x00, 0x2B}, kDescriptor), {0x99}), 3),
         join({"k=3 s=0 a=15 rw=3 f=[HID Descriptor Address (0001)] i=[HID Descriptor]",
               "k=2 s=1 a=15 rw=2 f=[wHIDDescLength(001E)] i=[30 bytes HID Descriptor]"},
              kDescriptorFields)},
        {"report descriptor read: item sizes, an unknown prefix, an item cut by the STOP",
         0,
         transaction({0x2A, 0x02, 0x00, 0x2B, 0x05, 0x01, 0x09, 0x22, 0x09, 0xFF, 0xA1, 0x01, 0x06,
                      0x00, 0xFF, 0x85, 0x00, 0x85, 0x01, 0x81, 0x02, 0x82, 0x02, 0x01, 0x55, 0x0E,
                      0x65, 0x11, 0x27, 0xFF, 0xFF, 0x00, 0x00, 0xC0, 0xF0, 0x12, 0x75},
                     3),
         {
             "k=3 s=0 a=15 rw=3 f=[Report Descriptor Address (0002)] i=[Report Descriptor]",
             "k=2 s=1 a=15 rw=2 f=[(05 01)  USAGE_PAGE(Generic Desktop)] i=[Report Descriptor]",
             "k=2 f=[(09 22)  USAGE(22)] i=[Report Descriptor]",
             "k=2 f=[(09 FF)  USAGE(FF)] i=[Report Descriptor]",
             "k=2 f=[(A1 01)  COLLECTION(Application)] i=[Report Descriptor]",
             "k=2 f=[(06 FF00)  USAGE_PAGE(Vendor Defined Page 1)] i=[Report Descriptor]",
             "k=2 f=[(85 00)  REPORT_ID(Reserved)] i=[Report Descriptor]",
             "k=2 f=[(85 01)  REPORT_ID(01)] i=[Report Descriptor]",
             "k=2 f=[(81 02)  INPUT(Dat,Var,Abs,NWrap,Lin,Prf,NNull,NVol)] i=[Report Descriptor]",
             "k=2 f=[(82 102)  INPUT(Dat,Var,Abs,NWrap,Lin,Prf,NNull,NVol,Buf)] i=[Report Descriptor]",
             "k=2 f=[(55 0E)  UNIT_EXPONENT(-2)] i=[Report Descriptor]",
             "k=2 f=[(65 11)  UNIT(SI Lin:Distance)] i=[Report Descriptor]",
             "k=2 f=[(27 FFFF)  LOGICAL_MAXIMUM(FFFF)] i=[Report Descriptor]",
             "k=2 f=[(C0)  END_COLLECTION] i=[Report Descriptor]",
             "k=2 f=[(F0) ----] i=[Report Descriptor]",
         }},
        {"report descriptor read: consumer keys and a touch screen, sizes from the prefix, "
         "a long item, usages named on their page",
         0,
         transaction({0x2A, 0x02, 0x00, 0x2B, 0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x19, 0x00,
                      0x2A, 0x3C, 0x02, 0x26, 0x3C, 0x02, 0x81, 0x00, 0xC0, 0x05, 0x0D, 0x09,
                      0x04, 0xA1, 0x01, 0x09, 0x22, 0x05, 0x01, 0x09, 0x30, 0x0B, 0x30, 0x00,
                      0x0D, 0x00, 0xA4, 0x05, 0x09, 0xB4, 0x09, 0x31, 0xFE, 0x02, 0xF0, 0xAA,
                      0xBB, 0x07, 0x00, 0xFF, 0x00, 0x00, 0x09, 0x01, 0xC0},
                     3),
         {
             "k=3 s=0 a=15 rw=3 f=[Report Descriptor Address (0002)] i=[Report Descriptor]",
             "k=2 s=1 a=15 rw=2 f=[(05 0C)  USAGE_PAGE(Consumer Devices)] i=[Report Descriptor]",
             "k=2 f=[(09 01)  USAGE(01)] i=[Report Descriptor]",
             "k=2 f=[(A1 01)  COLLECTION(Application)] i=[Report Descriptor]",
             "k=2 f=[(19 00)  USAGE_MINIMUM(00)] i=[Report Descriptor]",
             "k=2 f=[(2A 23C)  USAGE_MAXIMUM(23C)] i=[Report Descriptor]",
             "k=2 f=[(26 23C)  LOGICAL_MAXIMUM(23C)] i=[Report Descriptor]",
             "k=2 f=[(81 00)  INPUT(Dat,Ary,Abs,NWrap,Lin,Prf,NNull,NVol)] i=[Report Descriptor]",
             "k=2 f=[(C0)  END_COLLECTION] i=[Report Descriptor]",
             "k=2 f=[(05 0D)  USAGE_PAGE(Digitizers)] i=[Report Descriptor]",
             "k=2 f=[(09 04)  USAGE(Touch Screen)] i=[Report Descriptor]",
             "k=2 f=[(A1 01)  COLLECTION(Application)] i=[Report Descriptor]",
             "k=2 f=[(09 22)  USAGE(Finger)] i=[Report Descriptor]",
             "k=2 f=[(05 01)  USAGE_PAGE(Generic Desktop)] i=[Report Descriptor]",
             "k=2 f=[(09 30)  USAGE(30)] i=[Report Descriptor]",
             "k=2 f=[(0B D0030)  USAGE(Tip Pressure)] i=[Report Descriptor]",
             "k=2 f=[(A4)  PUSH] i=[Report Descriptor]",
             "k=2 f=[(05 09)  USAGE_PAGE(Button)] i=[Report Descriptor]",
             "k=2 f=[(B4)  POP] i=[Report Descriptor]",
             "k=2 f=[(09 31)  USAGE(31)] i=[Report Descriptor]",
             "k=2 f=[(FE 02 F0) ----] i=[Report Descriptor]",
             "k=2 f=[(07 FF00)  USAGE_PAGE(Vendor Defined Page 1)] i=[Report Descriptor]",
             "k=2 f=[(09 01)  USAGE(Vendor Usage)] i=[Report Descriptor]",
             "k=2 f=[(C0)  END_COLLECTION] i=[Report Descriptor]",
         }},
        {"SET_POWER command",
         0,
         transaction({0x2A, 0x05, 0x00, 0x00, 0x08}),
         {"k=3 s=0 a=15 rw=3 f=[Command Register(0005)] i=[Request]", kSetPowerCommand}},
        {"GET_REPORT: command, data register, then the read; a lone last byte is not shown",
         0,
         transaction({0x2A, 0x05, 0x00, 0x12, 0x02, 0x06, 0x00, 0x2B, 0x05, 0x00, 0xAA, 0xBB, 0xCC}, 7),
         {"k=3 s=0 a=15 rw=3 f=[Command Register(0005)] i=[Request]",
          "k=3 f=[Command(0212)] i=[Op Code(GET_REPORT);Report Type(INPUT);Report ID(2h)]",
          "k=3 f=[Data Register(0006)] i=[Request]", "k=2 s=1 a=15 rw=2 f=[Length Field(0005)] i=[Request]",
          "k=2 f=[BBAA ] i=[Input Report]"}},
        {"GET_REPORT with a report ID of 15 or more",
         0,
         transaction({0x2A, 0x05, 0x00, 0x1F, 0x02, 0x20, 0x06, 0x00, 0x2B, 0x04, 0x00, 0x20, 0x11}, 8),
         {"k=3 s=0 a=15 rw=3 f=[Command Register(0005)] i=[Request]",
          "k=3 f=[Command(021F)] i=[Op Code(GET_REPORT);Report Type(INPUT);Report ID(Fh)]",
          "k=3 f=[Report ID(20)] i=[Request]", "k=3 f=[Data Register(0006)] i=[Request]",
          "k=2 s=1 a=15 rw=2 f=[Length Field(0004)] i=[Request]", "k=2 f=[1120 ] i=[Input Report]"}},
        {"output report: the length field covers itself and the report",
         0,
         transaction({0x2A, 0x04, 0x00, 0x06, 0x00, 0x01, 0xAA, 0xBB, 0xCC}),
         {"k=3 s=0 a=15 rw=3 f=[Output Register(0004)] i=[Output Report]",
          "k=3 f=[Length Field(0006)] i=[Output Report]", "k=3 f=[AA01 CCBB ] i=[Output Report]"}},
        {"input report read: the length field covers itself and the report",
         0,
         transaction({0x2B, 0x06, 0x00, 0x01, 0x02, 0x03, 0x04}),
         {"k=2 s=0 a=15 rw=2 f=[Length Field(0006)] i=[Input Report]",
          "k=2 f=[0201 0403 ] i=[Input Report]"}},
        {"empty input report",
         0,
         transaction({0x2B, 0x00, 0x00}),
         {"k=2 s=0 a=15 rw=2 f=[Length Field(0000)] i=[Input Report]"}},
        {"read whose length does not fit: plain data",
         0,
         transaction({0x2B, 0x09, 0x00, 0x01, 0x02}),
         {"k=2 s=0 a=15 rw=2 f=[0009 0201 ] i=[Input Report]"}},
        {"Hs-mode master code before the transaction",
         0,
         cat(Words{S(), B(0x08), Sr()}, Words{B(0x2A), B(0x05), B(0x00), B(0x00), B(0x08), P()}),
         {"k=3 s=0 a=15 rw=3 f=[Command Register(0005)] i=[Request]", kSetPowerCommand}},
        {"transaction led by an Hs-mode master code", 0, transaction({0x08, 0x05, 0x00, 0x00, 0x08}), {}},
        {"8-bit addressing keeps the R/W bit",
         1,
         transaction({0x2A, 0x05, 0x00, 0x00, 0x08}),
         {"k=3 s=0 a=2A rw=3 f=[Command Register(0005)] i=[Request]", kSetPowerCommand}},
        {"10-bit address: both address bytes, then the fields",
         2,
         transaction({0xF2, 0x34, 0x05, 0x00, 0x00, 0x08}),
         {"k=3 s=0 a=134 rw=3 f=[Command Register(0005)] i=[Request]", kSetPowerCommand}},
        {"10-bit descriptor read: the read shows the whole address", 2,
         transaction(cat<int>({0xF2, 0x34, 0x01, 0x00, 0xF3}, kDescriptor), 4),
         join({"k=3 s=0 a=134 rw=3 f=[HID Descriptor Address (0001)] i=[HID Descriptor]",
               "k=2 s=1 a=134 rw=2 f=[wHIDDescLength(001E)] i=[30 bytes HID Descriptor]"},
              kDescriptorFields)},
        {"not-acknowledged address",
         0,
         Words{S(), B(0x2A, true), B(0x05), B(0x00), B(0x00), B(0x08), P()},
         {"k=3 s=0 a=15* rw=3 f=[Command Register(0005)] i=[Request]", kSetPowerCommand}},
        {"address byte alone", 0, transaction({0x2A}), {}},
        {"write too short for a command", 0, transaction({0x2A, 0x05, 0x00}), {}},
        {"descriptor read too short", 0, transaction({0x2A, 0x01, 0x00, 0x2B, 0x1E, 0x00}, 3), {}},
        {"descriptor read of one data byte past the minimum reads no byte beyond it",
         0,
         transaction({0x2A, 0x01, 0x00, 0x2B, 0x1E, 0x00, 0x00}, 3),
         {"k=3 s=0 a=15 rw=3 f=[Report Descriptor Address (0001)] i=[Report Descriptor]",
          "k=2 s=1 a=15 rw=2 f=[(1E 00) ----] i=[Report Descriptor]"}},
        {"STOP without START, bytes without START: nothing, and the next transaction as it is",
         0,
         cat(Words{P(), B(0x2A), B(0x05), P()}, transaction({0x2A, 0x05, 0x00, 0x00, 0x08})),
         {"k=3 s=0 a=15 rw=3 f=[Command Register(0005)] i=[Request]", kSetPowerCommand}},
    };
}

TEST(HIDOverI2CDecoder, WordSequencesGiveOneRecordPerField) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // A new instance for each case, so that an unfinished transaction or a usage page from one
        // case cannot change the next.
        PAProtocolInstance instance;
        createHID(instance, c.addressMode);
        // Compares number, order and text of the records at once, so an extra record fails as
        // surely as a missing one.
        EXPECT_EQ(decode(instance, c.words), c.records);
    }
}

// Pins which byte dates a record. A field is complete only with its last byte, so its time is that
// of this byte and not of the START, the address or the field's first byte.
TEST(HIDOverI2CDecoder, RecordsCarryTheTimeOfTheirLastByte) {
    PAProtocolInstance instance;
    createHID(instance);
    // 50 MHz: 20 ns a tick.
    const Words words = {T(10),   S(),   T(10),   B(0x2A), T(10),   B(0x05), T(10),
                         B(0x00), T(10), B(0x00), T(10),   B(0x08), T(10),   P()};
    PARecordList list;
    decodeInto(instance, words, list);
    // Has to stop the test on a wrong count, because the lines below index the list.
    ASSERT_EQ(list.size(), 2u);
    // Times are in picoseconds, 20,000 a tick. The register field ends with the fourth
    // byte-or-START event, and four gaps of 10 ticks make 40. The command ends two bytes later, at
    // 60.
    EXPECT_EQ(list.at(0)->timestamp, 40u * 20000u);
    EXPECT_EQ(list.at(1)->timestamp, 60u * 20000u);
}

TEST(HIDOverI2CDecoder, LongReportDescriptorIsDecodedWhole) {
    // 3,000 items of two bytes: far more than 1,023 stored bytes.
    std::vector<int> bytes = {0x2A, 0x02, 0x00, 0x2B};
    // No USAGE_PAGE item comes before these usages. With no page set, 22 is still named Finger,
    // unlike in the table case above where page 01 is in force.
    for (int i = 0; i < 3000; ++i) {
        bytes.push_back(0x09);
        bytes.push_back(0x22);
    }
    // A different last item, so that the check on the final record shows the decoder reached the
    // true end and did not stop somewhere among the equal items.
    bytes.push_back(0xC0);
    PAProtocolInstance instance;
    createHID(instance);
    const std::vector<std::string> got = decode(instance, transaction(bytes, 3));
    // One record for the register address, 3,000 usages and the closing item. Index 0 is the
    // address, so the usages fill 1 to 3000.
    ASSERT_EQ(got.size(), 3002u);
    // Looks at the last usage and not the first, since the first item of the read also carries the
    // s, a and rw cells.
    EXPECT_EQ(got[3000], "k=2 f=[(09 22)  USAGE(Finger)] i=[Report Descriptor]");
    EXPECT_EQ(got[3001], "k=2 f=[(C0)  END_COLLECTION] i=[Report Descriptor]");
}

// Pins what happens at the size limit: the stored part is decoded, the surplus is dropped with one
// note, and the store is fit for use again at the next START. The note's text holds the limit as a
// number, so a change of kMaxBytes needs a change of that text as well.
TEST(HIDOverI2CDecoder, TransactionPastTheStoreIsCutWithANoteAndTheNextOneDecodes) {
    std::vector<int> bytes = {0x2A, 0x02, 0x00, 0x2B};
    // The limit counts the address and register bytes too, so the list is filled to 100 bytes over
    // it in total. END_COLLECTION is a one-byte item, which makes stored bytes and expected
    // records match one to one.
    while (int(bytes.size()) < cPAHIDOverI2C_FWData::kMaxBytes + 100)
        bytes.push_back(0xC0);
    Words words = transaction(bytes, 3);
    const Words next = transaction({0x2A, 0x05, 0x00, 0x00, 0x08});
    // Both transactions go through one decode call on one instance; two separate calls would not
    // show that the decoder recovers in mid-stream.
    words.insert(words.end(), next.begin(), next.end());
    PAProtocolInstance instance;
    createHID(instance);
    const std::vector<std::string> got = decode(instance, words);
    // The address record, one record per stored item, the note, the command.
    const size_t items = size_t(cPAHIDOverI2C_FWData::kMaxBytes - 4);
    // With a limit of 65544 there are 65540 items, so 1 + 65540 + 1 + 2 = 65544 records. The two
    // at the end are the register and command fields of the second transaction.
    ASSERT_EQ(got.size(), 1 + items + 1 + 2);
    // Item records start at index 1, so this index holds the last stored item. The note must come
    // straight after it, with no record from the 100 bytes over the limit.
    EXPECT_EQ(got[items], "k=2 f=[(C0)  END_COLLECTION] i=[Report Descriptor]");
    EXPECT_EQ(got[items + 1], "k=0 i=[Transaction longer than 65544 bytes: the rest is not decoded]");
    // The part number is 0 again and the address is present, so the second transaction starts
    // fresh and takes nothing from the cut one.
    EXPECT_EQ(got[items + 2], "k=3 s=0 a=15 rw=3 f=[Command Register(0005)] i=[Request]");
}

} // namespace
