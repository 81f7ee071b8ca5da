// The register formatters of models 0 and 1 as one table, and the battery
// report rows they give.
#include "HdqLine.h"
#include "plugins/hdq/HdqAnalysis.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Drives hdq::formatRegister with single bytes and checks its text, unit, return value and the
// state it leaves, then decodes a whole built line to see the same texts spread over report rows.
// The state carries the progress through a register: 0 asks for the register's name, 1 offers a
// data byte, and 2 afterwards means that a value was completed. Sixteen-bit registers need their
// low byte first, which then comes back as the previous byte with the high one. The report test
// uses the fake host's shared capture and report pieces, so it builds the line and clears the
// pieces before decoding.
struct HdqRegisterCase {
    const char* name;
    int model;
    uint32_t address, previous, current;
    int state;      // in
    const char* value;
    const char* unit;
    bool whole;     // result
    int stateAfter;
};

TEST(HdqRegister, FormatterTable) {
    // In the data rows, previous is the byte before the current one. For a 16-bit register it is
    // the low byte: 0x34 then 0x12 make 0x1234, shown as 4660. For MODE it is the CTRL value,
    // which selects the flag names for the same address.
    const HdqRegisterCase cases[] = {
        {"command phase names the register", 0, 0x00, 0, 0, 0, "CTRL(00)", "", true, 0},
        {"MODE A after CTRL A9", 0, 0x01, 0xA9, 0x90, 1, "90/Set GPIEN/Set DONE/", "N/A", false, 2},
        {"MODE after another CTRL: the byte alone", 0, 0x01, 0x12, 0x90, 1, "90/", "N/A", false, 2},
        {"MODE B of model 0 has no 0x08 record", 0, 0x01, 0x56, 0x0C, 1, "C/Set POR/", "N/A", false, 2},
        {"MODE B of model 1 after C5", 1, 0x01, 0xC5, 0x01, 1, "1/Set WRTLMD/", "N/A", false, 2},
        {"model 1 bit 0x04 of MODE A is INIT", 1, 0x01, 0xA9, 0x04, 1, "4/Set INIT/", "N/A", false, 2},
        {"low byte of a 16-bit register: no value", 0, 0x08, 0, 0x34, 1, "", "mV", true, 1},
        {"high byte: the word in decimal", 0, 0x09, 0x34, 0x12, 1, "4660", "mV", true, 2},
        {"CYCT decimal in model 0", 0, 0x2B, 0x0A, 0x00, 1, "10", "Cycles", true, 2},
        {"CYCT hex in model 1", 1, 0x2B, 0x0A, 0x00, 1, "A", "Cycles", true, 2},
        {"FLAGS byte with three flags", 0, 0x0A, 0, 0x83, 1, "83/Set CHGS/Set EDV1/Set EDVF/", "N/A", false, 2},
        {"reserved byte in hex", 0, 0x40, 0, 0x0F, 1, "F", "N/A", true, 2},
        {"ISLC decimal in model 0", 0, 0x79, 0, 0x20, 1, "32", "7.14uV", true, 2},
        {"ISLC/EDVT has no 0x80 record", 1, 0x79, 0, 0x81, 1, "81/Set EDVT[0]/", "N/A", false, 2},
        {"TCOMP of model 1 keeps its text", 1, 0x7F, 0, 0x20, 1, "20/Set TCGN[2]]/", "N/A", false, 2},
    };
    for (const HdqRegisterCase& c : cases) {
        SCOPED_TRACE(c.name);
        char value[256], unit[16];
        // A copy, since formatRegister writes the new state through the pointer and the table is
        // const.
        int state = c.state;
        // True means the value is one piece; false means a list whose pieces each end in a slash,
        // such as "90/Set GPIEN/Set DONE/".
        EXPECT_EQ(hdq::formatRegister(c.model, c.address, c.previous, c.current, value, unit, VQ_RADIX_HEX, true,
                                      &state),
                  c.whole);
        EXPECT_STREQ(value, c.value);
        EXPECT_STREQ(unit, c.unit);
        EXPECT_EQ(state, c.stateAfter);
    }
}

// Models 2 and 3 read Control() by the subcommand written to it last, so the
// cases run in order: each write sets what the next read means.
struct HdqControlStep {
    const char* name;
    int model;
    // The address of the high byte; the low byte is sent to the address before it.
    uint32_t address, low, high;
    bool read;
    const char* value;
    bool whole;
};

TEST(HdqRegister, ControlSequencesOfModelsTwoAndThree) {
    // Keep each read directly behind its write. The bytes 0x02 and 0x01 read as reset counts, 2
    // full and 1 partial, only because RESET_DATA was written just before; the next read follows
    // no write of its own and gives plain hex.
    const HdqControlStep steps[] = {
        {"model 2 write CONTROL_STATUS", 2, 0x01, 0x00, 0x00, false, "CONTROL_STATUS(0)", true},
        {"model 2 status with two flags is a list", 2, 0x01, 0x00, 0x60, true, "6000/Set FAS/Set SS/", false},
        {"model 2 write again", 2, 0x01, 0x00, 0x00, false, "CONTROL_STATUS(0)", true},
        {"model 2 status with one flag is one piece", 2, 0x01, 0x00, 0x40, true, "4000/Set FAS/", true},
        {"model 3 write RESET_DATA", 3, 0x01, 0x05, 0x00, false, "RESET_DATA(5)", true},
        {"model 3 reset data", 3, 0x01, 0x02, 0x01, true, "102/Full resets:2/Partial resets:1", false},
        {"model 3 other last value: hex", 3, 0x01, 0x34, 0x12, true, "1234", true},
        {"model 3 subcommand past the table: no name", 3, 0x01, 0x42, 0x00, false, "(42)", true},
        {"model 2 reserved read in hex", 2, 0x29, 0xCD, 0xAB, true, "ABCD", true},
        {"model 3 voltage decimal", 3, 0x09, 0x10, 0x0E, true, "3600", true},
    };
    for (const HdqControlStep& c : steps) {
        SCOPED_TRACE(c.name);
        char value[256], unit[16];
        int state = 1;
        // Both bytes go through the formatter, as in a real transfer. For voltage, 0x10 at 0x08
        // and then 0x0E at 0x09 make 0x0E10, which is 3600.
        hdq::formatRegister(c.model, c.address - 1, 0, c.low, value, unit, VQ_RADIX_HEX, c.read, &state);
        EXPECT_EQ(state, 1); // the low byte alone has no value
        // Set again so that the 2 expected below can come only from the high byte's call.
        state = 1;
        EXPECT_EQ(hdq::formatRegister(c.model, c.address, c.low, c.high, value, unit, VQ_RADIX_HEX, c.read,
                                      &state),
                  c.whole);
        EXPECT_STREQ(value, c.value);
        EXPECT_EQ(state, 2);
    }
}

TEST(HdqRegister, ModelsTwoAndThreeBytes) {
    char value[256], unit[16];
    int state = 1;
    // A text register gives one quoted character per byte and stays in state 1, so more characters
    // can follow.
    EXPECT_FALSE(hdq::formatRegister(3, 0x63, 0, 'A', value, unit, VQ_RADIX_HEX, true, &state));
    EXPECT_STREQ(value, "'A'/");
    EXPECT_EQ(state, 1);
    state = 1;
    EXPECT_TRUE(hdq::formatRegister(2, 0x30, 0, 0x12, value, unit, VQ_RADIX_HEX, true, &state));
    // A register of width 0 returns true with an empty text and does not complete a value.
    EXPECT_STREQ(value, ""); // width 0
    EXPECT_EQ(state, 1);
    state = 1;
    EXPECT_TRUE(hdq::formatRegister(3, 0x40, 0, 0x3C, value, unit, VQ_RADIX_HEX, true, &state));
    EXPECT_STREQ(value, "3C"); // byte registers show their byte in hex
    EXPECT_EQ(state, 2);
    // In the command phase the data byte plays no part: the text is the register's name with its
    // address.
    state = 0;
    hdq::formatRegister(3, 0x22, 0, 0, value, unit, VQ_RADIX_HEX, true, &state);
    EXPECT_STREQ(value, "AvailableEnergy(22)");
    state = 1;
    hdq::formatRegister(3, 0x23, 0, 0, value, unit, VQ_RADIX_HEX, true, &state);
    EXPECT_STREQ(unit, "10 mWhr");
}

TEST(HdqRegister, BatteryReportRows) {
    // Ten samples per microsecond, which has to agree with the 10 MHz sample rate set below, or
    // the bit times would be read wrongly.
    hdqline::Line l(10);
    l.level(true, 100);
    l.brk();
    l.command(0x00, true);
    // This CTRL value is what makes the later 0x90 read as GPIEN and DONE.
    l.byte(0xA9);
    l.level(true, 300);
    l.command(0x01, true);
    l.byte(0x90);
    l.end();
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.sampleRate = 10000000;
    // The battery flag alone leaves the model number, held from bit 1 up, at 0.
    ctx.settingWords[hdq::kWordOption] = int32_t(hdq::kOptionBattery);
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "HDQTEST");
    // The pieces are shared between tests, so rows of an earlier decode would otherwise be counted
    // here.
    fakehost::reportPieces().clear();
    HDQ_Analysis d;
    EXPECT_EQ(d.analysis(&ctx), 11);
    const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].cells, (std::vector<std::string>{"CTRL(00)", "Write", "", ""}));
    EXPECT_EQ(rows[1].cells, (std::vector<std::string>{"MODE(01)", "Write", "90", "N/A"}));
    // The list "90/Set GPIEN/Set DONE/" is split at its slashes: the byte stays in the register's
    // row, and each flag gets a row with empty name and direction cells.
    EXPECT_EQ(rows[2].cells, (std::vector<std::string>{"", "", "Set GPIEN", "N/A"}));
    EXPECT_EQ(rows[3].cells, (std::vector<std::string>{"", "", "Set DONE", "N/A"}));
    // Rows that continue a list carry the time of the row they belong to.
    EXPECT_EQ(rows[3].time, rows[1].time);
}

} // namespace
