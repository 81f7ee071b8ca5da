// The Clause 45 device and register names: the lookups' answers and texts,
// reserved ranges, empty names and small buffers.
#include "engine/protocols/mdio/MDIONames.h"

#include <cstring>
#include <string>
#include <gtest/gtest.h>

namespace {

TEST(MDIONames, Lookups) {
    struct Row {
        bool device; // else register
        int dev, reg;
        const char* name;
        bool known;
    } rows[] = {
        {true, 0, 0, "Reserved", false},
        {true, 14, 0, "Reserved", false},
        {true, -3, 0, "Reserved", false},
        {true, 1, 0, "PMD/PMA", true},
        {true, 28, 0, "PLCA", true},
        {true, 31, 0, "Vendor specific 2", true},
        {true, 32, 0, "Reserved", false},
        {false, 1, 0x0000, "PMA/PMD control 1", true},
        {false, 1, 0x0003, "PMA/PMD device identifier", true},
        {false, 1, 0x001F, "10P/2B PMA/PMD status ", true},
        {false, 1, 0x0011, "Reserved", false},
        {false, 1, 0x0710, "TimeSync PMA/PMD receive path data delay", true},
        {false, 2, 0x0036, "10G WIS J1 receive", true},
        {false, 3, 0x0017, "", true},
        {false, 3, 0x9000, "Vendor specific", true},
        {false, 3, 0x8000, "Vendor specific", true},
        {false, 3, 0xFFFF, "Vendor specific", true},
        {false, 3, 0x0054, "Reserved", true}, // 83 < r < 199
        {false, 3, 0x00C7, "Reserved", true}, // its own row
        {false, 3, 0x00DD, "Reserved", true}, // 220 < r < 399
        {false, 3, 0x01A3, "PCS lane mapping registers, lanes 0 through 19", true},
        {false, 3, 0x0712, "Reserved", true}, // 1809 < r < 0x7FFF
        {false, 4, 0x0017, "", true},
        {false, 4, 0x001B, "Reserved", true}, // 26 < r < 1799
        {false, 5, 0x0017, "Reserved", true},
        {false, 5, 0x0707, "Reserved", true},
        {false, 1, 0x7FFF, "Reserved", false},
        {false, 2, 0x0100, "Reserved", false},
        {false, 6, 0, "Reserved", false},
        {false, 0, 0, "Reserved", false},
        {false, 0, 0x9000, "Vendor specific", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.dev) + " " + std::to_string(r.reg));
        char out[64];
        std::memset(out, 'x', sizeof out);
        const bool known =
            r.device ? mdioDeviceName(r.dev, out, 32) : mdioRegisterName(r.dev, r.reg, out, 64);
        EXPECT_EQ(r.known, known);
        EXPECT_STREQ(r.name, out);
        EXPECT_STREQ(r.name, r.device ? mdioDeviceNameText(r.dev) : mdioRegisterNameText(r.dev, r.reg));
    }
}

// The plug-in reads the same table but names nothing on a device outside 1-5.
TEST(MDIONames, PluginReading) {
    struct Row {
        int dev, reg;
        const char* name;
        bool known;
    } rows[] = {
        {1, 0, "PMA/PMD control 1", true},
        {1, 3, "PMA/PMD device identifier", true},
        {3, 100, "Reserved", true},
        {3, 40000, "Vendor specific", true},
        {1, 32768, "Vendor specific", true},
        {1, 65535, "Vendor specific", true},
        {1, 32767, "Reserved", false},
        {7, 0, "Reserved", false},
        {7, 0x9000, "Reserved", false},
        {3, 23, "", true},
        {4, 23, "", true},
        {0, 0x9000, "Reserved", false},
        {-1, 0x9000, "Reserved", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.dev) + " " + std::to_string(r.reg));
        char out[64];
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(r.known, mdioMmdRegisterName(r.dev, r.reg, out, 64));
        EXPECT_STREQ(r.name, out);
        EXPECT_STREQ(r.name, mdioMmdRegisterNameText(r.dev, r.reg));
    }
}

TEST(MDIONames, RowsPerDevice) {
    // The table's addresses, as the register tables give them.
    EXPECT_EQ(353, mdioRegisterRowCount(1));
    EXPECT_EQ(63, mdioRegisterRowCount(2));
    EXPECT_EQ(142, mdioRegisterRowCount(3));
    EXPECT_EQ(41, mdioRegisterRowCount(4));
    EXPECT_EQ(41, mdioRegisterRowCount(5));
    EXPECT_EQ(0, mdioRegisterRowCount(6));
}

TEST(MDIONames, SmallBuffersAreCutAndTerminated) {
    char out[8];
    std::memset(out, 'x', sizeof out);
    EXPECT_TRUE(mdioDeviceName(7, out, 5));
    EXPECT_STREQ("Auto", out);
    EXPECT_EQ('x', out[5]);
    std::memset(out, 'x', sizeof out);
    EXPECT_TRUE(mdioRegisterName(1, 0, out, 1));
    EXPECT_EQ(0, out[0]);
    EXPECT_EQ('x', out[1]);
    // No room at all, or no buffer: nothing written, the answer as ever.
    std::memset(out, 'x', sizeof out);
    EXPECT_TRUE(mdioDeviceName(3, out, 0));
    EXPECT_EQ('x', out[0]);
    EXPECT_FALSE(mdioRegisterName(6, 0, nullptr, 64));
}

} // namespace

namespace {

// The operation and clause names each reader kept before they stood once:
// the PA module's and the plug-in's report cells, the plug-in's item labels
// and the trigger editor's list (null: the code has no name there).
const char* const kOldMdioCell45[4] = {"Address", "Write", "Read Inc.", "Read"};
const char* const kOldMdioCell22[4] = {"Unknown", "Write", "Read", "Unknown"};
const char* const kOldMdioLabel45[4] = {"OP: Address", "OP: Write", "OP: Read Inc.", "OP: Read"};
const char* const kOldMdioLabel22[4] = {"Unknown", "OP:Write", "OP:Read", "Unknown"};
const char* const kOldMdioTrigger45[4] = {"Address", "Write", "Post Read Inc Addr", "Read"};
const char* const kOldMdioTrigger22[4] = {nullptr, "Write", "Read", nullptr};

TEST(MDIONames, OperationsReadAsEachReaderNamedThem) {
    for (bool c45 : {false, true})
        for (unsigned op = 0; op < 8; ++op) { // the high bits are not the code's
            SCOPED_TRACE(std::to_string(c45) + " " + std::to_string(op));
            const unsigned k = op & 3;
            EXPECT_STREQ((c45 ? kOldMdioCell45 : kOldMdioCell22)[k],
                         mdioOperationName(c45, op, MdioOpSpelling::Report));
            const char* trigger = (c45 ? kOldMdioTrigger45 : kOldMdioTrigger22)[k];
            const char* name = mdioOperationName(c45, op, MdioOpSpelling::Trigger);
            if (trigger) {
                EXPECT_STREQ(trigger, name);
            } else {
                EXPECT_EQ(nullptr, name);
            }
            char label[32];
            mdioOperationLabel(c45, op, label, sizeof label);
            EXPECT_STREQ((c45 ? kOldMdioLabel45 : kOldMdioLabel22)[k], label);
        }
    EXPECT_STREQ("Clause 45", mdioClauseName(true));
    EXPECT_STREQ("Clause 22", mdioClauseName(false));
    char small[5];
    mdioOperationLabel(true, 2, small, sizeof small);
    EXPECT_STREQ("OP: ", small);
    mdioOperationLabel(true, 2, nullptr, 8); // no buffer: nothing written
}

} // namespace
