#pragma once
// The byte diagram of a CXL FM API (message type 7) or CCI (message type 8)
// message carried in MCTP, and the names of their opcodes and return codes.
#include "engine/pa/protocols/mctp/MCTPFieldTable.h"

#include <QString>

// body is the first byte after the message-type byte; rows are labelled from
// baseOffset. fmApi non-zero names the opcode from the FM API set, zero from
// the CCI set. The payload is summarised, its length field only shown.
void decodeCxlMessage(MCTPFieldTable& table, const quint8* body, int len, int baseOffset, int fmApi);

// Empty for an unnamed code.
QString cxlFmApiCommandName(int opcode);
QString cxlCciCommandName(int opcode);
QString cxlReturnCodeName(unsigned int code);
