#pragma once
// The byte diagram of an SPDM message carried in MCTP (message type 5) and
// the names of its codes, errors and vendor standards bodies.
#include "engine/pa/protocols/mctp/MCTPFieldTable.h"

#include <QString>

// The sizes the message fields are cut with. A window's decoder keeps its
// own; the detail page hands a copy of it to the decoder.
struct MCTPSpdmContext {
    int signatureSize = 256; // S
    int hashSize = 2;        // H
    int extAsymCount = 1;
    int extHashCount = 1;
    int measurementSummary = 1; // CHALLENGE_AUTH carries a summary hash
};

// body starts at the SPDM version byte; rows are labelled from baseOffset.
// Reads no byte at or beyond len.
void decodeSpdmMessage(MCTPFieldTable& table, const quint8* body, int len, int baseOffset,
                       const MCTPSpdmContext& context);
// count bytes from body[index] as one field (short complete ones a row per
// byte); the index behind the bytes shown.
int addSpdmBytes(MCTPFieldTable& table, const quint8* body, int len, int baseOffset, int index, int count,
                 const QString& name);
// body[index] as one field; index + 1, or index when it is missing.
int addSpdmByte(MCTPFieldTable& table, const quint8* body, int len, int baseOffset, int index,
                const QString& name, const QString& note = QString());

// Empty for a value without a name.
QString spdmCodeName(unsigned int code);
QString spdmErrorName(unsigned int code);
QString spdmStandardName(unsigned int id);
// The Param1 and Param2 field names of a request or response code.
QString spdmParam1Name(unsigned int code);
QString spdmParam2Name(unsigned int code);
