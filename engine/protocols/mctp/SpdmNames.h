#pragma once
// SPDM's request and response codes, error codes and registry (standard)
// IDs, each with its short and long name, for the plug-in's field rows and
// the PA module's payload decoder alike.
#include "engine/protocols/mctp/MctpValueName.h"

namespace mctp {

extern const MctpValueName kSpdmCodes[];
extern const MctpValueName kSpdmErrors[];
extern const MctpValueName kSpdmStandards[];

} // namespace mctp
