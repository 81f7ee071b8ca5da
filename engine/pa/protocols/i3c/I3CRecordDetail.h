#pragma once
// The Detail text of an I3C report row: its RAW(h) cell decoded again, byte
// by byte, into monospaced HTML (address, CCC and payload, HDR words with
// their parity and CRC-5, ENTDAA data, errors and a dump of the payload).
#include "engine/pa/framework/PAReportRecord.h"

#include <QString>

class cPAI3C_FWData;

// rawColumn is the RAW(h) column of the layout (its cell is rawColumn - 1).
// The text replaces *out; true.
bool i3cBuildRecordDetail(const cPAI3C_FWData* decoder, PARecordList* list, int row, int rawColumn,
                          QString* out);
