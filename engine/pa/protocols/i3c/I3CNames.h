#pragma once
// The I3C vocabulary: the names of the 256 common command codes and of the
// record types, in one list that the report, the record detail and the
// filter's condition editor all read, and the fixed payload length of each
// command.
#include <QStringList>

// 322 texts: 0-255 the command names by code, 256-321 the record-type and
// field names by type number (256 + type). Built once, never changed.
const QStringList& I3cNameList();
constexpr int kI3CTypeNameBase = 256;
constexpr int kI3CTypeNameCount = 66;

// The name of a command code (taken as its low byte).
QString i3cCccName(int code);
// The name of a record type 0-65; empty for any other number.
QString i3cTypeName(int type);
// The payload bytes a command always carries; -1 where the length varies
// or is not fixed by the command alone.
int i3cCccPayloadLength(int code);

// The Information text of a record that carries this command code ("Vendor
// CCC" and "Reserved CCC" for the codes without their own).
const char* i3cCccDescription(int code);
// The Error cell text of an error code 0-15, ending with one blank; empty
// for 0, 15 and any other number.
const char* i3cErrorText(int code);

// The MIPI device type of a DCR value; empty for values without one. Plain
// C text, so a decoder plug-in reads it without Qt strings.
const char* i3cDcrDeviceType(int dcr);
