/*
 * Turns NC-SI response codes, reason codes and AEN types into display text. A lookup first narrows
 * or range-checks the number and settles the values that have one fixed text, then scans a
 * constant table with findCode and picks the short or long name. A code with no name gives null,
 * so a caller has to test the result before printing it. The returned pointers refer to string
 * literals, so nobody frees them, and with no mutable state the functions can be called in any
 * order.
 */
#include "engine/protocols/mctp/NcsiNames.h"

namespace mctp {

// The closing row is recognised by its null short name, not by its code, which is why 0x00 can be
// a real entry. Without that row findCode would run past the end of the array.
const MctpValueName kNcsiResponseCodes[] = {{0x00, "COMMAND_COMPLETED", "Command Completed"},
                                            {0x01, "COMMAND_FAILED", "Command Failed"},
                                            {0x02, "COMMAND_UNAVAILABLE", "Command Unavailable"},
                                            {0x03, "COMMAND_UNSUPPORTED", "Command Unsupported"},
                                            {0x04, "DELAYED_RESPONSE", "Delayed Response"},
                                            {0, nullptr, nullptr}};

// The short names of 0x01 and 0x02 have a second spelling in ncsiReasonText, so changing them here
// leaves the Module reading as it was.
const MctpValueName kNcsiReasonCodes[] = {
    {0x00, "NO_ERROR", "No Error / No Reason Code"},
    {0x01, "INTF_INIT_REQUIRED", "Interface Initialization Required"},
    {0x02, "PARAMETER_IS_INVALID", "Parameter Is Invalid / Unsupported / Out-of-Range"},
    {0x03, "CHANNEL_NOT_READY", "Channel Not Ready"},
    {0x04, "PACKAGE_NOT_READY", "Package Not Ready"},
    {0x05, "INVALID_PAYLOAD_LENGTH", "Invalid Payload Length"},
    {0x06, "INFORMATION_NOT_AVAILABLE", "Information Not Available"},
    {0x07, "INTERVENTION_REQUIRED", "Intervention Required (package not ready, needs manual intervention)"},
    {0x08, "LINK_CMD_FAILED_HW_ACCESS_ERROR", "Link Command Failed-Hardware Access Error"},
    {0x09, "COMMAND_TIMEOUT", "Command Timeout (exceeded allocated T5 time)"},
    {0x0A, "SECONDARY_DEVICE_NOT_POWERED", "Secondary Device Not Powered"},
    {0, nullptr, nullptr}};

// The 0x80 row matches that one type only; 0x81 to 0xFF get their text from ncsiAenRangeName, so
// the two "OEM AEN" strings need to stay equal.
const MctpValueName kNcsiAenTypes[] = {
    {0x00, "Link Status Change", "Link Status Change AEN"},
    {0x01, "Configuration Required", "Configuration Required AEN"},
    {0x02, "Host NC Driver Status Change", "Host NC Driver Status Change AEN"},
    {0x03, "Delayed Response Ready", "Delayed Response Ready AEN"},
    {0x04, "InfiniBand Link Status Change", "InfiniBand Link Status Change AEN"},
    {0x05, "Fibre Channel Link Status Change", "Fibre Channel Link Status Change AEN"},
    {0x06, "Transceiver Event", "Transceiver Event AEN"},
    {0x07, "Request Data Transfer", "Request Data Transfer AEN"},
    {0x08, "Partition Link Status Change", "Partition Link Status Change AEN"},
    {0x09, "Thermal Shutdown Event", "Thermal Shutdown Event AEN"},
    {0x70, "Medium Change", "Medium Change AEN (transport-specific, DSP0261)"},
    {0x71, "Pending PLDM Request", "Pending PLDM Request AEN (transport-specific)"},
    {0x72, "Pending SPDM Request", "Pending SPDM Request AEN (transport-specific)"},
    {0x80, "OEM AEN", "OEM-specific AEN (0x80-0xFF)"},
    {0, nullptr, nullptr}};

// Bits 15:8 of a command-specific reason are the command type.
const MctpValueName kNcsiCommandReasons[] = {
    {0x0901, "Set Link Host OS/Driver Conflict",
     "Set Link received while Host NC driver is operational (DSP0222 Table 48)"},
    {0x0902, "Set Link Media Conflict", "Set Link conflicts with the media type (DSP0222 Table 48)"},
    {0x0903, "Set Link Parameter Conflict",
     "Set Link parameter combination not supported (DSP0222 Table 48)"},
    {0x0904, "Set Link Power Mode Conflict", "Set Link conflicts with current power mode (DSP0222 Table 48)"},
    {0x0905, "Set Link Speed Conflict", "Set Link speed conflict (DSP0222 Table 48)"},
    {0x0906, "Link Command Failed-Hardware Access Error",
     "PHY R/W access failed while executing Set Link (DSP0222 Table 48)"},
    {0x0907, "Set Link SerDes Conflict", "Set Link SerDes conflict (DSP0222 1.2.0 Table 48)"},
    {0x0908, "Set Link FEC Conflict", "Set Link FEC conflict (DSP0222 1.2.0 Table 48)"},
    {0x0909, "Set Link EEE Conflict",
     "Set Link parameters force an unsupported EEE configuration (DSP0222 Table 48)"},
    {0x090A, "Set Link LT Conflict",
     "Set Link parameters force an unsupported link training configuration (DSP0222 Table 48)"},
    {0x090B, "Set Link Parallel Detection Conflict",
     "Set Link parameters force an unsupported parallel detection configuration (DSP0222 Table 48)"},
    {0x0A06, "Link Command Failed/Hardware Access Error",
     "PHY R/W access failed while executing Set Link / Get Link Status (DSP0222 Table 54)"},
    {0x0B07, "VLAN Tag Is Invalid", "VLAN tag of 0x000 is invalid (DSP0222 Table 60)"},
    {0x0E08, "MAC Address Is Zero", "MAC address of all zeros is invalid (DSP0222 Table 71)"},
    {0x1409, "Independent transmit and receive enable/disable control is not supported",
     "Independent TX/RX flow-control enable/disable not supported (DSP0222 Table 85)"},
    {0x4C01, "Abort Transfer", "Transmit Data to NC: transfer aborted (DSP0222 Table 225)"},
    {0x4C02, "Invalid Data Handle", "Transmit Data to NC: invalid data handle (DSP0222 Table 225)"},
    {0x4C03, "Sequence count error", "Transmit Data to NC: sequence count error (DSP0222 Table 225)"},
    {0x4C04, "Insufficient Storage", "Transmit Data to NC: insufficient storage (DSP0222 Table 225)"},
    {0x4D01, "Abort Transfer", "Receive Data from NC: transfer aborted (DSP0222 Table 231)"},
    {0x4D02, "Invalid Handle Value", "Receive Data from NC: invalid handle value (DSP0222 Table 231)"},
    {0x4D03, "Sequence count error", "Receive Data from NC: sequence count error (DSP0222 Table 231)"},
    {0, nullptr, nullptr}};

const char* ncsiReasonText(uint32_t reason, NcsiReading reading, bool longText) {
    // Higher bits are dropped, so 0x10001 is read as reason 0x0001.
    reason &= 0xFFFF;
    // This value sits just below the OEM range and in neither table, so without the test it would
    // give null.
    if (reason == 0x7FFF)
        return "Unknown/Unsupported Command Type";
    if (reason >= 0x8000)
        return "OEM/Vendor Reason";
    // The whole 16-bit value is matched: 0x0902 gives "Set Link Media Conflict", while the
    // unlisted 0x0B01 is not reduced to generic reason 0x01 and ends as null.
    if (const MctpValueName* v = findCode(kNcsiCommandReasons, reason))
        return longText ? v->longName : v->shortName;
    const MctpValueName* v = findCode(kNcsiReasonCodes, reason);
    if (!v)
        return nullptr;
    // Long names are returned before the reading is looked at, so both readings share them.
    if (longText)
        return v->longName;
    if (reading == NcsiReading::Module) {
        if (reason == 0x01)
            return "INTERFACE_INIT_REQUIRED";
        if (reason == 0x02)
            return "PARAMETER_INVALID";
    }
    return v->shortName;
}

const char* ncsiResponseText(uint32_t code, bool longText) {
    code &= 0xFFFF;
    // The OEM text is the same whether or not longText is set.
    if (code >= 0x8000)
        return "OEM/Vendor Response";
    const MctpValueName* v = findCode(kNcsiResponseCodes, code);
    return v ? (longText ? v->longName : v->shortName) : nullptr;
}

// Works from the ranges alone, so a listed type such as 0x70 also gets the general text here.
const char* ncsiAenRangeName(uint32_t type) {
    type &= 0xFF;
    return type >= 0x80 ? "OEM AEN" : type >= 0x70 ? "Transport-specific AEN" : nullptr;
}

const char* ncsiAenTypeName(uint32_t type) {
    // Has to come before the fallback, which masks to 8 bits and would name 0x180 "OEM AEN".
    if (type > 0xFF)
        return nullptr;
    const MctpValueName* v = findCode(kNcsiAenTypes, type);
    // For example, 0x71 gives "Pending PLDM Request", 0x73 falls back to "Transport-specific AEN",
    // and 0x0A gives null.
    return v ? v->shortName : ncsiAenRangeName(type);
}

} // namespace mctp
