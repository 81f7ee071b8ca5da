// The names the normal report gives with model 4 (bq27541-V200): command
// names and units by command address, subcommand names by data byte.
#include "plugins/hdq/HdqAnalysis.h"

namespace hdq {

namespace {

// An inclusive key range with its text; first equals last for a single key. The texts are string
// literals, so nobody has to free them.
struct Span {
    uint8_t first, last;
    const char* text;
};

// The ranges cover 0x00 to 0x7F without a gap, so every masked address finds a name. A 16-bit
// register takes two addresses that share one entry: 0x08 and 0x09 both give "Voltage()".
const Span kCommandNames[] = {
    {0x00, 0x01, "Control()"}, {0x02, 0x03, "AtRate()"}, {0x04, 0x05, "UnfilteredSOC()"},
    {0x06, 0x07, "Temperature()"}, {0x08, 0x09, "Voltage()"}, {0x0A, 0x0B, "Flags()"},
    {0x0C, 0x0D, "NomAvailableCapacity()"}, {0x0E, 0x0F, "FullAvailableCapacity()"},
    {0x10, 0x11, "RemainingCapacity()"}, {0x12, 0x13, "FullChargeCapacity()"},
    {0x14, 0x15, "AverageCurrent()"}, {0x16, 0x17, "TimeToEmpty()"},
    {0x18, 0x19, "FullChargeCapacityFiltered()"}, {0x1A, 0x1B, "SafetyStatus()"},
    {0x1C, 0x1D, "FullChargeCapacityUnfiltered()"}, {0x1E, 0x1F, "Imax()"},
    {0x20, 0x21, "RemainingCapacityUnfiltered()"}, {0x22, 0x23, "RemainingCapacityFiltered()"},
    {0x24, 0x25, "BTPSOC1Set()"}, {0x26, 0x27, "BTPSOC1Clear()"}, {0x28, 0x29, "InternalTemperature()"},
    {0x2A, 0x2B, "CycleCount()"}, {0x2C, 0x2D, "StateofCharge()"}, {0x2E, 0x2F, "StateofHealth()"},
    {0x30, 0x31, "ChargingVoltage()"}, {0x32, 0x33, "ChargingCurrent()"}, {0x34, 0x35, "PassedCharge()"},
    {0x36, 0x37, "DOD0()"}, {0x38, 0x39, "SelfDischargeCurrent()"}, {0x3A, 0x3B, "PackConfiguration()"},
    {0x3C, 0x3D, "DesignCapacity()"}, {0x3E, 0x3E, "DataFlashClass()"}, {0x3F, 0x3F, "DataFlashBlock()"},
    {0x40, 0x53, "BlockData()/Authenticate()"}, {0x54, 0x54, "BlockData()/AuthenticateCheckSum()"},
    {0x55, 0x5F, "BlockData()"}, {0x60, 0x60, "BlockDataCheckSum()"}, {0x61, 0x61, "BlockDataControl()"},
    {0x62, 0x63, "DODatEOC()"}, {0x64, 0x65, "Qstart()"}, {0x66, 0x67, "FastQmax()"},
    {0x68, 0x6C, "Reserved"}, {0x6D, 0x6D, "Unknown CMD"}, {0x6E, 0x73, "Reserved"},
    {0x74, 0x75, "Unknown CMD"}, {0x76, 0x77, "AveragePower()"}, {0x78, 0x78, "Unknown CMD"},
    {0x79, 0x79, "AN_COUNTER"}, {0x7A, 0x7A, "AN_CURRENT_LSB"}, {0x7B, 0x7B, "AN_CURRENT_MSB"},
    {0x7C, 0x7C, "AN_VCELL_LSB"}, {0x7D, 0x7D, "AN_VCELL_MSB"}, {0x7E, 0x7E, "AN_TEMP_LSB"},
    {0x7F, 0x7F, "AN_TEMP_MSB"},
};

// Neighbouring registers with the same unit are merged, as in 0x0C to 0x13 for four capacities.
// Addresses that are not listed, such as 0x00, have no unit and give an empty string. Order does
// not matter here because the ranges do not overlap.
const Span kUnits[] = {
    {0x02, 0x03, "mA"}, {0x14, 0x15, "mA"}, {0x1E, 0x1F, "mA"}, {0x32, 0x33, "mA"}, {0x38, 0x39, "mA"},
    {0x04, 0x05, "%"}, {0x2C, 0x2D, "%"}, {0x06, 0x07, "0.1K"}, {0x28, 0x29, "0.1K"},
    {0x08, 0x09, "mV"}, {0x30, 0x31, "mV"}, {0x0C, 0x13, "mAh"}, {0x18, 0x19, "mAh"},
    {0x1C, 0x1D, "mAh"}, {0x20, 0x27, "mAh"}, {0x34, 0x35, "mAh"}, {0x3C, 0x3D, "mAh"},
    {0x64, 0x67, "mAh"}, {0x16, 0x17, "min"}, {0x2A, 0x2B, "Counts"}, {0x2E, 0x2F, "%/num"},
    {0x36, 0x37, "Hex"}, {0x3A, 0x3B, "Hex"}, {0x76, 0x77, "mW or cW"},
};

// Keys are decimal and each entry covers one value. The numbers have gaps: 4 and 6, for instance,
// give an empty string.
const Span kSubcommands[] = {
    {0, 0, "CONTROL_STATUS"}, {1, 1, "DEVICE_TYPE"}, {2, 2, "FW_VERSION"}, {3, 3, "HW_VERSION"},
    {5, 5, "RESET_DATA"}, {7, 7, "PREV_MACWRITE"}, {8, 8, "CHEM_ID"}, {9, 9, "BOARD_OFFSET"},
    {10, 10, "CC_OFFSET"}, {12, 12, "DF_VERSION"}, {16, 16, "SET_FULLSLEEP"}, {19, 19, "SET_SHUTDOWN"},
    {20, 20, "CLEAR_SHUTDOWN"}, {21, 21, "SET_HDQINTEN"}, {22, 22, "CLEAR_HDQINTEN"},
    {23, 23, "STATIC_CHEM_CHKSUM"}, {24, 24, "ALL_DF_CHKSUM"}, {25, 25, "STATIC_DF_CHKSUM"},
    {30, 30, "SYNC_SMOOTH"}, {32, 32, "SEALED"}, {33, 33, "IT_ENABLE"}, {35, 35, "IMAX_INT_CLEAR"},
    {45, 45, "CAL_ENABLE"}, {65, 65, "RESET"}, {127, 127, "EXIT_CAL"}, {128, 128, "ENTER_CAL"},
    {129, 129, "OFFSET_CAL"},
};

// The array reference lets the compiler deduce N, so a table can grow without a count to maintain.
template <size_t N> const char* lookup(const Span (&table)[N], uint32_t key) {
    // A linear scan in which the first match wins; if ranges ever overlap, the narrower one must
    // stand first.
    for (const Span& s : table)
        if (key >= s.first && key <= s.last)
            return s.text;
    // Callers get an empty string for an unknown key, never null, and can print the result
    // directly.
    return "";
}

} // namespace

// The mask keeps the seven address bits, so a whole command item code works as well: 0x80000008
// becomes 0x08, "Voltage()".
const char* model4CommandName(uint32_t address) {
    return lookup(kCommandNames, address & 0x7F);
}
// Uses the same mask as the name lookup, so one argument serves both.
const char* model4Unit(uint32_t address) {
    return lookup(kUnits, address & 0x7F);
}
// Only the low byte counts, so a data item code can be passed as it is: 0x40000021 becomes 33,
// "IT_ENABLE".
const char* model4SubcommandName(uint32_t data) {
    return lookup(kSubcommands, data & 0xFF);
}

} // namespace hdq
