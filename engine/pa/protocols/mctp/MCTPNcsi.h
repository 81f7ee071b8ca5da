#pragma once
// The byte diagrams of an NC-SI control packet (message type 2) and of an
// Ethernet frame (message type 3) carried in MCTP, and their name tables.
#include "engine/pa/protocols/mctp/MCTPFieldTable.h"

#include <QString>

// body is the first byte after the message-type byte; rows are labelled
// from baseOffset. Neither reads a byte at or beyond len.
void decodeNcsiMessage(MCTPFieldTable& table, const quint8* body, int len, int baseOffset);
void decodeEthernetMessage(MCTPFieldTable& table, const quint8* body, int len, int baseOffset);

// Constant texts shared between calls (safe on any thread, no allocation);
// empty for an unnamed code.
QString ncsiCommandName(int type);
QString ncsiResponseCodeName(int code);
QString ncsiReasonCodeName(int code);
QString ncsiAenTypeName(int type);
QString etherTypeName(int etherType);
