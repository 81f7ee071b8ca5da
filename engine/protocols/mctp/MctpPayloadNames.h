#pragma once
// MCTP payload vocabulary that the plug-in's field rows and report and the PA
// module's cells both name: the PLDM types, commands and completion codes,
// the NC-SI command types and the NVMe-MI opcodes and status values, the
// control commands and completion codes, NC-SI's response, reason and AEN
// codes and CXL's opcodes and return codes, each with its short name (item
// texts, PA cells) and its long name (the plug-in's report). Where the PA
// module spells a name its own way, that is a reading declared beside the
// table.
#include "engine/protocols/mctp/MctpValueName.h"

namespace mctp {

extern const MctpValueName kPldmTypes[];
extern const MctpValueName kPldmCommands[]; // code: command << 8 | PLDM type
extern const MctpValueName kPldmCompletions[];
extern const MctpValueName kNcsiPacketTypes[]; // the 7-bit command type
extern const MctpValueName kNvmeMiOpcodes[];
extern const MctpValueName kNvmeMiControlPrimitives[];
extern const MctpValueName kNvmeMiPcieOpcodes[];
extern const MctpValueName kNvmeAdminOpcodes[];
extern const MctpValueName kNvmeMiStatus[];

// --- MCTP control ---

extern const MctpValueName kControlCommands[];    // codes 0 to 0x14 without gaps
extern const MctpValueName kControlCompletions[]; // codes 0 to 5 without gaps

// How a reader names the transport-specific commands (0xF0 and up): the
// plug-in writes "Transport Specific", the PA module "TransportSpecific".
enum class ControlReading { Plugin, Module };
// The short name of a command code; "Reserved" for an unlisted one below 0xF0.
const char* controlCommandName(uint32_t code, ControlReading reading = ControlReading::Plugin);
// The short name of a completion code: "COMMAND_SPECIFIC" from 0x80,
// "Reserved" for any other unlisted one.
const char* controlCompletionName(int code);
// The text of completion 0x80 where the command gives it one (Get MCTP
// Version Support, Routing Information Update); null otherwise.
const char* controlSpecificCompletionName(uint32_t command, uint32_t code);

// --- NC-SI responses, reasons and AENs ---

extern const MctpValueName kNcsiResponseCodes[];
extern const MctpValueName kNcsiReasonCodes[];    // the generic reasons, below 0x100
extern const MctpValueName kNcsiCommandReasons[]; // bits 15:8 the command type
extern const MctpValueName kNcsiAenTypes[];

// How a reader spells the generic reasons 0x01 and 0x02: the PA module
// writes "INTERFACE_INIT_REQUIRED" and "PARAMETER_INVALID".
enum class NcsiReading { Plugin, Module };
// The text of a 16-bit reason: the unknown-command reason 0x7FFF, the OEM
// range, a command-specific reason, a generic one; null for any other.
const char* ncsiReasonText(uint32_t reason, NcsiReading reading = NcsiReading::Plugin, bool longText = false);
inline const char* ncsiReasonLongText(uint32_t reason) {
    return ncsiReasonText(reason, NcsiReading::Plugin, true);
}
// The text of a 16-bit response code (the OEM range included); null for an
// unnamed one.
const char* ncsiResponseText(uint32_t code, bool longText = false);
// "OEM AEN" or "Transport-specific AEN" for a type the table does not list
// in those ranges; null below them.
const char* ncsiAenRangeName(uint32_t type);
// The short name of an AEN type 0..0xFF, the range's name where the table
// lists none; null for any other.
const char* ncsiAenTypeName(uint32_t type);

// --- CXL ---

extern const MctpValueName kCxlFmApiOpcodes[];     // 16-bit opcodes
extern const MctpValueName kCxlComponentOpcodes[]; // 16-bit opcodes
extern const MctpValueName kCxlReturnCodes[];

// How a reader names the opcodes: the PA module leaves the component
// commands past Get Health Info (4200h) and the timestamp pair unnamed and
// writes "IdentifySwitchDev" for 5100h.
enum class CxlReading { Plugin, Module };
// The short name of an opcode (its low 16 bits) of message type 7 (FM API)
// or of the component set (any other type); null when the reader names none.
const char* cxlOpcodeName(uint32_t messageType, uint32_t opcode, CxlReading reading = CxlReading::Plugin);
// The short name of a return code (its low 16 bits); null when unnamed.
const char* cxlReturnCodeName(uint32_t returnCode);

} // namespace mctp
