/*
 * Turns the octets of IO-Link parameters into readable text. pageInterpretation chooses the
 * wording by direct parameter address, isduInterpretation by index and subindex, and both hand
 * system commands to the same helper. The other helpers decode bit fields or join octets into
 * numbers and lists. Nothing is kept between calls, and a payload shorter than its field is read
 * as if zeros followed.
 */
#include "plugins/iolink/IOLinkOverview.h"

#include "engine/plugins/PluginUtil.h"

#include <cstdio>

namespace iolink {

namespace {

using vqplugin::formatText;

// "<name>=%02x " with p0, then "%02x " for every further octet.
std::string octetList(const char* name, const std::vector<uint8_t>& p) {
    // An empty payload still prints one octet, as "name=00 ". The blank after the last octet stays
    // in the text.
    std::string s = formatText("%s=%02x ", name, p.empty() ? 0 : p[0]);
    for (size_t i = 1; i < p.size(); ++i)
        s += formatText("%02x ", p[i]);
    return s;
}

// With ranges set, as for the parameter page, 64 to 127 and 160 upward get a group name; the ISDU
// path passes false, so 200 reads "Vendor specific" on the page but "Reserved" there. The null
// entry 0 is never used, since the lookup starts at 1.
std::string systemCommand(uint8_t v, bool ranges) {
    const char* const named[] = {nullptr,
                                 "ParamUploadStart",
                                 "ParamUploadEnd",
                                 "ParamDownloadStart",
                                 "ParamDownloadEnd",
                                 "ParamDownloadStore",
                                 "ParamBreak"};
    const char* t = "Reserved";
    if (v >= 1 && v <= 6)
        t = named[v];
    else if (v == 128)
        t = "Device reset";
    else if (v == 129)
        t = "Application reset";
    else if (v == 130)
        t = "Restore factory settings";
    else if (v == 131)
        t = "Back-to-box";
    else if (ranges && v >= 64 && v <= 127)
        t = "Reserved for profiles";
    else if (ranges && v >= 160)
        t = "Vendor specific";
    return std::string("SystemCommand: ") + t;
}

// The top two bits choose a step and an offset, and the low six count the steps. 0x44 has top bits
// 1 and count 4, so 4 * 0.4 + 6.4 = 8.0 ms. Top bits 3 give 0.
double cycleTime(uint8_t v) {
    static const double m[4] = {0.1, 0.4, 1.6, 0}, o[4] = {0, 6.4, 32, 0};
    return (v & 0x3F) * m[v >> 6] + o[v >> 6];
}

// Octets missing at the end count as zero, so the value keeps its scale: 01 02 read with n = 4
// gives 0x01020000.
uint32_t bigEndian(const std::vector<uint8_t>& p, size_t n) {
    uint32_t v = 0;
    for (size_t i = 0; i < n; ++i)
        v = v << 8 | (i < p.size() ? p[i] : 0);
    return v;
}

} // namespace

// Bit 7 chooses how the low five bits are read. When set, 0x83 gives 3 + 1 = 4 and counts below 2
// give 0; when clear, 0x10 gives 16 and counts above 16 give 0.
int processDataSize(uint8_t d) {
    const int l = d & 31;
    if (d & 0x80)
        return l >= 2 ? l + 1 : 0;
    return l <= 16 ? l : 0;
}

std::string pageInterpretation(int a, uint8_t v) {
    auto supported = [](bool on) { return on ? "supported" : "not supported"; };
    switch (a) {
    case 0:
        switch (v) {
        case 0x5A:
            return "MasterCommand: Fallback";
        case 0x95:
            return "MasterCommand: MasterIdent";
        case 0x96:
            return "MasterCommand: DeviceIdent";
        case 0x97:
            return "MasterCommand: DeviceStartup";
        case 0x98:
            return "MasterCommand: ProcessDataOutputOperate";
        case 0x99:
            return "MasterCommand: DeviceOperate";
        case 0x9A:
            return "MasterCommand: DevicePreoperate";
        default:
            return "MasterCommand: Reserved";
        }
    case 1:
        return formatText("MasterCycleTime=%3.1fms", cycleTime(v));
    case 2:
        return formatText("MinCycleTime=%3.1fms", cycleTime(v));
    case 3:
        // For 0x2B, bit 0 says ISDU is supported, bits 1 to 3 give MSeqOp 5 and bits 4 and 5 give
        // MSeqPreOp 2.
        return formatText("M-sequenceCapability:[ISDU=%s,MSeqOp=%d,MSeqPreOp=%d]", supported(v & 1),
                          (v >> 1) & 7, (v >> 4) & 3);
    case 4:
        return formatText("RevisionID=%d.%d", v >> 4, v & 15);
    case 5:
        return formatText("ProcessDataIn:[%d Bit, SIO=%s]", processDataSize(v), supported(v & 0x40));
    case 6:
        return formatText("ProcessDataOut:[%d Bit]", processDataSize(v));
    case 7:
    case 8:
        // Each address holds one octet of the ID, so the text numbers the octets: address 7 is
        // VendorID 1 and address 8 is VendorID 2.
        return formatText("VendorID %d=%d", a - 6, v);
    case 9:
    case 10:
    case 11:
        return formatText("DeviceID %d=%d", a - 8, v);
    case 12:
    case 13:
        return formatText("FunctionID %d=Reserved", a - 11);
    case 14:
        return "Reserved";
    case 15:
        return systemCommand(v, true);
    default:
        return "Vendor specific";
    }
}

std::string isduInterpretation(uint32_t index, uint32_t sub, const std::vector<uint8_t>& p) {
    const uint8_t p0 = p.empty() ? 0 : p[0];
    // The ranges come first and the single indexes after them. An index that neither covers, such
    // as 255 or one above 0x50FF, ends in the default case with an empty text.
    if (index >= 64 && index <= 254)
        return octetList("Preferred Index", p);
    if (index >= 256 && index <= 16383)
        return octetList("Extended Index", p);
    // Two ranges, because the safety block 0x4200 to 0x42FF lies in the middle and has its own
    // name.
    if ((index >= 0x4000 && index <= 0x41FF) || (index >= 0x4300 && index <= 0x4FFF))
        return octetList("Profile specific Index", p);
    if (index >= 0x4200 && index <= 0x42FF)
        return octetList("Safety specific Index", p);
    if (index >= 0x5000 && index <= 0x50FF)
        return octetList("Wireless specific Index", p);
    // The names table must keep one entry for each index from 16 to 26. The octets are printed as
    // characters with a blank after each, so "AB" reads "[A B ]".
    if (index >= 16 && index <= 26) {
        static const char* const names[] = {"VendorName",       "VendorText",       "ProductName",
                                            "ProductID",        "ProductText",      "SerialNumber",
                                            "HardwareRevision", "FirmwareRevision", "Application-SpecificTag",
                                            "FunctionTag",      "LocationTag"};
        std::string s = formatText("%s=[%c ", names[index - 16], p0);
        for (size_t i = 1; i < p.size(); ++i)
            s += formatText("%c ", p[i]);
        return s + "]";
    }
    switch (index) {
    case 2:
        return systemCommand(p0, false);
    case 3:
        switch (sub) {
        case 1: {
            static const char* const c[] = {"Reserved",         "DS_UploadStart", "DS_UploadEnd",
                                            "DS_DownloadStart", "DS_DownloadEnd", "DS_Break"};
            return p0 < 6 ? formatText("DS_Command=%s", c[p0]) : "DS_Command:Reserved";
        }
        case 2: {
            static const char* const st[] = {"Inactive", "Upload", "Download", " Data Storage locked"};
            // Two bits can't leave the four-entry table. For 0x82, bits 1 and 2 give 1, "Upload",
            // and bit 7 reports a pending upload request.
            return formatText("State_Property=[State of Data Storage=%s, DS_UPLOAD_FLAG=%s]",
                              st[(p0 >> 1) & 3], (p0 & 0x80) ? "DS_UPLOAD_REQ pending" : "no DS_UPLOAD_REQ");
        }
        case 3:
            return formatText("Data_Storage_Size=%d", int(bigEndian(p, 4)));
        case 4:
            return formatText("Parameter_Checksum=%lu", (unsigned long)bigEndian(p, 4));
        case 5: {
            std::string s = "Index_List=[";
            // Entries are three octets long. The bound drops an incomplete last one, so seven
            // octets print two entries.
            for (size_t g = 0; g + 2 < p.size(); g += 3)
                s += formatText("%s%d.%d", g ? ", " : "", p[g + 1], p[g + 2]);
            return s + "]";
        }
        default:
            return std::string();
        }
    case 12:
        return formatText("DeviceAccessLocks=[%02x %02x]", p0, p.size() > 1 ? p[1] : 0);
    case 13:
        return octetList("ProfileCharacteristic", p);
    case 14:
        return octetList("PDInputDescriptor", p);
    case 15:
        return octetList("PDOutputDescriptor", p);
    case 32:
        return formatText("ErrorCount=%ud", unsigned(p0) * 256 + (p.size() > 1 ? p[1] : 0));
    case 36:
        return formatText("DeviceStatus=%ud", unsigned(p0));
    case 37:
        return octetList("DetailedDeviceStatus", p);
    case 40:
        return octetList("ProcessDataInput", p);
    case 41:
        return octetList("ProcessDataOutput", p);
    case 48:
        return formatText("OffsetTime=%d", p0);
    default:
        return std::string();
    }
}

} // namespace iolink
