#pragma once
// The Detail pane of a USB 1.1 Data cell: a SETUP stage's request, or the
// part of a standard descriptor that a data packet of GET_DESCRIPTOR or
// SET_DESCRIPTOR holds, then the packet's bytes.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The plain text of a packet's data bytes by its tag (bits 31-28 bRequest,
// 27-24 descriptor type, 23-16 previous PID, 15-12 data-packet index, 11-0
// data length); a length past the bytes present is cut to them.
QString usb11DetailText(quint32 tag, const QByteArray& data);
// The Detail pane: *out with the text and the dump, as markup; unchanged
// for a zero length.
void usb11DetailMarkup(quint32 tag, const QByteArray& data, QString* out);
