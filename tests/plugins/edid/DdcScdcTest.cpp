// The SCDC registers in the transaction report: a register write then its
// values, reads with and without a register, read-only, reserved and
// unlisted registers; and the formatters' and name's buffer rule.
#include "DdcTestKit.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Puts SCDC transfers on a bus and compares the report's rows as one text, so a missing, extra or
// reordered row fails. Each table entry pairs a function that builds the bus with the rows it
// should give. The two transfer helpers send a complete transfer from start to stop; entries that
// need the register kept across a repeated start write the bus out themselves. A separate test
// calls the text functions directly with buffers that just fit or fall one byte short.
void scdcWrite(I2cBus& b, const std::vector<uint8_t>& bytes) {
    b.start().byte(0xA8, 0);
    for (uint8_t v : bytes)
        b.byte(v, 0);
    b.stop().wait(20);
}

// Sends no register beforehand, so the decoder has to choose where the read begins; the table
// expects 0x10. 0xA9 is address 0x54 with the read bit set.
void scdcRead(I2cBus& b, const std::vector<uint8_t>& reply) {
    b.start().byte(0xA9, 0);
    for (size_t i = 0; i < reply.size(); ++i)
        b.byte(reply[i], i + 1 == reply.size());
    b.stop().wait(20);
}

struct ScdcCase {
    const char* name;
    std::function<void(I2cBus&)> build;
    // One line per row in the form scdcRows() gives: offset, register and data split by bars, each
    // line ended by a line feed. Detail rows leave the first two cells empty and so begin with two
    // bars.
    const char* rows;
};

// In the writes to read-only, reserved and unlisted registers, a value of zero is reported as
// "Reserved" and a non-zero one as "Unknown Data". The read-only entry sends 0x00 and then 0x07 to
// show both.
const ScdcCase kScdcCases[] = {
    {"a register write then values, all against the register",
     [](I2cBus& b) { scdcWrite(b, {0x02, 0x01, 0x05}); },
     "SCDC Write - 0x02|Source Version|\n"
     "||[7:0]: Source Version (01h)\n"
     "||[7:0]: Source Version (05h)\n"},
    {"TMDS configuration, bit by bit", [](I2cBus& b) { scdcWrite(b, {0x20, 0x03}); },
     "SCDC Write - 0x20|TMDS_Config|\n"
     "||[7:0]: TMDS Config (03h)\n"
     "||    [7] Rsvd (0)\n||    [6] Rsvd (0)\n||    [5] Rsvd (0)\n||    [4] Rsvd (0)\n||    [3] Rsvd (0)\n"
     "||    [2] Rsvd (0)\n"
     "||    [1] TMDS_Bit_Clock_Ratio (1) - ratio: 1/10\n"
     "||    [0] Scrambling_Enable (1) - enable\n"},
    {"a write to a read-only register", [](I2cBus& b) { scdcWrite(b, {0x01, 0x00, 0x07}); },
     "SCDC Write - 0x01|Sink Version|\n||Reserved\n||Unknown Data\n"},
    {"a reserved register", [](I2cBus& b) { scdcWrite(b, {0x35, 0x07}); },
     "SCDC Write - 0x35|Reserved for Configuration|\n||Unknown Data\n"},
    {"an unlisted register", [](I2cBus& b) { scdcWrite(b, {0x60, 0x00}); },
     "SCDC Write - 0x60|Reserved|\n||Reserved\n"},
    {"a read with no register written reads the update flags",
     [](I2cBus& b) { scdcRead(b, {0x01, 0x00}); },
     "SCDC Read  - 0x10|Update_0|[7:0]: Update 0 (01h)\n"
     "||    [7] Rsvd (0)\n||    [6] Rsvd (0)\n||    [5] Rsvd (0)\n||    [4] Rsvd (0)\n||    [3] Rsvd (0)\n"
     "||    [2] RR_Test (0) - reset\n||    [1] CED_Update (0) - reset\n||    [0] Status_Update (1) - clear\n"
     "SCDC Read  - 0x11|Update_1|[7:0]: Update 1 (00h)\n"
     "||    [7] Rsvd (0)\n||    [6] Rsvd (0)\n||    [5] Rsvd (0)\n||    [4] Rsvd (0)\n||    [3] Rsvd (0)\n"
     "||    [2] Rsvd (0)\n||    [1] Rsvd (0)\n||    [0] Rsvd (0)\n"},
    {"a read after a register write and a repeated start advances the register",
     [](I2cBus& b) {
         // A read moves on one register per byte, so 0x12 belongs to 0x50 and 0x85 to 0x51; the
         // values of a write all stay on one register. 0x85 splits into bit 7 = 1, valid, and 05h
         // in the low seven bits.
         b.start().byte(0xA8, 0).byte(0x50, 0).start().byte(0xA9, 0).byte(0x12, 0).byte(0x85, 1).stop().wait(20);
     },
     "SCDC Write - 0x50|Err_Det_0_L|\n"
     "SCDC Read  - 0x50|Err_Det_0_L|[7:0] Channel 0 Error Count bits 7->0 (12h)\n"
     "SCDC Read  - 0x51|Err_Det_0_H|[7:0]: Channel 0 Error Count bits 15->8 (85h)\n"
     "||    [7] Ch0_Valid (1) - Valid\n"
     "||    [6:0] Channel 0 Error Count bits 14->8 (05h)\n"},
    {"the status flags, longer than 256 bytes, come out whole",
     [](I2cBus& b) {
         // Zero is sent because the texts for cleared flags are the longer ones, which makes this
         // the longest form of the register.
         b.start().byte(0xA8, 0).byte(0x40, 0).start().byte(0xA9, 0).byte(0x00, 1).stop().wait(20);
     },
     "SCDC Write - 0x40|Status_Flags_0|\n"
     "SCDC Read  - 0x40|Status_Flags_0|[7:0]: Status Flags 0 (00h)\n"
     "||    [7] Rsvd (0)\n||    [6] Rsvd (0)\n||    [5] Rsvd (0)\n||    [4] Rsvd (0)\n"
     "||    [3] Ch2_Locked (0) - Ch2 Unsuccessfully decode\n"
     "||    [2] Ch1_Locked (0) - Ch1 Unsuccessfully decode\n"
     "||    [1] Ch0_Locked (0) - Ch0 Unsuccessfully decode\n"
     "||    [0] Clock_Detected (0) - no detected\n"},
    {"a new start forgets the register",
     [](I2cBus& b) {
         // The helper ends with a stop, so the read that follows opens a new transaction. It
         // reports 0x10 and not the 0xC0 just written.
         scdcWrite(b, {0xC0});
         scdcRead(b, {0x00});
     },
     "SCDC Write - 0xC0|Test_Config_0|\n"
     "SCDC Read  - 0x10|Update_0|[7:0]: Update 0 (00h)\n"
     "||    [7] Rsvd (0)\n||    [6] Rsvd (0)\n||    [5] Rsvd (0)\n||    [4] Rsvd (0)\n||    [3] Rsvd (0)\n"
     "||    [2] RR_Test (0) - reset\n||    [1] CED_Update (0) - reset\n||    [0] Status_Update (0) - reset\n"},
};

class DdcScdcTable : public DdcDecoderTest {
protected:
    // Each row past the address rows as "offset|register|data".
    static std::string scdcRows(const std::vector<fakehost::ReportRow>& rows) {
        std::string out;
        for (const auto& r : rows) {
            // Address rows are the ones with text in column 0. Leaving them out keeps the expected
            // strings to the register rows.
            if (!cell(r, 0).empty())
                continue;
            out += cell(r, 1) + "|" + cell(r, 2) + "|" + cell(r, 3) + "\n";
        }
        return out;
    }
};

TEST_F(DdcScdcTable, RegistersInTheReport) {
    for (const ScdcCase& c : kScdcCases) {
        SCOPED_TRACE(c.name);
        I2cBus bus;
        c.build(bus);
        bus.install();
        // Comparing the whole text checks the order and number of rows along with their content.
        EXPECT_EQ(scdcRows(report()), c.rows);
    }
}

// A NACKed value byte of a write takes the failed pair in the data column.
TEST_F(DdcScdcTable, FailedByteTakesTheFailedPair) {
    I2cBus bus;
    // Address and register byte are acknowledged and only the value 0x01 is NACKed, so the failure
    // belongs to the data cell.
    bus.start().byte(0xA8, 0).byte(0x02, 0).byte(0x01, 1).stop().wait(20);
    bus.install();
    const auto rows = report();
    int checked = 0;
    for (const auto& r : rows) {
        if (cell(r, 3) == "[7:0]: Source Version (01h)") {
            // The data column is index 3, so at least four entries are needed before pairs[3] may
            // be read.
            ASSERT_GT(r.pairs.size(), 3u);
            EXPECT_EQ(r.pairs[3], 6);
            ++checked;
        }
    }
    // The checks above run only on a matching row. This count keeps the test from passing when no
    // such row exists, or when there are two.
    EXPECT_EQ(checked, 1);
}

TEST(DdcScdcText, FormattersAndNamesStopAtTheirBuffer) {
    char text[512];
    // 0x0F sets the four low flags, so each takes its positive wording while the reserved bits
    // stay 0.
    EXPECT_EQ(ddc::formatScdcValue(0x40, 0x0F, false, text, sizeof text), 1);
    EXPECT_STREQ(text, "[7:0]: Status Flags 0 (0Fh)\n"
                       "    [7] Rsvd (0)\n    [6] Rsvd (0)\n    [5] Rsvd (0)\n    [4] Rsvd (0)\n"
                       "    [3] Ch2_Locked (1) - Ch2 Successfully decode\n"
                       "    [2] Ch1_Locked (1) - Ch1 Successfully decode\n"
                       "    [1] Ch0_Locked (1) - Ch0 Successfully decode\n"
                       "    [0] Clock_Detected (1) - detected\n");
    // The first line alone would fit in 40 bytes, but the whole text would not. The call reports
    // failure with 0 instead of success on a shortened text.
    EXPECT_EQ(ddc::formatScdcValue(0x40, 0x0F, false, text, 40), 0);
    EXPECT_EQ(ddc::formatScdcValue(0x02, 0x01, true, text, 29), 1); // the text, its line feed and NUL
    // The text has 27 characters, so with line feed and NUL it needs 29 bytes; 28 is one short.
    EXPECT_EQ(ddc::formatScdcValue(0x02, 0x01, true, text, 28), 0);
    // "Sink Version" has 12 characters and takes 13 bytes with its NUL. The call with 12 below
    // must therefore fail.
    int size = 13;
    EXPECT_TRUE(ddc::scdcRegisterName(0x01, size, text));
    EXPECT_STREQ(text, "Sink Version");
    size = 12;
    EXPECT_FALSE(ddc::scdcRegisterName(0x01, size, text));
    size = 64;
    // A register outside the list still counts as success and gets the general name, so callers
    // cannot use the result to tell whether a register is known.
    EXPECT_TRUE(ddc::scdcRegisterName(0x99, size, text));
    EXPECT_STREQ(text, "Reserved");
}

} // namespace
