#pragma once
// NC-SI's response codes, reason codes (generic and command-specific) and AEN
// types with their short names (item texts, PA cells) and long names (the
// plug-in's report), for the plug-in's field rows and the PA module's byte
// diagram alike.
#include "engine/protocols/mctp/MctpValueName.h"

namespace mctp {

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

} // namespace mctp
