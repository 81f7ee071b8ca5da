#pragma once
// The Detail pane's documents of LTPI records: the frame document of a
// main-report record (header, link speed, the frame's fields, vendor rows,
// CRC row, raw bytes) and the tunnel document of a secondary-report record
// (the I2C transaction, UART byte or burst, or GPIO change behind it). Both
// are made on demand on the GUI thread from the record's own cells; every
// text taken from a record, a definition or a name table is HTML-escaped.
#include "engine/pa/framework/PARecordList.h"

#include <QString>

class cPALTPI_FWData;
class QModelIndex;

// The document of the record at index->row() of records into text; false
// (text unchanged) when there is none. The key and payload are not read:
// the record's own cells are (a tunnel payload starts inside its array).
bool ltpiFormatDetail(const cPALTPI_FWData* decoder, PARecordList* records, quint32 key,
                      const QByteArray* payload, const QModelIndex* index, QString* text);
// The tunnel document of a data array (the raw cell without its 0x03);
// empty for an unknown or short array.
QString ltpiFormatTunnelDetail(const quint8* array, int length, const PAReportRecord& record);
void ltpiDetailRow(QString& html, const QString& field, const QString& decoded, const QString& meaning,
                   const QString& colour);
// "41 42 ..." with a line feed in place of the blank before byte 16, 32, ...
QString ltpiHexLines(const quint8* bytes, int count);
