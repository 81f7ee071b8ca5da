#pragma once
// MCTP control messages (message type 0): the byte diagram rows of one
// message and the names of its commands and completion codes.
#include "engine/pa/protocols/mctp/MCTPFieldTable.h"

#include <QtGlobal>

// Appends the rows of the control message whose bytes after the
// message-type byte are body[0..len); body[0] is the diagram's byte
// baseOffset. Counts taken from the message are followed only as far as the
// bytes last.
void decodeControlMessage(MCTPFieldTable& table, const quint8* body, int len, int baseOffset);

QString controlCommandName(unsigned int code);
QString completionCodeName(int code);
// The completion name, refined for the codes a command gives its own meaning.
QString controlCompletionName(int command, int code);
