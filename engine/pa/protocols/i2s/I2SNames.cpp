/*
 * Turns stored I2S channel codes and packed samples into display text.
 */
#include "engine/pa/protocols/i2s/I2SNames.h"

QString i2sRecordTypeName(int type) {
    return type == 0 ? QStringLiteral("Right") : type == 1 ? QStringLiteral("Left") : QString();
}

QString i2ssample::text(const QByteArray& cell) {
    if (cell.size() != kCellSize || quint8(cell[0]) != kForm)
        return QString();
    const auto* p = reinterpret_cast<const uchar*>(cell.constData());
    const quint32 value = qFromLittleEndian<quint32>(p + 2);
    // With 16 bits 0x2A becomes "002a"; a value with more digits is not cut.
    return QString::number(value, 16).rightJustified(p[1] / 4, QLatin1Char('0'));
}
