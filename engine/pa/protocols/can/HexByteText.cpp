/*
 * Converts between typed hexadecimal text and int lists, capping both directions at
 * kHexByteListMax items.
 */
#include "engine/pa/protocols/can/HexByteText.h"

#include <QStringList>

void hexTextToBytes(QString text, int* values, int* count) {
    if (count)
        *count = 0;
    if (!values)
        return;
    const QStringList parts = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    int n = 0;
    for (int i = 0; i < parts.size() && i < kHexByteListMax; ++i) {
        bool ok = false;
        const uint v = parts[i].toUInt(&ok, 16);
        // "1FF zz 0A" stores 0xFF and 0x0A with a count of 2: n moves on only for items that
        // parse.
        if (ok)
            values[n++] = int(v & 0xFF);
    }
    if (count)
        *count = n;
}

QString* bytesToHexText(QString* out, const int* values, int n) {
    if (!out)
        return out;
    QStringList items;
    // The mask turns -1 into "FF"; 5 becomes "5", without a leading zero.
    if (values)
        for (int i = 0; i < n && i < kHexByteListMax; ++i)
            items << QString::number(values[i] & 0xFF, 16).toUpper();
    *out = items.join(QLatin1Char(' '));
    return out;
}
