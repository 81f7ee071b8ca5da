#pragma once
// CXL's FM API (message type 7) and component command set (message type 8)
// opcodes and its return codes, with their short names (item texts, PA
// cells) and long names (the plug-in's report), for the plug-in's field rows
// and the PA module's byte diagram alike.
#include "engine/protocols/mctp/MctpValueName.h"

namespace mctp {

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
