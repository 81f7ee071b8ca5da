#pragma once
// The header fields of an MCTP packet (its SMBus binding and transport
// header) and of the control and PLDM messages, as the plug-in's field rows
// and the PA module's byte diagrams both lay them out: where each lies, its
// bits and value names, and each reader's name for it. Plain C++, no Qt.
#include "engine/protocols/mctp/MctpMessageTypeNames.h"
#include "engine/protocols/mctp/MctpPayloadNames.h"

#include <cstdint>

namespace mctp {

struct HeaderField {
    uint32_t key;           // the plug-in's item key
    int32_t offset;         // the plug-in's: from the packet's header byte
    uint32_t high, low;     // the bit range in the byte
    const char* name;       // the plug-in's
    const char* moduleName; // the PA module's
    int moduleBits;         // the field's width in the module's diagram
    const MctpValueName* table = nullptr;
    uint32_t rest = 0; // 1: the plug-in's row matches every following byte as well
};

// The binding before the header byte, the PEC at -4 (the packet's last
// byte). The module numbers the body bytes ("%1") and gives the source
// address's low bit a field of its own.
enum TransportFieldId {
    kCommandCodeField,
    kByteCountField,
    kSourceSlaveField,
    kHeaderReservedField,
    kHeaderVersionField,
    kDestinationEidField,
    kSourceEidField,
    kSomField,
    kEomField,
    kSequenceField,
    kTagOwnerField,
    kMessageTagField,
    kIcField,
    kMessageTypeField,
    kBodyField,
    kPecField,
    kTransportFieldCount
};
inline constexpr HeaderField kTransportFields[kTransportFieldCount] = {
    {0x58, -3, 7, 0, "Command Code", "Command Code", 8},
    {0x59, -2, 7, 0, "Byte Count", "Byte Count", 8},
    {0x5A, -1, 7, 0, "Source Slave Address", "Source Slave Addr", 7},
    {0x41, 0, 7, 4, "Reserved", "Resv", 4},
    {0x42, 0, 3, 0, "Header Version", "Hdr Ver", 4},
    {0x43, 1, 7, 0, "Destination EID", "Destination EID", 8},
    {0x44, 2, 7, 0, "Source EID", "Source EID", 8},
    {0x45, 3, 7, 7, "SOM", "SOM", 1},
    {0x46, 3, 6, 6, "EOM", "EOM", 1},
    {0x47, 3, 5, 4, "Sequence Number", "PktSeq", 2},
    {0x48, 3, 3, 3, "Tag Owner", "TO", 1},
    {0x49, 3, 2, 0, "Message Tag", "Msg Tag", 3},
    {0x4A, 4, 7, 7, "IC", "IC", 1},
    {0x4B, 4, 6, 0, "Message Type", "Msg Type", 7, kMessageTypes},
    {0x4C, 5, 7, 0, "Data", "Msg Body D%1", 8},
    {0x4D, -4, 7, 0, "PEC", "PEC", 8},
};

// The control message's header (message type 0), then its data.
enum ControlHeaderFieldId {
    kControlRequestField,
    kControlDatagramField,
    kControlReservedField,
    kControlInstanceField,
    kControlCommandField,
    kControlCompletionField,
    kControlDataField,
    kControlHeaderFieldCount
};
inline constexpr HeaderField kControlHeaderFields[kControlHeaderFieldCount] = {
    {0x60, 5, 7, 7, "Request", "Rq", 1},
    {0x61, 5, 6, 6, "Datagram", "D", 1},
    {0x62, 5, 5, 5, "Reserved", "rsvd", 1},
    {0x63, 5, 4, 0, "Instance ID", "Instance ID", 5},
    {0x64, 6, 7, 0, "Command Code", "Command Code", 8, kControlCommands},
    {0x65, 7, 7, 0, "Completion Code", "Completion Code", 8, kControlCompletions},
    {0x66, 8, 7, 0, "Message Data", "Payload", 8, nullptr, 1},
};

// The PLDM message's header (message type 1), then its payload.
enum PldmHeaderFieldId {
    kPldmRequestField,
    kPldmDatagramField,
    kPldmReservedField,
    kPldmInstanceField,
    kPldmHeaderVersionField,
    kPldmTypeField,
    kPldmCommandField,
    kPldmCompletionField,
    kPldmPayloadField,
    kPldmHeaderFieldCount
};
inline constexpr HeaderField kPldmHeaderFields[kPldmHeaderFieldCount] = {
    {0x70, 5, 7, 7, "rq", "Rq", 1},
    {0x71, 5, 6, 6, "D", "D", 1},
    {0x72, 5, 5, 5, "rsvd", "rsvd", 1},
    {0x73, 5, 4, 0, "Instance ID", "Instance ID", 5},
    {0x74, 6, 7, 6, "Header Version", "Hdr Ver", 2},
    {0x75, 6, 5, 0, "PLDM Type", "PLDM Type", 6, kPldmTypes},
    {0x76, 7, 7, 0, "Command Code", "Command Code", 8, kPldmCommands},
    {0x77, 8, 7, 0, "Completion Code", "Completion Code", 8, kPldmCompletions},
    {0x78, 9, 7, 0, "Payload", "Payload", 8, nullptr, 1},
};

} // namespace mctp
