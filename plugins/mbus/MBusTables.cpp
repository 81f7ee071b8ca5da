/*
 * Turns numeric codes from M-Bus telegrams into fixed texts, units and multipliers, using constant
 * tables that are private to this file. Simple codes are masked or range-checked and index a
 * string array directly. Value information codes with a decimal scale search range tables instead
 * and compute the multiplier from the position inside the matching range. Nothing here keeps
 * state, so calls can come in any order, and the texts handed out are string literals that callers
 * must neither modify nor free. Only primaryVif can report that it found nothing; the other
 * lookups fall back to an empty or "Reserved" text.
 */
#include "plugins/mbus/MBusTables.h"

namespace mbus {

namespace {

// The position in the array is the code itself, here and in the other string tables, so entries
// may be reworded but not moved. The explicit size rejects a surplus entry at compile time. A
// dropped one is accepted: it shifts the later texts down and leaves a null pointer in the last
// slot.
const char* const kResetTypes[16] = {"All",
                                     "User data",
                                     "Simple billing",
                                     "Enhanced billing",
                                     "Multi tariff billing",
                                     "Instaneous values",
                                     "Load management values",
                                     "Reserved",
                                     "Installation and startup",
                                     "testing",
                                     "Calibration",
                                     "Manufacturing",
                                     "Development",
                                     "Selftest",
                                     "Reserved",
                                     "Reserved"};

// Repeated "Reserved" entries are placeholders that keep the later codes in position, for example
// "Gas mode 2" at 10.
const char* const kMedia[16] = {"other",
                                "Oil",
                                "Electricity",
                                "Gas",
                                "Heat",
                                "Steam",
                                "Hot Water",
                                "Water",
                                "H.C.A.",
                                "Reserved",
                                "Gas mode 2",
                                "Heat mode 2",
                                "Hot Water mode 2",
                                "Water mode 2",
                                "H.C.A. mode 2",
                                "Reserved"};

// The power of ten is part of the text, so a raw counter is shown next to its unit without
// scaling: index 6 reads "10KWh". Index 62, "same but historic", is no unit of its own but refers
// to another one, so a caller has to treat it separately. The degree sign takes more than one byte
// in UTF-8, so byte length and visible width differ.
const char* const kFixedUnits[64] = {
    "h,m,s",        "D,M,Y",         "Wh",       "10Wh",     "100Wh",    "KWh",      "10KWh",
    "100KWh",       "MWh",           "10MWh",    "100MWh",   "KJ",       "10KJ",     "100KJ",
    "MJ",           "10MJ",          "100MJ",    "GJ",       "10GJ",     "100GJ",    "W",
    "10W",          "100W",          "KW",       "10KW",     "100KW",    "MW",       "10MW",
    "100MW",        "KJ/h",          "10KJ/h",   "100KJ/h",  "MJ/h",     "10MJ/h",   "100MJ/h",
    "GJ/h",         "10GJ/h",        "100GJ/h",  "ml",       "10ml",     "100ml",    "l",
    "10l",          "100l",          "m^3",      "10m^3",    "100m^3",   "ml/h",     "10ml/h",
    "100ml/h",      "l/h",           "10l/h",    "100l/h",   "m^3/h",    "10m^3/h",  "100m^3/h",
    "°C * 10^-3",   "units for HCA", "reserved", "reserved", "reserved", "reserved", "same but historic",
    "without units"};

const char* const kAppStatus[4] = {"No Error", "Application Busy", "Any Application Error", "Reserved"};
const char* const kDifFunction[4] = {"Instantaneous value", "Maximum value", "Minimum value",
                                     "Value during error state"};
// Indexed by the low four bits of a DIF. The texts tell integer, real and BCD codings apart but
// give no length as a number, so code that needs the data length has to get it elsewhere.
const char* const kDifTypes[16] = {
    "No data",          "8 Bit Integer",  "16 Bit Integer", "24 Bit Integer",        "32 Bit Integer",
    "32 Bit Real",      "48 Bit Integer", "64 Bit Integer", "Selection for Readout", "2 digit BCD",
    "4 digit BCD",      "6 digit BCD",    "8 digit BCD",    "variable length",       "12 digit BCD",
    "Special Functions"};
// Ten entries, not a power of two, which is why applicationError compares against the size where
// its neighbours use a mask. Adding an entry means changing that limit as well.
const char* const kAppErrors[10] = {"Unspecified error: also if data field is missing",
                                    "Unimplemented CI-Field",
                                    "Buffer too long, truncated",
                                    "Too many records",
                                    "Premature end of record",
                                    "More than 10 DIFE",
                                    "More than 10 VIFE",
                                    "Reserved",
                                    "Application too busy for handling readout request",
                                    "Too many readouts (for slaves with limited readouts per time)"};
// Serves two paths: timeUnit directly, and primaryVif for the ranges whose unit is null.
const char* const kTimeUnits[4] = {"seconds", "minutes", "hours", "days"};

// Primary VIF ranges: [lo, hi], name, unit (null: the time unit of bits
// 1-0), exponent = (v & mask) + offset.
struct VifRange {
    // Both bounds are inclusive, so a single code has lo equal to hi.
    uint8_t lo, hi;
    const char* name;
    const char* unit;
    // Selects the exponent bits: 7 for ranges of eight codes, 3 for ranges of four, and 0 where
    // the multiplier stays 1. This works because each range with a nonzero mask starts at a
    // multiple of mask + 1, which makes v & mask the distance from lo.
    uint8_t mask;
    // Must stay signed, since most scaled ranges start below 1. With -3, the first code of the
    // range stands for a multiplier of 0.001.
    int8_t offset;
};
// The ranges do not overlap and cover 0x00 to 0x7A without a gap; 0x7B and above are left to the
// caller. The rows with a null unit also start at a multiple of four, so that the two low bits of
// the code count from "seconds".
const VifRange kPrimary[] = {
    {0x00, 0x07, "Energy", "Wh", 7, -3},
    {0x08, 0x0F, "Energy", "KJ", 7, -3},
    {0x10, 0x17, "Volume", "l", 7, -3},
    {0x18, 0x1F, "Mass", "kg", 7, -3},
    {0x20, 0x23, "On Time", nullptr, 0, 0},
    {0x24, 0x27, "Operating Time", nullptr, 0, 0},
    {0x28, 0x2F, "Power", "W", 7, -3},
    {0x30, 0x37, "Power", "KJ/h", 7, -3},
    {0x38, 0x3F, "Volume Flow", "l/h", 7, -3},
    {0x40, 0x47, "Volume Flow ext.", "l/min", 7, -4},
    {0x48, 0x4F, "Volume Flow ext.", "ml/s", 7, -3},
    {0x50, 0x57, "Mass flow", "kg/h", 7, -3},
    {0x58, 0x5B, "Flow Temperature", "°C", 3, -3},
    {0x5C, 0x5F, "Return Temperature", "°C", 3, -3},
    {0x60, 0x63, "Temperature Difference", "mK", 3, 0},
    {0x64, 0x67, "External Temperature", "°C", 3, -3},
    {0x68, 0x6B, "Pressure", "mbar", 3, 0},
    {0x6C, 0x6C, "Time Point", "data type F", 0, 0},
    {0x6D, 0x6D, "Time Point", "data type G", 0, 0},
    {0x6E, 0x6E, "Units for H.C.A.", "dimensionless", 0, 0},
    {0x6F, 0x6F, "Reserved", "Reserved", 0, 0},
    {0x70, 0x73, "Averaging Duration", nullptr, 0, 0},
    {0x74, 0x77, "Actuality Duration", nullptr, 0, 0},
    {0x78, 0x78, "Fabrication No", "", 0, 0},
    {0x79, 0x79, "(Enhanced)", "", 0, 0},
    {0x7A, 0x7A, "Bus Address", "data type C", 0, 0},
};

// Indexed by the seven low bits of the code, with sixteen entries after each offset mark. Scale
// and time unit are written into the text, as in 0x46, "10^-3 Volts", so no multiplier accompanies
// these entries. The entries for a plain unit, 0x49 and 0x5C, start with a space.
const char* const kFd[128] = {
    "seconds", "minutes", "hours", "days", "seconds", "minutes", "hours", "days", "Access Number", "Medium",
    "Manufacturer", "Parameter set identification", "Model / Version", "Hardware version", "Firmware version",
    "Software version",
    // 0x10
    "Customer location", "Customer", "Access Code User", "Access Code Operator",
    "Access Code System Operator", "Access Code Developer", "Password", "Error flags (binary)", "Error mask",
    "Reserved", "Digital Output", "Digital Input", "Baudrate", "response delay time", "Retry", "Reserved",
    // 0x20
    "First storage # for cyclic storage", "Last storage # for cyclic storage", "Size of storage block",
    "Reserved", "Storage interval seconds", "Storage interval minutes", "Storage interval hours",
    "Storage interval days", "Storage interval month", "Storage interval year", "Reserved", "Reserved",
    "Duration since last readout seconds", "Duration since last readout minutes",
    "Duration since last readout hours", "Duration since last readout days",
    // 0x30
    "Start (date/time) of tariff", "Duration of tariff minutes", "Duration of tariff hours",
    "Duration of tariff days", "Period of tariff seconds", "Period of tariff minutes",
    "Period of tariff hours", "Period of tariff days", "Period of tariff months", "Period of tariff year",
    "dimensionless / no VIF", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved",
    // 0x40
    "10^-9 Volts", "10^-8 Volts", "10^-7 Volts", "10^-6 Volts", "10^-5 Volts", "10^-4 Volts", "10^-3 Volts",
    "10^-2 Volts", "10^-1 Volts", " Volts", "10^1 Volts", "10^2 Volts", "10^3 Volts", "10^4 Volts",
    "10^5 Volts", "10^6 Volts",
    // 0x50
    "10^-12 A", "10^-11 A", "10^-10 A", "10^-9 A", "10^-8 A", "10^-7 A", "10^-6 A", "10^-5 A", "10^-4 A",
    "10^-3 A", "10^-2 A", "10^-1 A", " A", "10^1 A", "10^2 A", "10^3 A",
    // 0x60
    "Reset counter", "Cumulation counter", "Control signal", "Day of week", "Week number",
    "Time point of day change", "State of parameter activation", "Special supplier information",
    "Duration since last cumulation hour", "Duration since last cumulation day",
    "Duration since last cumulation month", "Duration since last cumulation year",
    "Operating time battery hours", "Operating time battery days", "Operating time battery month",
    "Operating time battery year",
    // 0x70
    "Date and time of battery change", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved",
    "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved",
    "Reserved"};

// VIF 0xFB ranges: multiplier of entry lo + k = first x step^k.
struct FbRange {
    uint8_t lo, hi;
    const char* name;
    const char* unit;
    // The factor for the lowest code of the range and the ratio between neighbouring codes. A step
    // of 1 gives the whole range the same multiplier.
    double first, step;
};
// Unlike kPrimary this table has gaps; vifExtensionFb reports them as "Reserved". Unit and first
// factor belong together: 0x00 is 0.1 MWh and 0x01 is 1 MWh, so changing the unit text alone would
// change the meaning of every value shown with it.
const FbRange kFb[] = {
    {0x00, 0x01, "Energy", "MWh", 0.1, 10},
    {0x08, 0x09, "Energy", "GJ", 0.1, 10},
    {0x10, 0x11, "Volume", "m3", 100, 10},
    {0x18, 0x19, "Mass", "t", 100, 10},
    {0x21, 0x21, "Volume", "feet^3", 1, 1},
    {0x22, 0x23, "Volume", "american gallon", 1, 1},
    {0x24, 0x25, "Volume flow", "american gallon/min", 1, 1},
    {0x26, 0x26, "Volume flow", "american gallon/h", 1, 1},
    {0x28, 0x29, "Power", "MW", 0.1, 10},
    {0x30, 0x31, "Power", "GJ/h", 0.1, 10},
    {0x58, 0x5B, "Flow Temperature", "°F", 0.001, 10},
    {0x5C, 0x5F, "Return Temperature", "°F", 0.001, 10},
    {0x60, 0x63, "Temperature Difference", "°F", 0.001, 10},
    {0x64, 0x67, "External Temperature", "°F", 0.001, 10},
    {0x70, 0x73, "Cold / Warm Temperature Limit", "°F", 0.001, 10},
    {0x74, 0x77, "Cold / Warm Temperature Limit", "°C", 0.001, 10},
    {0x78, 0x7F, "cumul. count max power", "W", 0.001, 10},
};
// Reserved entries whose multiplier is 0 rather than 1.
const uint8_t kFbZero[] = {0x20, 0x38, 0x40, 0x48, 0x50, 0x68};

// Meanings of codes 0x00 to 0x1F when the master sends the record: what the slave is to do with
// the data. The reserved tail fills the array to 32 entries, so a five-bit index cannot land on a
// null pointer.
const char* const kActions[32] = {"Write",
                                  "Add Value",
                                  "Subtract Value",
                                  "OR",
                                  "AND",
                                  "XOR",
                                  "AND NOT",
                                  "Clear",
                                  "Add Entry",
                                  "Delete Entry",
                                  "Reserved",
                                  "Freeze Data",
                                  "Add to Readout-List",
                                  "Delete from Readout-List",
                                  "Reserved",
                                  "Reserved",
                                  "Reserved",
                                  "Reserved",
                                  "Reserved",
                                  "Reserved",
                                  "Reserved",
                                  "Reserved",
                                  "Reserved",
                                  "Reserved",
                                  "Reserved",
                                  "Reserved",
                                  "Reserved",
                                  "Reserved",
                                  "Reserved",
                                  "Reserved",
                                  "Reserved",
                                  "Reserved"};
// The same 32 codes when the slave sends the record: what went wrong with it. Both tables need all
// 32 entries because combinableVife picks one by direction and uses the same index for either.
const char* const kRecordErrors[32] = {"None",
                                       "Too many DIFE’s",
                                       "Storage number not implemented",
                                       "Unit number not implemented",
                                       "Tariff number not implemented DIF Errors",
                                       "Function not implemented",
                                       "Data class not implemented",
                                       "Data size not implemented",
                                       "Reserved",
                                       "Reserved",
                                       "Reserved",
                                       "Too many VIFE’s",
                                       "Illegal VIF-Group",
                                       "Illegal VIF-Exponent VIF Errors",
                                       "VIF/DIF mismatch",
                                       "Unimplemented action",
                                       "Reserved",
                                       "Reserved",
                                       "Reserved",
                                       "Reserved",
                                       "Reserved",
                                       "No data available (undefined value)",
                                       "Data overflow",
                                       "Data underflow",
                                       "Data error Data Errors",
                                       "Reserved",
                                       "Reserved",
                                       "Reserved",
                                       "Premature end of record",
                                       "Reserved",
                                       "Reserved",
                                       "Reserved"};
// Entries 0x20-0x7F, common to both directions.
const char* const kCombinable[96] = {
    // 0x20
    "per second", "per minute", "per hour", "per day", "per week", "per month", "per year",
    "per revolution / measurement", "increment per input pulse on input channel #0",
    "increment per input pulse on input channel #1", "increment per output pulse on output channel #0",
    "increment per output pulse on output channel #1", "per liter", "per m3", "per kg", "per K (Kelvin)",
    // 0x30
    "per kWh", "per GJ", "per kW", "per (K*l)", "per V", "per A", "multiplied by sek",
    "multiplied by sek / V", "multiplied by sek / A", "start date(/time)",
    "VIF contains uncorrected unit instead of corrected unit", "Accumulation only if positive contributions",
    "Accumulation of abs value only if negative contributions", "Reserved", "Reserved", "Reserved",
    // 0x40
    "lower limit value", "# of exceeds of lower limit", "Date (/time) of: begin of first lower limit exceed",
    "Date (/time) of: begin of first upper limit exceed", "Reserved", "Reserved",
    "Date (/time) of: begin last lower limit exceed", "Date (/time) of: begin of last upper limit exceed",
    "upper limit value", "# of exceeds of upper limit", "Date (/time) of: end of first lower limit exceed",
    "Date (/time) of: end of first upper limit exceed", "Reserved", "Reserved",
    "Date (/time) of: end of last lower limit exceed", "Date (/time) of: end of last upper limit exceed",
    // 0x50
    "Duration of limit exceed lower first 0", "Duration of limit exceed lower first 1",
    "Duration of limit exceed lower first 2", "Duration of limit exceed lower first 3",
    "Duration of limit exceed lower last 0", "Duration of limit exceed lower last 1",
    "Duration of limit exceed lower last 2", "Duration of limit exceed lower last 3",
    "Duration of limit exceed upper first 0", "Duration of limit exceed upper first 1",
    "Duration of limit exceed upper first 2", "Duration of limit exceed upper first 3",
    "Duration of limit exceed upper last 0", "Duration of limit exceed upper last 1",
    "Duration of limit exceed upper last 2", "Duration of limit exceed upper last 3",
    // 0x60
    "Duration of first 0", "Duration of first 1", "Duration of first 2", "Duration of first 3",
    "Duration of last 0", "Duration of last 1", "Duration of last 2", "Duration of last 3", "Reserved",
    "Reserved", "Date (/time) of first begin", "Date (/time) of first end", "Reserved", "Reserved",
    "Date (/time) of last begin", "Date (/time) of last end",
    // 0x70
    "Multiplicative correction factor: 10^-6", "Multiplicative correction factor: 10^-5",
    "Multiplicative correction factor: 10^-4", "Multiplicative correction factor: 10^-3",
    "Multiplicative correction factor: 10^-2", "Multiplicative correction factor: 10^-1",
    "Multiplicative correction factor: 1", "Multiplicative correction factor: 10",
    "Additive correction constant: 10^-3 ‧ unit of VIF (offset)",
    "Additive correction constant: 10^-2 ‧ unit of VIF (offset)",
    "Additive correction constant: 10^-1 ‧ unit of VIF (offset)",
    "Additive correction constant: 1 ‧ unit of VIF (offset)", "Reserved",
    "Multiplicative correction factor: 10^3", "future value",
    "next VIFE's and data of this block are maufacturer specific"};

// Computes 10^e by repeated multiplication or division. The exponents from kPrimary lie between -4
// and 4, so the loops stay short. An exponent of 0 skips both loops and gives 1.
double power10(int e) {
    double m = 1;
    // Ends with e at 0, so the dividing loop below does nothing for a positive exponent.
    for (; e > 0; --e)
        m *= 10;
    // For e = -3 this divides three times: 1, 0.1, 0.01, 0.001.
    for (; e < 0; ++e)
        m /= 10;
    return m;
}

} // namespace

// Compares the whole byte, so every accepted variant needs its own label; anything else gives an
// empty string, not null. The labels of one name differ only in the flag bits 0x10 and 0x20. All
// request and send codes listed have bit 0x40 set and the RSP_UD codes have it clear, the same bit
// MBusInterpreter::setC uses for the direction.
const char* cFieldName(uint8_t c) {
    switch (c) {
    case 0x08:
    case 0x18:
    case 0x28:
    case 0x38:
        return "RSP_UD";
    case 0x40:
        return "SND_NKE";
    case 0x53:
    // Differs from the code above only in bit 0x20, the frame count bit that a master toggles
    // between successive frames.
    case 0x73:
        return "SND_UD";
    case 0x5A:
    case 0x7A:
        return "REQ_UD1";
    case 0x5B:
    case 0x7B:
        return "REQ_UD2";
    default:
        return "";
    }
}

// Gives an empty string, not null, for a code without a name. Paired labels such as 0x72 and 0x76
// differ only in bit 0x04, which selects the byte order of multi-byte fields in M-Bus. The shared
// text hides that difference, so a decoder has to look at the code itself.
const char* ciFieldName(uint8_t ci) {
    // Tested before the switch because standard case labels take single values, not ranges. None
    // of the labels below falls into 0x90 to 0x97, so the order does not affect the result.
    if (ci >= 0x90 && ci <= 0x97)
        return "Codes for hashing";
    switch (ci) {
    case 0x50:
        return "Application reset";
    case 0x51:
    case 0x55:
        return "Data send";
    case 0x52:
    case 0x56:
        return "Selection of slaves";
    case 0x54:
        return "Synchronize action";
    case 0x70:
        return "Application errors";
    case 0x71:
        return "Alarm status";
    case 0x72:
    case 0x76:
        return "Variable data respond";
    case 0x73:
    case 0x77:
        return "Fixed data respond";
    case 0xB1:
        return "Request readout of RAM";
    case 0xB2:
        return "Send user data";
    case 0xB3:
        return "init. calibration";
    case 0xB4:
        return "EEPRON read";
    case 0xB6:
        return "Software test";
    // From here to 0xBF the rate doubles with each code, 300 x 2^(ci - 0xB8): 0xBD is five steps
    // up, 300 x 32 = 9600.
    case 0xB8:
        return "Set 300 baud";
    case 0xB9:
        return "Set 600 baud";
    case 0xBA:
        return "Set 1200 baud";
    case 0xBB:
        return "Set 2400 baud";
    case 0xBC:
        return "Set 4800 baud";
    case 0xBD:
        return "Set 9600 baud";
    case 0xBE:
        return "Set 19200 baud";
    case 0xBF:
        return "Set 38400 baud";
    default:
        return "";
    }
}

// Only the low four bits count, which keeps any int, even a negative one, inside the table. Higher
// bits are dropped silently: 0x12 gives the same text as 0x02, "Simple billing".
const char* resetTelegramType(int index) {
    return kResetTypes[index & 15];
}
// Codes from 16 up wrap onto the first sixteen, so a caller that must tell them apart has to check
// before the call.
const char* mediumName(int index) {
    return kMedia[index & 15];
}
// The mask matches the 64 entries, so the two top bits of a byte may hold something else: 0x45
// gives entry 5, "KWh".
const char* fixedUnitName(int index) {
    return kFixedUnits[index & 63];
}
// Takes the two low bits, so a complete status byte can be passed: 0x05 gives entry 1,
// "Application Busy". The other status bits have to be evaluated separately.
const char* applicationStatus(int index) {
    return kAppStatus[index & 3];
}
// Expects the function field already shifted down to bits 1-0. In a DIF it sits in bits 5-4, so
// 0x14 has to arrive as 1 to give "Maximum value"; passed unshifted, it would be masked to 0,
// "Instantaneous value".
const char* difFunction(int index) {
    return kDifFunction[index & 3];
}
// The data field is the low half of the DIF, so no shift is needed: 0x1C is masked to 12, "8 digit
// BCD".
const char* difDataType(int index) {
    return kDifTypes[index & 15];
}
// Codes from 10 up do not wrap but give "Reserved", so an unknown error is never shown as a known
// one.
const char* applicationError(uint8_t code) {
    return code < 10 ? kAppErrors[code] : "Reserved";
}
// Uses the same two bits as the time ranges of the primary VIF, so a code such as 0x22 can be
// passed whole and gives "hours".
const char* timeUnit(int index) {
    return kTimeUnits[index & 3];
}

// Fills *out and returns true when v lies in a range of kPrimary. Otherwise it returns false and
// leaves *out untouched, so the caller must test the result before reading it. v has to come
// without the extension bit: 0x83 matches nothing, while 0x03 is energy in Wh with multiplier 1.
bool primaryVif(int v, Quantity* out) {
    for (const VifRange& r : kPrimary)
        if (v >= r.lo && v <= r.hi) {
            out->name = r.name;
            // Only a null unit is replaced by a time unit; an empty text in the table is passed on
            // as it is.
            out->unit = r.unit ? r.unit : kTimeUnits[v & 3];
            // For 0x5A the mask 3 leaves 2, the offset -3 makes it -1, and the multiplier is 0.1
            // °C. With mask 0 and offset 0 the result is 10^0 = 1.
            out->multiplier = power10(int(v & r.mask) + r.offset);
            return true;
        }
    return false;
}

// Returns text only, because units and scale are already part of the entries. Bit 7 is dropped, so
// 0xC9 and 0x49 give the same text.
const char* vifExtensionFd(int index) {
    return kFd[index & 0x7F];
}

// Always returns a filled Quantity, unlike primaryVif. An unlisted code is recognisable only by
// the name "Reserved", and its multiplier may be 0 or 1.
Quantity vifExtensionFb(int index) {
    // Removes the extension bit before the comparisons, since the ranges hold seven-bit codes;
    // without this, 0x80 would miss the range that starts at 0x00.
    index &= 0x7F;
    for (const FbRange& r : kFb)
        if (index >= r.lo && index <= r.hi) {
            double m = r.first;
            // Multiplies once per code above lo: 0x5A lies two above 0x58, so 0.001 x 10 x 10
            // gives 0.1 °F. The first code of a range skips the loop and keeps r.first.
            for (int k = r.lo; k < index; ++k)
                m *= r.step;
            return {r.name, r.unit, m};
        }
    // Reached only when no range matched, so a code added to kFb takes precedence over its entry
    // here. A multiplier of 0 turns any value scaled with it into 0.
    for (uint8_t z : kFbZero)
        if (index == z)
            return {"Reserved", "", 0};
    return {"Reserved", "", 1};
}

// One code can have two meanings depending on who sent the record: 0x07 is the action "Clear" from
// the master but the error "Data size not implemented" from the slave. From 0x20 on the direction
// makes no difference.
const char* combinableVife(int index, bool masterToSlave) {
    // Drops the bit that announces a further VIFE, so 0xA0 and 0x20 both give "per second". It
    // also bounds the subtraction below: at most 0x7F - 0x20 = 95, the last entry of kCombinable.
    index &= 0x7F;
    if (index < 0x20)
        return masterToSlave ? kActions[index] : kRecordErrors[index];
    return kCombinable[index - 0x20];
}

} // namespace mbus
