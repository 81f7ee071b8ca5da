/*
 * Turns USB 1.1 packet, request and descriptor codes into display text, spelled the way the asking
 * reader wants it. Spellings that can be derived from the tables are written into one static
 * UsbSpelledNames on first use. The public lookups return pointers into that object or to string
 * literals, so a caller never frees a name. They check their index before reading a table, while
 * the helpers in the unnamed namespace rely on a row that is already in range.
 */
#include "engine/protocols/usb11/UsbNames.h"

#include <cctype>
#include <cstdio>

namespace usb11 {

namespace {

// Indexed by PidKind's value, so the order must follow that enum.
const char* const kUsbPidKinds[4] = {"Token", "Data", "Handshake", "Special"};

// Null where the request is reserved.
constexpr int kUsbRequestCount = 13;
const char* const kUsbRequestNames[kUsbRequestCount] = {
    "GET_STATUS",    "CLEAR_FEATURE",  nullptr,          "SET_FEATURE",       nullptr,
    "SET_ADDRESS",   "GET_DESCRIPTOR", "SET_DESCRIPTOR", "GET_CONFIGURATION", "SET_CONFIGURATION",
    "GET_INTERFACE", "SET_INTERFACE",  "SYNCH_FRAME"};

// Descriptor types 0..9; the report names 1..8.
constexpr int kUsbDescriptorCount = 10;
constexpr uint32_t kUsbReportDescriptors = 8;
// No entry may be null, unlike in kUsbRequestNames: the UsbSpelledNames constructor hands each one
// to usbCapitalsOf, which dereferences it.
const char* const kUsbDescriptorNames[kUsbDescriptorCount] = {"",
                                                              "Device",
                                                              "Configuration",
                                                              "String",
                                                              "Interface",
                                                              "Endpoint",
                                                              "Device Qualifier",
                                                              "Other Speed Configuration",
                                                              "Interface Power",
                                                              "On-The-Go (OTG)"};

constexpr int kUsbNameSize = 40;

// "SOF(Token)", or "SOF(TOKEN)" in capitals.
void usbPidText(char* out, int row, const char* name, bool capitals) {
    const char* kind = kUsbPidKinds[int(kPidNames[row].kind)];
    const int n = snprintf(out, kUsbNameSize, "%s(", name);
    int i = n;
    // Stops two short of the buffer to keep room for ')' and the terminator. The start index is
    // the length snprintf reports, so names must stay well below kUsbNameSize; the table's longest
    // have five letters.
    for (const char* k = kind; *k && i < kUsbNameSize - 2; ++k)
        out[i++] = capitals ? char(toupper(static_cast<unsigned char>(*k))) : *k;
    out[i++] = ')';
    out[i] = 0;
}

// "GET_STATUS" in words: "Get Status".
void usbWordsOf(char* out, const char* name) {
    int i = 0;
    bool first = true;
    for (const char* c = name; *c && i < kUsbNameSize - 1; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        out[i++] = *c == '_' ? ' ' : char(first ? toupper(u) : tolower(u));
        // A letter after an underscore is a capital again: in "GET_STATUS" the 'G' stays, "ET"
        // becomes "et", '_' a space, and the next 'S' stays.
        first = *c == '_';
    }
    out[i] = 0;
}

// "Device Qualifier" in capitals: "DEVICE_QUALIFIER".
void usbCapitalsOf(char* out, const char* name) {
    int i = 0;
    for (const char* c = name; *c && i < kUsbNameSize - 1; ++c)
        out[i++] = *c == ' ' ? '_' : char(toupper(static_cast<unsigned char>(*c)));
    out[i] = 0;
}

const char* usbPluginPidName(int row) {
    // Tested by code, not by row, so the table can be reordered without touching this.
    return kPidNames[row].code == 0xA ? "NAK" : kPidNames[row].name;
}

// The spellings that are made from the table, made once.
struct UsbSpelledNames {
    char modulePids[kPidNameCount][kUsbNameSize];
    char reportPids[kPidNameCount][kUsbNameSize];
    char reportRequests[kUsbRequestCount][kUsbNameSize];
    char reportDescriptors[kUsbDescriptorCount][kUsbNameSize];

    UsbSpelledNames() {
        for (int r = 0; r < kPidNameCount; ++r) {
            usbPidText(modulePids[r], r, kPidNames[r].name, false);
            usbPidText(reportPids[r], r, usbPluginPidName(r), true);
        }
        // Reserved requests are null in the table and usbWordsOf can't take null, so they are
        // spelled from "RESERVED", which comes out as "Reserved".
        for (int r = 0; r < kUsbRequestCount; ++r)
            usbWordsOf(reportRequests[r], kUsbRequestNames[r] ? kUsbRequestNames[r] : "RESERVED");
        for (int t = 0; t < kUsbDescriptorCount; ++t)
            usbCapitalsOf(reportDescriptors[t], kUsbDescriptorNames[t]);
    }
};

const UsbSpelledNames& usbSpelledNames() {
    // Built on the first call, once even when several threads make it together, and kept until the
    // program exits, so pointers into it stay valid.
    static const UsbSpelledNames names;
    return names;
}

} // namespace

const char* pidName(int row, NameReader reader) {
    if (row < 0 || row >= kPidNameCount)
        return "";
    switch (reader) {
    case NameReader::Module:
        return usbSpelledNames().modulePids[row];
    case NameReader::PluginReport:
        return usbSpelledNames().reportPids[row];
    default:
        return usbPluginPidName(row);
    }
}

const char* standardRequestName(uint32_t bRequest, NameReader reader) {
    if (bRequest >= uint32_t(kUsbRequestCount))
        return "";
    // The spelled array already covers reserved requests, so this needs no null test. Request 2
    // reads "Reserved" here, "RESERVED" for Plugin and "Reserved for future use" for Module.
    if (reader == NameReader::PluginReport)
        return usbSpelledNames().reportRequests[bRequest];
    if (const char* name = kUsbRequestNames[bRequest])
        return name;
    return reader == NameReader::Plugin ? "RESERVED" : "Reserved for future use";
}

const char* requestTypeName(uint32_t type) {
    static const char* const kNames[4] = {"Standard", "Class", "Vendor", "Reserved"};
    return type < 4 ? kNames[type] : "";
}

const char* recipientName(uint32_t recipient) {
    static const char* const kNames[4] = {"Device", "Interface", "Endpoint", "Other"};
    // The recipient field is five bits wide and can reach 31, so values from 4 up still get a
    // name; the two-bit type field can't pass 3.
    return recipient < 4 ? kNames[recipient] : "Reserved";
}

const char* descriptorTypeName(uint32_t type, NameReader reader) {
    if (type < 1 || type >= uint32_t(kUsbDescriptorCount))
        return "";
    // Type 9 has no name in the report, though the other readers get "On-The-Go (OTG)".
    if (reader == NameReader::PluginReport)
        return type <= kUsbReportDescriptors ? usbSpelledNames().reportDescriptors[type] : "";
    return kUsbDescriptorNames[type];
}

} // namespace usb11
