/*
 * Supplies the texts for field values inside USB PD data objects. Fields that read the same
 * everywhere are plain arrays indexed by the raw value, with no range check, so the caller must
 * keep the index below the array's size. Fields that some reader words differently are wrapped in
 * ValueNames, whose name() tries the reader's respellings, then the common table, then a fallback
 * text. Cable latency has its own function because one code means different things for active and
 * passive cables.
 */
#include "engine/protocols/usb_pd/UsbPdObjectNames.h"

namespace usb_pd {

const char* const kPdUfpTypes20[8] = {"Undefined", "PDUSB Hub", "PDUSB Peripheral",
                                      "Reserved",  "Reserved",  "Alternate Mode Adapter(AMA)",
                                      "Reserved",  "Reserved"};
// Abbreviations such as "Resrv" are output as they stand, so evening them out would change what
// the reader sees.
const char* const kPdConnectorTypes[4] = {"Resrv", "Resrv", "USB Type-C Receptacle", "USB Type-C Plug"};
const char* const kPdPlugTypes20[4] = {"USB Type A", "USB to Type B", "USB Type C", "Captive"};
// Passive and active cables read the same code differently: 0 is "VCONN not required" here but
// "Reserved" in kPdActiveTermination, and 2 is the reverse case, named only there. The cable kind
// must be known before a table is chosen.
const char* const kPdPassiveTermination[4] = {"VCONN not required", "VCONN required", "Reserved", "Reserved"};
const char* const kPdActiveTermination[4] = {"Reserved", "Reserved",
                                             "One end Active,one end passive,VCONN required",
                                             "Both ends Active,VCONN required"};
// This and kPdYesNo have opposite polarity: a set bit reads "Yes" here and "No" there. Picking the
// wrong one inverts the meaning without any error.
const char* const kPdNoYes[2] = {"No", "Yes"};
const char* const kPdYesNo[2] = {"Yes", "No"};
// Steps of 10 V from 20 V: value 2 is 20 + 2 x 10 = "40V".
const char* const kPdMaxVbus[4] = {"20V", "30V", "40V", "50V"};
const char* const kPdCableSpeeds20[8] = {"USB2.0 only", "USB3.1 Gen1", "USB3.1 Gen1 and Gen2",
                                         "Reserved",    "Reserved",    "Reserved",
                                         "Reserved",    "Reserved"};
// Value 3 is "USB4 Gen3" here but "Reserved" in kPdCableSpeeds20, so the two tables are not
// interchangeable.
const char* const kPdCableSpeeds30[8] = {"USB2.0 only", "USB3.2 Gen1", "USB3.2/USB4 Gen2", "USB4 Gen3",
                                         "Reserved",    "Reserved",    "Reserved",         "Reserved"};
const char* const kPdAmaSpeeds20[8] = {"USB2.0 only",
                                       "USB3.1 Gen1 and USB2.0",
                                       "USB3.1 Gen1,Gen2 and USB2.0",
                                       "USB2.0 billboard only",
                                       "Reserved",
                                       "Reserved",
                                       "Reserved",
                                       "Reserved"};
const char* const kPdAmaSpeeds30[8] = {"USB2.0 only",
                                       "USB3.2 Gen1 and USB2.0",
                                       "USB3.2 Gen1,Gen2 and USB2.0",
                                       "USB2.0 billboard only",
                                       "Reserved",
                                       "Reserved",
                                       "Reserved",
                                       "Reserved"};
// Higher values stand for lower power, and the unit changes from mW to uW at value 5.
const char* const kPdU3Power[8] = {">10mW",     "5-10mW",   "1-5mW", "0.5-1mW",
                                   "0.2-0.5mW", "20-200uW", "<50uW", "Reserved"};
// The trailing space is part of each name in this and the next two tables, so that names written
// one after another stay apart, as in "USB2.0 USB3.2 ".
const char* const kPdDeviceCapabilities[4] = {"USB2.0 ", "USB2.0(Billboard) ", "USB3.2 ", "USB4 "};
const char* const kPdAlternateModes[3] = {"TBT3 ", "USB Type-C 2.0 ", "Not USB Type-C 2.0 "};
// Not a shortened kPdDeviceCapabilities: there is no Billboard entry, so index 1 is "USB3.2 " here
// and "USB2.0(Billboard) " there.
const char* const kPdHostCapabilities[3] = {"USB2.0 ", "USB3.2 ", "USB4 "};
const char* const kPdLoadSteps[4] = {"150mA/us(Def)", "500mA/us", "Reserved", "Reserved"};
const char* const kPdTemperatureStates[4] = {"Not Supported", "Normal", "Warning", "Over temperature"};
const char* const kPdPowerStates[8] = {"Not Supported", "S0", "Modern Standby", "S3", "S4", "S5", "G3",
                                       "Resrv"};
const char* const kPdPowerIndicators[8] = {"Off LED", "On LED", "Blinking LED", "Breathing LED",
                                           "Resrv",   "Resrv",  "Resrv",        "Resrv"};
const char* const kPdApdoTypes[4] = {"SPR Programmable Power Supply", "EPR Adjust Voltage Supply",
                                     "SPR Adjustable Voltage Supply", "Reserved"};
// Entries 1 to 3 are each three adjacent literals joined into one text, with line breaks inside
// but none at the end; a comma between the pieces would split an entry and shift the rest. The
// times fit a 20 ms period: 1 ms at a 5% duty cycle leaves 19 ms at low current, 2 ms at 10%
// leaves 18 ms.
const char* const kPdPeakCurrents[4] = {
    "  Peak current equals IOC (default) or look at extended Source capabilities",
    "   1. Peak current equals 150% IOC for 1ms @ 5% duty cycle (low current equals 97% IOC for 19ms)\n"
    "   2. Peak current equals 125% IOC for 2ms @ 10% duty cycle (low current equals 97% IOC for 18ms)\n"
    "   3. Peak current equals 110% IOC for 10ms @ 50% duty cycle (low current equals 90% IOC for 10ms)",
    "   1. Peak current equals 200% IOC for 1ms @ 5% duty cycle (low current equals 95% IOC for 19ms)\n"
    "   2. Peak current equals 150% IOC for 2ms @ 10% duty cycle (low current equals 94% IOC for 18ms)\n"
    "   3. Peak current equals 125% IOC for 10ms @ 50% duty cycle (low current equals 75% IOC for 10ms)",
    "   1. Peak current equals 200% IOC for 1ms @ 5% duty cycle (low current equals 95% IOC for 19ms)\n"
    "   2. Peak current equals 175% IOC for 2ms @ 10% duty cycle (low current equals 92% IOC for 18ms)\n"
    "   3. Peak current equals 150% IOC for 10ms @ 50% duty cycle (low current equals 50% IOC for 10ms)",
};
// Six entries only, so a failure code of 6 or more must be caught before indexing.
const char* const kPdEprEnterFailures[6] = {
    "Unknown cause",    "Cable not EPR capable",    "Source not Vconn",
    "Source not Vconn", "Unable to enter EPR Mode", "EPR Capable bit not set"};
const char* const kPdChargingStates[4] = {"Battery is Charging", "Battery is Discharging", "Battery is Idle",
                                          "Reserved"};
// Five entries, which is not a power of two: masking the field to three bits is not enough to keep
// the index in range.
const char* const kPdAlertEvents[5] = {"Resrv", "Power state change", "Power button press",
                                       "Power button release", "Controller initiated wake"};
const char* const kPdEnterUsbModes[8] = {"USB2.0",   "USB3.2",   "USB4",     "Reserved",
                                         "Reserved", "Reserved", "Reserved", "Resreved"};
const char* const kPdEnterUsbSpeeds[8] = {"USB2.0 only", "USB3.2 Gen1", "USB3.2 Gen2 and USB4 Gen2",
                                          "USB4 Gen3",   "USB4 Gen4",   "Reserved",
                                          "Reserved",    "Reserved"};
const char* const kPdEnterUsbCableTypes[4] = {"Passive", "Active Re-timer", "Active Re-driver",
                                              "Optically Isolated"};
const char* const kPdEnterUsbCableCurrents[4] = {"VBus Supported", "Reserved", "3A", "5A"};
const char* const kPdVdmCommandTypes[4] = {"REQ", "ACK", "NAK", "BUSY"};

const char* const kPdFixedOrConfigurable[2] = {"Fixed", "Configurable"};

const char* ValueNames::name(uint32_t value, NameReader reader) const {
    // Respellings come first because the common table usually has a text for the same value. With
    // kPdVconnPower, value 7 gives Plugin "Reserved", while Module finds no match and gets the
    // table's "Resrv". The first match wins, so a second entry for the same reader and value would
    // have no effect.
    for (uint32_t i = 0; i < respellingCount; ++i)
        if (respellings[i].reader == reader && respellings[i].value == value)
            return respellings[i].text;
    // Values past the table get the fallback instead of an out-of-range read.
    return value < count ? names[value] : beyond;
}

namespace {
// Indexed by latency code. Entry 8 is the passive cable's text; cableLatencyName replaces it for
// active cables and gives out entries 9 and 10 for those only.
const char* const kPdCableLatencies[11] = {"Reserved",           "<10ns (~1m)",        "10ns to 20ns (~2m)",
                                           "20ns to 30ns (~3m)", "30ns to 40ns (~4m)", "40ns to 50ns (~5m)",
                                           "50ns to 60ns (~6m)", "60ns to 70ns (~7m)", "70ns (>~7m)",
                                           "2000ns (~200m)",     "3000ns (~300m)"};
const char* const kPdUfpTypes30Names[8] = {"Not a UFP",
                                           "PDUSB Hub",
                                           "PDUSB Peripheral",
                                           "PSD",
                                           "Reserved",
                                           "Alternate Mode Adapter(AMA)",
                                           "Vconn-Powered USB Device(VPD)",
                                           "Reserved"};
// These change the meaning, not just the wording: the plug-in shows 5 and 6 as reserved where the
// other readers get a product type.
const ValueRespelling kPdUfpTypes30Respellings[] = {{NameReader::Plugin, 5, "Reserved"},
                                                    {NameReader::Plugin, 6, "Reserved"}};
const char* const kPdCablePlugTypesNames[8] = {
    "Not a Cable Plug/VPD", "Reserved", "Reserved", "Passive Cable",
    "Active Cable",         "Reserved", "Reserved", "Reserved"};
// For value 6 the plug-in names a device where the table says "Reserved", the reverse of
// kPdUfpTypes30Respellings.
const ValueRespelling kPdCablePlugTypesRespellings[] = {
    {NameReader::Plugin, 0, "Not a Cable Plug"}, {NameReader::Plugin, 6, "Vconn-Powered USB Device(VPD)"}};
const char* const kPdPlugTypes30Names[4] = {"Reserv", "Reserv", "USB Type-C", "Captive"};
const ValueRespelling kPdPlugTypes30Respellings[] = {{NameReader::Plugin, 0, "Reserved"},
                                                     {NameReader::Plugin, 1, "Reserved"},
                                                     {NameReader::Plugin, 2, "USB Type C"}};
const char* const kPdVconnPowerNames[8] = {"1W", "1.5W", "2W", "3W", "4W", "5W", "6W", "Resrv"};
const ValueRespelling kPdVconnPowerRespellings[] = {{NameReader::Plugin, 7, "Reserved"}};
const char* const kPdFastRoleSwapNames[4] = {"Fast Swap not supported", "Default USB Power", "1.5A @ 5V",
                                             "3.0A @ 5V"};
const ValueRespelling kPdFastRoleSwapRespellings[] = {{NameReader::Plugin, 0, "Not supported"}};
// The ';' belongs to the text and separates events written in a row. The last entry has none in
// the table, but the plug-in's respelling adds it.
const char* const kPdAlertBitsNames[6] = {
    "Battery Status Change;",     "OCP event;", "OTP event;", "Operating Condition Change;",
    "Source Input Change Event;", "OVP event"};
const ValueRespelling kPdAlertBitsRespellings[] = {{NameReader::Plugin, 5, "OVP event;"}};
const char* const kPdEprModeActionsNames[6] = {"Resrv",           "Enter",        "Enter Ack",
                                               "Enter Succeeded", "Enter Failed", "Exit"};
const char* const kPdVdmVersionsNames[4] = {"1.0", "2.0", "Reserved", "Reserved"};
const ValueRespelling kPdVdmVersionsRespellings[] = {{NameReader::Plugin, 3, "Resreved"}};

} // namespace

// Each initializer gives the table, its length, the respellings, their number and the fallback.
// Both counts are written by hand: after adding an entry, raise the count too, or name() won't
// find it. A count that is too high makes name() read past the array.
const ValueNames kPdUfpTypes30 = {kPdUfpTypes30Names, 8, kPdUfpTypes30Respellings, 2, ""};
const ValueNames kPdCablePlugTypes = {kPdCablePlugTypesNames, 8, kPdCablePlugTypesRespellings, 2, ""};
const ValueNames kPdPlugTypes30 = {kPdPlugTypes30Names, 4, kPdPlugTypes30Respellings, 3, ""};
const ValueNames kPdVconnPower = {kPdVconnPowerNames, 8, kPdVconnPowerRespellings, 1, ""};
const ValueNames kPdFastRoleSwap = {kPdFastRoleSwapNames, 4, kPdFastRoleSwapRespellings, 1, ""};
const ValueNames kPdAlertBits = {kPdAlertBitsNames, 6, kPdAlertBitsRespellings, 1, ""};
// No reader respells these, and with a count of 0 the null pointer is never followed. Actions from
// 6 up read "Resrv", the same text as action 0.
const ValueNames kPdEprModeActions = {kPdEprModeActionsNames, 6, nullptr, 0, "Resrv"};
const ValueNames kPdVdmVersions = {kPdVdmVersionsNames, 4, kPdVdmVersionsRespellings, 1, ""};

// Codes 1 to 7 read the same for both cable kinds, while 8 to 10 depend on whether the cable is
// active. Code 9, for example, is "2000ns (~200m)" when active and "Reserved" when passive.
const char* cableLatencyName(uint32_t code, bool active) {
    if (code >= 1 && code <= 7)
        return kPdCableLatencies[code];
    // The one code with a valid but different text for each kind: a fixed 1000 ns for active
    // cables, an open-ended 70 ns for passive ones.
    if (code == 8)
        return active ? "1000ns (~100m)" : kPdCableLatencies[8];
    if (active && (code == 9 || code == 10))
        return kPdCableLatencies[code];
    // Reached by code 0, by codes past 10, and by 9 and 10 on a passive cable, so any code is
    // accepted without a check by the caller.
    return "Reserved";
}

} // namespace usb_pd
