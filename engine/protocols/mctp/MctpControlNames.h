#pragma once
// The MCTP control messages' command and completion codes with their short
// names (item texts, PA cells) and long names (the plug-in's report), for the
// plug-in's field rows and the PA module's byte diagram alike.
#include "engine/protocols/mctp/MctpValueName.h"

namespace mctp {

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

} // namespace mctp
