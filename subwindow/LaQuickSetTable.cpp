/*
 * Holds the fixed quick-set table and looks rows up by their index; callers get pointers into
 * static data that they neither own nor free.
 */
#include "subwindow/LaQuickSetTable.h"

namespace {

// The indices have gaps (5 and 22 to 24), so a row's place in the array is not its code and
// lookups must compare codes.
const LaQuickSetRow kRows[] = {
    {0, 2, "", 0, 1600},
    {1, 2, "BiSS-C", 0, 1600},
    {2, 8, "CAN", 2, 1600},
    {3, 31, "DALI2", 1, 1600},
    {4, 34, "DP_AuxCh", 64, 1600},
    {6, 2, "HIDoverI2C", 0, 1600},
    {7, 9, "I2C", 4, 1600},
    {8, 2, "I2S", 0, 1600},
    {9, 2, "MIPI I3C", 0, 900},
    {10, 11, "LIN", 0, 1600},
    {11, 12, "MDIO", 0, 1600},
    {12, 33, "Modbus", 1, 1600},
    {13, 28, "PMBus", 0, 1600},
    {14, 13, "ProfiBus", 0, 1600},
    {15, 2, "PWM", 0, 1600},
    {16, 2, "Smart Card", 0, 1600},
    {17, 27, "SMBus", 0, 1600},
    {18, 14, "SPI", 0, 1600},
    {19, 15, "UART(RS232)", 1, 1600},
    {20, 16, "USB1.1", 0, 1600},
    {21, 25, "USB PD", 0, 500},
    {25, 48, "10BASE-T1S", 64, 1600},
    {-1, 0, "", 0, 0},
};

} // namespace

const LaQuickSetRow* laQuickSetTable() {
    return kRows;
}

const LaQuickSetRow* findLaQuickSetRow(int code) {
    // The loop stops at the end row before comparing it, so asking for -1 gives null.
    for (const LaQuickSetRow* r = kRows; r->code != -1; ++r)
        if (r->code == code)
            return r;
    return nullptr;
}
