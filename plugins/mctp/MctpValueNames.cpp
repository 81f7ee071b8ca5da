/*
 * Holds the value-to-name tables of the control messages and the functions that search them. Each
 * table ends with an entry whose two names are null, and the searches stop there, so a table
 * passed in must have that end mark. Searches compare only the low byte and return null for a
 * value that is not listed. The fallback texts are a separate step that picks a rule by the
 * identity of the table and does not read its entries.
 */
#include "plugins/mctp/MctpValueNames.h"

namespace mctp {

const MctpValueName kSetEidOperations[] = {{0x00, "SetEID", "Set Endpoint ID"},
                                           {0x01, "ForceEID", "Force Endpoint ID"},
                                           {0x02, "ResetEID", "Reset Endpoint ID"},
                                           {0x03, "SetDiscovered", "Set Discovered Flag"},
                                           {0, nullptr, nullptr}};

const MctpValueName kEidAssignmentStatus[] = {{0x00, "Accepted", "EID assignment accepted"},
                                              {0x01, "Rejected", "EID assignment rejected"},
                                              {0, nullptr, nullptr}};

const MctpValueName kEidAllocationStatus[] = {{0x00, "NoPool", "Device does not use an EID pool"},
                                              {0x01, "PoolRequired", "Requires EID pool allocation"},
                                              {0x02, "PoolAlready", "EID pool already received"},
                                              {0, nullptr, nullptr}};

const MctpValueName kEndpointTypes[] = {
    {0x00, "Simple", "Simple endpoint"}, {0x01, "BusOwner", "Bus owner / bridge"}, {0, nullptr, nullptr}};

const MctpValueName kEndpointIdTypes[] = {
    {0x00, "DynamicOnly", "Dynamic EID only"},
    {0x01, "StaticSupported", "Static EID supported (present may or may not match static)"},
    {0x02, "StaticMatches", "Static EID supported; present EID matches static EID"},
    {0x03, "StaticDiffers", "Static EID supported; present EID does NOT match static EID"},
    {0, nullptr, nullptr}};

const MctpValueName kFairnessArbitration[] = {
    {0x00, "NotSupported", "Fairness arbitration not supported"},
    {0x01, "Supported", "Fairness arbitration supported (DSP0237 6.13)"},
    {0, nullptr, nullptr}};

const MctpValueName kAllocateEidOperations[] = {{0x00, "AllocateEIDs", "Allocate Endpoint IDs"},
                                                {0x01, "ForceAlloc", "Force allocation"},
                                                {0x02, "GetAllocInfo", "Get allocation information"},
                                                {0, nullptr, nullptr}};

const MctpValueName kAllocationStatus[] = {{0x00, "Accepted", "Allocation was accepted"},
                                           {0x01, "Rejected", "Allocation was rejected"},
                                           {0, nullptr, nullptr}};

const MctpValueName kRoutingEntryTypes[] = {
    {0x00, "SingleEID", "Single non-bridge endpoint (DSP0236 Entry Type 00b)"},
    {0x01, "RangeEID", "EID range for a bridge; starting EID is the bridge itself (DSP0236 Entry Type 01b)"},
    {0x02, "BridgeSingleEID", "Single endpoint serving as an MCTP bridge (DSP0236 Entry Type 10b)"},
    {0x03, "BridgeRangeEID",
     "EID range for a bridge, excluding the bridge's own EID (DSP0236 Entry Type 11b)"},
    {0, nullptr, nullptr}};

const MctpValueName kVendorIdFormats[] = {{0x00, "PCI", "PCI Vendor ID (2-byte)"},
                                          {0x01, "IANA", "IANA Enterprise Number (4-byte)"},
                                          {0, nullptr, nullptr}};

const MctpValueName kRateLimitingSupport[] = {{0x00, "NotSupported", "Rate limiting not supported"},
                                              {0x01, "Supported", "Rate limiting supported"},
                                              {0, nullptr, nullptr}};

const MctpValueName* findValue(const MctpValueName* table, uint32_t value) {
    if (!table)
        return nullptr;
    // An entry counts as the end mark only when both names are null, so an entry may leave one of
    // them out. The end mark's code 0 is not compared, and a table without a 0 entry gives null
    // for 0.
    for (const MctpValueName* e = table; e->shortName || e->longName; ++e)
        if ((e->code & 0xFF) == (value & 0xFF))
            return e;
    return nullptr;
}

const char* valueShortName(uint32_t value, const MctpValueName* table) {
    const MctpValueName* e = findValue(table, value);
    // Null has two meanings here: the value is not listed, or its entry has no short name.
    return e ? e->shortName : nullptr;
}

const char* valueLongName(uint32_t value, const MctpValueName* table) {
    const MctpValueName* e = findValue(table, value);
    return e ? e->longName : nullptr;
}

const char* valueLongNameWithResponseBit(uint32_t value, const MctpValueName* table) {
    if (!table)
        return nullptr;
    // 0x7F skips its own entry and, with bit 7 clear, ends as null. 0x85 takes the entry 0x85 if
    // there is one, else the name of 0x05. 0xFF without an entry takes the name of 0x7F.
    if ((value & 0xFF) != 0x7F)
        if (const MctpValueName* e = findValue(table, value))
            return e->longName;
    if (value & 0x80)
        return valueLongName(value & 0x7F, table);
    return nullptr;
}

const char* valueFallbackText(const MctpValueName* table, uint32_t value) {
    const uint32_t v = value & 0xFF;
    if (!table)
        return nullptr;
    // Tables are told apart by address, so a copy of a table with equal entries gets no fallback
    // text. Since the entries are not read, value 3 gives "Reserved" here whether or not it is
    // listed; a name from the table has to be looked up first.
    if (table == kNvmeMiMessageTypes)
        return v == 3 || (v >= 5 && v <= 15) ? "Reserved" : nullptr;
    // The higher range is tested first: 200 is "Vendor Specific", 100 is "Reserved" and 5 gives
    // null.
    if (table == kNvmeMiOpcodes)
        return v >= 192 ? "Vendor Specific" : v >= 12 ? "Reserved" : nullptr;
    if (table == kNvmeMiControlPrimitives)
        return v >= 240 ? "Vendor Specific" : v >= 5 ? "Reserved" : nullptr;
    if (table == kNvmeMiPcieOpcodes)
        return v >= 6 ? "Reserved" : nullptr;
    // The reserved codes form two gaps, 8 to 31 and 43 to 223. Codes 0 to 7 and 32 to 42 return
    // null.
    if (table == kNvmeMiStatus)
        return v >= 224                                         ? "Vendor Specific"
               : ((v >= 8 && v <= 31) || (v >= 43 && v <= 223)) ? "Reserved"
                                                                : nullptr;
    if (table == kNcsiAenTypes)
        return ncsiAenRangeName(v);
    return nullptr;
}

const MctpValueName* valueAtIndex(const MctpValueName* table, uint32_t code) {
    if (!table)
        return nullptr;
    // Walks up to the index instead of reading table[code] directly, because the length is known
    // only from the end mark; a large code thus stops there and does not read past the array.
    for (uint32_t i = 0; table[i].shortName || table[i].longName; ++i)
        if (i == code)
            return &table[i];
    return nullptr;
}

} // namespace mctp
