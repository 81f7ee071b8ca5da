// The chip table: register names (shared lists, the LIS3DSH order, reserved
// addresses) and the full-scale mapping, each as one table of cases.
#include "plugins/accmeter/AccChipTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace accmeter;

// The values double as row numbers of kChipModels: AIS326DQ is row 0 and LIS331HH row 14, the
// order RowsAndSharedLists checks by name. An entry moved here but not in the table would make the
// cases ask the wrong chip.
enum Chip {
    AIS326DQ,
    AIS328DQ,
    H3LIS331DL,
    LIS2DH,
    LIS2DM,
    LIS3DH,
    LIS3DSH,
    LIS3LV02DL,
    LIS33DE,
    LIS35DE,
    LIS302DL,
    LIS331DL,
    LIS331DLH,
    LIS331DLM,
    LIS331HH
};

struct AccNameCase {
    // A plain int, so that 15 and -1, which are no row of the table, can be cases too.
    int chip;
    int32_t address;
    const char* name;
};

// Similar chips are set against each other at one address: 0x23 is HP_FILTER on AIS326DQ but
// HP_FILTER_RESET on LIS3LV02DL, though both lists have 31 entries.
const AccNameCase kAccNameCases[] = {
    {AIS326DQ, 0x23, "HP_FILTER"},
    {LIS3LV02DL, 0x23, "HP_FILTER_RESET"},
    {AIS326DQ, 0x3F, "DD_THSE_H"},
    {AIS328DQ, 0x0F, "WHO_AM_I"},
    {H3LIS331DL, 0x25, "HP_FILTER_RESET"},
    {LIS331DLH, 0x37, "INT2_DURATION"},
    {LIS331HH, 0x0F, "Reserved"}, // the shared list without WHO_AM_I
    {LIS331HH, 0x20, "CTRL_REG1"},
    {LIS331DLM, 0x28, "Reserved"},
    {LIS331DLM, 0x29, "OUT_X"},
    {LIS2DH, 0x3E, "Act_THS"},
    {LIS2DH, 0x28, "OUTX_L"},
    {LIS2DM, 0x28, "FIFO_READ_START"},
    {LIS2DM, 0x2A, "Reserved"},
    {LIS2DM, 0x2E, "FIFO_CTRL_REG"},
    {LIS3DH, 0x08, "OUT_ADC1_L"},
    {LIS3DH, 0x34, "Reserved"},
    {LIS3DSH, 0x20, "CTRL_REG4"},
    {LIS3DSH, 0x21, "CTRL_REG1"},
    {LIS3DSH, 0x23, "CTRL_REG3"},
    {LIS3DSH, 0x7F, "OUTS2"},
    {LIS3DSH, 0x40, "Reserved"}, // two-address entries never match
    {LIS3DSH, 0x4F, "Reserved"},
    {LIS3DSH, 0x52, "Reserved"},
    {LIS3DSH, 0x7E, "Reserved"},
    {LIS35DE, 0x0F, "Reserved"},
    {LIS35DE, 0x31, "FF_WU_SRC_1 (ack1)"},
    {LIS35DE, 0x39, "CLICK_SRC(ack)"},
    {LIS302DL, 0x0F, "WHO_AM_I"},
    {LIS331DL, 0x3D, "CLICK_TimeLimit"},
    {LIS33DE, 0x31, "FF_WU_SRC(ack)"},
    {LIS33DE, 0x34, "Reserved"},
    {AIS326DQ, 0x00, "Reserved"},
    {LIS331HH, 0x00, "Reserved"},
    {15, 0x20, "Reserved"}, // no such chip
    {-1, 0x20, "Reserved"},
};

TEST(AccChipTable, RegisterNames) {
    for (const AccNameCase& c : kAccNameCases) {
        // The address shows in decimal in a failure message: 0x23 reads "@35".
        SCOPED_TRACE(std::to_string(c.chip) + " @" + std::to_string(c.address));
        EXPECT_STREQ(registerName(c.chip, c.address), c.name);
    }
}

int accNameCount(const AccRegisterName* r) {
    int n = 0;
    // An entry with an empty name ends a list. The loop has no other bound, so a list without that
    // entry would be read past its end.
    while (r[n].name[0])
        ++n;
    return n;
}

TEST(AccChipTable, RowsAndSharedLists) {
    const int counts[kChipCount] = {31, 23, 23, 38, 36, 36, 62, 31, 11, 23, 24, 24, 23, 20, 22};
    static const char* const names[kChipCount] = {
        "AIS326DQ", "AIS328DQ", "H3LIS331DL", "LIS2DH",   "LIS2DM",    "LIS3DH",    "LIS3DSH", "LIS3LV02DL",
        "LIS33DE",  "LIS35DE",  "LIS302DL",   "LIS331DL", "LIS331DLH", "LIS331DLM", "LIS331HH"};
    for (int i = 0; i < kChipCount; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_STREQ(kChipModels[i].name, names[i]);
        EXPECT_EQ(accNameCount(kChipModels[i].registerNames), counts[i]);
        // A chip with 8-bit output has no register in the first of the six output slots, marked
        // -1; the last slot is 0x2D for both widths.
        const bool eight = kChipModels[i].outputWidth == 8;
        EXPECT_EQ(kChipModels[i].outputRegisters[0], eight ? -1 : 0x28);
        EXPECT_EQ(kChipModels[i].outputRegisters[5], 0x2D);
    }
    EXPECT_STREQ(kChipModels[kChipCount].name, "");
    // Named together, one list.
    EXPECT_EQ(kChipModels[LIS302DL].registerNames, kChipModels[LIS331DL].registerNames);
    // This compares the lists' addresses, so an equal copy of the list would fail.
    EXPECT_EQ(kChipModels[AIS328DQ].registerNames, kChipModels[H3LIS331DL].registerNames);
    EXPECT_EQ(kChipModels[AIS328DQ].registerNames, kChipModels[LIS331DLH].registerNames);
    for (int a = 0; a < 0x80; ++a)
        EXPECT_STREQ(registerName(LIS302DL, a), registerName(LIS331DL, a));
}

struct AccScaleCase {
    int chip;
    int range;
    int32_t g;
};

// A 0 can stand inside a chip's list as well as past its end: H3LIS331DL has no scale at index 2
// but 400 g at index 3.
const AccScaleCase kAccScaleCases[] = {
    {AIS326DQ, 0, 2},   {AIS326DQ, 1, 6},     {AIS326DQ, 2, 0},  {H3LIS331DL, 0, 100},
    {H3LIS331DL, 2, 0}, {H3LIS331DL, 3, 400}, {LIS2DH, 3, 16},   {LIS3DSH, 3, 16},
    {LIS3DSH, 4, 0},    {LIS3DSH, 7, 0},      {LIS331HH, 3, 24}, {LIS331DLM, 2, 0},
    {LIS33DE, 1, 8},    {LIS33DE, 15, 0},     {15, 0, 0},        {LIS2DH, -1, 0},
};

TEST(AccChipTable, FullScale) {
    for (const AccScaleCase& c : kAccScaleCases) {
        SCOPED_TRACE(std::to_string(c.chip) + " range " + std::to_string(c.range));
        EXPECT_EQ(fullScale(c.chip, c.range), c.g);
    }
    EXPECT_EQ(rangeIndexOf(LIS3DSH, 0x38), 7); // past its list: full scale 0
    // The range bits sit elsewhere in the register from chip to chip: 0x30 gives 3 from bits 4 and
    // 5 here, while 0x38 gives 7 from bits 3 to 5 on LIS3DSH.
    EXPECT_EQ(rangeIndexOf(H3LIS331DL, 0x30), 3);
    EXPECT_EQ(rangeIndexOf(AIS326DQ, 0x80), 1);
    EXPECT_EQ(rangeIndexOf(LIS33DE, 0x20), 1);
}

} // namespace
