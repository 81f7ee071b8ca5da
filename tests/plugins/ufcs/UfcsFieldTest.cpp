// The UFCS vocabulary's texts: each object form (named steps, scaled volts
// and currents, byte pairs, temperatures, the Refuse command by its message
// type, one-bit flags, the test mode and fields without a range) and the
// header fields, from hand-made objects.
#include "engine/protocols/ufcs/UfcsVocabulary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row holds a command number, the raw bytes of one object, and the text expected for each
// field, in the order of the entry's own field list.
struct UfcsObjectCase {
    const char* name;
    uint32_t command;
    std::vector<uint8_t> object;
    std::vector<const char*> fields;
};

// The bytes run from the most significant end, so [63-48] is bytes 0 and 1. Temperatures are
// offset by 50 and zero means no reading: 0x4B is 75 and gives 25, 0x1E is 30 and gives -20. In
// the Refuse rows the second byte holds both a reserved part and the message type: 0x11 is 00010
// 001, so reserved 02 and type 001. That type then picks the command's name, so 02 reads Request
// in a data message and 05 reads Power_Ready in a control message, while type 010 leaves 20 as a
// plain number.
const UfcsObjectCase kUfcsObjectCases[] = {
    {"SourceInformation",
     3,
     {0x12, 0x34, 0x00, 0x4B, 0x13, 0x88, 0x03, 0xE8},
     {"[63-48]Reserved:12 34", "[47-40]SourceTemp(Internal):No Internal Temp.", "[39-32]SourceTemp(USB):25",
      "[31-16]OutputVolt:5.000mV(1388)", "[15-0]OutputCurrent::1.000mA(03E8)"}},
    {"SinkInformation",
     4,
     {0x00, 0x00, 0x1E, 0x00, 0x00, 0x01, 0x00, 0x0A},
     {"[63-48]Reserved:00 00", "[47-40]SinkTemp(Battery):-20", "[39-32]SinkTemp(USB):No USB Temp.",
      "[31-16]OutputVolt:0.001mV(0001)", "[15-0]OutputCurrent::0.010mA(000A)"}},
    {"CableInformation",
     5,
     {0x01, 0x02, 0x03, 0x04, 0x00, 0x64, 0x14, 0x05},
     {"[63-48]CableManuID:01 02", "[47-32]CableManuID(CableElectronicLabel):03 04",
      "[31-16]CableImpedance:100", "[15-8]MaxCarringVolt:20", "[7-0]MaxCarringCurrent:5"}},
    {"DeviceInformation",
     6,
     {0xA1, 0xA2, 0xB1, 0xB2, 0xC1, 0xC2, 0xD1, 0xD2},
     {"[63-48]VendorID:A1 A2", "[47-32]VendorID(IC):B1 B2", "[31-16]HW.Ver:C1 C2", "[15-0]SW.Ver:D1 D2"}},
    {"ErrorInformation",
     7,
     {0x12, 0x34, 0x40, 0x01},
     {"[31-15]Reserved:12 34", "[14]Watchdog:1", "[13]CRC:0", "[12]InputPower:0", "[11]Leakage:0",
      "[10]UVP:0", "[9]OVP:0", "[8]D+OVP:0", "[7]D-OVP:0", "[6]CCOVP:0", "[5]Source OTP:0", "[4]USB OTP:0",
      "[3]SCP(Output):0", "[2]OCP(Output):0", "[1]UVP(Output):0", "[0]OVP(Output):1"}},
    {"RefuseOfData",
     9,
     {0xA3, 0x11, 0x02, 0x03},
     {"[31-28]Reserved:A", "[27-24]MsgSN:3", "[23-19]Reserved:02", "[18-16]MsgType:Data Message(001)",
      "[15-8]CommandSN:Request(02)", "[7-0]RefuseReason:Busy(3)"}},
    {"RefuseOfControl",
     9,
     {0x00, 0x00, 0x05, 0x09},
     {"[31-28]Reserved:0", "[27-24]MsgSN:0", "[23-19]Reserved:00", "[18-16]MsgType:Control Message(000)",
      "[15-8]CommandSN:Power_Ready(05)", "[7-0]RefuseReason:Reserved(9)"}},
    {"RefuseOfOtherType",
     9,
     {0x00, 0x02, 0x20, 0x00},
     {"[31-28]Reserved:0", "[27-24]MsgSN:0", "[23-19]Reserved:00", "[18-16]MsgType:User-Defined Message(010)",
      "[15-8]CommandSN:20", "[7-0]RefuseReason:Reserved(0)"}},
    {"VerifyRequest", 10, std::vector<uint8_t>(17, 0x55), {"KeySN:Byte0", "Random:Byte1-Byte16"}},
    {"VerifyResponse",
     11,
     std::vector<uint8_t>(48, 0x55),
     {"Encryption:Byte0-Byte31", "Random:Byte32-Byte47"}},
    {"TestRequest",
     0xFF,
     {0x4A, 0x3C},
     {"[15]Reserved:0", "[14]TestMode:OFF(1)", "[13-11]DeviceAddress:1", "[10-8]MsgType:2", "[7-0]MsgSN:3C"}},
};

class UfcsObjectFields : public ::testing::TestWithParam<UfcsObjectCase> {};

TEST_P(UfcsObjectFields, Texts) {
    const UfcsObjectCase& c = GetParam();
    const ufcs::ObjectEntry* e = ufcs::objectEntryOfCommand(c.command);
    // The entry is dereferenced from here on, so a null one has to end the test.
    ASSERT_NE(e, nullptr);
    // The formatter is told e->size bytes, so a shorter hand-made object would be read past its
    // end.
    ASSERT_EQ(size_t(e->size), c.object.size());
    // With equal counts one index serves both lists, and a field added to the entry without an
    // expected text fails here.
    ASSERT_EQ(size_t(e->fieldCount), c.fields.size());
    char text[200];
    for (size_t i = 0; i < c.fields.size(); ++i) {
        ufcs::formatObjectField(e->fields[i], c.object.data(), e->size, text, sizeof text);
        EXPECT_STREQ(text, c.fields[i]) << i;
    }
}

// The test's name comes from the row's name, which must therefore be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, UfcsObjectFields, ::testing::ValuesIn(kUfcsObjectCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UfcsVocabulary, HeaderFieldsAndEntries) {
    char text[96];
    // 0xE0F9 is 111 0000 011111 001 in binary: address 7, number 0, version 31, type 1.
    const char* const expected[] = {"[15-13]Addr:Reserved(111)", "[12-9]MsgSN:0", "[8-3]Version:31",
                                    "[2-0]MsgType:Data Message(001)"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(ufcs::formatHeaderField(i, 0xE0F9, text, sizeof text));
        EXPECT_STREQ(text, expected[i]);
    }
    // Index 4 is one past the last header field and is refused.
    EXPECT_FALSE(ufcs::formatHeaderField(4, 0xE0F9, text, sizeof text));
    // 12 lies just above VerifyResponse (11) and 0xFE just below TestRequest (0xFF), so both edges
    // of the gap are covered.
    for (uint32_t command : {0u, 12u, 0x20u, 0xFEu})
        EXPECT_EQ(ufcs::objectEntryOfCommand(command), nullptr) << command;
    EXPECT_EQ(ufcs::objectEntryOfCommand(1)->perMessage, 15);
    // A cell too short keeps the start of the text, terminated.
    char small[8];
    // Eight bytes hold seven characters and the terminator, which cuts the Timeout field's text
    // after its first letter.
    ufcs::formatObjectField(ufcs::objectEntryOfCommand(8)->fields[0], (const uint8_t*)"\x03\xE8", 2, small,
                            sizeof small);
    EXPECT_STREQ(small, "[15-0]T");
}

} // namespace
