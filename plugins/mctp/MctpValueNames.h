#pragma once
// Value-name tables of MCTP fields: a short name for item texts and a long
// name for the report, per field value; the lookups and the fallback texts for
// values a table does not list.
#include "engine/protocols/mctp/MctpMessageTypeNames.h"
#include "engine/protocols/mctp/MctpPayloadNames.h"
#include "engine/protocols/mctp/MctpValueName.h"

#include <cstdint>

namespace mctp {

// Tables of the transport and control messages (with the vocabulary's
// command and completion codes).
extern const MctpValueName kSetEidOperations[];
extern const MctpValueName kEidAssignmentStatus[];
extern const MctpValueName kEidAllocationStatus[];
extern const MctpValueName kEndpointTypes[];
extern const MctpValueName kEndpointIdTypes[];
extern const MctpValueName kFairnessArbitration[];
extern const MctpValueName kAllocateEidOperations[];
extern const MctpValueName kAllocationStatus[];
extern const MctpValueName kRoutingEntryTypes[];
extern const MctpValueName kVendorIdFormats[];
extern const MctpValueName kRateLimitingSupport[];

// Tables with fallback texts (with the vocabulary's NVMe-MI tables and NC-SI
// AEN types); the message-type decoders define them.
extern const MctpValueName kNvmeMiMessageTypes[];

// The first entry whose code's low byte equals the value's low byte; null
// when none (and for a null table).
const MctpValueName* findValue(const MctpValueName* table, uint32_t value);
const char* valueShortName(uint32_t value, const MctpValueName* table);
const char* valueLongName(uint32_t value, const MctpValueName* table);
// NC-SI response types: the entry of the value itself (never for 0x7F), else
// with bit 7 set the entry of value & 0x7F.
const char* valueLongNameWithResponseBit(uint32_t value, const MctpValueName* table);
// "Reserved", "Vendor Specific", ... for values the table does not list; null
// for tables without such a rule.
const char* valueFallbackText(const MctpValueName* table, uint32_t value);
// The entry at index `code` of a table whose codes run from 0 without gaps;
// null past its end.
const MctpValueName* valueAtIndex(const MctpValueName* table, uint32_t code);

} // namespace mctp
