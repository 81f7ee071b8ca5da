#include "engine/pa/protocols/i2s/I2SNames.h"

#include <QtEndian>

QString i2sRecordTypeName(int type) {
    return type == 0 ? QStringLiteral("Right") : type == 1 ? QStringLiteral("Left") : QString();
}

void i2ssample::pack(quint8* out, quint32 value, int bits) {
    out[0] = kForm;
    out[1] = quint8(bits);
    qToLittleEndian<quint32>(value, out + 2);
}

QString i2ssample::text(const QByteArray& cell) {
    if (cell.size() != kCellSize || quint8(cell[0]) != kForm)
        return QString();
    const auto* p = reinterpret_cast<const uchar*>(cell.constData());
    const quint32 value = qFromLittleEndian<quint32>(p + 2);
    return QString::number(value, 16).rightJustified(p[1] / 4, QLatin1Char('0'));
}
