/*
 * Holds the constant rows that turn a chip index into register addresses, a full-scale field and
 * register names, with four small lookups over them. The later lookups go through chipModel(), so
 * its bounds check is the one place where a bad chip index is caught. A range takes two steps:
 * rangeIndexOf() cuts the field out of a register value, and fullScale() turns that index into g.
 * Nothing here is written at run time, so the returned pointers stay valid while the library is
 * loaded.
 */
#include "plugins/accmeter/AccChipTable.h"

namespace accmeter {

namespace {

// Each name list ends with an empty name, which is the stop mark registerName() tests; a list
// without it would be read past its end. Gaps between addresses are allowed and read "Reserved".
const AccRegisterName kAis326Names[] = {
    {"WHO_AM_I", 0x0F},  {"OFFSET_X", 0x16},    {"OFFSET_Y", 0x17},    {"OFFSET_Z", 0x18},
    {"GAIN_X", 0x19},    {"GAIN_Y", 0x1A},      {"GAIN_Z", 0x1B},      {"CTRL_REG1", 0x20},
    {"CTRL_REG2", 0x21}, {"CTRL_REG3", 0x22},   {"HP_FILTER", 0x23},   {"STATUS_REG", 0x27},
    {"OUTX_L", 0x28},    {"OUTX_H", 0x29},      {"OUTY_L", 0x2A},      {"OUTY_H", 0x2B},
    {"OUTZ_L", 0x2C},    {"OUTZ_H", 0x2D},      {"FF_WU_CFG", 0x30},   {"FF_WU_SRC", 0x31},
    {"FF_WU_ACK", 0x32}, {"FF_WU_THS_L", 0x34}, {"FF_WU_THS_H", 0x35}, {"FF_WU_DURATION", 0x36},
    {"DD_CFG", 0x38},    {"DD_SRC", 0x39},      {"DD_ACK", 0x3A},      {"DD_THSI_L", 0x3C},
    {"DD_THSI_H", 0x3D}, {"DD_THSE_L", 0x3E},   {"DD_THSE_H", 0x3F},   {"", 0},
};

// Differs from kAis326Names in one entry, the name at 0x23, so a change to another register in one
// list probably belongs in both.
const AccRegisterName kLis3lv02Names[] = {
    {"WHO_AM_I", 0x0F},  {"OFFSET_X", 0x16},    {"OFFSET_Y", 0x17},        {"OFFSET_Z", 0x18},
    {"GAIN_X", 0x19},    {"GAIN_Y", 0x1A},      {"GAIN_Z", 0x1B},          {"CTRL_REG1", 0x20},
    {"CTRL_REG2", 0x21}, {"CTRL_REG3", 0x22},   {"HP_FILTER_RESET", 0x23}, {"STATUS_REG", 0x27},
    {"OUTX_L", 0x28},    {"OUTX_H", 0x29},      {"OUTY_L", 0x2A},          {"OUTY_H", 0x2B},
    {"OUTZ_L", 0x2C},    {"OUTZ_H", 0x2D},      {"FF_WU_CFG", 0x30},       {"FF_WU_SRC", 0x31},
    {"FF_WU_ACK", 0x32}, {"FF_WU_THS_L", 0x34}, {"FF_WU_THS_H", 0x35},     {"FF_WU_DURATION", 0x36},
    {"DD_CFG", 0x38},    {"DD_SRC", 0x39},      {"DD_ACK", 0x3A},          {"DD_THSI_L", 0x3C},
    {"DD_THSI_H", 0x3D}, {"DD_THSE_L", 0x3E},   {"DD_THSE_H", 0x3F},       {"", 0},
};

// Shared by the rows AIS328DQ, H3LIS331DL and LIS331DLH, so an edit here changes the names shown
// for three chips.
const AccRegisterName kAis328Names[] = {
    {"WHO_AM_I", 0x0F},    {"CTRL_REG1", 0x20}, {"CTRL_REG2", 0x21},       {"CTRL_REG3", 0x22},
    {"CTRL_REG4", 0x23},   {"CTRL_REG5", 0x24}, {"HP_FILTER_RESET", 0x25}, {"REFERENCE", 0x26},
    {"STATUS_REG", 0x27},  {"OUTX_L", 0x28},    {"OUTX_H", 0x29},          {"OUTY_L", 0x2A},
    {"OUTY_H", 0x2B},      {"OUTZ_L", 0x2C},    {"OUTZ_H", 0x2D},          {"INT1_CFG", 0x30},
    {"INT1_SOURCE", 0x31}, {"INT1_THS", 0x32},  {"INT1_DURATION", 0x33},   {"INT2_CFG", 0x34},
    {"INT2_SOURCE", 0x35}, {"INT2_THS", 0x36},  {"INT2_DURATION", 0x37},   {"", 0},
};

// The same entries as kAis328Names except for WHO_AM_I: address 0x0F reads "Reserved" with this
// list.
const AccRegisterName kLis331hhNames[] = {
    {"CTRL_REG1", 0x20},
    {"CTRL_REG2", 0x21},
    {"CTRL_REG3", 0x22},
    {"CTRL_REG4", 0x23},
    {"CTRL_REG5", 0x24},
    {"HP_FILTER_RESET", 0x25},
    {"REFERENCE", 0x26},
    {"STATUS_REG", 0x27},
    {"OUTX_L", 0x28},
    {"OUTX_H", 0x29},
    {"OUTY_L", 0x2A},
    {"OUTY_H", 0x2B},
    {"OUTZ_L", 0x2C},
    {"OUTZ_H", 0x2D},
    {"INT1_CFG", 0x30},
    {"INT1_SOURCE", 0x31},
    {"INT1_THS", 0x32},
    {"INT1_DURATION", 0x33},
    {"INT2_CFG", 0x34},
    {"INT2_SOURCE", 0x35},
    {"INT2_THS", 0x36},
    {"INT2_DURATION", 0x37},
    {"", 0},
};

// For a chip with one output byte per axis: 0x29, 0x2B and 0x2D carry names, while 0x28, 0x2A and
// 0x2C read "Reserved". These are the addresses ACC_HIGH gives for the same chip.
const AccRegisterName kLis331dlmNames[] = {
    {"WHO_AM_I", 0x0F},        {"CTRL_REG1", 0x20},     {"CTRL_REG2", 0x21},
    {"CTRL_REG3", 0x22},       {"CTRL_REG4", 0x23},     {"CTRL_REG5", 0x24},
    {"HP_FILTER_RESET", 0x25}, {"REFERENCE", 0x26},     {"STATUS_REG", 0x27},
    {"OUT_X", 0x29},           {"OUT_Y", 0x2B},         {"OUT_Z", 0x2D},
    {"INT1_CFG", 0x30},        {"INT1_SOURCE", 0x31},   {"INT1_THS", 0x32},
    {"INT1_DURATION", 0x33},   {"INT2_CFG", 0x34},      {"INT2_SOURCE", 0x35},
    {"INT2_THS", 0x36},        {"INT2_DURATION", 0x37}, {"", 0},
};

// 0x0C and 0x0D are temperature outputs here but OUT_ADC3_L and OUT_ADC3_H in kLis3dhNames, so the
// two lists cannot be merged.
const AccRegisterName kLis2dhNames[] = {
    {"STATUS_REG_AUX", 0x07},  {"OUT_TEMP_L", 0x0C},    {"OUT_TEMP_H", 0x0D},
    {"INT_COUNTER_REG", 0x0E}, {"WHO_AM_I", 0x0F},      {"TEMP_CFG_REG", 0x1F},
    {"CTRL_REG1", 0x20},       {"CTRL_REG2", 0x21},     {"CTRL_REG3", 0x22},
    {"CTRL_REG4", 0x23},       {"CTRL_REG5", 0x24},     {"CTRL_REG6", 0x25},
    {"REFERENCE", 0x26},       {"STATUS_REG", 0x27},    {"OUTX_L", 0x28},
    {"OUTX_H", 0x29},          {"OUTY_L", 0x2A},        {"OUTY_H", 0x2B},
    {"OUTZ_L", 0x2C},          {"OUTZ_H", 0x2D},        {"FIFO_CTRL_REG", 0x2E},
    {"FIFO_SRC_REG", 0x2F},    {"INT1_CFG", 0x30},      {"INT1_SOURCE", 0x31},
    {"INT1_THS", 0x32},        {"INT1_DURATION", 0x33}, {"INT2_CFG", 0x34},
    {"INT2_SOURCE", 0x35},     {"INT2_THS", 0x36},      {"INT2_DURATION", 0x37},
    {"CLICK_CFG", 0x38},       {"CLICK_SRC", 0x39},     {"CLICK_THS", 0x3A},
    {"TIME_LIMIT", 0x3B},      {"TIME_LATENCY", 0x3C},  {"TIME_WINDOW", 0x3D},
    {"Act_THS", 0x3E},         {"Act_DUR", 0x3F},       {"", 0},
};

// Has the control, interrupt and click names of kLis2dhNames, but one output byte per axis; 0x28
// is FIFO_READ_START instead of a low byte.
const AccRegisterName kLis2dmNames[] = {
    {"STATUS_REG_AUX", 0x07},
    {"OUT_TEMP_L", 0x0C},
    {"OUT_TEMP_H", 0x0D},
    {"INT_COUNTER_REG", 0x0E},
    {"WHO_AM_I", 0x0F},
    {"TEMP_CFG_REG", 0x1F},
    {"CTRL_REG1", 0x20},
    {"CTRL_REG2", 0x21},
    {"CTRL_REG3", 0x22},
    {"CTRL_REG4", 0x23},
    {"CTRL_REG5", 0x24},
    {"CTRL_REG6", 0x25},
    {"REFERENCE", 0x26},
    {"STATUS_REG", 0x27},
    {"FIFO_READ_START", 0x28},
    {"OUT_X", 0x29},
    {"OUT_Y", 0x2B},
    {"OUT_Z", 0x2D},
    {"FIFO_CTRL_REG", 0x2E},
    {"FIFO_SRC_REG", 0x2F},
    {"INT1_CFG", 0x30},
    {"INT1_SOURCE", 0x31},
    {"INT1_THS", 0x32},
    {"INT1_DURATION", 0x33},
    {"INT2_CFG", 0x34},
    {"INT2_SOURCE", 0x35},
    {"INT2_THS", 0x36},
    {"INT2_DURATION", 0x37},
    {"CLICK_CFG", 0x38},
    {"CLICK_SRC", 0x39},
    {"CLICK_THS", 0x3A},
    {"TIME_LIMIT", 0x3B},
    {"TIME_LATENCY", 0x3C},
    {"TIME_WINDOW", 0x3D},
    {"Act_THS", 0x3E},
    {"Act_DUR", 0x3F},
    {"", 0},
};

// Has no entries for 0x34 to 0x37 or for 0x3E and 0x3F, which kLis2dhNames does name; those
// addresses read "Reserved" for this chip.
const AccRegisterName kLis3dhNames[] = {
    {"STATUS_REG_AUX", 0x07},
    {"OUT_ADC1_L", 0x08},
    {"OUT_ADC1_H", 0x09},
    {"OUT_ADC2_L", 0x0A},
    {"OUT_ADC2_H", 0x0B},
    {"OUT_ADC3_L", 0x0C},
    {"OUT_ADC3_H", 0x0D},
    {"INT_COUNTER_REG", 0x0E},
    {"WHO_AM_I", 0x0F},
    {"TEMP_CFG_REG", 0x1F},
    {"CTRL_REG1", 0x20},
    {"CTRL_REG2", 0x21},
    {"CTRL_REG3", 0x22},
    {"CTRL_REG4", 0x23},
    {"CTRL_REG5", 0x24},
    {"CTRL_REG6", 0x25},
    {"REFERENCE", 0x26},
    {"STATUS_REG", 0x27},
    {"OUTX_L", 0x28},
    {"OUTX_H", 0x29},
    {"OUTY_L", 0x2A},
    {"OUTY_H", 0x2B},
    {"OUTZ_L", 0x2C},
    {"OUTZ_H", 0x2D},
    {"FIFO_CTRL_REG", 0x2E},
    {"FIFO_SRC_REG", 0x2F},
    {"INT1_CFG", 0x30},
    {"INT1_SOURCE", 0x31},
    {"INT1_THS", 0x32},
    {"INT1_DURATION", 0x33},
    {"CLICK_CFG", 0x38},
    {"CLICK_SRC", 0x39},
    {"CLICK_THS", 0x3A},
    {"TIME_LIMIT", 0x3B},
    {"TIME_LATENCY", 0x3C},
    {"TIME_WINDOW", 0x3D},
    {"", 0},
};

// Entries of two addresses hold the last in the high byte and the first in
// the low byte; a byte address never matches them, so those read "Reserved".
const AccRegisterName kLis3dshNames[] = {
    {"INFO1", 0x0D},     {"INFO2", 0x0E},      {"WHO_AM_I", 0x0F},
    {"CTRL_REG3", 0x23}, {"CTRL_REG4", 0x20},  {"CTRL_REG5", 0x24},
    {"CTRL_REG6", 0x25}, {"STATUS_REG", 0x27}, {"OUT_T", 0x0C},
    {"OFF_X", 0x10},     {"OFF_Y", 0x11},      {"OFF_Z", 0x12},
    {"CS_X", 0x13},      {"CS_Y", 0x14},       {"CS_Z", 0x15},
    {"LC_L", 0x16},      {"LC_H", 0x17},       {"STAT", 0x18},
    {"PEAK1", 0x19},     {"PEAK2", 0x1A},      {"VFC_1", 0x1B},
    {"VFC_2", 0x1C},     {"VFC_3", 0x1D},      {"VFC_4", 0x1E},
    {"THRS3", 0x1F},     {"CTRL_REG1", 0x21},  {"CTRL_REG2", 0x22},
    {"OUTX_L", 0x28},    {"OUTX_H", 0x29},     {"OUTY_L", 0x2A},
    {"OUTY_H", 0x2B},    {"OUTZ_L", 0x2C},     {"OUTZ_H", 0x2D},
    {"FIFO_CTRL", 0x2E}, {"FIFO_SRC", 0x2F},   {"ST1_X", 0x4F40},
    {"TIM4_1", 0x50},    {"TIM3_1", 0x51},     {"TIM2_1", 0x5352},
    {"TIM1_1", 0x5554},  {"THRS2_1", 0x56},    {"THRS1_1", 0x57},
    {"MASK1_B", 0x59},   {"MASK1_A", 0x5A},    {"SETT1", 0x5B},
    {"PR1", 0x5C},       {"TC1", 0x5E5D},      {"OUTS1", 0x5F},
    {"ST2_X", 0x6F60},   {"TIM4_2", 0x70},     {"TIM3_2", 0x71},
    {"TIM2_2", 0x7372},  {"TIM1_2", 0x7574},   {"THRS2_2", 0x76},
    {"THRS1_2", 0x77},   {"DES2", 0x78},       {"MASK2_B", 0x79},
    {"MASK2_A", 0x7A},   {"SETT2", 0x7B},      {"PR2", 0x7C},
    {"TC2", 0x7E7D},     {"OUTS2", 0x7F},      {"", 0},
};

// Without WHO_AM_I, so 0x0F reads "Reserved"; the other entries equal those of kLis302Names.
const AccRegisterName kLis35Names[] = {
    {"CTRL_REG1", 0x20},       {"CTRL_REG2", 0x21},
    {"CTRL_REG3", 0x22},       {"HP_FILTER_RESET", 0x23},
    {"STATUS_REG", 0x27},      {"OUT_X", 0x29},
    {"OUT_Y", 0x2B},           {"OUT_Z", 0x2D},
    {"FF_WU_CFG_1", 0x30},     {"FF_WU_SRC_1 (ack1)", 0x31},
    {"FF_WU_THS_1", 0x32},     {"FF_WU_DURATION_1", 0x33},
    {"FF_WU_CFG_2", 0x34},     {"FF_WU_SRC_2 (ack2)", 0x35},
    {"FF_WU_THS_2", 0x36},     {"FF_WU_DURATION_2", 0x37},
    {"CLICK_CFG", 0x38},       {"CLICK_SRC(ack)", 0x39},
    {"CLICK_THSY_X", 0x3B},    {"CLICK_THSZ", 0x3C},
    {"CLICK_TimeLimit", 0x3D}, {"CLICK_Latency", 0x3E},
    {"CLICK_Window", 0x3F},    {"", 0},
};

// Shared by the rows LIS302DL and LIS331DL.
const AccRegisterName kLis302Names[] = {
    {"WHO_AM_I", 0x0F},
    {"CTRL_REG1", 0x20},
    {"CTRL_REG2", 0x21},
    {"CTRL_REG3", 0x22},
    {"HP_FILTER_RESET", 0x23},
    {"STATUS_REG", 0x27},
    {"OUT_X", 0x29},
    {"OUT_Y", 0x2B},
    {"OUT_Z", 0x2D},
    {"FF_WU_CFG_1", 0x30},
    {"FF_WU_SRC_1 (ack1)", 0x31},
    {"FF_WU_THS_1", 0x32},
    {"FF_WU_DURATION_1", 0x33},
    {"FF_WU_CFG_2", 0x34},
    {"FF_WU_SRC_2 (ack2)", 0x35},
    {"FF_WU_THS_2", 0x36},
    {"FF_WU_DURATION_2", 0x37},
    {"CLICK_CFG", 0x38},
    {"CLICK_SRC(ack)", 0x39},
    {"CLICK_THSY_X", 0x3B},
    {"CLICK_THSZ", 0x3C},
    {"CLICK_TimeLimit", 0x3D},
    {"CLICK_Latency", 0x3E},
    {"CLICK_Window", 0x3F},
    {"", 0},
};

// The shortest list: 0x23, the filter reset in kLis35Names, has no entry here, and neither do the
// click registers.
const AccRegisterName kLis33Names[] = {
    {"CTRL_REG1", 0x20},      {"CTRL_REG2", 0x21}, {"CTRL_REG3", 0x22},      {"STATUS_REG", 0x27},
    {"OUT_X", 0x29},          {"OUT_Y", 0x2B},     {"OUT_Z", 0x2D},          {"FF_WU_CFG", 0x30},
    {"FF_WU_SRC(ack)", 0x31}, {"FF_WU_THS", 0x32}, {"FF_WU_DURATION", 0x33}, {"", 0},
};

// The position in a scale list is the raw value of the chip's full-scale field, so the order must
// follow the field and not the size. With this list field 0 gives 2 g and field 1 gives 6 g.
const int32_t kScale2x6[] = {2, 6};
// The 0 keeps the place of field value 2, so that field value 3 still finds 8 g. Removing it would
// shift 8 to index 2.
const int32_t kScale2x4x8[] = {2, 4, 0, 8};
// The same gap at index 2 as in kScale2x4x8: field values 0, 1 and 3 give 100, 200 and 400 g.
const int32_t kScale100[] = {100, 200, 0, 400};
const int32_t kScale2to16[] = {2, 4, 8, 16};
const int32_t kScale2x8[] = {2, 8};
// Field values 0, 1 and 3 give 6, 12 and 24 g; index 2 is a gap.
const int32_t kScale6[] = {6, 12, 0, 24};

} // namespace

// Output addresses for chips with a low and a high byte per axis. Low bytes stand at even
// positions and high bytes at odd ones, and collectCurveData() relies on this: position / 2 is the
// axis, and an odd position completes a sample.
#define ACC_WIDE                                                                                             \
    { 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D }
// For chips with one byte per axis. That byte takes the high position, so it is scaled like the
// top half of a 16-bit sample, and -1 matches no byte address.
#define ACC_HIGH                                                                                             \
    { -1, 0x29, -1, 0x2B, -1, 0x2D }

// The list length counts gaps, so {2, 4, 0, 8} has 4 entries. In the AIS326DQ row the field is bit
// 7 of register 0x21, with mask 1 and two ranges. Moving a row changes which chip a stored index
// means; a new one goes just before the empty closing row, together with a higher kChipCount. The
// declaration in the header gives this const array external linkage.
const AccChipModel kChipModels[kChipCount + 1] = {
    {"AIS326DQ", 12, ACC_WIDE, 0x21, 7, 1, 2, kScale2x6, kAis326Names},
    {"AIS328DQ", 16, ACC_WIDE, 0x23, 4, 3, 4, kScale2x4x8, kAis328Names},
    {"H3LIS331DL", 16, ACC_WIDE, 0x23, 4, 3, 4, kScale100, kAis328Names},
    {"LIS2DH", 16, ACC_WIDE, 0x23, 4, 3, 4, kScale2to16, kLis2dhNames},
    {"LIS2DM", 8, ACC_HIGH, 0x23, 4, 3, 4, kScale2to16, kLis2dmNames},
    {"LIS3DH", 16, ACC_WIDE, 0x23, 4, 3, 4, kScale2to16, kLis3dhNames},
    {"LIS3DSH", 16, ACC_WIDE, 0x23, 3, 7, 4, kScale2to16, kLis3dshNames},
    {"LIS3LV02DL", 16, ACC_WIDE, 0x21, 7, 1, 2, kScale2x6, kLis3lv02Names},
    {"LIS33DE", 8, ACC_HIGH, 0x20, 5, 1, 2, kScale2x8, kLis33Names},
    {"LIS35DE", 8, ACC_HIGH, 0x20, 5, 1, 2, kScale2x8, kLis35Names},
    {"LIS302DL", 8, ACC_HIGH, 0x20, 5, 1, 2, kScale2x8, kLis302Names},
    {"LIS331DL", 8, ACC_HIGH, 0x20, 5, 1, 2, kScale2x8, kLis302Names},
    {"LIS331DLH", 16, ACC_WIDE, 0x23, 4, 3, 4, kScale2x4x8, kAis328Names},
    {"LIS331DLM", 8, ACC_HIGH, 0x23, 4, 3, 4, kScale2x4x8, kLis331dlmNames},
    {"LIS331HH", 16, ACC_WIDE, 0x23, 4, 3, 4, kScale6, kLis331hhNames},
    {"", 0, {-1, -1, -1, -1, -1, -1}, 0, 0, 0, 0, nullptr, nullptr},
};

#undef ACC_WIDE
#undef ACC_HIGH

// The closing row is out of reach here: index 15 gives null just as -1 does. A non-null result
// therefore has valid list pointers, which is why the callers test only the row.
const AccChipModel* chipModel(int chip) {
    return chip >= 0 && chip < kChipCount ? &kChipModels[chip] : nullptr;
}

// Walks the list from the start, so with a repeated address the earlier entry wins. The result
// points to constant text and must not be freed.
const char* registerName(int chip, int32_t address) {
    if (const AccChipModel* m = chipModel(chip))
        for (const AccRegisterName* r = m->registerNames; r->name[0]; ++r)
            if (r->address == address)
                return r->name;
    // Reached both when the list ends without a match and when chipModel() gave null.
    return "Reserved";
}

// Callers have to expect 0 and must not divide by the result unchecked.
int32_t fullScale(int chip, int rangeIndex) {
    const AccChipModel* m = chipModel(chip);
    // The upper bound matters where the mask is wider than the list: for LIS3DSH a register value
    // of 0x28 shifted by 3 gives index 5, but its list has 4 entries.
    if (!m || rangeIndex < 0 || rangeIndex >= m->fullScaleCount)
        return 0;
    return m->fullScaleList[rangeIndex];
}

// For AIS328DQ a register value of 0x30 shifted by 4 and masked with 3 gives index 3, which
// fullScale() turns into 8 g.
int rangeIndexOf(int chip, uint32_t registerValue) {
    const AccChipModel* m = chipModel(chip);
    // An unknown chip gives 0, which is also a valid index; fullScale() still returns 0 for such a
    // chip.
    return m ? int((registerValue >> m->fullScaleShift) & uint32_t(m->fullScaleMask)) : 0;
}

} // namespace accmeter
