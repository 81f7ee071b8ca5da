// USB PD's value names of data objects, VDOs and extended messages as the
// plug-in and the PA module each had them in a table of their own, against
// the one table both read now: every entry, letter for letter.
#include "engine/protocols/usb_pd/UsbPdObjectNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// From here to the VDM command types the tables come in pairs, the module's and the plug-in's,
// with the same text in both. Each copy is compared with the shared table by itself, so a failure
// tells which reader's text no longer matches. In this table the adapter type at 5 stands between
// reserved values, so the reserved entries cannot be dropped without shifting it.
const char* const kOldModuleUfpTypes20[8] = {"Undefined", "PDUSB Hub", "PDUSB Peripheral",
                                             "Reserved",  "Reserved",  "Alternate Mode Adapter(AMA)",
                                             "Reserved",  "Reserved"};
const char* const kOldPluginUfpTypes20[8] = {"Undefined", "PDUSB Hub", "PDUSB Peripheral",
                                             "Reserved",  "Reserved",  "Alternate Mode Adapter(AMA)",
                                             "Reserved",  "Reserved"};
// "Resrv" and "Reserved" are different texts in this comparison, and the tables use both. Here it
// is the short form.
const char* const kOldModuleConnectorTypes[4] = {"Resrv", "Resrv", "USB Type-C Receptacle",
                                                 "USB Type-C Plug"};
const char* const kOldPluginConnectorTypes[4] = {"Resrv", "Resrv", "USB Type-C Receptacle",
                                                 "USB Type-C Plug"};
const char* const kOldModulePlugTypes20[4] = {"USB Type A", "USB to Type B", "USB Type C", "Captive"};
const char* const kOldPluginPlugTypes20[4] = {"USB Type A", "USB to Type B", "USB Type C", "Captive"};
// Passive and active cables read the same four values differently: here 0 and 1 have a meaning and
// 2 and 3 are reserved, in the active table it is the other way round. One table could not serve
// both.
const char* const kOldModulePassiveTermination[4] = {"VCONN not required", "VCONN required", "Reserved",
                                                     "Reserved"};
const char* const kOldPluginPassiveTermination[4] = {"VCONN not required", "VCONN required", "Reserved",
                                                     "Reserved"};
const char* const kOldModuleActiveTermination[4] = {"Reserved", "Reserved",
                                                    "One end Active,one end passive,VCONN required",
                                                    "Both ends Active,VCONN required"};
const char* const kOldPluginActiveTermination[4] = {"Reserved", "Reserved",
                                                    "One end Active,one end passive,VCONN required",
                                                    "Both ends Active,VCONN required"};
const char* const kOldModuleNoYes[2] = {"No", "Yes"};
const char* const kOldPluginNoYes[2] = {"No", "Yes"};
// The reverse of the table before: value 1 is "Yes" there and "No" here. Taking the wrong one of
// the pair would invert the answer while still showing a plausible word.
const char* const kOldModuleYesNo[2] = {"Yes", "No"};
const char* const kOldPluginYesNo[2] = {"Yes", "No"};
const char* const kOldModuleMaxVbus[4] = {"20V", "30V", "40V", "50V"};
const char* const kOldPluginMaxVbus[4] = {"20V", "30V", "40V", "50V"};
// The two cable speed lists differ by more than the USB3.1 and USB3.2 wording: value 3 is reserved
// here and "USB4 Gen3" in the 30 list, so the choice of table decides whether that value has a
// name at all.
const char* const kOldModuleCableSpeeds20[8] = {"USB2.0 only", "USB3.1 Gen1", "USB3.1 Gen1 and Gen2",
                                                "Reserved",    "Reserved",    "Reserved",
                                                "Reserved",    "Reserved"};
const char* const kOldPluginCableSpeeds20[8] = {"USB2.0 only", "USB3.1 Gen1", "USB3.1 Gen1 and Gen2",
                                                "Reserved",    "Reserved",    "Reserved",
                                                "Reserved",    "Reserved"};
const char* const kOldModuleCableSpeeds30[8] = {"USB2.0 only", "USB3.2 Gen1", "USB3.2/USB4 Gen2", "USB4 Gen3",
                                                "Reserved",    "Reserved",    "Reserved",         "Reserved"};
const char* const kOldPluginCableSpeeds30[8] = {"USB2.0 only", "USB3.2 Gen1", "USB3.2/USB4 Gen2", "USB4 Gen3",
                                                "Reserved",    "Reserved",    "Reserved",         "Reserved"};
// Value 3 is a billboard-only device in this list, while in the cable speeds it is reserved or
// USB4, so the same number needs a table of its own here.
const char* const kOldModuleAmaSpeeds20[8] = {"USB2.0 only",
                                              "USB3.1 Gen1 and USB2.0",
                                              "USB3.1 Gen1,Gen2 and USB2.0",
                                              "USB2.0 billboard only",
                                              "Reserved",
                                              "Reserved",
                                              "Reserved",
                                              "Reserved"};
const char* const kOldPluginAmaSpeeds20[8] = {"USB2.0 only",
                                              "USB3.1 Gen1 and USB2.0",
                                              "USB3.1 Gen1,Gen2 and USB2.0",
                                              "USB2.0 billboard only",
                                              "Reserved",
                                              "Reserved",
                                              "Reserved",
                                              "Reserved"};
const char* const kOldModuleAmaSpeeds30[8] = {"USB2.0 only",
                                              "USB3.2 Gen1 and USB2.0",
                                              "USB3.2 Gen1,Gen2 and USB2.0",
                                              "USB2.0 billboard only",
                                              "Reserved",
                                              "Reserved",
                                              "Reserved",
                                              "Reserved"};
const char* const kOldPluginAmaSpeeds30[8] = {"USB2.0 only",
                                              "USB3.2 Gen1 and USB2.0",
                                              "USB3.2 Gen1,Gen2 and USB2.0",
                                              "USB2.0 billboard only",
                                              "Reserved",
                                              "Reserved",
                                              "Reserved",
                                              "Reserved"};
// The ranges go down as the value goes up, and the unit changes from mW to uW at entry 5. The
// steps are uneven, so the text has to come from a table and not from arithmetic.
const char* const kOldModuleU3Power[8] = {">10mW",     "5-10mW",   "1-5mW", "0.5-1mW",
                                          "0.2-0.5mW", "20-200uW", "<50uW", "Reserved"};
const char* const kOldPluginU3Power[8] = {">10mW",     "5-10mW",   "1-5mW", "0.5-1mW",
                                          "0.2-0.5mW", "20-200uW", "<50uW", "Reserved"};
// Each text ends in a space, as do the alternate mode and host capability texts below. The
// comparison counts that space, so a trimmed entry in the shared table fails.
const char* const kOldModuleDeviceCapabilities[4] = {"USB2.0 ", "USB2.0(Billboard) ", "USB3.2 ", "USB4 "};
const char* const kOldPluginDeviceCapabilities[4] = {"USB2.0 ", "USB2.0(Billboard) ", "USB3.2 ", "USB4 "};
const char* const kOldModuleAlternateModes[3] = {"TBT3 ", "USB Type-C 2.0 ", "Not USB Type-C 2.0 "};
const char* const kOldPluginAlternateModes[3] = {"TBT3 ", "USB Type-C 2.0 ", "Not USB Type-C 2.0 "};
// Three entries against the four device capabilities: the billboard entry is absent, so from entry
// 1 on the same index names another capability.
const char* const kOldModuleHostCapabilities[3] = {"USB2.0 ", "USB3.2 ", "USB4 "};
const char* const kOldPluginHostCapabilities[3] = {"USB2.0 ", "USB3.2 ", "USB4 "};
const char* const kOldModuleLoadSteps[4] = {"150mA/us(Def)", "500mA/us", "Reserved", "Reserved"};
const char* const kOldPluginLoadSteps[4] = {"150mA/us(Def)", "500mA/us", "Reserved", "Reserved"};
const char* const kOldModuleTemperatureStates[4] = {"Not Supported", "Normal", "Warning", "Over temperature"};
const char* const kOldPluginTemperatureStates[4] = {"Not Supported", "Normal", "Warning", "Over temperature"};
const char* const kOldModulePowerStates[8] = {"Not Supported", "S0", "Modern Standby", "S3", "S4", "S5", "G3",
                                              "Resrv"};
const char* const kOldPluginPowerStates[8] = {"Not Supported", "S0", "Modern Standby", "S3", "S4", "S5", "G3",
                                              "Resrv"};
const char* const kOldModulePowerIndicators[8] = {"Off LED", "On LED", "Blinking LED", "Breathing LED",
                                                  "Resrv",   "Resrv",  "Resrv",        "Resrv"};
const char* const kOldPluginPowerIndicators[8] = {"Off LED", "On LED", "Blinking LED", "Breathing LED",
                                                  "Resrv",   "Resrv",  "Resrv",        "Resrv"};
const char* const kOldModuleApdoTypes[4] = {"SPR Programmable Power Supply", "EPR Adjust Voltage Supply",
                                            "SPR Adjustable Voltage Supply", "Reserved"};
const char* const kOldPluginApdoTypes[4] = {"SPR Programmable Power Supply", "EPR Adjust Voltage Supply",
                                            "SPR Adjustable Voltage Supply", "Reserved"};
// Ten string literals make four entries: neighbouring literals with no comma between them join
// into one. Entries 1 to 3 each hold three lines parted by a newline, with none after the last. A
// lost comma between entries would merge two of them and leave the last pointer null. The leading
// spaces, two in entry 0 and three on the numbered lines, are compared too.
const char* const kOldModulePeakCurrents[4] = {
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
const char* const kOldPluginPeakCurrents[4] = {
    "  Peak current equals IOC (default) or look at extended Source capabilities",
    "   1. Peak current equals 150% IOC for 1ms @ 5% duty cycle (low current equals 97% IOC for 19ms)\n"
    "   2. Peak current equals 125% IOC for 2ms @ 10% duty cycle (low current equals 97% IOC for 18ms)\n"
    "   3. Peak current equals 110% IOC for 10ms @ 50% duty cycle (low current equals 90% IOC for 10ms)",
    "   1. Peak current equals 200% IOC for 1ms @ 5% duty cycle (low current equals 95% IOC for 19ms)\n"
    "   2. Peak current equals 150% IOC for 2ms @ 10% duty cycle (low current equals 94% IOC for 18ms)\n"
    "   3. Peak current equals 125% IOC for 10ms @ 50% duty cycle (low current equals 75% IOC for 10ms)",
    "   1. Peak current equals 200% IOC for 1ms @ 5% duty cycle (low current equals 95% IOC for 19ms)\n"
    "   2. Peak current equals 175% IOC for 2ms @ 10% duty cycle (low current equals 92% IOC for 18ms)\n"
    "   3. Peak current equals 150% IOC for 10ms @ 50% duty cycle (low current equals 50% IOC for 10ms)"};
// Six names, not a full power of two: value 6 has no entry, and the row in kOldValueNames must
// keep its count at 6.
const char* const kOldModuleEprEnterFailures[6] = {
    "Unknown cause",    "Cable not EPR capable",    "Source not Vconn",
    "Source not Vconn", "Unable to enter EPR Mode", "EPR Capable bit not set"};
const char* const kOldPluginEprEnterFailures[6] = {
    "Unknown cause",    "Cable not EPR capable",    "Source not Vconn",
    "Source not Vconn", "Unable to enter EPR Mode", "EPR Capable bit not set"};
const char* const kOldModuleChargingStates[4] = {"Battery is Charging", "Battery is Discharging",
                                                 "Battery is Idle", "Reserved"};
const char* const kOldPluginChargingStates[4] = {"Battery is Charging", "Battery is Discharging",
                                                 "Battery is Idle", "Reserved"};
const char* const kOldModuleAlertEvents[5] = {"Resrv", "Power state change", "Power button press",
                                              "Power button release", "Controller initiated wake"};
const char* const kOldPluginAlertEvents[5] = {"Resrv", "Power state change", "Power button press",
                                              "Power button release", "Controller initiated wake"};
const char* const kOldModuleEnterUsbModes[8] = {"USB2.0",   "USB3.2",   "USB4",     "Reserved",
                                                "Reserved", "Reserved", "Reserved", "Resreved"};
const char* const kOldPluginEnterUsbModes[8] = {"USB2.0",   "USB3.2",   "USB4",     "Reserved",
                                                "Reserved", "Reserved", "Reserved", "Resreved"};
// Close to the cable speeds of the 30 list but not the same: entry 2 is worded "USB3.2 Gen2 and
// USB4 Gen2", and entry 4 is "USB4 Gen4" where that list has a reserved value.
const char* const kOldModuleEnterUsbSpeeds[8] = {"USB2.0 only", "USB3.2 Gen1", "USB3.2 Gen2 and USB4 Gen2",
                                                 "USB4 Gen3",   "USB4 Gen4",   "Reserved",
                                                 "Reserved",    "Reserved"};
const char* const kOldPluginEnterUsbSpeeds[8] = {"USB2.0 only", "USB3.2 Gen1", "USB3.2 Gen2 and USB4 Gen2",
                                                 "USB4 Gen3",   "USB4 Gen4",   "Reserved",
                                                 "Reserved",    "Reserved"};
const char* const kOldModuleEnterUsbCableTypes[4] = {"Passive", "Active Re-timer", "Active Re-driver",
                                                     "Optically Isolated"};
const char* const kOldPluginEnterUsbCableTypes[4] = {"Passive", "Active Re-timer", "Active Re-driver",
                                                     "Optically Isolated"};
const char* const kOldModuleEnterUsbCableCurrents[4] = {"VBus Supported", "Reserved", "3A", "5A"};
const char* const kOldPluginEnterUsbCableCurrents[4] = {"VBus Supported", "Reserved", "3A", "5A"};
const char* const kOldModuleVdmCommandTypes[4] = {"REQ", "ACK", "NAK", "BUSY"};
const char* const kOldPluginVdmCommandTypes[4] = {"REQ", "ACK", "NAK", "BUSY"};

// One shared table with the two old copies it has to equal. The arrays decay to pointers here and
// lose their length, so the count has to go along.
struct OldValueNames {
    const char* name;
    const char* const* shared;
    const char* const* module;
    const char* const* plugin;
    // Entries to compare. It has to equal the length of the three arrays: a larger number reads
    // past an end, and a smaller one leaves the last entries unchecked without any failure.
    int count;
};
// The counts are written by hand from the array sizes above. A table without a row here is not
// compared, so a new shared table needs both old copies and a row. Tables on which the readers
// disagree cannot stand here, since each entry is held against both copies; they go into
// kOldSpelledNames.
const OldValueNames kOldValueNames[] = {
    {"kPdUfpTypes20", usb_pd::kPdUfpTypes20, kOldModuleUfpTypes20, kOldPluginUfpTypes20, 8},
    {"kPdConnectorTypes", usb_pd::kPdConnectorTypes, kOldModuleConnectorTypes, kOldPluginConnectorTypes, 4},
    {"kPdPlugTypes20", usb_pd::kPdPlugTypes20, kOldModulePlugTypes20, kOldPluginPlugTypes20, 4},
    {"kPdPassiveTermination", usb_pd::kPdPassiveTermination, kOldModulePassiveTermination,
     kOldPluginPassiveTermination, 4},
    {"kPdActiveTermination", usb_pd::kPdActiveTermination, kOldModuleActiveTermination,
     kOldPluginActiveTermination, 4},
    {"kPdNoYes", usb_pd::kPdNoYes, kOldModuleNoYes, kOldPluginNoYes, 2},
    {"kPdYesNo", usb_pd::kPdYesNo, kOldModuleYesNo, kOldPluginYesNo, 2},
    {"kPdMaxVbus", usb_pd::kPdMaxVbus, kOldModuleMaxVbus, kOldPluginMaxVbus, 4},
    {"kPdCableSpeeds20", usb_pd::kPdCableSpeeds20, kOldModuleCableSpeeds20, kOldPluginCableSpeeds20, 8},
    {"kPdCableSpeeds30", usb_pd::kPdCableSpeeds30, kOldModuleCableSpeeds30, kOldPluginCableSpeeds30, 8},
    {"kPdAmaSpeeds20", usb_pd::kPdAmaSpeeds20, kOldModuleAmaSpeeds20, kOldPluginAmaSpeeds20, 8},
    {"kPdAmaSpeeds30", usb_pd::kPdAmaSpeeds30, kOldModuleAmaSpeeds30, kOldPluginAmaSpeeds30, 8},
    {"kPdU3Power", usb_pd::kPdU3Power, kOldModuleU3Power, kOldPluginU3Power, 8},
    {"kPdDeviceCapabilities", usb_pd::kPdDeviceCapabilities, kOldModuleDeviceCapabilities,
     kOldPluginDeviceCapabilities, 4},
    {"kPdAlternateModes", usb_pd::kPdAlternateModes, kOldModuleAlternateModes, kOldPluginAlternateModes, 3},
    {"kPdHostCapabilities", usb_pd::kPdHostCapabilities, kOldModuleHostCapabilities,
     kOldPluginHostCapabilities, 3},
    {"kPdLoadSteps", usb_pd::kPdLoadSteps, kOldModuleLoadSteps, kOldPluginLoadSteps, 4},
    {"kPdTemperatureStates", usb_pd::kPdTemperatureStates, kOldModuleTemperatureStates,
     kOldPluginTemperatureStates, 4},
    {"kPdPowerStates", usb_pd::kPdPowerStates, kOldModulePowerStates, kOldPluginPowerStates, 8},
    {"kPdPowerIndicators", usb_pd::kPdPowerIndicators, kOldModulePowerIndicators, kOldPluginPowerIndicators,
     8},
    {"kPdApdoTypes", usb_pd::kPdApdoTypes, kOldModuleApdoTypes, kOldPluginApdoTypes, 4},
    {"kPdPeakCurrents", usb_pd::kPdPeakCurrents, kOldModulePeakCurrents, kOldPluginPeakCurrents, 4},
    {"kPdEprEnterFailures", usb_pd::kPdEprEnterFailures, kOldModuleEprEnterFailures,
     kOldPluginEprEnterFailures, 6},
    {"kPdChargingStates", usb_pd::kPdChargingStates, kOldModuleChargingStates, kOldPluginChargingStates, 4},
    {"kPdAlertEvents", usb_pd::kPdAlertEvents, kOldModuleAlertEvents, kOldPluginAlertEvents, 5},
    {"kPdEnterUsbModes", usb_pd::kPdEnterUsbModes, kOldModuleEnterUsbModes, kOldPluginEnterUsbModes, 8},
    {"kPdEnterUsbSpeeds", usb_pd::kPdEnterUsbSpeeds, kOldModuleEnterUsbSpeeds, kOldPluginEnterUsbSpeeds, 8},
    {"kPdEnterUsbCableTypes", usb_pd::kPdEnterUsbCableTypes, kOldModuleEnterUsbCableTypes,
     kOldPluginEnterUsbCableTypes, 4},
    {"kPdEnterUsbCableCurrents", usb_pd::kPdEnterUsbCableCurrents, kOldModuleEnterUsbCableCurrents,
     kOldPluginEnterUsbCableCurrents, 4},
    {"kPdVdmCommandTypes", usb_pd::kPdVdmCommandTypes, kOldModuleVdmCommandTypes, kOldPluginVdmCommandTypes,
     4},
};

// Tables the two spelled apart, read through each reader's spelling.
const char* const kOldModuleUfpTypes30[8] = {"Not a UFP",
                                             "PDUSB Hub",
                                             "PDUSB Peripheral",
                                             "PSD",
                                             "Reserved",
                                             "Alternate Mode Adapter(AMA)",
                                             "Vconn-Powered USB Device(VPD)",
                                             "Reserved"};
// Values 5 and 6 are reserved for the plug-in, while the module names the adapter and the VPD
// there.
const char* const kOldPluginUfpTypes30[8] = {"Not a UFP", "PDUSB Hub", "PDUSB Peripheral", "PSD",
                                             "Reserved",  "Reserved",  "Reserved",         "Reserved"};
const char* const kOldModuleCablePlugTypes[8] = {
    "Not a Cable Plug/VPD", "Reserved", "Reserved", "Passive Cable",
    "Active Cable",         "Reserved", "Reserved", "Reserved"};
// Differs from the module's list at 0 and at 6. The plug-in names the VPD at 6 of this table, the
// module at 6 of its UFP types, so the reader decides in which of the two fields a 6 has that
// name.
const char* const kOldPluginCablePlugTypes[8] = {"Not a Cable Plug",
                                                 "Reserved",
                                                 "Reserved",
                                                 "Passive Cable",
                                                 "Active Cable",
                                                 "Reserved",
                                                 "Vconn-Powered USB Device(VPD)",
                                                 "Reserved"};
const char* const kOldModulePlugTypes30[4] = {"Reserv", "Reserv", "USB Type-C", "Captive"};
// Just "Captive" is common to both lists: the module shortens the reserved entries to "Reserv" and
// writes the third with a hyphen.
const char* const kOldPluginPlugTypes30[4] = {"Reserved", "Reserved", "USB Type C", "Captive"};
const char* const kOldModuleVconnPower[8] = {"1W", "1.5W", "2W", "3W", "4W", "5W", "6W", "Resrv"};
const char* const kOldPluginVconnPower[8] = {"1W", "1.5W", "2W", "3W", "4W", "5W", "6W", "Reserved"};
const char* const kOldModuleFastRoleSwap[4] = {"Fast Swap not supported", "Default USB Power", "1.5A @ 5V",
                                               "3.0A @ 5V"};
const char* const kOldPluginFastRoleSwap[4] = {"Not supported", "Default USB Power", "1.5A @ 5V",
                                               "3.0A @ 5V"};
const char* const kOldModuleAlertBits[6] = {
    "Battery Status Change;",     "OCP event;", "OTP event;", "Operating Condition Change;",
    "Source Input Change Event;", "OVP event"};
// The two lists part at the last entry alone, by its closing semicolon. The shared table must keep
// that one character per reader.
const char* const kOldPluginAlertBits[6] = {
    "Battery Status Change;",     "OCP event;", "OTP event;", "Operating Condition Change;",
    "Source Input Change Event;", "OVP event;"};
const char* const kOldModuleEprModeActions[8] = {"Resrv",        "Enter", "Enter Ack", "Enter Succeeded",
                                                 "Enter Failed", "Exit",  "Resrv",     "Resrv"};
// Stops at "Exit", two entries short of the module's list. This is the case for which a row below
// needs two counts.
const char* const kOldPluginEprModeActions[6] = {"Resrv",           "Enter",        "Enter Ack",
                                                 "Enter Succeeded", "Enter Failed", "Exit"};
const char* const kOldModuleVdmVersions[4] = {"1.0", "2.0", "Reserved", "Reserved"};
const char* const kOldPluginVdmVersions[4] = {"1.0", "2.0", "Reserved", "Resreved"};

// Like OldValueNames, but the shared side is an object asked for a name by value and reader, so
// one table can answer the two readers with different words.
struct OldSpelledNames {
    const char* name;
    const usb_pd::ValueNames* shared;
    const char* const* module;
    uint32_t moduleCount;
    const char* const* plugin;
    uint32_t pluginCount;
};
// In the row for kPdEprModeActions the counts are 8 and 6; with 8 for both, the plug-in loop would
// read two pointers past its array. In the other rows they are equal.
const OldSpelledNames kOldSpelledNames[] = {
    {"kPdUfpTypes30", &usb_pd::kPdUfpTypes30, kOldModuleUfpTypes30, 8, kOldPluginUfpTypes30, 8},
    {"kPdCablePlugTypes", &usb_pd::kPdCablePlugTypes, kOldModuleCablePlugTypes, 8, kOldPluginCablePlugTypes,
     8},
    {"kPdPlugTypes30", &usb_pd::kPdPlugTypes30, kOldModulePlugTypes30, 4, kOldPluginPlugTypes30, 4},
    {"kPdVconnPower", &usb_pd::kPdVconnPower, kOldModuleVconnPower, 8, kOldPluginVconnPower, 8},
    {"kPdFastRoleSwap", &usb_pd::kPdFastRoleSwap, kOldModuleFastRoleSwap, 4, kOldPluginFastRoleSwap, 4},
    {"kPdAlertBits", &usb_pd::kPdAlertBits, kOldModuleAlertBits, 6, kOldPluginAlertBits, 6},
    {"kPdEprModeActions", &usb_pd::kPdEprModeActions, kOldModuleEprModeActions, 8, kOldPluginEprModeActions,
     6},
    {"kPdVdmVersions", &usb_pd::kPdVdmVersions, kOldModuleVdmVersions, 4, kOldPluginVdmVersions, 4},
};

// The cable latency as each side had it.
const char* const kOldModuleLatency[16] = {
    "Reserved",           "<10ns (~1m)",        "10ns to 20ns (~2m)", "20ns to 30ns (~3m)",
    "30ns to 40ns (~4m)", "40ns to 50ns (~5m)", "50ns to 60ns (~6m)", "60ns to 70ns (~7m)",
    "70ns (>~7m)",        "Reserved",           "Reserved",           "Reserved",
    "Reserved",           "Reserved",           "Reserved",           "Reserved"};
// Passive cables read the table directly, so code must stay within 0 to 15. For active cables the
// table is read for 0 to 7 alone. Code 8 shows the difference: "70ns (>~7m)" when passive, "1000ns
// (~100m)" when active.
const char* oldModuleLatency(uint32_t code, bool active) {
    static const char* const kLong[3] = {"1000ns (~100m)", "2000ns (~200m)", "3000ns (~300m)"};
    if (!active)
        return kOldModuleLatency[code];
    // Codes 8, 9 and 10 map to entries 0, 1 and 2 of kLong: code 9 gives 9 - 8 = 1, "2000ns
    // (~200m)".
    if (code >= 8 && code <= 10)
        return kLong[code - 8];
    return code <= 7 ? kOldModuleLatency[code] : "Reserved";
}
// Not a plain list by value: entry 8 is the passive text, while 9 and 10 hold texts for active
// cables. The active text for 8 is not in the table and is written in the function. So the array
// is not to be indexed without the checks in oldPluginLatency.
const char* const kOldPluginLatencies[11] = {"Reserved",           "<10ns (~1m)",        "10ns to 20ns (~2m)",
                                             "20ns to 30ns (~3m)", "30ns to 40ns (~4m)", "40ns to 50ns (~5m)",
                                             "50ns to 60ns (~6m)", "60ns to 70ns (~7m)", "70ns (>~7m)",
                                             "2000ns (~200m)",     "3000ns (~300m)"};
// Reaches the module's answers by another route: the checks pick the values that have a name and
// the rest falls to the end. Value 9 gives "2000ns (~200m)" when active and "Reserved" when
// passive, as in the module.
const char* oldPluginLatency(uint32_t v, bool active) {
    if (v >= 1 && v <= 7)
        return kOldPluginLatencies[v];
    // The single value with a name for both kinds of cable and a different one for each.
    if (v == 8)
        return active ? "1000ns (~100m)" : kOldPluginLatencies[8];
    // Without the check of active, a passive cable would get the long delays for 9 and 10 instead
    // of "Reserved".
    if (active && (v == 9 || v == 10))
        return kOldPluginLatencies[v];
    // Taken for 0, for 9 and 10 on a passive cable and for 11 upwards, so this function has an
    // answer for any value.
    return "Reserved";
}
const char* const kOldModuleDirection[2] = {"Fixed", "Configurable"};
// Takes any non-zero value as configurable, whereas the module's array has entries for 0 and 1
// alone. The test compares both at these two values.
const char* oldPluginDirection(uint32_t v) {
    return v ? "Configurable" : "Fixed";
}

} // namespace

TEST(UsbPdObjectNames, EveryEntryAsBothOldTables) {
    for (const OldValueNames& t : kOldValueNames)
        for (int v = 0; v < t.count; ++v) {
            // The trace lives for one pass of the loop and puts, say, "kPdMaxVbus[2]" beside a
            // failure. The texts alone would not tell the place, since "Reserved" occurs in many
            // tables.
            SCOPED_TRACE(testing::Message() << t.name << "[" << v << "]");
            EXPECT_EQ(std::string(t.module[v]), t.shared[v]);
            // Since both copies are held against the same shared entry, a pass also shows that
            // they equal each other.
            EXPECT_EQ(std::string(t.plugin[v]), t.shared[v]);
        }
}

TEST(UsbPdObjectNames, EachReaderAsItsOldTable) {
    for (const OldSpelledNames& t : kOldSpelledNames) {
        // Each reader has its own loop up to its own count. At value 6 of kPdEprModeActions, for
        // instance, the module's array still has an entry and the plug-in's does not.
        for (uint32_t v = 0; v < t.moduleCount; ++v) {
            SCOPED_TRACE(testing::Message() << t.name << " module [" << v << "]");
            EXPECT_EQ(std::string(t.module[v]), t.shared->name(v, usb_pd::NameReader::Module));
        }
        for (uint32_t v = 0; v < t.pluginCount; ++v) {
            SCOPED_TRACE(testing::Message() << t.name << " plug-in [" << v << "]");
            EXPECT_EQ(std::string(t.plugin[v]), t.shared->name(v, usb_pd::NameReader::Plugin));
        }
    }
    // Past a table: what the readers wrote there themselves.
    EXPECT_STREQ("Resrv", usb_pd::kPdEprModeActions.name(200, usb_pd::NameReader::Module));
    // The plug-in's array ends at 5, so the loop above does not reach this value for it; the
    // answer "Resrv" is fixed here instead. The module expects the same text at its own entry 6.
    EXPECT_STREQ("Resrv", usb_pd::kPdEprModeActions.name(6, usb_pd::NameReader::Plugin));
    // 4 is the first value past the four versions. A null answer would fail here, as EXPECT_STREQ
    // does not take null as equal to a literal.
    EXPECT_STREQ("", usb_pd::kPdVdmVersions.name(4, usb_pd::NameReader::Plugin));
}

TEST(UsbPdObjectNames, LatencyAndDirectionAsBothOldRules) {
    // Sixteen codes, each passive and active, give 32 pairs. 15 is also the highest code the
    // passive branch of oldModuleLatency can index.
    for (uint32_t code = 0; code < 16; ++code)
        for (const bool active : {false, true}) {
            SCOPED_TRACE(testing::Message() << code << (active ? " active" : " passive"));
            EXPECT_EQ(std::string(oldModuleLatency(code, active)), usb_pd::cableLatencyName(code, active));
            // Both old rules are put to the same call, so the shared function must settle 8, 9 and
            // 10 by the active flag as they do.
            EXPECT_EQ(std::string(oldPluginLatency(code, active)), usb_pd::cableLatencyName(code, active));
        }
    for (uint32_t v = 0; v < 2; ++v) {
        EXPECT_EQ(std::string(kOldModuleDirection[v]), usb_pd::kPdFixedOrConfigurable[v]);
        EXPECT_EQ(std::string(oldPluginDirection(v)), usb_pd::kPdFixedOrConfigurable[v]);
    }
}
