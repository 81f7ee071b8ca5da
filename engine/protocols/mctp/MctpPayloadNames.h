#pragma once
// MCTP payload vocabulary that the plug-in's field rows and report and the PA
// module's cells both name: the PLDM types, commands and completion codes,
// the NC-SI command types and the NVMe-MI opcodes and status values, each
// with its short name (item texts, PA cells) and its long name (the
// plug-in's report).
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

} // namespace mctp
