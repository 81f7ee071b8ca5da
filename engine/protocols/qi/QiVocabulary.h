#pragma once
// What the bytes of a Qi packet mean: the message length a header announces,
// the packet types by header and the fields of the few types whose message
// is described field by field. Plain C++, no Qt.
#include "engine/protocols/ProtocolField.h"

#include <cstdint>

namespace qi {

// Message bytes a header byte announces (between the header and the checksum).
int messageLength(uint8_t header);

// One field of a message: (message byte `byte` >> shift) & mask. With value
// names it reads "<name> (<value>)", or "Reserved (<value>h)" above the
// highest named value; otherwise `format` with the value ("%X" or "%02X" in
// it). A field that continues adds its text to the next one's.
struct FieldDescriptor {
    uint8_t byte;
    uint8_t shift;
    uint8_t mask;
    uint8_t highestNamed;
    const char* format;
    const char* const* names;
    bool continues;
};

struct MessageType {
    uint8_t header;
    const char* name;
    uint8_t length; // message bytes the report collects
    const FieldDescriptor* fields;
    int fieldCount;
};

// The type of a header byte; the last row ("Reserved") answers any other.
const MessageType& messageType(uint8_t header);

// Appends the text of `field` over the message bytes `bytes` (count of them;
// a byte past them reads 0).
void appendFieldText(const FieldDescriptor& field, const uint8_t* bytes, int count, protocols::TextOut& out);

} // namespace qi
