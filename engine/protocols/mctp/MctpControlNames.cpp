/*
 * Turns MCTP control command and completion codes into fixed texts, with two constant tables and
 * three lookups. The command and completion lookups use the code itself as the array index, so a
 * row's position must equal its code, and the bounds 0x14 and 5 must move when rows are added.
 * Both answer any code with a text, whereas the lookup for completion 0x80 gives null when it has
 * no special text for the command.
 */
#include "engine/protocols/mctp/MctpControlNames.h"

namespace mctp {

const MctpValueName kControlCommands[] = {
    {0x00, "Reserved", "Reserved command code"},
    {0x01, "SetEndpointID", "Set Endpoint ID"},
    {0x02, "GetEndpointID", "Get Endpoint ID"},
    {0x03, "GetEndpointUUID", "Get Endpoint UUID"},
    {0x04, "GetMCTPVersionSupport", "Get MCTP Version Support"},
    {0x05, "GetMessageTypeSupport", "Get Message Type Support"},
    {0x06, "GetVendorMessageSupport", "Get Vendor Defined Message Support"},
    {0x07, "ResolveEndpointID", "Resolve Endpoint ID"},
    {0x08, "AllocateEndpointIDs", "Allocate Endpoint IDs"},
    {0x09, "RoutingInfoUpdate", "Routing Information Update"},
    {0x0A, "GetRoutingTableEntries", "Get Routing Table Entries"},
    {0x0B, "PrepareForEndpointDiscovery", "Prepare For Endpoint Discovery"},
    {0x0C, "EndpointDiscovery", "Endpoint Discovery"},
    {0x0D, "DiscoveryNotify", "Discovery Notify"},
    {0x0E, "GetNetworkID", "Get Network ID"},
    {0x0F, "QueryHop", "Query Hop"},
    {0x10, "ResolveUUID", "Resolve UUID"},
    {0x11, "QueryRateLimit", "Query rate limit"},
    {0x12, "RequestTxRateLimit", "Request TX rate limit"},
    {0x13, "UpdateRateLimit", "Update rate limit"},
    {0x14, "QuerySupportedInterfaces", "Query Supported Interfaces"},
    {0, nullptr, nullptr}};

const MctpValueName kControlCompletions[] = {
    {0x00, "SUCCESS", "Command completed successfully"},
    {0x01, "ERROR", "General Error"},
    {0x02, "ERROR_INVALID_DATA", "Invalid data or illegal parameter value"},
    {0x03, "ERROR_INVALID_LENGTH", "Message length invalid for this request"},
    {0x04, "ERROR_NOT_READY", "Receiver in transient not-ready state"},
    {0x05, "ERROR_UNSUPPORTED_CMD", "Unsupported/unrecognized command"},
    {0, nullptr, nullptr}};

const char* controlCommandName(uint32_t code, ControlReading reading) {
    // The bound keeps the index off the closing row: code 0x15 would land there and return its
    // null name.
    if (const MctpValueName* e = code <= 0x14 ? &kControlCommands[code] : nullptr)
        return e->shortName;
    if (code < 0xF0)
        return "Reserved";
    return reading == ControlReading::Module ? "TransportSpecific" : "Transport Specific";
}

// Negative codes fail both range tests and read "Reserved", as do 0x06 to 0x7F.
const char* controlCompletionName(int code) {
    if (code >= 0 && code <= 5)
        return kControlCompletions[code].shortName;
    return code >= 0x80 ? "COMMAND_SPECIFIC" : "Reserved";
}

// Only commands 0x04 and 0x09 have a text, so callers must test for null before printing.
const char* controlSpecificCompletionName(uint32_t command, uint32_t code) {
    if (code != 0x80)
        return nullptr;
    if (command == 0x04)
        return "message type number not supported";
    if (command == 0x09)
        return "insufficient space in routing table";
    return nullptr;
}

} // namespace mctp
