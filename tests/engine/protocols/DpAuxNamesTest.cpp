// The DP AUX request and reply names, read through each reader's spelling,
// against the tables each reader held before the names stood once (copied
// here as they were).
#include "engine/protocols/dpaux/DPAUXNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Turns a null name into a text, since a std::string must not be built from a null pointer. A
// missing name then shows up as an ordinary mismatch.
std::string dpAuxText(const char* s) {
    return s ? s : "(none)";
}

// The plug-in's I2C-over-AUX names by COMM bits 2-0.
const char* const kOldPluginI2c[8] = {
    "I2C Write",     "I2C Read",     "Write Status_Request",         "Reserved",
    "I2C Write MOT", "I2C Read MOT", "I2C Write Status_Request MOT", "I2C Reserved MOT"};
// The PA module's kinds (id, name, code) and reply tables.
const DpAuxRequestKind kOldKinds[8] = {
    {0, "I2C Write", 0x00, 0xFF},
    {1, "I2C Read", 0x10, 0xFF},
    {2, "Write_Status_Update_Request", 0x20, 0xFF},
    {3, "MOT I2C Write", 0x40, 0xFF},
    {4, "MOT I2C Read", 0x50, 0xFF},
    {5, "MOT Write_Status_Update_Request", 0x60, 0xFF},
    {6, "Native Write", 8, 0xFF},
    {7, "Native Read", 9, 0xFF},
};
// These codes are the bare two-bit AUX part, 0 to 3, while the I2C reply codes below stand one
// nibble higher, 0x00 to 0x30.
const DpAuxRequestKind kOldAuxReplies[4] = {
    {0, "AUX ACK", 0, 0xFF}, {1, "AUX NACK", 1, 0xFF}, {2, "AUX DEFER", 2, 0xFF}, {3, "Reserved", 3, 0xFF}};
const DpAuxRequestKind kOldI2cReplies[4] = {{0, "I2C ACK", 0x00, 0xFF},
                                            {1, "I2C NACK", 0x10, 0xFF},
                                            {2, "I2C DEFER", 0x20, 0xFF},
                                            {3, "Reserved", 0x30, 0xFF}};
// The module's statistics captions of the request items.
const char* const kOldStatRequests[8] = {"Native Aux Write",
                                         "Native Aux Read",
                                         "I2C Write",
                                         "I2C Read",
                                         "Write_Status_Update_Request",
                                         "MOT I2C Write",
                                         "MOT I2C Read",
                                         "MOT Write_Status_Update_Request"};
// The module's native command texts, by command nibble.
std::string oldNative(int n) {
    // Only the nibbles 8 and 9 are native commands here; the I2C commands 0 to 7 also read
    // "Unknown".
    return n == 8 ? "Native Write" : n == 9 ? "Native Read" : "Unknown";
}
// The trigger editor's lists.
const char* const kOldTriggerRequests[9] = {"Any CMD",
                                            "I2C Write",
                                            "I2C Read",
                                            "Write_Status_Update_Request",
                                            "MOT I2C Write",
                                            "MOT I2C Read",
                                            "MOT Write_Status_Update_Request",
                                            "Native Write",
                                            "Native Read"};
// Each byte is the command nibble moved to the upper half, so native read, 9, is 0x90. "Any CMD"
// shares 0x00 with "I2C Write", so the byte alone cannot tell these two apart.
const unsigned kOldTriggerRequestBytes[9] = {0x00, 0x00, 0x10, 0x20, 0x40, 0x50, 0x60, 0x80, 0x90};
const char* const kOldTriggerReplies[8] = {"AUX ACK", "AUX NACK", "AUX DEFER", "RESERVED",
                                           "I2C ACK", "I2C NACK", "I2C DEFER", "RESERVED"};
// The first four codes place the AUX part in bits 5-4 and the last four place the I2C part in bits
// 7-6; hence 0x00 stands for both ACKs.
const unsigned kOldTriggerReplyCodes[8] = {0x00, 0x10, 0x20, 0x30, 0x00, 0x40, 0x80, 0xC0};

using dpaux::Spelling;

} // namespace

TEST(DpAuxNames, PluginCommandsAsBefore) {
    for (uint32_t nibble = 0; nibble < 16; ++nibble) {
        SCOPED_TRACE(nibble);
        // Bit 3 is masked off to stay within the I2C commands, so nibbles 8 to 15 repeat the
        // checks of 0 to 7.
        EXPECT_EQ(dpAuxText(dpaux::requestName(nibble & 7, Spelling::Plugin)), kOldPluginI2c[nibble & 7]);
        // Maps even nibbles to command 8 and odd ones to 9, which are rows 6 and 7 of the kinds
        // table.
        EXPECT_EQ(dpAuxText(dpaux::requestName(8 | (nibble & 1), Spelling::Plugin)),
                  kOldKinds[6 + (nibble & 1)].name);
        // A reply nibble: bits 1-0 the AUX part, bits 3-2 the I2C part.
        const std::string i2c =
            !(nibble & 3) ? kOldI2cReplies[(nibble >> 2) & 3].name : kOldAuxReplies[nibble & 3].name;
        // The I2C part counts only when the AUX part is 0. Nibble 4 has AUX 0 and I2C 1 and reads
        // "I2C NACK"; nibble 6 has AUX 2 and reads "AUX DEFER".
        EXPECT_EQ(dpAuxText(dpaux::replyName(nibble << 4, true, Spelling::Plugin)), i2c);
        // With false as the second argument the I2C part is ignored, so nibble 4 now reads "AUX
        // ACK".
        EXPECT_EQ(dpAuxText(dpaux::replyName(nibble << 4, false, Spelling::Plugin)),
                  kOldAuxReplies[nibble & 3].name);
    }
}

TEST(DpAuxNames, ModuleTablesAndLookupsAsBefore) {
    for (int i = 0; i < kDpAuxRequestKindCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dpAuxRequestKinds[i].id, kOldKinds[i].id);
        EXPECT_EQ(dpAuxText(dpAuxRequestKinds[i].name), kOldKinds[i].name);
        EXPECT_EQ(dpAuxRequestKinds[i].code, kOldKinds[i].code);
        EXPECT_EQ(dpAuxRequestKinds[i].mask, kOldKinds[i].mask);
        // The code column cannot serve as the command: I2C rows hold it in the upper nibble (row 4
        // has 0x50), native rows as the plain nibble (row 6 has 8). requestKindCommand evens this
        // out, giving 5 and 8, and the name must lead back to the same row.
        EXPECT_EQ(dpAuxText(dpaux::requestName(dpaux::requestKindCommand(i))), kOldKinds[i].name);
    }
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dpAuxText(dpAuxReplyKinds[i].name), kOldAuxReplies[i].name);
        EXPECT_EQ(dpAuxReplyKinds[i].code, kOldAuxReplies[i].code);
        EXPECT_EQ(dpAuxText(dpAuxI2cReplyKinds[i].name), kOldI2cReplies[i].name);
        EXPECT_EQ(dpAuxI2cReplyKinds[i].code, kOldI2cReplies[i].code);
    }
    for (int n = 0; n < 16; ++n) {
        const char* name = dpaux::requestName(uint32_t(n));
        // requestName also names I2C commands, which the native texts do not know, so its answer
        // is used only for 8 and 9 and replaced by "Unknown" elsewhere.
        EXPECT_EQ(n == 8 || n == 9 ? dpAuxText(name) : "Unknown", oldNative(n)) << n;
    }
    // The reply row and the statistics child, by every first byte.
    for (uint32_t b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const uint32_t aux = (b >> 4) & 3;
        // Byte 0x80 has AUX part 0 and I2C part 2 and reads "I2C DEFER"; byte 0x90 has AUX part 1,
        // which wins, and reads "AUX NACK".
        EXPECT_EQ(dpAuxText(dpaux::replyName(b, true)),
                  aux ? kOldAuxReplies[aux].name : kOldI2cReplies[b >> 6].name);
        EXPECT_EQ(dpAuxText(dpaux::replyName(b, false)), kOldAuxReplies[aux].name);
        // Unlike replyName, auxReplyName takes the part itself from bits 1-0, not from bits 5-4 of
        // a reply byte.
        EXPECT_EQ(dpAuxText(dpaux::auxReplyName(b)), kOldAuxReplies[b & 3].name);
    }
    for (int i = 0; i < 8; ++i) {
        // The statistics list puts the native commands first: entries 0 and 1 are commands 8 and
        // 9, and entries 2 to 7 are kinds 0 to 5.
        const uint32_t command = i < 2 ? uint32_t(8 + i) : dpaux::requestKindCommand(i - 2);
        EXPECT_EQ(dpAuxText(dpaux::requestName(command, Spelling::Statistics)), kOldStatRequests[i]) << i;
    }
}

TEST(DpAuxNames, TriggerListsAsBefore) {
    // Item 0, "Any CMD", is no single command and has no kind, so the items start at 1 and lie one
    // above the kind index.
    for (int item = 1; item < 9; ++item) {
        SCOPED_TRACE(item);
        const uint32_t command = dpaux::requestKindCommand(item - 1);
        EXPECT_EQ(dpAuxText(dpaux::requestName(command, Spelling::Trigger)), kOldTriggerRequests[item]);
        EXPECT_EQ(command << 4, kOldTriggerRequestBytes[item]);
    }
    for (uint32_t part = 0; part < 4; ++part) {
        SCOPED_TRACE(part);
        EXPECT_EQ(dpAuxText(dpaux::auxReplyName(part, Spelling::Trigger)), kOldTriggerReplies[part]);
        // Checks the placing of the bits as well as the name: part 3 is 0x30 as an AUX reply and,
        // below, 0xC0 as an I2C reply.
        EXPECT_EQ(part << 4, kOldTriggerReplyCodes[part]);
        EXPECT_EQ(dpAuxText(dpaux::i2cReplyName(part, Spelling::Trigger)), kOldTriggerReplies[4 + part]);
        EXPECT_EQ(part << 6, kOldTriggerReplyCodes[4 + part]);
    }
}

TEST(DpAuxNames, UnnamedCommands) {
    // The module and the trigger editor name no reserved I2C command; no
    // reader names a command past the native read.
    for (Spelling s : {Spelling::Module, Spelling::Statistics, Spelling::Trigger}) {
        // Commands 3 and 7 are the reserved I2C ones. The plug-in spelling is left out of this
        // loop because it does name them, "Reserved" and "I2C Reserved MOT".
        EXPECT_EQ(dpaux::requestName(3, s), nullptr);
        EXPECT_EQ(dpaux::requestName(7, s), nullptr);
    }
    // The largest value shows that a command is not cut down to its low bits before the lookup.
    for (Spelling s : {Spelling::Module, Spelling::Plugin, Spelling::Statistics, Spelling::Trigger})
        for (uint32_t c : {10u, 15u, 0xFFFFFFFFu})
            EXPECT_EQ(dpaux::requestName(c, s), nullptr) << c;
    // An index on either side of the table gives 0, which is also the command of kind 0, so
    // callers must check the range themselves to tell the two apart.
    EXPECT_EQ(dpaux::requestKindCommand(-1), 0u);
    EXPECT_EQ(dpaux::requestKindCommand(kDpAuxRequestKindCount), 0u);
}
