/*
 * Answers lookups of SB-TSI and SB-RMI numbers and codes from constant tables, each scanned from
 * the top until a row matches. A miss gives null, false or an empty text, depending on the
 * function. The two register name functions write into the caller's buffer through one shared
 * helper; the others return pointers to constants that stay valid for the whole run.
 */
#include "engine/protocols/apml/ApmlVocabulary.h"

#include <cstdio>

namespace apml {

namespace {

const char* const kRegisterValue = "Data:Register Value(";

// The numbers leave gaps, so rows are searched by number and not indexed. The rows 0x03 and 0x09
// differ in number and short name alone.
const TsiRegister kTsiRegisters[] = {
    {0x01, "SBTSI_x01", "CPU Temperature High Byte Register", "Data:CpuTempInt(", "CpuTempInt"},
    {0x02, "SBTSI_x02", "Status Register", "Data:TempAlert(", "TempAlert"},
    {0x03, "SBTSI_x03", "Configuration Register", kRegisterValue, "AraDis/ReadOrder/RunStop/AlertMask"},
    {0x04, "SBTSI_x04", "Update Rate Register", "Data:UpRate(", "UpRate"},
    {0x07, "SBTSI_x07", "High Temperature Threshold High Byte Register", "Data:HiTempInt(", "HiTempInt"},
    {0x08, "SBTSI_x08", "Low Temperature Threshold High Byte Register", "Data:LoTempInt(", "LoTempInt"},
    {0x09, "SBTSI_x09", "Configuration Register", kRegisterValue, "AraDis/ReadOrder/RunStop/AlertMask"},
    {0x10, "SBTSI_x10", "CPU Temperature Low Byte Register", kRegisterValue, "CpuTempDec"},
    {0x11, "SBTSI_x11", "CPU Temperature Offset High Byte Register", "Data:CpuTempIntOff(", "CpuTempIntOff"},
    {0x12, "SBTSI_x12", "CPU Tempetature Offset Low Byte Register", kRegisterValue, "CpuTempDecOff"},
    {0x13, "SBTSI_x13", "High Temperature Threshold Low Byte Register", kRegisterValue, "HiTempDec"},
    {0x14, "SBTSI_x14", "Low Temperature Threshold Low Byte Register", kRegisterValue, "LoTempDec"},
    {0x22, "SBTSI_x22", "Timeout Configuration Register", kRegisterValue, "TimeoutEn"},
    {0x2F, "SBTSI_x2F", "Pstate Limit Register", kRegisterValue, "PstateLmtEn/PstateLmt"},
    {0x32, "SBTSI_x32", "Alert Threshold Register", kRegisterValue, "AlertThr"},
    {0xBF, "SBTSI_xBF", "Alert Configuration Register", kRegisterValue, "AlCompEn"},
    {0xFE, "SBTSI_xFE", "Manufacure ID Register", "Data:ManId(", "ManId"},
    {0xFF, "SBTSI_xFF", "SB-TSI Revision Register", "Data:SbtsiRev(", "SbtsiRev"},
};

// The item name and the short name differ in the 0x73 row only.
const RmiCommandFormat kRmiCommandFormats[] = {
    {0x73, "Rd CPUID/Reg. Cmd Fmt.", "Rd CPUID/Read Reg. Command Fmt.",
     "Read CPUID/Read Register Command Format"},
    {0x72, "Rd Data/Status Cmd Fmt.", "Rd Data/Status Cmd Fmt.", "Read Data/Status Command Format"},
    {0x71, "Wr Reg./Load Addr Cmd Fmt.", "Wr Reg./Load Addr Cmd Fmt.",
     "Write Register/Load Address Command Format"},
};

struct RmiRegisterRange {
    uint8_t first, last;
    const char* shortName;
    const char* longName;
};
// The first matching row wins, so the single register 0x3C has to stand before the range
// 0x38..0x3F that also holds it: 0x3C gets its own long name, 0x3B and 0x3D the range's.
const RmiRegisterRange kRmiRegisters[] = {
    {0x00, 0x00, "Interface Rev. Reg.", "Interface Revision Register"},
    {0x01, 0x01, "Ctrol Reg.", "Control Register"},
    {0x02, 0x02, "Stat Reg.", "Status Register"},
    {0x03, 0x03, "Rd Size Reg.", "Read Size Register"},
    {0x04, 0x04, "Core En Status Reg. 0", "Core Enable Status Register 0"},
    {0x05, 0x05, "Core En Status Reg. 1", "Core Enable Status Register 1"},
    {0x06, 0x06, "APIC SpinLoop Stat Reg. 0", "APIC Spin Loop Status Register 0"},
    {0x07, 0x07, "APIC SpinLoop Stat Reg. 1", "APIC Spin Loop Status Register 1"},
    {0x10, 0x1F, "Alert Stat Reg.", "Alert Status Register"},
    {0x20, 0x2F, "Alert Mask Reg.", "Alert Mask Register"},
    {0x30, 0x37, "Outbound Mess Reg.", "Outbound Message Register"},
    {0x3C, 0x3C, "Inbound Mess Reg.", "Inbound Messaeg Register"},
    {0x38, 0x3F, "Inbound Mess Reg.", "Inbound Message Register"},
    {0x40, 0x40, "Sw Interrupt Reg.", "Software Interrupt Register"},
    {0x41, 0x41, "RMI Core Number", "RMI Core Number"},
};

// Null for the gap 0x08..0x0F and for numbers above 0x41.
const RmiRegisterRange* rmiRegister(uint32_t number) {
    for (const RmiRegisterRange& r : kRmiRegisters)
        if (number >= r.first && number <= r.last)
            return &r;
    return nullptr;
}

// The format must take the number first and the name second, as the arguments are passed in that
// order whichever name is chosen.
bool writeRmiName(uint32_t number, const char* format, bool longName, char* out, int size) {
    if (!out || size <= 0)
        return false;
    // Emptied before the lookup, so a register without a name leaves a valid empty string and not
    // the buffer's old contents.
    out[0] = 0;
    const RmiRegisterRange* r = rmiRegister(number);
    if (!r)
        return false;
    // A text longer than the buffer is cut and still terminated, and the result is true all the
    // same.
    std::snprintf(out, size_t(size), format, number, longName ? r->longName : r->shortName);
    return true;
}

} // namespace

// The whole 32-bit number is compared, so 0x101 finds nothing and is not taken for register 0x01.
const TsiRegister* tsiRegister(uint32_t number) {
    for (const TsiRegister& r : kTsiRegisters)
        if (r.number == number)
            return &r;
    return nullptr;
}

const RmiCommandFormat* rmiCommandFormat(uint32_t code) {
    for (const RmiCommandFormat& f : kRmiCommandFormats)
        if (f.code == code)
            return &f;
    return nullptr;
}

bool rmiRegisterShortName(uint32_t number, char* out, int size) {
    return writeRmiName(number, "x%02X %s", false, out, size);
}

// Number 0x12 falls in the range 0x10..0x1F and gives "SB-RMI 12 Alert Status Register": the
// number printed is the one asked for, not the start of its range.
bool rmiRegisterLongName(uint32_t number, char* out, int size) {
    return writeRmiName(number, "SB-RMI %02X %s", true, out, size);
}

// Never null, so the result can be printed untested. The busy codes 0x20..0x2F are a range and are
// therefore tested in the default branch; a code such as 0x43 ends there too and gives the empty
// text.
const char* mailboxStatusText(uint32_t code) {
    switch (code) {
    case 0x00:
        return "Success";
    case 0x10:
        return "Command Aborted";
    case 0x11:
    case 0x12:
        return "Command Timeout";
    case 0x40:
        return "Unknown Command Format";
    case 0x41:
        return "Invalid Read Length";
    case 0x42:
        return "Excessive Data Length";
    case 0x44:
        return "Invalid Core";
    case 0x45:
        return "Unsupported Command";
    default:
        return code >= 0x20 && code <= 0x2F ? "Interface Busy" : "";
    }
}

} // namespace apml
