#pragma once
// The names of the bits of the PMBus status registers, bit 7 first, shared by
// the PA PMBus module and the PMBus decoder plug-in: plain C++, no Qt. A null
// name is a bit with no meaning.
#include "engine/protocols/pmbus/PMBusFieldTexts.h"

constexpr const char* kPMBusStatusByteNames[8] = {
    "BUSY",         "OFF",         "VOUT_OV_FAULT", "IOUT_OC_FAULT",
    "VIN_UV_FAULT", "TEMPERATURE", "CML",           "NONE OF THE ABOVE"};
// STATUS_WORD's high byte; the plug-in names bits 14 and 11 its own way.
constexpr const char* kPMBusStatusWordHighNames[8] = {"VOUT",       "IOUT/POUT", "INPUT", "MFR _SPECIFIC",
                                                      "PG_STATUS#", "FANS",      "OTHER", "UNKNOWN"};
constexpr PMBusRespelling kPMBusPluginStatusWordHighNames[] = {{1, "IOUT or POUT"}, {4, "POWER_GOOD#"}};
constexpr PMBusNames<8> kPMBusPluginStatusWordHigh =
    pmbusRespelled(kPMBusStatusWordHighNames, kPMBusPluginStatusWordHighNames);
constexpr const char* kPMBusStatusVoutNames[8] = {
    "VOUT_OV_FAULT",    "VOUT_OV_WARNING", "VOUT_UV_WARNING",  "VOUT_UV_FAULT",
    "VOUT_MAX Warning", "TON_MAX_FAULT",   "TOFF_MAX_WARNING", "VOUT Tracking Error [1]"};
constexpr const char* kPMBusStatusIoutNames[8] = {
    "IOUT_OC_FAULT",           "IOUT_OC_LV_FAULT",           "IOUT_OC_WARNING", "IOUT_UC_FAULT",
    "Current Share Fault [1]", "In Power Limiting Mode [2]", "POUT_OP_FAULT",   "POUT_OP_WARNING"};
constexpr const char* kPMBusStatusInputNames[8] = {"VIN_OV_FAULT",
                                                   "VIN_OV_WARNING",
                                                   "VIN_UV_WARNING",
                                                   "VIN_UV_FAULT",
                                                   "Unit Off For Insufficient Input Voltage [1]",
                                                   "IIN_OC_FAULT",
                                                   "IIN_OC_WARNING",
                                                   "PIN_OP_WARNING"};
constexpr const char* kPMBusStatusTemperatureNames[8] = {"OT_FAULT", "OT_WARNING", "UT_WARNING", "UT_FAULT",
                                                         nullptr,    nullptr,      nullptr,      nullptr};
constexpr const char* kPMBusStatusCmlNames[8] = {
    "Invalid Or Unsupported Command Received",
    "Invalid Or Unsupported Data Received",
    "Packet Error Check Failed",
    "Memory Fault Detected [1]",
    "Processor Fault Detected [2]",
    "Reserved",
    "A communication fault other than the ones listed in this table has occurred",
    "Other Memory Or Logic Fault has occurred [3]"};
constexpr const char* kPMBusStatusOtherNames[8] = {"Reserved (Replaced by STATUS_FANS)",
                                                   "Reserved (Replaced By STATUS_FANS)",
                                                   "Input A Fuse Or Circuit Breaker Fault [1]",
                                                   "Input B Fuse Or Circuit Breaker Fault [1]",
                                                   "Input A OR-ing Device Fault [2]",
                                                   "Input B OR-ing Device Fault [2]",
                                                   "Output OR-ing Device Fault [3]",
                                                   "First To Assert SMBALERT#"};
constexpr const char* kPMBusStatusFans12Names[8] = {"Fan 1 Fault [1]",
                                                    "Fan 2 Fault [1]",
                                                    "Fan 1 Warning [2]",
                                                    "Fan 2 Warning [2]",
                                                    "Fan 1 Speed Overridden [3]",
                                                    "Fan 2 Speed Overridden [3]",
                                                    "Airflow Fault [4]",
                                                    "Airflow Warning [4]"};
constexpr const char* kPMBusStatusFans34Names[8] = {"Fan 3 Fault [1]",
                                                    "Fan 4 Fault [1]",
                                                    "Fan 3 Warning [2]",
                                                    "Fan 4 Warning [2]",
                                                    "Fan 3 Speed Overridden [3]",
                                                    "Fan 4 Speed Overridden [3]",
                                                    "Reserved",
                                                    "Reserved"};
