#pragma once
// The byte diagram of a vendor-defined MCTP message: the PCI vendor ID
// (message type 7Eh) or the IANA enterprise number (7Fh) with the vendor's
// name when it is a known one, and the vendor's bytes as one count.
#include "engine/pa/protocols/mctp/MCTPFieldTable.h"

// body is the first byte after the message-type byte; rows are labelled from
// baseOffset; msgType is the type without its integrity-check bit.
void decodeVendorDefinedMessage(MCTPFieldTable& table, const quint8* body, int len, int baseOffset,
                                int msgType);
