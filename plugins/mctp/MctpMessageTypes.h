#pragma once
// Value tables and lookups of the message types beyond MCTP control.
#include "engine/protocols/mctp/MctpPayloadNames.h"
#include "plugins/mctp/MctpValueNames.h"

#include <cstdint>

namespace mctp {

extern const MctpValueName kNvmeMiCommandSlots[];
extern const MctpValueName kNvmeMiMebValues[];
extern const MctpValueName kCxlCategories[];

// Field families of the PLDM body rows. Types 4 and 5 get families of their
// own, so that their keys stay distinct within the 24 bits of an item code.
constexpr uint32_t kPldmRequestFamily = 0x76;
constexpr uint32_t kPldmResponseFamily = 0x77;
uint32_t pldmFamily(uint32_t type, bool response);
// The body selector of a PLDM command (type 0: command << 8 | 0x82/0x83).
int32_t pldmSelector(uint32_t type, uint32_t command, bool response);

// The GetPDR response after its records when the transfer flag says End:
// the transfer CRC follows.
constexpr int32_t kSelectorPdrCrc = 0x115183;

// The command-specific completion codes of GetPLDMVersion and
// GetPLDMCommands; null for any other.
const char* pldmBaseCompletionName(uint32_t command, uint32_t completion);
// The short name of a PLDM command, "Unknown" when the table has none.
const char* pldmCommandName(uint32_t type, uint32_t command);

} // namespace mctp
