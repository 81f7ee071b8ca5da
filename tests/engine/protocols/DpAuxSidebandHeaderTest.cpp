// A sideband message header parsed once and written by both readers: the PA
// module in its bases with the relative address index after the value, the
// plug-in in upper-case hexadecimal with the index in the name.
#include "engine/protocols/dpaux/DPAUXSideband.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string rows(const SidebandHeader& h, dpaux::Spelling spelling) {
    std::string out;
    writeSidebandHeader(h, spelling, [&](const char* name, const char* value) {
        out += (out.empty() ? "" : "; ") + std::string(name) + "=" + value;
    });
    return out;
}

} // namespace

TEST(DpAuxSidebandHeader, OneParseTwoReadings) {
    // LCT 3, LCR 11, RADs A and C, broadcast and path set, body length 2Dh,
    // both transaction marks, sequence number 1, CRC Eh.
    const uint8_t bytes[] = {0x3B, 0xAC, 0xED, 0xDE, 0x55};
    const SidebandHeader h = sidebandHeader(bytes, int(sizeof bytes));
    EXPECT_EQ(h.length, 4);
    EXPECT_EQ(rows(h, dpaux::Spelling::Module),
              "Link_Count_Total=3; Link_Count_Remaining=b; Relative_Address=a[0]; Relative_Address=c[1]; "
              "Broadcast_Message=1; Path_Message=1; Sideband_MSG_Body_Length=2d; "
              "Start_Of_Message Transaction=1; End_Of_Message Transaction=1; zero=0; "
              "Message_Sequence_No=1; Sideband_MSG_Header_CRC=e");
    EXPECT_EQ(rows(h, dpaux::Spelling::Plugin),
              "Link_Count_Total=3; Link_Count_Remaining=B; Relative_Address[0]=A; Relative_Address[1]=C; "
              "Broadcast_Message=1; Path_Message=1; Sideband_MSG_Body_Length=2D; "
              "Start_Of_Message Transaction=1; End_Of_Message Transaction=1; zero=0; "
              "Message_Sequence_No=1; Sideband_MSG_Header_CRC=E");
}

TEST(DpAuxSidebandHeader, BytesNotHeldReadAsZero) {
    // LCT 15 asks for 14 relative addresses and a 10-byte header from one byte.
    const uint8_t bytes[] = {0xF2, 0xFF, 0xFF};
    const SidebandHeader h = sidebandHeader(bytes, 1);
    EXPECT_EQ(h.length, 10);
    EXPECT_EQ(h.linkCountRemaining, 2);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(h.relativeAddress[i], 0) << i;
    EXPECT_EQ(h.bodyLength, 0);
    EXPECT_EQ(h.crc, 0);
}
