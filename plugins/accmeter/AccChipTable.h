#pragma once
// The fifteen accelerometer models: where each keeps its axis outputs and
// full-scale field, its ranges in g and its register names. Constant data;
// the chip index stored in the settings is the row number.
#include <cstdint>

struct AccRegisterName {
    const char* name; // empty ends the table
    int32_t address;
};

struct AccChipModel {
    const char* name; // empty ends the table
    int32_t outputWidth;
    int32_t outputRegisters[6]; // X low, X high, Y low, Y high, Z low, Z high; -1: none
    int32_t fullScaleRegister;
    int32_t fullScaleShift;
    int32_t fullScaleMask;
    int32_t fullScaleCount;
    const int32_t* fullScaleList; // g per field value; 0: unused value
    const AccRegisterName* registerNames;
};

namespace accmeter {

constexpr int kChipCount = 15;
extern const AccChipModel kChipModels[kChipCount + 1];

// The row of a chip index, null outside the table.
const AccChipModel* chipModel(int chip);
// The first name of the chip's table at `address`; "Reserved" when none
// matches or the chip is unknown.
const char* registerName(int chip, int32_t address);
// The full scale in g at a range index; 0 for an unused entry and for an
// index past the chip's list (the LIS3DSH field can hold 4 to 7).
int32_t fullScale(int chip, int rangeIndex);
// (register value >> shift) & mask for the chip's full-scale register.
int rangeIndexOf(int chip, uint32_t registerValue);

} // namespace accmeter
