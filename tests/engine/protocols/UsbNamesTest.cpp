// USB 1.1's names as each reader had them in a table of its own, against the
// one table read through each reader's declared spelling: every key of every
// old table, letter for letter.
#include "engine/protocols/usb11/UsbNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using usb11::NameReader;

// The PA module's record types by PID byte, in record-type order.
const struct {
    int pid;
    const char* name;
} kOldModulePids[10] = {{0xA5, "SOF(Token)"},     {0x69, "IN(Token)"},       {0xE1, "OUT(Token)"},
                        {0x2D, "SETUP(Token)"},   {0xC3, "DATA0(Data)"},     {0x4B, "DATA1(Data)"},
                        {0xD2, "ACK(Handshake)"}, {0x5A, "NACK(Handshake)"}, {0x1E, "STALL(Handshake)"},
                        {0x3C, "PRE(Special)"}};
const char* const kOldModuleRequests[13] = {
    "GET_STATUS",        "CLEAR_FEATURE",           "Reserved for future use",
    "SET_FEATURE",       "Reserved for future use", "SET_ADDRESS",
    "GET_DESCRIPTOR",    "SET_DESCRIPTOR",          "GET_CONFIGURATION",
    "SET_CONFIGURATION", "GET_INTERFACE",           "SET_INTERFACE",
    "SYNCH_FRAME"};
const char* const kOldModuleDescriptors[10] = {"",
                                               "Device",
                                               "Configuration",
                                               "String",
                                               "Interface",
                                               "Endpoint",
                                               "Device Qualifier",
                                               "Other Speed Configuration",
                                               "Interface Power",
                                               "On-The-Go (OTG)"};
const char* const kOldModuleTypes[4] = {"Standard", "Class", "Vendor", "Reserved"};
const char* const kOldModuleRecipients[4] = {"Device", "Interface", "Endpoint", "Other"};

// The plug-in's PID item texts and waveform names, in its PID filter's order
// (EXT last, which has no waveform name).
const char* const kOldPluginPidTexts[11] = {"PID:SOF",   "PID:SETUP", "PID:IN",  "PID:OUT",
                                            "PID:DATA0", "PID:DATA1", "PID:ACK", "PID:NAK",
                                            "PID:STALL", "PID:PRE",   "PID:EXT"};
const char* const kOldPluginDsoNames[10] = {"SOF",   "SETUP", "IN",  "OUT",   "DATA0",
                                            "DATA1", "ACK",   "NAK", "STALL", "PRE"};
// The plug-in's request texts by bRequest (its codes 0x800100.. named them).
const char* const kOldPluginRequests[13] = {
    "GET_STATUS",    "CLEAR_FEATURE",  "RESERVED",       "SET_FEATURE",       "RESERVED",
    "SET_ADDRESS",   "GET_DESCRIPTOR", "SET_DESCRIPTOR", "GET_CONFIGURATION", "SET_CONFIGURATION",
    "GET_INTERFACE", "SET_INTERFACE",  "SYNCH_FRAME"};
const char* const kOldPluginTypes[4] = {"Standard:", "Class:", "Vendor:", "Reserved:"};
const char* const kOldPluginRecipients[5] = {"Device:", "Interface:", "Endpoint:", "Other:", "Reserved:"};

// The plug-in's report: its PID cells in the filter's order, its request
// texts by bRequest without the ": " of those that wait for the wValue, and
// its descriptor types 1..8.
const char* const kOldReportPids[10] = {
    "SOF(TOKEN)",  "SETUP(TOKEN)",   "IN(TOKEN)",      "OUT(TOKEN)",       "DATA0(DATA)",
    "DATA1(DATA)", "ACK(HANDSHAKE)", "NAK(HANDSHAKE)", "STALL(HANDSHAKE)", "PRE(SPECIAL)"};
const char* const kOldReportRequests[13] = {
    "Get Status",    "Clear Feature",  "Reserved",       "Set Feature",       "Reserved",
    "Set Address",   "Get Descriptor", "Set Descriptor", "Get Configuration", "Set Configuration",
    "Get Interface", "Set Interface",  "Synch Frame"};
const char* const kOldReportDescriptors[8] = {"DEVICE",
                                              "CONFIGURATION",
                                              "STRING",
                                              "INTERFACE",
                                              "ENDPOINT",
                                              "DEVICE_QUALIFIER",
                                              "OTHER_SPEED_CONFIGURATION",
                                              "INTERFACE_POWER"};

// The trigger editor's PIDs after "Any", with their four bits.
const struct {
    const char* text;
    int code;
} kOldTriggerPids[10] = {{"SOF", 5},    {"SETUP", 13}, {"IN", 9},    {"OUT", 1},    {"DATA0", 3},
                         {"DATA1", 11}, {"ACK", 2},    {"NACK", 10}, {"STALL", 14}, {"PRE", 12}};

int rowOfPidByte(int pid) {
    for (int r = 0; r < usb11::kPidNameCount; ++r)
        if (usb11::pidByte(r) == pid)
            return r;
    return -1;
}

} // namespace

TEST(UsbNames, ModuleNamesAsItsOldTables) {
    for (const auto& old : kOldModulePids) {
        SCOPED_TRACE(old.pid);
        EXPECT_EQ(std::string(old.name), usb11::pidName(rowOfPidByte(old.pid), NameReader::Module));
    }
    for (uint32_t r = 0; r < 13; ++r)
        EXPECT_EQ(std::string(kOldModuleRequests[r]), usb11::standardRequestName(r, NameReader::Module)) << r;
    for (uint32_t t = 0; t < 4; ++t) {
        EXPECT_EQ(std::string(kOldModuleTypes[t]), usb11::requestTypeName(t));
        EXPECT_EQ(std::string(kOldModuleRecipients[t]), usb11::recipientName(t));
    }
    EXPECT_STREQ("Reserved", usb11::recipientName(4));
    for (uint32_t t = 1; t < 10; ++t)
        EXPECT_EQ(std::string(kOldModuleDescriptors[t]), usb11::descriptorTypeName(t)) << t;
}

TEST(UsbNames, PluginNamesAsItsOldTables) {
    for (int row = 0; row < usb11::kPidNameCount; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(std::string(kOldPluginPidTexts[row]),
                  std::string("PID:") + usb11::pidName(row, NameReader::Plugin));
        if (row < 10)
            EXPECT_EQ(std::string(kOldPluginDsoNames[row]), usb11::pidName(row, NameReader::Plugin));
    }
    for (uint32_t r = 0; r < 13; ++r)
        EXPECT_EQ(std::string(kOldPluginRequests[r]), usb11::standardRequestName(r, NameReader::Plugin)) << r;
    for (uint32_t t = 0; t < 4; ++t)
        EXPECT_EQ(std::string(kOldPluginTypes[t]), std::string(usb11::requestTypeName(t)) + ":");
    for (uint32_t r = 0; r < 32; ++r)
        EXPECT_EQ(std::string(kOldPluginRecipients[r < 4 ? r : 4]),
                  std::string(usb11::recipientName(r)) + ":");
}

TEST(UsbNames, PluginReportAsItsOldTables) {
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(std::string(kOldReportPids[row]), usb11::pidName(row, NameReader::PluginReport)) << row;
    for (uint32_t r = 0; r < 13; ++r)
        EXPECT_EQ(std::string(kOldReportRequests[r]), usb11::standardRequestName(r, NameReader::PluginReport))
            << r;
    for (uint32_t t = 1; t <= 8; ++t)
        EXPECT_EQ(std::string(kOldReportDescriptors[t - 1]),
                  usb11::descriptorTypeName(t, NameReader::PluginReport))
            << t;
    EXPECT_STREQ("", usb11::descriptorTypeName(9, NameReader::PluginReport));
}

TEST(UsbNames, TriggerPidsAsItsOldTable) {
    for (int row = 0; row < 10; ++row) {
        SCOPED_TRACE(row);
        EXPECT_STREQ(kOldTriggerPids[row].text, usb11::kPidNames[row].name);
        EXPECT_EQ(kOldTriggerPids[row].code, usb11::kPidNames[row].code);
    }
}

TEST(UsbNames, OutsideTheTables) {
    EXPECT_STREQ("", usb11::pidName(11, NameReader::Plugin));
    EXPECT_STREQ("", usb11::pidName(-1, NameReader::Module));
    EXPECT_STREQ("", usb11::standardRequestName(13, NameReader::Module));
    EXPECT_EQ(0xF0, usb11::pidByte(10));
    EXPECT_STREQ("", usb11::descriptorTypeName(0));
    EXPECT_STREQ("", usb11::descriptorTypeName(10));
}
