#pragma once
// The MCTP message types with their short and long names, for the plug-in's
// field rows and item texts and the PA module's records alike.
#include "engine/protocols/mctp/MctpValueName.h"

namespace mctp {

// Types 0..9 in order at their own index, then the vendor-defined 0x7E and 0x7F.
extern const MctpValueName kMessageTypes[];
// The short name of a 7-bit message type; "Reserved" for the unnamed ones.
const char* messageTypeShortName(int type);

} // namespace mctp
