#pragma once
// The byte diagram of a PLDM message carried in MCTP (message type 1) and
// the names of its types, commands and completion codes.
#include "engine/pa/protocols/mctp/MCTPFieldTable.h"

#include <QString>

// body is the first byte after the message-type byte; rows are labelled
// from baseOffset. Reads no byte at or beyond len.
void decodePldmMessage(MCTPFieldTable& table, const quint8* body, int len, int baseOffset);

// "?" for a type without a name.
QString pldmTypeName(unsigned int type);
// Empty when the pair has no name.
QString pldmCommandName(int type, int command);
QString pldmCompletionCodeName(unsigned int code);
// The command-specific name where there is one, else the generic one.
QString pldmCompletionName(int type, int command, int code);
