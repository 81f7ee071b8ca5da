#pragma once
// Field access shared by the USB PD content decoders: objects arrive as
// bytes, most significant first, and are cut into bit fields.
#include <QtGlobal>

namespace usbpdtext {

inline bool wordOf(const quint8* v, int n, quint32& w) {
    if (!v || n < 4)
        return false;
    w = quint32(v[0]) << 24 | quint32(v[1]) << 16 | quint32(v[2]) << 8 | v[3];
    return true;
}

inline int bit(quint32 w, int b) {
    return int((w >> b) & 1);
}

inline int bits(quint32 w, int hi, int lo) {
    return int((w >> lo) & ((1u << (hi - lo + 1)) - 1));
}

} // namespace usbpdtext
