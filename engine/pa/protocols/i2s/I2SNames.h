#pragma once
// The texts of I2S records: the channel names of the Status cell and the
// sample of the Data(h) cell, which a record keeps as a number with its
// width until it is shown.
#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <QtGlobal>

// "Right" for 0, "Left" for 1, empty for any other code.
QString i2sRecordTypeName(int type);

// The Data(h) cell: a form byte, the bits per sample, the value (4 bytes,
// little-endian).
namespace i2ssample {
constexpr int kCellSize = 6;
constexpr quint8 kForm = 1;
inline void pack(quint8* out, quint32 value, int bits) {
    out[0] = kForm;
    out[1] = quint8(bits);
    qToLittleEndian<quint32>(value, out + 2);
}
// value in lower-case hex, at least bits / 4 digits; empty for a cell of
// another form.
QString text(const QByteArray& cell);
} // namespace i2ssample
