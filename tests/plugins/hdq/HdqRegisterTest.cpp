// The register formatters of models 0 and 1 as one table, and the battery
// report rows they give.
#include "HdqLine.h"
#include "plugins/hdq/HdqAnalysis.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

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
        int state = c.state;
        EXPECT_EQ(hdq::formatRegister(c.model, c.address, c.previous, c.current, value, unit, VQ_RADIX_HEX, true,
                                      &state),
                  c.whole);
        EXPECT_STREQ(value, c.value);
        EXPECT_STREQ(unit, c.unit);
        EXPECT_EQ(state, c.stateAfter);
    }
}

TEST(HdqRegister, BatteryReportRows) {
    hdqline::Line l(10);
    l.level(true, 100);
    l.brk();
    l.command(0x00, true);
    l.byte(0xA9);
    l.level(true, 300);
    l.command(0x01, true);
    l.byte(0x90);
    l.end();
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.sampleRate = 10000000;
    ctx.settingWords[hdq::kWordOption] = int32_t(hdq::kOptionBattery);
    ctx.reportTextCallback = fakehost::reportText;
    strcpy(ctx.reportName, "HDQTEST");
    fakehost::reportPieces().clear();
    HDQ_Analysis d;
    EXPECT_EQ(d.analysis(&ctx), 11);
    const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].cells, (std::vector<std::string>{"CTRL(00)", "Write", "", ""}));
    EXPECT_EQ(rows[1].cells, (std::vector<std::string>{"MODE(01)", "Write", "90", "N/A"}));
    EXPECT_EQ(rows[2].cells, (std::vector<std::string>{"", "", "Set GPIEN", "N/A"}));
    EXPECT_EQ(rows[3].cells, (std::vector<std::string>{"", "", "Set DONE", "N/A"}));
    EXPECT_EQ(rows[3].time, rows[1].time);
}

} // namespace
