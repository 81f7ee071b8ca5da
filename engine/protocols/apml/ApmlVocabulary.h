#pragma once
// What APML's bytes mean: the SB-TSI registers, the SB-RMI registers and
// command formats, and the SB-RMI mailbox status codes, read alike by the
// item texts and the report. Qt-free; every lookup is bounded.
#include <cstdint>

namespace apml {

struct TsiRegister {
    uint8_t number;
    const char* shortName; // "SBTSI_x01"
    const char* longName;
    const char* itemLabel;  // the item text's data label ("Data:CpuTempInt(")
    const char* valueLabel; // the report's value label ("CpuTempInt")
};
// Null for a register without a name.
const TsiRegister* tsiRegister(uint32_t number);

struct RmiCommandFormat {
    uint8_t code;
    const char* itemName;  // the item text's name
    const char* shortName; // the report's
    const char* longName;
};
const RmiCommandFormat* rmiCommandFormat(uint32_t code);

// "x02 Stat Reg." and "SB-RMI 02 Status Register" into out; false (out
// empty) for a register without a name.
bool rmiRegisterShortName(uint32_t number, char* out, int size);
bool rmiRegisterLongName(uint32_t number, char* out, int size);

// The mailbox status text of a code; empty for one without.
const char* mailboxStatusText(uint32_t code);

} // namespace apml
