#pragma once
// The clear framing of a secured message carried in MCTP (message type 6);
// the encrypted part is only summarised.
#include "engine/pa/protocols/mctp/MCTPFieldTable.h"

// body is the first byte after the message-type byte; rows are labelled
// from baseOffset. Reads no byte at or beyond len.
void decodeSecuredMessage(MCTPFieldTable& table, const quint8* body, int len, int baseOffset);
