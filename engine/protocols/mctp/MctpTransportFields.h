#pragma once
// The fields of an MCTP packet's SMBus binding and transport header as the
// plug-in's field rows and the PA module's byte diagram both lay them out:
// where each lies, its bits, and each reader's name for it. Plain C++, no Qt.
#include <cstdint>

namespace mctp {

struct TransportField {
    uint32_t key;           // the plug-in's item key
    int32_t offset;         // from the header byte; the binding before it, the PEC at -4 (the last byte)
    uint32_t high, low;     // the plug-in's bit range in the byte
    const char* name;       // the plug-in's
    const char* moduleName; // the PA module's; it numbers the body bytes ("%1")
    int moduleBits;         // the field's width in the module's diagram, which gives the
                            // source address's low bit a field of its own
};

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

// In the plug-in's row order.
inline constexpr TransportField kTransportFields[kTransportFieldCount] = {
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
    {0x4B, 4, 6, 0, "Message Type", "Msg Type", 7},
    {0x4C, 5, 7, 0, "Data", "Msg Body D%1", 8},
    {0x4D, -4, 7, 0, "PEC", "PEC", 8},
};

} // namespace mctp
