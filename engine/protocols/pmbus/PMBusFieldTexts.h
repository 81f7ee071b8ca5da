#pragma once
// The meanings of the bit fields of the PMBus set-up registers, indexed by the
// field's value (each array's name says its register and field); shared by the
// PA PMBus module and the PMBus decoder plug-in: plain C++, no Qt. Where the
// plug-in spells a name its own way, its copy is the module's list with the
// respellings declared beside it.
#include "engine/protocols/pmbus/PMBusRespelling.h"

// OPERATION b[7], b[6], b[5:4], b[1].
constexpr const char* kPMBusOperationOnOff[2] = {"Output OFF", "Output ON"};
constexpr const char* kPMBusOperationOffMode[2] = {"Output is turned off immediately",
                                                   "Set in the TOFF_DELAY and TOFF_DELAY"};
constexpr const char* kPMBusOperationVoutSource[4] = {
    "Nominal output voltage is set by VOUT_COMMAND", "Nominal output voltage is set by VOUT_MARGIN_LOW",
    "Nominal output voltage is set by VOUT_MARGIN_HIGH", "Nominal output voltage is set by AVS_VOUT_COMMAND"};
constexpr const char* kPMBusOperationUpdate[2] = {"Nominal output voltage is not updated",
                                                  "Nominal output voltage is updated"};

// CAPABILITY b[7], b[6:5], b[4], b[3] (the numeric formats, which the
// plug-in separates with semicolons), b[2].
constexpr const char* kPMBusCapabilityPec[2] = {"Packet Error Checking not supported",
                                                "Packet Error Checking is supported"};
constexpr const char* kPMBusCapabilitySpeed[4] = {"Maximum speed:100 kHz", "Maximum speed:400 kHz",
                                                  "Maximum speed:1 MHz", "Reserved"};
constexpr const char* kPMBusCapabilityFormat[2] = {"LINEAR11/ULINEAR16/SLINEAR16/DIRECT",
                                                   "IEEE Half Precision Floating Point"};
constexpr PMBusRespelling kPMBusPluginCapabilityFormatNames[] = {{0, "LINEAR11;ULINEAR16;SLINEAR16;DIRECT"}};
constexpr PMBusNames<2> kPMBusPluginCapabilityFormat =
    pmbusRespelled(kPMBusCapabilityFormat, kPMBusPluginCapabilityFormatNames);
constexpr const char* kPMBusCapabilityAlert[2] = {"No SMBALERT#", "Have a SMBALERT#"};
constexpr const char* kPMBusCapabilityAvsBus[2] = {"AVSBus Not Supported", "AVSBus Supported"};

// The QUERY reply b[7], b[6], b[5], b[4..2].
constexpr const char* kPMBusQuerySupported[2] = {"Command is not supported", "Command is supported"};
constexpr const char* kPMBusQueryWrite[2] = {"Command is not supported for write",
                                             "Command is supported for write"};
constexpr const char* kPMBusQueryRead[2] = {"Command is not supported for read",
                                            "Command is supported for read"};
constexpr const char* kPMBusQueryFormat[8] = {"Linear Data Format used",
                                              "16 bit signed number",
                                              "Reserved",
                                              "Direct Mode Format used",
                                              "8 bit unsigned number",
                                              "VID Mode Format used",
                                              "Manufacturer specific format used",
                                              "Command does not return numeric data"};

// READ_KWH_CONFIG b[7] and b[6:5] of the low byte (output) and the high byte
// (input); b[4] and b[3] of both.
constexpr const char* kPMBusKwhOutSupported[2] = {"READ_KWH_OUT is not supported",
                                                  "READ_KWH_OUT is supported"};
constexpr const char* kPMBusKwhInSupported[2] = {"READ_KWH_IN is not supported", "READ_KWH_IN is supported"};
constexpr const char* kPMBusKwhOutUnits[4] = {"Output energy units are mW-hours",
                                              "Output energy units are W-hours",
                                              "Output energy units are kW-hours", "Reserved"};
constexpr const char* kPMBusKwhInUnits[4] = {"Input energy units are mW-hours",
                                             "Input energy units are W-hours",
                                             "Input energy units are kW-hours", "Reserved"};
constexpr const char* kPMBusKwhFormat[2] = {"Unsigned 32 bit integer", "IEEE Single Precision format"};
constexpr const char* kPMBusKwhVolatility[2] = {"The accumulated value is volatile",
                                                "The reported value is non-volatile"};
