#pragma once
// The byte diagram of an NVMe Management Interface message carried in MCTP
// (message type 4), and its status and opcode names.
#include "engine/pa/protocols/mctp/MCTPFieldTable.h"

#include <QString>

// body is the first byte after the message-type byte; rows are labelled from
// baseOffset. ic: the body ends with the four-byte integrity check, which is
// shown as it is, never computed. Never reads a byte at or beyond count.
void decodeNvmeMiMessage(MCTPFieldTable& table, const quint8* body, int count, int baseOffset, bool ic);

// Empty for an unnamed status.
QString nvmeMiStatusName(int status);
// The opcode name within its message type; opcode -1 names the type itself.
// Empty for a type without named opcodes.
QString nvmeMiOpcodeName(int nmimt, int opcode);
