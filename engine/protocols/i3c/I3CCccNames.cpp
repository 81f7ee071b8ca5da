/*
 * Translates numbers seen on an I3C bus into display texts and lengths by constant tables: command
 * codes into a mnemonic, a description and a payload length, error codes into labels, and DCR
 * values into device types. The functions do not call each other and keep no changing state, so
 * they may be called in any order. Texts are static strings that the caller must not free, and
 * none is null. Unlisted input gives an empty string, a general phrase or -1, depending on the
 * function.
 */
#include "engine/protocols/i3c/I3CCccNames.h"

#include <cstdint>

namespace {
// Both ends belong to the range. The rows of kCccRanges ascend without gap or overlap from 00 to
// FF, so each byte has exactly one name. When a code is taken out of a range, the rest must be
// split around it, as 12 stands between 0D-11 and 13-1F.
struct Range {
    int first;
    int last;
    const char* name;
};

// Codes with one name over a range; single names are ranges of one.
const Range kCccRanges[] = {
    {0x00, 0x00, "ENEC"},
    {0x01, 0x01, "DISEC"},
    {0x02, 0x02, "ENTAS0"},
    {0x03, 0x03, "ENTAS1"},
    {0x04, 0x04, "ENTAS2"},
    {0x05, 0x05, "ENTAS3"},
    {0x06, 0x06, "RSTDAA"},
    {0x07, 0x07, "ENTDAA"},
    {0x08, 0x08, "DEFTGTS"},
    {0x09, 0x09, "SETMWL"},
    {0x0A, 0x0A, "SETMRL"},
    {0x0B, 0x0B, "ENTTM"},
    {0x0C, 0x0C, "SETBUSCON"},
    {0x0D, 0x11, "MIPI Reserved"},
    {0x12, 0x12, "ENDXFER"},
    {0x13, 0x1F, "MIPI Reserved"},
    {0x20, 0x20, "ENTHDR0"},
    {0x21, 0x21, "ENTHDR1"},
    {0x22, 0x22, "ENTHDR2"},
    {0x23, 0x23, "ENTHDR3"},
    {0x24, 0x24, "ENTHDR4"},
    {0x25, 0x25, "ENTHDR5"},
    {0x26, 0x26, "ENTHDR6"},
    {0x27, 0x27, "ENTHDR7"},
    {0x28, 0x28, "SETXTIME"},
    {0x29, 0x29, "SETAASA"},
    {0x2A, 0x2A, "RSTACT"},
    {0x2B, 0x2B, "DEFGRPA"},
    {0x2C, 0x2C, "RSTGRPA"},
    {0x2D, 0x2D, "MLANE"},
    {0x2E, 0x48, "MIPI Sensor WG Reserved"},
    {0x49, 0x57, "MIPI Reserved for other WG's"},
    {0x58, 0x58, "DBGACTION"},
    {0x59, 0x5B, "MIPI Debug WG Reserved"},
    {0x5C, 0x60, "MIPI RIO WG Reserved"},
    {0x61, 0x61, "SETHID"},
    {0x62, 0x62, "DEVCTRL"},
    {0x63, 0x7F, "Vendor Extension"},
    {0x80, 0x80, "ENEC"},
    {0x81, 0x81, "DISEC"},
    {0x82, 0x82, "ENTAS0"},
    {0x83, 0x83, "ENTAS1"},
    {0x84, 0x84, "ENTAS2"},
    {0x85, 0x85, "ENTAS3"},
    {0x86, 0x86, "RSTDAA"},
    {0x87, 0x87, "SETDASA"},
    {0x88, 0x88, "SETNEWDA"},
    {0x89, 0x89, "SETMWL"},
    {0x8A, 0x8A, "SETMRL"},
    {0x8B, 0x8B, "GETMWL"},
    {0x8C, 0x8C, "GETMRL"},
    {0x8D, 0x8D, "GETPID"},
    {0x8E, 0x8E, "GETBCR"},
    {0x8F, 0x8F, "GETDCR"},
    {0x90, 0x90, "GETSTATUS"},
    {0x91, 0x91, "GETACCCR"},
    {0x92, 0x92, "ENDXFER"},
    {0x93, 0x93, "SETBRGTGT"},
    {0x94, 0x94, "GETMXDS"},
    {0x95, 0x95, "GETCAPS"},
    {0x96, 0x96, "SETROUTE"},
    {0x97, 0x97, "D2DXFER"},
    {0x98, 0x98, "SETXTIME"},
    {0x99, 0x99, "GETXTIME"},
    {0x9A, 0x9A, "RSTACT"},
    {0x9B, 0x9B, "SETGRPA"},
    {0x9C, 0x9C, "RSTGRPA"},
    {0x9D, 0x9D, "MLANE"},
    {0x9E, 0xBF, "MIPI Sensor WG Reserved"},
    {0xC0, 0xD6, "MIPI Reserved for other WG's"},
    {0xD7, 0xD7, "DBGOPCODE"},
    {0xD8, 0xD8, "DBGACTION"},
    {0xD9, 0xDA, "MIPI Debug WG Reserved"},
    {0xDB, 0xDF, "MIPI RIO WG Reserved"},
    {0xE0, 0xE0, "DEVCAP"},
    {0xE1, 0xFE, "Vendor Extension"},
    {0xFF, 0xFF, "MIPI Sensor WG Reserved"},
};
} // namespace

// The top bit of the code separates the broadcast form from the direct one, and both may bear the
// same mnemonic: 00 and 80 are both ENEC. The name alone therefore does not tell the two apart.
const char* i3cCccNameText(int code) {
    // Just the low byte counts: 180 reads as 80, ENEC. The other lookups here compare the whole
    // number instead.
    code &= 0xFF;
    for (const Range& r : kCccRanges)
        if (code >= r.first && code <= r.last)
            return r.name;
    // Reached only if an edit leaves a gap in the ranges.
    return "";
}

// The number of payload bytes where this table gives one. 0 means a command known to carry none,
// while -1 means that no length is given, so a caller must test for -1 before using the result as
// a count. Examples: 06 gives 0, 8D gives 6 and 95 gives -1.
int i3cCccPayloadLength(int code) {
    // As unsigned, a negative code becomes a very large number, misses every range and case below
    // and ends at -1.
    const unsigned c = unsigned(code);
    // These ranges hold ENTAS0 to ENTAS3 and RSTDAA in both forms, and ENTHDR0 to ENTHDR3; 29 is
    // SETAASA. They are tested first, so a case added below for one of these codes would have no
    // effect.
    if ((c >= 0x02 && c <= 0x06) || (c >= 0x20 && c <= 0x23) || c == 0x29 || (c >= 0x82 && c <= 0x86))
        return 0;
    switch (c) {
    case 0x00:
    case 0x01:
    case 0x0B:
    case 0x2A:
    case 0x80:
    case 0x81:
    case 0x87:
    case 0x88:
    case 0x8E:
    case 0x8F:
    case 0x91:
    case 0x9A:
        // One byte, as for the event mask of ENEC and DISEC, the new address of SETNEWDA, or the
        // BCR and DCR registers.
        return 1;
    case 0x09:
    case 0x0A:
    case 0x89:
    case 0x8A:
    case 0x8B:
    case 0x8C:
    case 0x90:
        // Two bytes: the write and read length limits, set or read, and the status word of
        // GETSTATUS.
        return 2;
    case 0x99:
        return 4;
    case 0x8D:
        // GETPID returns a 48-bit provisioned ID.
        return 6;
    default:
        return -1;
    }
}

// A longer text to go with the mnemonic. The table is tried first, then the vendor ranges, and
// what remains is called reserved, so the result is never empty.
const char* i3cCccDescription(int code) {
    // The ending "[D]" marks a direct command, as 80 against the broadcast 00. Not every direct
    // code has it: 28 and 98 share the same text, so the code itself must be used to tell them
    // apart.
    static const struct {
        uint8_t code;
        const char* text;
    } kTexts[] = {
        {0x00, "Enable Events"},
        {0x01, "Disable Events"},
        {0x02, "Enter Activity State"},
        {0x03, "Enter Activity State"},
        {0x04, "Enter Activity State"},
        {0x05, "Enter Activity State"},
        {0x06, "Reset Dynamic Addr"},
        {0x07, "Enter DAA"},
        {0x08, "Define Targets"},
        {0x09, "Set Max Write Len"},
        {0x0A, "Set Max Read Len"},
        {0x0B, "Enter Test Mode"},
        {0x0C, "Set Bus Config"},
        {0x12, "End HDR Transfer"},
        {0x20, "Enter HDR-DDR"},
        {0x21, "Enter HDR-TSP"},
        {0x22, "Enter HDR-TSL"},
        {0x23, "Enter HDR-BT"},
        {0x28, "Set External Time"},
        {0x29, "Set Addr=Static"},
        {0x2A, "Reset Action"},
        {0x2B, "Define Group Addr"},
        {0x2C, "Reset Group Addr"},
        {0x2D, "Multi-Lane Ctrl"},
        {0x80, "Enable Events [D]"},
        {0x81, "Disable Events [D]"},
        {0x82, "Enter Activity State [D]"},
        {0x83, "Enter Activity State [D]"},
        {0x84, "Enter Activity State [D]"},
        {0x85, "Enter Activity State [D]"},
        {0x86, "Reset Dynamic Addr [D]"},
        {0x87, "Set Dyn Addr from Static"},
        {0x88, "Set New Dynamic Addr"},
        {0x89, "Set Max Wr Len [D]"},
        {0x8A, "Set Max Rd Len [D]"},
        {0x8B, "Get Max Write Len"},
        {0x8C, "Get Max Read Len"},
        {0x8D, "Get PID"},
        {0x8E, "Get BCR"},
        {0x8F, "Get DCR"},
        {0x90, "Get Status"},
        {0x91, "Get Accept Controller Role"},
        {0x92, "End HDR Transfer [D]"},
        {0x93, "Set Bridge Target"},
        {0x94, "Get Max Data Speed"},
        {0x95, "Get Capabilities"},
        {0x96, "Set Route"},
        {0x97, "Device to Device Xfer"},
        {0x98, "Set External Time"},
        {0x99, "Get External Time"},
        {0x9A, "Reset Action [D]"},
        {0x9B, "Set Group Addr [D]"},
        {0x9C, "Reset Group Addr [D]"},
        {0x9D, "Multi-Lane Ctrl [D]"},
    };
    // The row's byte is widened to int for the comparison, so a code above FF or below 0 matches
    // no row and ends as "Reserved CCC".
    for (const auto& t : kTexts)
        if (t.code == code)
            return t.text;
    // Checked after the table, so a row added to kTexts inside these spans takes precedence over
    // the general text.
    if ((code >= 0x60 && code <= 0x7F) || (code >= 0xE0 && code <= 0xFE))
        return "Vendor CCC";
    return "Reserved CCC";
}

// Each text that is not empty ends in a space, so that several can be put one after another or
// before other words without a separator.
const char* i3cErrorText(int code) {
    // The index is the error code, so the order must stay as it is. TE0 to TE5 stand at 5 to 10:
    // code 7 gives "TE2 ". Codes 0 and 15 have no text.
    static const char* const kTexts[16] = {
        "",     "PEC ", "DDR-CRC ",  "DDR-Preamble ", "DDR Parity ",       "TE0 ",     "TE1 ", "TE2 ", "TE3 ",
        "TE4 ", "TE5 ", "DDR NACK ", "Position ",     "Clock Stretching ", "Timeout ", ""};
    // The range is checked before the array is read, so a negative or larger code gives an empty
    // string.
    return code >= 0 && code < 16 ? kTexts[code] : "";
}

// Takes the DCR byte that a target reports about itself. "Do Not Use" is returned like any other
// type, so a caller cannot take a text that is not empty as proof of a usable value.
const char* i3cDcrDeviceType(int dcr) {
    // In D0 to DF the low four bits are the JESD403 type, which the reserved rows write out in
    // binary: D7 ends in 0111 and DD in 1101.
    static const struct {
        uint8_t dcr;
        const char* type;
    } kTypes[] = {
        {0x00, "Generic (for v1.0 Devices)"},
        {0x01, "Do Not Use"},
        {0x02, "Heart Rate Sensor"},
        {0x03, "ECG sensor"},
        {0x04, "EKG sensor"},
        {0x05, "GSR (Galvanic Skin Response)"},
        {0x06, "Breathalyzer"},
        {0x07, "Glucose (Blood Glucose)"},
        {0x08, "Oxymeter (Blood Oxygenation)"},
        {0x20, "Do Not Use"},
        {0x21, "Touch"},
        {0x22, "Gesture (Touchless)"},
        {0x23, "Grip"},
        {0x24, "Fingerprint"},
        {0x25, "Haptic"},
        {0x26, "Gesture (Acoustic Ultrasonic)"},
        {0x27, "Audio Alarm"},
        {0x40, "Do Not Use"},
        {0x41, "Accelerometer"},
        {0x42, "Gyroscope"},
        {0x43, "Magnetometer"},
        {0x44, "Accel/Gyro Combo"},
        {0x45, "Accel/Mag Combo"},
        {0x46, "Accel/Gyro/Mag Combo"},
        {0x60, "Do Not Use"},
        {0x61, "Ambient Light"},
        {0x62, "Pressure"},
        {0x63, "Temperature"},
        {0x64, "Humidity"},
        {0x65, "UV sensor"},
        {0x66, "Air Quality"},
        {0x67, "IR sensor"},
        {0x80, "Do Not Use"},
        {0x81, "Proximity"},
        {0x82, "RGB"},
        {0x83, "Accelerometer (Mechanical Shock)"},
        {0x84, "Oxygen sensor"},
        {0x85, "Mass flow sensor"},
        {0x86, "Switch or Solenoid Valve Control"},
        {0x87, "Goniometer"},
        {0x88, "Position sensor"},
        {0x89, "Throttle Control"},
        {0x8A, "Force/Stress sensor"},
        {0xA0, "Do Not Use"},
        {0xA1, "NFC (Near Field Communication)"},
        {0xA2, "IR data link"},
        {0xA3, "RF data link"},
        {0xB8, "Do Not Use"},
        {0xB9, "Security device"},
        {0xC0, "Do Not Use"},
        {0xC1, "Bridge"},
        {0xC2, "Hub"},
        {0xC3, "Bus Monitor"},
        {0xC4, "Secondary Controller"},
        {0xC5, "Memory"},
        {0xC6, "Microcontroller"},
        {0xC7, "PMIC"},
        {0xC8, "IO Expander"},
        {0xC9, "Debug Target System (TS)"},
        {0xCA, "Debug and Test System (DTS)"},
        {0xCB, "Dual Role Debug System (TS and DTS)"},
        {0xCC, "MCTP"},
        {0xD0, "Reserved for JESD403 DTI = 0000"},
        {0xD1, "Reserved for JESD403 DTI = 0001"},
        {0xD2, "Thermal Sensor - First"},
        {0xD3, "Reserved for JESD403 DTI = 0011"},
        {0xD4, "Differential DIMM Memory First Buffer"},
        {0xD5, "Differential DIMM Memory Second Buffer"},
        {0xD6, "Thermal Sensor - Second"},
        {0xD7, "Reserved for JESD403 DTI = 0111"},
        {0xD8, "PMIC - Second"},
        {0xD9, "PMIC - First"},
        {0xDA, "SPD Hub"},
        {0xDB, "Register Clock Divider"},
        {0xDC, "PMIC - Third"},
        {0xDD, "Reserved for JESD403 DTI = 1101"},
        {0xDE, "Reserved for JESD403 DTI = 1110"},
        {0xDF, "Reserved for JESD403 DTI = 1111"},
        {0xE0, "Do Not Use"},
        {0xE1, "FPGA/PLD Configuration"},
        {0xE2, "Camera Photometer"},
        {0xE3, "Camera Shutter Control"},
        {0xE4, "Camera Focus Control"},
    };
    // A plain search that stops at the first match, so rows need not be sorted, but a second row
    // with the same value would never be seen.
    for (const auto& t : kTypes)
        if (t.dcr == dcr)
            return t.type;
    // Values in the gaps, such as 09, and numbers outside a byte have no type; the caller gets an
    // empty string and must supply its own wording.
    return "";
}
