#pragma once
// Little helpers for the settings and set-up blobs the protocol modules build
// byte by byte: the device reads them little-endian whatever the host.
#include <QtEndian>
#include <QtGlobal>

namespace PABlobBytes {
inline void putU16(quint8* p, int at, quint16 v) {
    qToLittleEndian<quint16>(v, p + at);
}
inline void putU32(quint8* p, int at, quint32 v) {
    qToLittleEndian<quint32>(v, p + at);
}
// A stored switch byte: anything but 0 reads as 1.
inline quint8 flag(quint8 v) {
    return v ? 1 : 0;
}
} // namespace PABlobBytes
