/*
 * Holds the version text and packs dotted versions into one number.
 */
#include "engine/core/SoftwareVersion.h"

#include <QStringList>

quint32 packVersionText(const QString& dotted) {
    quint32 packed = 0;
    // "1.8.57" grows from 0x1 to 0x108 to 0x10839; a fifth field would push out the first.
    for (const QString& field : dotted.split(QLatin1Char('.')))
        packed = (packed << 8) | (field.toUInt() & 0xFF);
    return packed;
}

QString softwareVersionText() {
    return QStringLiteral("1.8.57");
}

quint32 softwareVersionNumber() {
    return packVersionText(softwareVersionText());
}
