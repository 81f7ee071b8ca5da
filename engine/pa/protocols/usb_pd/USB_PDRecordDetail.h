#pragma once
// The Detail pane of a USB PD "Data Object(s)" cell: the message the row
// belongs to, found from the rows' own values, then the content decoder of
// the message type and the selected object, and a dump of an extended
// payload. Runs on the user-interface thread.
#include "engine/pa/framework/PARecordList.h"

#include <QByteArray>
#include <QStringList>

class cPAUSB_PD_FWData;

// Writes the markup of the selected cell (column counted from 1, the time
// column 0) of record row into *out; always true.
bool usbPdRecordDetail(cPAUSB_PD_FWData* decoder, PARecordList* list, quint32 value, int row, int column,
                       QString* out);

// The content decoder of a raw data cell's kind; the arguments as the cell
// lays them out (flags, code byte, the SVID around the code byte).
void describeDataObject(cPAUSB_PD_FWData* decoder, int flags, quint32 value, int kind, int code,
                        const QByteArray& payload, QStringList& out);
// The decoder of an extended message code (80 + type); flags the cell's
// flags byte.
void describeExtendedPayload(cPAUSB_PD_FWData* decoder, int code, int flags, const QByteArray& payload,
                             QStringList& out);
void describeVdmHeader(cPAUSB_PD_FWData* decoder, quint32 value, QStringList& out);
// Position 1 is the first VDO after the header.
void describeVdo(cPAUSB_PD_FWData* decoder, int position, int command, int svid, quint32 value,
                 QStringList& out);
void describeDisplayPortStatus(quint32 value, QStringList& out);
void describeDisplayPortConfigure(quint32 value, QStringList& out);
