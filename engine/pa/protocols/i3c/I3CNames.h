#pragma once
// The I3C names as one list that the report, the record detail and the
// filter's condition editor all read: the 256 common command codes of the
// protocol's vocabulary and the record types.
#include "engine/protocols/i3c/I3CCccNames.h"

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
